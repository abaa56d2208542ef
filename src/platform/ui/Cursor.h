#pragma once
// TCursor: the class library's mouse-cursor numbers. The predefined cursors are
// negative; crDefault (0) means "the control's own cursor".

#include "platform/core/TypeInfo.h"

#include <QCursor>

#include <cstdint>

namespace vcl {

using TCursor = int16_t;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;  // the obsolete name of crSizeAll
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// The identifiers that component streams write for cursor properties ("crHourGlass").
const TIdentMap& CursorIdents();

// The Qt cursor shown for a cursor number; numbers without a shape of their own show the arrow.
QCursor CursorToQt(TCursor cursor);

} // namespace vcl
