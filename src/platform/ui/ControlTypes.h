/*
 * Declares enumerations whose values count up from 0, each with an accessor for its names;
 * reordering the enumerators means reordering those name lists too.
 */
#pragma once
// The enumerations that panels, labels and buttons share.

#include "platform/core/TypeInfo.h"

namespace vcl {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBorderStyle { bsNone, bsSingle };
using TBevelWidth = int;
using TBorderWidth = int;

const TEnumInfo& AlignmentTypeInfo();
const TEnumInfo& TextLayoutTypeInfo();
const TEnumInfo& BevelCutTypeInfo();
const TEnumInfo& BorderStyleTypeInfo();

} // namespace vcl
