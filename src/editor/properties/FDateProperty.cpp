#include "editor/properties/FDateProperty.h"

#include "editor/properties/Exclndr.h"
#include "editor/properties/LoadedSpinEdit.h"
#include "editor/properties/UHolidayRules.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "document/objects/ULOField.h"
#include "platform/text/DateTime.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioGroup.h"

#include <QDate>
#include <QScopedValueRollback>

#include <cmath>

namespace {

// The page the dialog was last closed on, for the run.
int DatePage = 0;

// The calendar's colours in this dialog.
constexpr vcl::TColor HeaderColor = 0xB4B4B4;
constexpr vcl::TColor FocusColor = 0xEBCE9C;

} // namespace

const QStringList& TfrmDateProperty::Formats()
{
    static const QStringList formats{
        QStringLiteral("m\"月\"d\"日\""),
        QStringLiteral("ggge\"年\"m\"月\""),
        QStringLiteral("ggge\"年\"m\"月\"d\"日\""),
        QStringLiteral("ggge\"年\"m\"月\"d\"日(\"aaa\")\""),
        QStringLiteral("ggge\"年\"m\"月\"d\"日(\"aaaa\")\""),
        QStringLiteral("ggge\"年\"m\"月\"d\"日\" h\"時\"n\"分\""),
        QStringLiteral("ggge\"年\"m\"月\"d\"日(\"aaa\")\" h\"時\"n\"分\""),
        QStringLiteral("yyyy\"年\"m\"月\""),
        QStringLiteral("yyyy\"年\"m\"月\"d\"日\""),
        QStringLiteral("yyyy\"年\"m\"月\"d\"日\" h\"時\"n\"分\""),
        QStringLiteral("yyyy\"年\"m\"月\"d\"日(\"aaa\")\" h\"時\"n\"分\""),
        QStringLiteral("yyyy\"/\"m"),
        QStringLiteral("yyyy\"/\"m\"/\"d"),
        QStringLiteral("yyyy\"/\"m\"/\"d ddd"),
        QStringLiteral("yyyy\"/\"m\"/\"d dddd"),
        QStringLiteral("yyyy\"/\"m\"/\"d hh\":\"nn"),
        QStringLiteral("yyyy\"/\"m\"/\"d h\":\"nn AM/PM"),
        QStringLiteral("yyyy\"/\"m\"/\"d ddd hh\":\"nn"),
        QStringLiteral("yyyy\"/\"m\"/\"d ddd h\":\"nn AM/PM"),
        QStringLiteral("yy\"/\"m"),
        QStringLiteral("yy\"/\"m\"/\"d"),
        QStringLiteral("yy\"/\"m\"/\"d ddd"),
        QStringLiteral("yy\"/\"m\"/\"d dddd"),
        QStringLiteral("yy\"/\"m\"/\"d hh\":\"nn"),
        QStringLiteral("yy\"/\"m\"/\"d h\":\"nn AM/PM"),
        QStringLiteral("yy\"/\"m\"/\"d ddd hh\":\"nn"),
        QStringLiteral("yy\"/\"m\"/\"d ddd h\":\"nn AM/PM"),
        QStringLiteral("yyyy\"-\"mm\"-\"dd"),
        QStringLiteral("$(LongMonthA) d','yyyy"),
        QStringLiteral("$(ShortMonthA) d\",\"yyyy"),
        QStringLiteral("$(ShortMonthC)\".\"d\",\"yyyy"),
        QStringLiteral("$(LongMonthA)\",\" yyyy"),
        QStringLiteral("$(ShortMonthA)\",\" yyyy"),
        QStringLiteral("$(ShortMonthC)\",\" yyyy"),
        QStringLiteral("$(LongMonthA)\",\" yy"),
        QStringLiteral("$(ShortMonthA)\"-\"yy"),
        QStringLiteral("d $(LongMonthA)\",\" yy"),
        QStringLiteral("d $(LongMonthA) \"'\"yy"),
        QStringLiteral("d $(ShortMonthA) \"'\" yy"),
        QStringLiteral("d $(ShortMonthC)\".'\"yy"),
        QStringLiteral("d\"/\"mm\"/\"yy"),
    };
    return formats;
}

VCL_DEFINE_CLASS(TfrmDateProperty, "TfrmDateProperty")

