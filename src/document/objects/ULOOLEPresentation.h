#pragma once
// The picture an embedded object's storage keeps of its content. Without the object's
// server this is all that can be shown of it: the first presentation stream
// ("\2OlePres000" .. "\2OlePres999", in name order) of the content aspect whose data
// the canvas layer draws, a Windows metafile, a device-independent bitmap or an
// enhanced metafile.

#include "platform/graphics/Graphic.h"

#include <QByteArray>

#include <memory>

// The presentation of the compound file Storage; null when the bytes are no compound
// file or keep no drawable presentation of the content.
std::unique_ptr<vcl::TGraphic> LoadOlePresentation(const QByteArray& storage);
