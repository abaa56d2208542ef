#pragma once
// TfrmInputNumbering: numbers the lines of a range ("1A", "1.A", "1-A", "1 A" or none). A
// numbering the lines already carry is found and taken off first; the pattern is
// remembered for the run.

#include "platform/ui/Form.h"

#include <QStringList>

namespace vcl {
class TBitBtn;
class TListBox;
class TRadioButton;
} // namespace vcl

class TfrmInputNumbering : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmInputNumbering, vcl::TForm)

    explicit TfrmInputNumbering(vcl::TComponent* owner);
    ~TfrmInputNumbering() override;

    // Detects the lines' numbering and shows the result.
    void SetLines(const QStringList& lines);
    QStringList GetLines() const;
    // 0 "123･･･", 1 "1.2.3.･･･", 2 "1-2-3-･･･", 3 "1 2 3 ･･･", 4 "なし".
    int Pattern() const;

    vcl::TListBox* lbResult = nullptr;
    vcl::TRadioButton* rbPattern[5] = {};
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void Rebuild();

    QStringList FTexts;
};
