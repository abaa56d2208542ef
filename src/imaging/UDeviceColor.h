#pragma once
// The colour a device shows for an RGB colour: exact on true-colour devices, reduced
// to 5 or 6 bits a channel on 15- and 16-bit ones, the nearest of the sixteen
// standard colours on palette devices.

#include "platform/graphics/Color.h"
#include "platform/graphics/DeviceContext.h"

vcl::TColor NearestDeviceColor(vcl::HDC dc, vcl::TColor rgb);