TfrmDateProperty::TfrmDateProperty(vcl::TComponent* owner)
    : TfrmTextProperty(owner, QStringLiteral("日付"), 5021, std::make_unique<TLODate>(nullptr))
{
    SetName(QStringLiteral("frmDateProperty"));
    SetCaption(QStringLiteral("日付オブジェクトの設定"));
    BuildDatePage(Notebook1->Page(pgText));
    UsePageMemory(&DatePage, false);
}

void TfrmDateProperty::BuildDatePage(QWidget* page)
{
    lbFormat = AddControl<vcl::TListBox>(this, page, QStringLiteral("lbFormat"), {8, 24, 356, 110});
    lbFormat->setToolTip(QStringLiteral("日付や時間の表示書式を選びます"));
    AddLabel(this, page, QStringLiteral("lblFormat"), QStringLiteral("書式(&F)"), {8, 6}, lbFormat);
    lbFormat->OnClick = [this](vcl::TObject*) {
        FFormatTouched = true;
        DateChanged();
    };
    ExCalendar = AddControl<TExCalendar>(this, page, QStringLiteral("ExCalendar"), {8, 164, 220, 150});
    ExCalendar->setToolTip(QStringLiteral("日付を選択します"));
    ExCalendar->SetStartOfWeek(0);
    ExCalendar->SetColoredWeek(true);
    ExCalendar->SetWeekCol(HeaderColor);
    ExCalendar->SetFocusCol(FocusColor);
    vcl::TStringList holidays;
    for (const QString& entry : JapaneseHolidays())
        holidays.Add(entry);
    ExCalendar->SetHolidays(&holidays);
    ExCalendar->OnChange = [this](vcl::TObject*) {
        if (!FLoading)
            FDateTouched = true;
        ShowYearMonth();
        DateChanged();
    };
    lblYear = AddLabel(this, page, QStringLiteral("lblYear"), QString(), {60, 144});
    lblMonth = AddLabel(this, page, QStringLiteral("lblMonth"), QString(), {120, 144});
    btnPrevMonth = AddCaptionedControl<vcl::TBitBtn>(this, page, QStringLiteral("btnPrevMonth"),
                                                     QStringLiteral("前月(&P)"), {8, 138, 48, 22});
    btnPrevMonth->setToolTip(QStringLiteral("前月のｶﾚﾝﾀﾞｰを表示します"));
    btnPrevMonth->OnClick = [this](vcl::TObject*) { StepMonth(-1); };
    btnNextMonth = AddCaptionedControl<vcl::TBitBtn>(this, page, QStringLiteral("btnNextMonth"),
                                                     QStringLiteral("次月(&N)"), {180, 138, 48, 22});
    btnNextMonth->setToolTip(QStringLiteral("翌月のｶﾚﾝﾀﾞｰを表示します"));
    btnNextMonth->OnClick = [this](vcl::TObject*) { StepMonth(1); };
    const auto timeEdit = [this, page](const QString& name, const QString& caption, int top, int max) {
        auto* edit = AddControl<TLoadedSpinEdit>(this, page, name, {290, top, 60, 22});
        edit->SetMinValue(0);
        edit->SetMaxValue(max);
        edit->setToolTip(QStringLiteral("時刻を指定します"));
        AddLabel(this, page, QStringLiteral("lbl") + name, caption, {240, top + 4}, edit);
        edit->OnChange = [this, edit](vcl::TObject*) {
            if (FLoading || edit->IsInvalidValue())
                return;
            FDateTouched = true;
            DateChanged();
        };
        return edit;
    };
    seHour = timeEdit(QStringLiteral("seHour"), QStringLiteral("時(&H)"), 164, 23);
    seMinute = timeEdit(QStringLiteral("seMinute"), QStringLiteral("分(&M)"), 194, 59);
    rgUpdate = AddCaptionedControl<vcl::TRadioGroup>(this, page, QStringLiteral("rgUpdate"),
                                                     QStringLiteral("更新方法(&U)"), {232, 224, 140, 96});
    rgUpdate->setToolTip(QStringLiteral("日付や時刻の更新ﾀｲﾐﾝｸﾞを選択します"));
    for (const char* item : {"更新しない", "開いたときに更新する", "印刷時に更新する", "保存時に更新する"})
        rgUpdate->Items()->Add(QString::fromUtf8(item));
}

TLODate* TfrmDateProperty::DateCopy() const
{
    return dynamic_cast<TLODate*>(WorkingCopy());
}

