#pragma once
// TLODate: a text object whose text is its date formatted by its format string (the
// month-name macros included). The label document refreshes the date from its open,
// print or save time as UpdateFlag says when it reads a face.

#include "document/objects/ULOText.h"

#include "platform/text/DateTime.h"

// When the label document renews a date object's date.
enum class TDateUpdateFlag { dufNo, dufOpen, dufPrint, dufSave };
const vcl::TEnumInfo& DateUpdateFlagTypeInfo();

class TLODate : public TLOText {
    VCL_CLASS(TLODate, TLOText)

    using TLOText::TLOText;

    const QString& Format() const { return FFormat; }
    // A differing format or date is stored, the text becomes the formatted date, then a
    // change is notified and the object repainted.
    void SetFormat(const QString& value);
    vcl::TDateTime Date() const { return FDate; }
    void SetDate(vcl::TDateTime value);
    TDateUpdateFlag UpdateFlag() const { return FUpdateFlag; }
    // A differing flag is stored and a change notified.
    void SetUpdateFlag(TDateUpdateFlag value);

protected:
    // The text's copy, then Format, Date and UpdateFlag through the target's setters.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    // The whole text becomes the date formatted by the format (each line of the result
    // one line of the text), then a change is notified and the object repainted.
    void FormatText();

    QString FFormat;
    vcl::TDateTime FDate = 0;
    TDateUpdateFlag FUpdateFlag = TDateUpdateFlag::dufNo;
};
