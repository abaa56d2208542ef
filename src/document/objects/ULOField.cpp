/*
 * Keeps the content of a text object equal to a date written out by a format string. The setters
 * for format and date store a differing value and run FormatText, which replaces the whole text,
 * notifies and repaints. The update flag has no effect on the text, so its setter only notifies.
 * No clock is read here; the date is the one last set.
 */
#include "document/objects/ULOField.h"

#include "controls/UMiscUtils.h"

const vcl::TEnumInfo& DateUpdateFlagTypeInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TDateUpdateFlag"),
                                     {QStringLiteral("dufNo"), QStringLiteral("dufOpen"), QStringLiteral("dufPrint"),
                                      QStringLiteral("dufSave")}};
    return info;
}

const vcl::TClassInfo& TLODate::StaticClassInfo()
{
    using T = TLODate;
    static const vcl::TClassInfo info(std::in_place_type<TLODate>, QStringLiteral("TLODate"), [](auto& p) {
        p.String(QStringLiteral("Format"), &T::Format, &T::SetFormat);
        p.DateTime(QStringLiteral("Date"), &T::Date, &T::SetDate);
        p.Enumeration(QStringLiteral("UpdateFlag"), DateUpdateFlagTypeInfo(), &T::UpdateFlag, &T::SetUpdateFlag)
            .Stored(true);
    });
    return info;
}

void TLODate::SetFormat(const QString& value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    FormatText();
}

void TLODate::SetDate(vcl::TDateTime value)
{
    if (value == FDate)
        return;
    FDate = value;
    FormatText();
}

void TLODate::SetUpdateFlag(TDateUpdateFlag value)
{
    if (value == FUpdateFlag)
        return;
    FUpdateFlag = value;
    NotifyChange();
}

void TLODate::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    if (auto* target = dynamic_cast<TLODate*>(dest)) {
        // Each differing value formats the target's text again, so between these two calls it
        // shows its old date in the new format.
        target->SetFormat(FFormat);
        target->SetDate(FDate);
        target->SetUpdateFlag(FUpdateFlag);
    }
}

void TLODate::FormatText()
{
    Text()->SetText(FormatDateWithMonthNames(FFormat, FDate));
    NotifyChange();
    Invalidate();
}
