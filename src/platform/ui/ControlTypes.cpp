/*
 * Supplies the name tables of the shared enumerations. Each table is a local static, built on the
 * first call, and the returned reference stays valid until the program ends. The names stand in
 * the order of the enumerators in the header, so a change to one list needs the same change in the
 * other.
 */
#include "platform/ui/ControlTypes.h"

namespace vcl {

const TEnumInfo& AlignmentTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TAlignment"), {QStringLiteral("taLeftJustify"),
                                                               QStringLiteral("taRightJustify"), QStringLiteral("taCenter")}};
    return info;
}

const TEnumInfo& TextLayoutTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TTextLayout"),
                                {QStringLiteral("tlTop"), QStringLiteral("tlCenter"), QStringLiteral("tlBottom")}};
    return info;
}

const TEnumInfo& BevelCutTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TBevelCut"), {QStringLiteral("bvNone"), QStringLiteral("bvLowered"),
                                                              QStringLiteral("bvRaised"), QStringLiteral("bvSpace")}};
    return info;
}

const TEnumInfo& BorderStyleTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TBorderStyle"), {QStringLiteral("bsNone"), QStringLiteral("bsSingle")}};
    return info;
}

} // namespace vcl
