#pragma once
// The tabs of the picture dialogs: a tab strip "TabbedPanel1" (hint "取り込むイラストの種類を
// 切替えます") over the notebook "Notebook1", one page per tab, the tab switching the page.

#include <QStringList>

class TTabbedPanel;

namespace vcl {
class TForm;
class TNotebook;
} // namespace vcl

struct TPictureSourceTabs {
    TTabbedPanel* Tabs = nullptr;
    vcl::TNotebook* Notebook = nullptr;
};

// Tabs and notebook pages (named Pages) Width wide on Form.
TPictureSourceTabs AddPictureSourceTabs(vcl::TForm* form, int width, const QStringList& tabs, const QStringList& pages);
