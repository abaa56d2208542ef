/*
 * Edits a copy of the given lines in memory and shows the result after each step. SetLines fills
 * both the working lines and the copy that Undo returns to; Replace and Convert change only the
 * working lines, then LayOut measures the columns and refills the list, which DrawRow paints.
 * Callers read the outcome with GetLines. The search settings live in a static record, read by the
 * constructor and written by the destructor.
 */
#include "albums/FInputReplace.h"

#include "albums/AlbumFormParts.h"

#include "controls/UMiscUtils.h"
#include "foundation/JapaneseStrings.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

#include <QFontMetrics>

namespace {

struct TRemembered {
    QString Search;
    QString Replacement;
    bool Strict = false;
};

// Built on first use and kept until the program ends, so the next form finds what the last one
// left.
TRemembered& Remembered()
{
    static TRemembered remembered;
    return remembered;
}

// Converts one QChar at a time, so the length cannot change. QString::toUpper would turn "ß" into
// "SS" and shift the later positions in the comparison copy.
QString UpperCased(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

// A plain function because Convert takes a pointer of this signature. The length may change here,
// since the whole line is replaced.
QString ToUpper(const QString& text)
{
    return text.toUpper();
}

QString ToLower(const QString& text)
{
    return text.toLower();
}

vcl::TBitBtn* AddButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                        const QString& hint, const QRect& bounds)
{
    auto* button = AddCaptionedControl<vcl::TBitBtn>(owner, parent, name, caption, bounds);
    button->setToolTip(hint);
    return button;
}

} // namespace

QString ReplaceComparisonCopy(const QString& text, bool strict)
{
    // Both conversions keep the length, so positions in the copy are positions in the text.
    return strict ? text : UpperCased(HiraToKataStr(text));
}

// Matches are sought in the comparison copy, but the kept text is cut from the line itself, so
// unmatched parts keep their case and kana. With line "abcABC", search "bc" and replacement "x",
// not strict, "BC" is found at 1 and 4 in "ABCABC", and the result is "axAx".
QString ReplaceInLine(const QString& line, const QString& search, const QString& replacement, bool strict)
{
    const QString key = ReplaceComparisonCopy(search, strict);
    // An empty key would match without moving the start position forward, and the loop would not
    // end.
    if (key.isEmpty())
        return line;
    const QString copy = ReplaceComparisonCopy(line, strict);
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = copy.indexOf(key, from);
        if (found < 0)
            break;
        result += line.mid(from, found - from) + replacement;
        // The search goes on behind the match in the unchanged copy, so inserted text is not
        // searched: replacing "a" by "aa" ends.
        from = found + key.size();
    }
    return result + line.mid(from);
}

VCL_DEFINE_CLASS(TfrmInputReplace, "TfrmInputReplace")