void TfrmDateProperty::LoadObject(TLODate* date)
{
    {
        const QScopedValueRollback loading(FLoading, true);
        FLoadedDate = date->Date();
        FLoadedFormat = date->Format();
        vcl::TStringList rendered;
        for (const QString& format : Formats())
            rendered.Add(FormatDateWithMonthNames(format, date->Date()));
        lbFormat->SetItems(&rendered);
        LoadStylePages(date);
        uint16_t year = 0;
        uint16_t month = 0;
        uint16_t day = 0;
        vcl::DecodeDate(date->Date(), year, month, day);
        ExCalendar->SetDay(1);
        ExCalendar->SetYear(year);
        ExCalendar->SetMonth(month);
        ExCalendar->SetDay(day);
        uint16_t hour = 0;
        uint16_t minute = 0;
        uint16_t second = 0;
        uint16_t millisecond = 0;
        vcl::DecodeTime(date->Date(), hour, minute, second, millisecond);
        seHour->LoadValue(hour);
        seMinute->LoadValue(minute);
        ShowYearMonth();
        int index = 0;
        for (int i = 0; i < Formats().size(); ++i)
            if (Formats()[i].compare(date->Format(), Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        lbFormat->SetItemIndex(index);
        rgUpdate->SetItemIndex(static_cast<int>(date->UpdateFlag()));
        if (IsAddMode(date)) {
            SetCaption(QStringLiteral("日付オブジェクトの追加"));
            ChoosePage(pgText);
        }
    }
    FDateTouched = false;
    FFormatTouched = false;
    // A date without a format (a new one) shows and takes the format chosen.
    if (!KeepsLoadedFormat())
        DateCopy()->SetFormat(Formats()[lbFormat->ItemIndex()]);
    ShowCopy();
}

bool TfrmDateProperty::KeepsLoadedFormat() const
{
    return !FFormatTouched && !FLoadedFormat.isEmpty() && !Formats().contains(FLoadedFormat, Qt::CaseInsensitive);
}

double TfrmDateProperty::ChosenDateTime() const
{
    return vcl::EncodeDate(ExCalendar->Year(), ExCalendar->Month(), ExCalendar->Day())
           + vcl::EncodeTime(seHour->StoredValue(), seMinute->StoredValue(), 0, 0);
}

void TfrmDateProperty::DateChanged()
{
    TLODate* copy = DateCopy();
    if (FLoading || !copy)
        return;
    copy->SetDate(FDateTouched ? ChosenDateTime() : FLoadedDate);
    if (lbFormat->ItemIndex() >= 0 && !KeepsLoadedFormat())
        copy->SetFormat(Formats()[lbFormat->ItemIndex()]);
}

void TfrmDateProperty::ShowYearMonth()
{
    lblYear->SetCaption(QString::number(ExCalendar->Year()));
    lblMonth->SetCaption(QString::number(ExCalendar->Month()));
}

void TfrmDateProperty::StepMonth(int months)
{
    const QDate shown(ExCalendar->Year(), ExCalendar->Month(), 1);
    const QDate target = shown.addMonths(months);
    const int day = std::min(ExCalendar->Day(), target.daysInMonth());
    // Day, then month, then year: a step through a date that does not exist is passed over.
    const auto attempt = [](auto set) {
        try {
            set();
        } catch (const vcl::EConvertError&) {
        }
    };
    attempt([&] { ExCalendar->SetDay(day); });
    attempt([&] { ExCalendar->SetMonth(target.month()); });
    attempt([&] { ExCalendar->SetYear(target.year()); });
    if (ExCalendar->Day() != day)
        ExCalendar->SetDay(day);
    ShowYearMonth();
}

void TfrmDateProperty::StoreObject(TLODate* date)
{
    // Untouched, the date keeps its own value, seconds included.
    date->SetDate(FDateTouched ? ChosenDateTime() : FLoadedDate);
    if (!KeepsLoadedFormat())
        date->SetFormat(Formats()[std::max(0, lbFormat->ItemIndex())]);
    date->SetUpdateFlag(static_cast<TDateUpdateFlag>(std::max(0, rgUpdate->ItemIndex())));
    StoreStylePages(date);
    if (date->AutoSize())
        date->AdjustSize();
}

VCL_DEFINE_CLASS(TDODateEditor, "TDODateEditor")

void RegisterDateEditor()
{
    DesignerList->RegisterDesigner(new TDODateEditor());
}
