#pragma once
// TfrmDateProperty: the property dialog of dates ("日付オブジェクトの設定"; "日付オブジェクト
// の追加" for a new one): the date on the holiday calendar and a time, one of 41 display
// formats, when the date is renewed, and the text dialog's colour, layout, shadow,
// outline and position pages over a working date. A date and time left untouched keep
// the object's own, seconds included, and so does a format the list does not hold while
// the list is left untouched; a date without a format takes the one chosen. TDODateEditor
// edits every date.

#include "editor/properties/FTextProperty.h"

class TExCalendar;
class TLODate;
class TLoadedSpinEdit;

namespace vcl {
class TBitBtn;
class TLabel;
class TListBox;
class TRadioGroup;
} // namespace vcl

class TfrmDateProperty : public TfrmTextProperty {
    Q_OBJECT
    VCL_CLASS(TfrmDateProperty, TfrmTextProperty)

    explicit TfrmDateProperty(vcl::TComponent* owner);

    // The display formats in list order.
    static const QStringList& Formats();

    vcl::TListBox* lbFormat = nullptr;
    TExCalendar* ExCalendar = nullptr;
    vcl::TLabel* lblYear = nullptr;
    vcl::TLabel* lblMonth = nullptr;
    vcl::TBitBtn* btnPrevMonth = nullptr;
    vcl::TBitBtn* btnNextMonth = nullptr;
    TLoadedSpinEdit* seHour = nullptr;
    TLoadedSpinEdit* seMinute = nullptr;
    vcl::TRadioGroup* rgUpdate = nullptr;

    void LoadObject(TLODate* date);
    void StoreObject(TLODate* date);
    TLODate* DateCopy() const;
    // The calendar moved a month back (-1) or on (1), the day kept within the month.
    void StepMonth(int months);

private:
    void BuildDatePage(QWidget* page);
    // The copy takes the calendar's date and the time, and the chosen format.
    void DateChanged();
    void ShowYearMonth();
    // The calendar's date and the hour and minute.
    double ChosenDateTime() const;
    // The object's own format stays: one the list does not hold, while the list is left
    // untouched (an empty format is none and takes the list's).
    bool KeepsLoadedFormat() const;

    double FLoadedDate = 0;
    QString FLoadedFormat;
    // The user changed the date or time, or chose a format.
    bool FDateTouched = false;
    bool FFormatTouched = false;
    bool FLoading = false;
};

class TDODateEditor : public TPropertyDesigner<TLODate, TfrmDateProperty> {
    VCL_CLASS(TDODateEditor, TDODesigner)
};

void RegisterDateEditor();
