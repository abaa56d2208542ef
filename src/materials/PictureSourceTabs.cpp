/*
 * Puts a 24-pixel tab strip above a notebook and links them one way: changing the tab sets the
 * notebook's page by index, so both lists must come in the same order.
 */
#include "materials/PictureSourceTabs.h"

#include "controls/FormParts.h"
#include "controls/UTabPanel.h"

#include "platform/ui/ControlAlign.h"
#include "platform/ui/Form.h"
#include "platform/ui/Notebook.h"

TPictureSourceTabs AddPictureSourceTabs(vcl::TForm* form, int width, const QStringList& tabs, const QStringList& pages)
{
    TPictureSourceTabs result;
    TTabbedPanel* strip = result.Tabs = AddControl<TTabbedPanel>(form, form, QStringLiteral("TabbedPanel1"), {0, 0, width, 24});
    strip->SetAlign(vcl::TAlign::alTop);
    strip->SetHint(QStringLiteral("取り込むイラストの種類を切替えます"));
    for (const QString& tab : tabs)
        strip->Tabs()->Add(tab);
    vcl::TNotebook* notebook = result.Notebook =
        AddControl<vcl::TNotebook>(form, form, QStringLiteral("Notebook1"), {0, 24, width, 416});
    notebook->SetAlign(vcl::TAlign::alClient);
    notebook->Pages()->Clear();
    for (const QString& page : pages)
        notebook->Pages()->Add(page);
    // The handler copies the two pointers, not the struct, so it still works once the returned
    // result is gone.
    strip->OnChange = [strip, notebook](vcl::TObject*) { notebook->SetPageIndex(strip->TabIndex()); };
    return result;
}
