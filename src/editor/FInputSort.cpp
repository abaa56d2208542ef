/*
 * Sorts lines in the list box itself, which is the dialog's only store: SetLines fills and sorts
 * it, a click on a direction sorts it again, and GetLines reads the result. The sort works on
 * indexes through two callbacks, so it can order other data as well.
 */
#include "editor/FInputSort.h"

#include "albums/AlbumFormParts.h"
#include "albums/UMusicInfo.h"

#include "controls/UMiscUtils.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RadioButton.h"

namespace {

bool RememberedAscending = true;

} // namespace

bool LineNotLess(const QString& a, const QString& b)
{
    // Two lines that split into 10 and 9 with the same rest give true, as 10 >= 9, where comparing
    // them character by character would put 10 before 9. Equal lines give true too.
    int numberA = 0;
    int numberB = 0;
    QString restA;
    QString restB;
    if (SplitNumber(a, numberA, restA) && SplitNumber(b, numberB, restB) && restA == restB)
        return numberA >= numberB;
    return vcl::AnsiCompareStr(a, b) >= 0;
}

void ExchangeSort(int count, bool ascending, const std::function<bool(int i, int j)>& notLess,
                  const std::function<void(int i, int j)>& exchange)
{
    // Ascending, 3 1 2 becomes 1 3 2 in the first pass and 1 2 3 in the second: after pass i,
    // position i is final. Equal items are exchanged when ascending, so their order is not kept.
    // An exchange must take effect at once, because the next comparison reads position i again.
    // Counts of 0 and 1 do nothing.
    for (int i = 0; i + 1 < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (notLess(i, j) == ascending)
                exchange(i, j);
}

VCL_DEFINE_CLASS(TfrmInputSort, "TfrmInputSort")

TfrmInputSort::TfrmInputSort(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmInputSort"));
    SetCaption(QStringLiteral("入力項目の並べかえ"));
    SetHelpContext(5049);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(400, 300);
    SetDialogFont(this);
    lbLines = AddControl<vcl::TListBox>(this, this, QStringLiteral("lbLines"), {10, 10, 280, 244});
    rbAscending = AddCaptionedControl<vcl::TRadioButton>(this, this, QStringLiteral("rbAscending"),
                                                         QStringLiteral("昇順(&A)"), {300, 14, 90, 20});
    rbDescending = AddCaptionedControl<vcl::TRadioButton>(this, this, QStringLiteral("rbDescending"),
                                                          QStringLiteral("降順(&D)"), {300, 40, 90, 20});
    (RememberedAscending ? rbAscending : rbDescending)->SetChecked(true);
    for (vcl::TRadioButton* button : {rbAscending, rbDescending})
        button->OnClick = [this](vcl::TObject*) { Sort(); };
    AddHelpButton(this, this, {10, 262, 80, 28});
    btnOk = AddOkButton(this, this, {210, 262, 86, 28});
    btnCancel = AddCancelButton(this, this, {304, 262, 86, 28});
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmInputSort::~TfrmInputSort()
{
    // Stored after a cancel as well, since it depends only on the form being destroyed.
    RememberedAscending = rbAscending->Checked();
}

void TfrmInputSort::SetLines(const QStringList& lines)
{
    lbLines->Items()->Clear();
    for (const QString& line : lines)
        lbLines->Items()->Add(line);
    Sort();
}

QStringList TfrmInputSort::GetLines() const
{
    QStringList lines;
    for (int i = 0; i < lbLines->Count(); ++i)
        lines << lbLines->Items()->Strings(i);
    return lines;
}

void TfrmInputSort::Sort()
{
    vcl::TStrings& items = *lbLines->Items();
    ExchangeSort(
        items.Count(), rbAscending->Checked(),
        [&items](int i, int j) { return LineNotLess(items.Strings(i), items.Strings(j)); },
        [&items](int i, int j) { items.Exchange(i, j); });
}
