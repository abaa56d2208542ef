#pragma once
// TPageControl: a tab control whose tabs are its tab sheets. A TTabSheet joins a page control
// through SetPageControl and fills the framed area below the tabs while it is the active page;
// the others are hidden. The tabs show the captions of the sheets whose TabVisible holds, in
// page order, in one row with scroll buttons as the tab control's. Clicking a tab asks
// OnChanging, activates its sheet and fires OnChange; activating a sheet in code fires
// neither. When the active sheet leaves, the next sheet with a tab becomes active.

#include "platform/ui/TabControl.h"

#include <vector>

namespace vcl {

class TPageControl;

class TTabSheet : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TTabSheet, TCustomControl)

    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    // Leaves the former page control and joins the new one as its last page (null: none).
    void SetPageControl(TPageControl* pageControl);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // The sheet's place among the pages; -1 outside a page control. Moving it to an index
    // outside the pages is ignored.
    int PageIndex() const;
    void SetPageIndex(int index);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool visible);
    // The sheet's place among the tabs shown; -1 while its tab is hidden.
    int TabIndex() const;

private:
    friend class TPageControl;

    TPageControl* FPageControl = nullptr;
    QString FCaption;
    bool FTabVisible = true;
};

class TPageControl : public TTabControl {
    Q_OBJECT
    VCL_CLASS(TPageControl, TTabControl)

    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int index) const { return FPages.at(static_cast<size_t>(index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows Page (one of the pages, or null for none); another control's sheet is ignored.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
    // Out-of-range indexes are ignored, -1 hides every page.
    void SetActivePageIndex(int index);

protected:
    // The user's tab selection activates its sheet before OnChange.
    void Change() override;

private:
    friend class TTabSheet;

    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    // The tabs from the sheets, the active sheet's tab selected.
    void UpdateTabs();
    // The sheet of a tab shown; null outside the tabs.
    TTabSheet* SheetOfTab(int tabIndex) const;
    // The first sheet with a tab after Index, wrapping round, other than Index itself.
    TTabSheet* NextSheetWithTab(int index) const;

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};

} // namespace vcl