TfrmInputReplace::TfrmInputReplace(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmInputReplace"));
    SetCaption(QStringLiteral("入力項目の置換"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(600, 420);
    SetDialogFont(this);
    edtSearch = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtSearch"), {120, 10, 200, 22});
    AddLabel(this, this, QStringLiteral("lblSearch"), QStringLiteral("検索する文字列"), {10, 14}, edtSearch);
    edtReplace = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtReplace"), {120, 38, 200, 22});
    AddLabel(this, this, QStringLiteral("lblReplace"), QStringLiteral("置換後の文字列"), {10, 42}, edtReplace);
    btnReplace = AddButton(this, this, QStringLiteral("btnReplace"), QStringLiteral("置換実行"), QString(),
                           {330, 10, 92, 24});
    btnReplace->OnClick = [this](vcl::TObject*) { Replace(); };
    btnUndo = AddButton(this, this, QStringLiteral("btnUndo"), QStringLiteral("やり直し"),
                        QStringLiteral("すべて元に戻して最初からやり直します"), {330, 38, 92, 24});
    btnUndo->OnClick = [this](vcl::TObject*) { Undo(); };
    cbStrict = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("cbStrict"),
                                                   QStringLiteral("厳密に比較する"), {120, 66, 200, 20});
    cbStrict->setToolTip(QStringLiteral("比較するときに全角・半角、大文字・小文字の区別をします"));
    btnZen = AddButton(this, this, QStringLiteral("btnZen"), QStringLiteral("すべて全角に"),
                       QStringLiteral("すべての文字列を全角文字列に変換します"), {440, 10, 150, 24});
    btnZen->OnClick = [this](vcl::TObject*) { Convert(HanToZenStr); };
    btnHan = AddButton(this, this, QStringLiteral("btnHan"), QStringLiteral("すべて半角に"),
                       QStringLiteral("すべての文字列を半角文字列に変換します"), {440, 38, 150, 24});
    btnHan->OnClick = [this](vcl::TObject*) { Convert(ZenToHanStr); };
    btnUpper = AddButton(this, this, QStringLiteral("btnUpper"), QStringLiteral("すべて大文字"),
                         QStringLiteral("すべての文字列を大文字に変換します"), {440, 66, 150, 24});
    btnUpper->OnClick = [this](vcl::TObject*) { Convert(ToUpper); };
    btnLower = AddButton(this, this, QStringLiteral("btnLower"), QStringLiteral("すべて小文字"),
                         QStringLiteral("すべての文字列を小文字に変換します"), {440, 94, 150, 24});
    btnLower->OnClick = [this](vcl::TObject*) { Convert(ToLower); };
    lbLines = AddControl<vcl::TListBox>(this, this, QStringLiteral("lbLines"), {10, 126, 580, 244});
    lbLines->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
    lbLines->OnDrawItem = [this](vcl::TObject*, int index, const vcl::TRect& rect, vcl::TOwnerDrawState) {
        DrawRow(index, rect);
    };
    AddHelpButton(this, this, {10, 380, 92, 28});
    btnOk = AddOkButton(this, this, {398, 380, 92, 28});
    btnCancel = AddCancelButton(this, this, {498, 380, 92, 28});

    edtSearch->SetText(Remembered().Search);
    edtReplace->SetText(Remembered().Replacement);
    cbStrict->SetChecked(Remembered().Strict);
    btnUndo->setEnabled(false);
    // Set by hand because the texts above are filled in before OnChange is attached.
    btnReplace->setEnabled(!edtSearch->Text().isEmpty());
    edtSearch->OnChange = [this](vcl::TObject*) { btnReplace->setEnabled(!edtSearch->Text().isEmpty()); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmInputReplace::~TfrmInputReplace()
{
    // Runs however the form was closed, so the entries are kept after a cancel too.
    Remembered() = {edtSearch->Text(), edtReplace->Text(), cbStrict->Checked()};
}

void TfrmInputReplace::SetLines(const QStringList& lines)
{
    FGiven = lines;
    FLines = lines;
    LayOut();
    btnUndo->setEnabled(false);
}

void TfrmInputReplace::Replace()
{
    if (edtSearch->Text().isEmpty())
        return;
    for (QString& line : FLines)
        line = ReplaceInLine(line, edtSearch->Text(), edtReplace->Text(), cbStrict->Checked());
    LayOut();
    btnUndo->setEnabled(true);
}

void TfrmInputReplace::Convert(QString (*conversion)(const QString&))
{
    for (QString& line : FLines)
        line = conversion(line);
    LayOut();
    btnUndo->setEnabled(true);
}

void TfrmInputReplace::Undo()
{
    FLines = FGiven;
    LayOut();
    btnUndo->setEnabled(false);
}

void TfrmInputReplace::LayOut()
{
    const QFontMetrics metrics(lbLines->font());
    // Drops the widths of the previous layout; one column remains even without lines.
    FWidths.assign(1, 0);
    for (const QString& line : FLines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Lines may differ in their number of fields. Fields "a" and "bbb" in one line and "cc" in
        // the next give two columns, the first as wide as the wider of "a" and "cc".
        if (FWidths.size() < size_t(fields.size()))
            FWidths.resize(size_t(fields.size()), 0);
        for (qsizetype k = 0; k < fields.size(); ++k)
            FWidths[size_t(k)] = std::max(FWidths[size_t(k)], metrics.horizontalAdvance(fields.at(k)));
    }
    const int margin = metrics.horizontalAdvance(QStringLiteral("WWW"));
    for (int& width : FWidths)
        width += margin;
    // The list gets the lines in the order of FLines, since DrawRow uses the row index to look
    // them up there.
    lbLines->Items()->BeginUpdate();
    lbLines->Items()->Clear();
    for (const QString& line : FLines)
        lbLines->Items()->Add(line);
    lbLines->Items()->EndUpdate();
}

void TfrmInputReplace::DrawRow(int index, const vcl::TRect& rect)
{
    vcl::TCanvas& canvas = *lbLines->Canvas();
    canvas.FillRect(rect);
    // For an index out of range, value gives an empty string, which then draws as one blank field.
    const QStringList fields = FLines.value(index).split(QLatin1Char('\t'));
    int left = rect.Left;
    for (qsizetype k = 0; k < fields.size() && size_t(k) < FWidths.size(); ++k) {
        const vcl::TRect cell{left, rect.Top, left + FWidths[size_t(k)], rect.Bottom};
        canvas.TextRect(cell, cell.Left + 2, cell.Top, fields.at(k));
        left = cell.Right;
    }
}
