#pragma once
// TfrmInputSort: the lines of a range sorted ascending or descending (numbers beside equal
// texts by their values); the direction is remembered for the run. Also the comparison
// the bulk line editor sorts its captions by.

#include "platform/ui/Form.h"

#include <QStringList>

#include <functional>

namespace vcl {
class TBitBtn;
class TListBox;
class TRadioButton;
} // namespace vcl

// A counts as not less than B: by their numbers when both split into a number and equal
// rests, else by the locale-aware comparison.
bool LineNotLess(const QString& a, const QString& b);
// The exchange sort of Count items by NotLess (ascending) or its opposite.
void ExchangeSort(int count, bool ascending, const std::function<bool(int i, int j)>& notLess,
                  const std::function<void(int i, int j)>& exchange);

class TfrmInputSort : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmInputSort, vcl::TForm)

    explicit TfrmInputSort(vcl::TComponent* owner);
    ~TfrmInputSort() override;

    void SetLines(const QStringList& lines);
    QStringList GetLines() const;

    vcl::TListBox* lbLines = nullptr;
    vcl::TRadioButton* rbAscending = nullptr;
    vcl::TRadioButton* rbDescending = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void Sort();
};
