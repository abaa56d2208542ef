#pragma once
// The field edits of the creator and product dialogs: a label and an edit per field of
// a product record, each edit showing the first line of its item as text over a thin
// line. An edit's item is its Tag less the smallest Tag among the edits of its panel.

#include <QString>

#include <vector>

class TProductInfo;
class TProductItem;

namespace vcl {
class TComponent;
class TEdit;
} // namespace vcl

class QWidget;

struct TFieldEditRow {
    QString Caption;
    // Off keeps the input method away from the edit.
    bool InputMethod = true;
};

struct TFieldEditLayout {
    int LabelLeft = 12;
    int EditLeft = 120;
    int EditWidth = 260;
    int Top = 12;
    int RowHeight = 24;
};

// A focus label and an edit (Tag FirstTag + row) per row on Panel, owned by Owner, each
// edit without border over a 1-pixel line (a shape owned by Owner with the edit's Tag).
std::vector<vcl::TEdit*> AddFieldEdits(vcl::TComponent* owner, QWidget* panel, const std::vector<TFieldEditRow>& rows,
                                       int firstTag, const TFieldEditLayout& layout);
// The item of Edit among Edits.
int FieldItemIndex(const std::vector<vcl::TEdit*>& edits, const vcl::TEdit& edit);
// Record's item Index, the items extended up to it.
TProductItem& EnsureFieldItem(TProductInfo& record, int index);
// Every edit shows its item's first line (empty when the item has none or is missing);
// every modified flag is cleared.
void LoadFieldEdits(const std::vector<vcl::TEdit*>& edits, const TProductInfo& record);
// The first line of Record's item Index, empty when there is none.
QString FirstFieldLine(const TProductInfo& record, int index);
