#include "editor/properties/FieldEdits.h"

#include "controls/FormParts.h"
#include "document/papers/UProductInfo.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shape.h"

#include <algorithm>

std::vector<vcl::TEdit*> AddFieldEdits(vcl::TComponent* owner, QWidget* panel, const std::vector<TFieldEditRow>& rows,
                                       int firstTag, const TFieldEditLayout& layout)
{
    std::vector<vcl::TEdit*> edits;
    for (size_t row = 0; row < rows.size(); ++row) {
        const int top = layout.Top + static_cast<int>(row) * layout.RowHeight;
        const int tag = firstTag + static_cast<int>(row);
        auto* edit = AddControl<vcl::TEdit>(owner, panel, QStringLiteral("edtField%1").arg(tag),
                                            {layout.EditLeft, top, layout.EditWidth, layout.RowHeight - 4});
        edit->SetTag(tag);
        edit->SetBorderStyle(vcl::TBorderStyle::bsNone);
        if (!rows[row].InputMethod)
            edit->SetInputMethodEnabled(false);
        AddLabel(owner, panel, QStringLiteral("lblField%1").arg(tag), rows[row].Caption, {layout.LabelLeft, top + 3},
                 edit);
        auto* line = new vcl::TShape(owner);
        line->SetTag(tag);
        line->setParent(panel);
        line->setGeometry(edit->x(), edit->y() + edit->height(), edit->width(), 1);
        edits.push_back(edit);
    }
    return edits;
}

int FieldItemIndex(const std::vector<vcl::TEdit*>& edits, const vcl::TEdit& edit)
{
    int smallest = edit.Tag();
    for (const vcl::TEdit* other : edits)
        smallest = std::min(smallest, other->Tag());
    return edit.Tag() - smallest;
}

TProductItem& EnsureFieldItem(TProductInfo& record, int index)
{
    TProductItemCollection& items = *record.Items();
    while (items.Count() <= index)
        items.Add();
    return *items.GetItem(index);
}

QString FirstFieldLine(const TProductInfo& record, int index)
{
    const TProductItemCollection& items = *record.Items();
    if (index < 0 || index >= items.Count() || items.GetItem(index)->Info()->Count() == 0)
        return QString();
    return items.GetItem(index)->Info()->Strings(0);
}

void LoadFieldEdits(const std::vector<vcl::TEdit*>& edits, const TProductInfo& record)
{
    for (vcl::TEdit* edit : edits) {
        edit->SetText(FirstFieldLine(record, FieldItemIndex(edits, *edit)));
        edit->SetModified(false);
    }
}
