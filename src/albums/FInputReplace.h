#pragma once
// TfrmInputReplace: find and replace over lines of tab-separated fields, shown as a table,
// and conversions of all text to full width, half width, upper or lower case; "やり直し"
// goes back to the given lines. The number and order of the lines never change. The
// search text, the replacement and the strict flag are remembered for the run.

#include "platform/ui/Form.h"

#include <QStringList>

#include <vector>

namespace vcl {
class TBitBtn;
class TCheckBox;
class TEdit;
class TListBox;
} // namespace vcl

// The text searches compare: as it is when strict, else hiragana as katakana and upper case.
QString ReplaceComparisonCopy(const QString& text, bool strict);
// Line with every match of Search replaced from the left, without overlaps (also across tabs).
QString ReplaceInLine(const QString& line, const QString& search, const QString& replacement, bool strict);

class TfrmInputReplace : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmInputReplace, vcl::TForm)

    explicit TfrmInputReplace(vcl::TComponent* owner);
    ~TfrmInputReplace() override;

    void SetLines(const QStringList& lines);
    const QStringList& GetLines() const { return FLines; }
    // The width of each field position, as the table lays them out.
    const std::vector<int>& ColumnWidths() const { return FWidths; }

    vcl::TEdit* edtSearch = nullptr;
    vcl::TEdit* edtReplace = nullptr;
    vcl::TBitBtn* btnReplace = nullptr;
    vcl::TBitBtn* btnUndo = nullptr;
    vcl::TCheckBox* cbStrict = nullptr;
    vcl::TBitBtn* btnZen = nullptr;
    vcl::TBitBtn* btnHan = nullptr;
    vcl::TBitBtn* btnUpper = nullptr;
    vcl::TBitBtn* btnLower = nullptr;
    vcl::TListBox* lbLines = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void Replace();
    void Convert(QString (*conversion)(const QString&));
    void Undo();
    void LayOut();
    void DrawRow(int index, const vcl::TRect& rect);

    QStringList FGiven;
    QStringList FLines;
    std::vector<int> FWidths;
};
