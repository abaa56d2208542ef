/*
 * Takes the leading numbers off a list of lines and shows the lines renumbered in the chosen
 * style. SetLines must come first: it keeps the texts in FTexts, and each click on a pattern
 * rebuilds the list box from them, so switching patterns does not pile up numbers. GetLines then
 * reads the list box, which holds one line for each line given.
 */
#include "editor/FInputNumbering.h"

#include "albums/AlbumFormParts.h"
#include "albums/UMusicInfo.h"

#include "controls/UMiscUtils.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RadioButton.h"

#include <optional>

namespace {

int RememberedPattern = 0;

// Indexed by patterns 0 to 3; pattern 4 has no entry and must not be looked up here.
const QString Separators[] = {QString(), QStringLiteral("."), QStringLiteral("-"), QStringLiteral(" ")};

// The pattern the lines are numbered by, with their texts; none when they are not numbered alike.
std::optional<int> DetectNumbering(const QStringList& lines, QStringList& texts)
{
    std::optional<int> pattern;
    // "1.A" and "2.B" give pattern 1 with the texts "A" and "B"; "1.A" and "2-B" differ in their
    // separators and give none. The number itself is not looked at, so 5 and 9 do as well as 1 and
    // 2.
    for (const QString& line : lines) {
        int number = 0;
        QString rest;
        if (!SplitLeadingNumber(line, number, rest))
            return std::nullopt;
        int found = 0;
        for (int p = 1; p <= 3 && found == 0; ++p)
            if (rest.startsWith(Separators[p]))
                found = p;
        if (pattern && *pattern != found)
            return std::nullopt;
        pattern = found;
        texts << rest.mid(Separators[found].size());
    }
    // An empty list counts as pattern 0.
    return pattern.value_or(0);
}

} // namespace

VCL_DEFINE_CLASS(TfrmInputNumbering, "TfrmInputNumbering")

TfrmInputNumbering::TfrmInputNumbering(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmInputNumbering"));
    SetCaption(QStringLiteral("入力項目の連番付加"));
    SetHelpContext(5047);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(420, 300);
    SetDialogFont(this);
    lbResult = AddControl<vcl::TListBox>(this, this, QStringLiteral("lbResult"), {10, 10, 270, 244});
    const char* captions[] = {"123･･･", "1.2.3.･･･", "1-2-3-･･･", "1 2 3 ･･･", "なし"};
    for (int p = 0; p < 5; ++p) {
        rbPattern[p] = AddCaptionedControl<vcl::TRadioButton>(this, this, QStringLiteral("rbPattern%1").arg(p),
                                                              QString::fromUtf8(captions[p]), {290, 14 + 26 * p, 120, 20});
        rbPattern[p]->SetChecked(p == RememberedPattern);
        rbPattern[p]->OnClick = [this](vcl::TObject*) { Rebuild(); };
    }
    AddHelpButton(this, this, {10, 262, 80, 28});
    btnOk = AddOkButton(this, this, {230, 262, 86, 28});
    btnCancel = AddCancelButton(this, this, {324, 262, 86, 28});
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmInputNumbering::~TfrmInputNumbering()
{
    // Runs however the dialog was closed, so the choice is remembered after a cancel too.
    RememberedPattern = Pattern();
}

int TfrmInputNumbering::Pattern() const
{
    for (int p = 0; p < 5; ++p)
        if (rbPattern[p]->Checked())
            return p;
    return 0;
}

void TfrmInputNumbering::SetLines(const QStringList& lines)
{
    QStringList texts;
    const std::optional<int> pattern = DetectNumbering(lines, texts);
    // When detection gives up, texts may hold only the first few lines, so the untouched input is
    // used and numbering is switched off.
    FTexts = pattern ? texts : lines;
    rbPattern[pattern.value_or(4)]->SetChecked(true);
    Rebuild();
}

QStringList TfrmInputNumbering::GetLines() const
{
    QStringList lines;
    for (int i = 0; i < lbResult->Count(); ++i)
        lines << lbResult->Items()->Strings(i);
    return lines;
}

void TfrmInputNumbering::Rebuild()
{
    const int pattern = Pattern();
    lbResult->Items()->BeginUpdate();
    lbResult->Items()->Clear();
    // With pattern 2 the texts "A" and "B" become "1-A" and "2-B"; counting starts at 1 whatever
    // numbers were taken off.
    for (qsizetype i = 0; i < FTexts.size(); ++i)
        lbResult->Items()->Add(pattern == 4 ? FTexts.at(i) : QString::number(i + 1) + Separators[pattern] + FTexts.at(i));
    lbResult->Items()->EndUpdate();
}
