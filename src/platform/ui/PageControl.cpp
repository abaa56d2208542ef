/*
 * Turns a set of sheets into the tabs of a tab control and shows at most one sheet. A sheet's
 * setters call the page control's private methods, which change the page list and end in
 * UpdateTabs, where captions and selection are rebuilt; a user's click comes the other way,
 * through Change. Two numberings run side by side: page indexes count all sheets, tab indexes only
 * those with FTabVisible. FPages and each sheet's FPageControl must agree, so joining and leaving
 * change both.
 */
#include "platform/ui/PageControl.h"

#include "platform/core/ClassRegistry.h"

#include <algorithm>

namespace vcl {

const TClassInfo& TTabSheet::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TTabSheet>, QStringLiteral("TTabSheet"), [](auto& p) {
        p.String(QStringLiteral("Caption"), &TTabSheet::Caption, &TTabSheet::SetCaption);
        p.Boolean(QStringLiteral("TabVisible"), &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(1);
    });
    return info;
}

TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

TTabSheet::~TTabSheet()
{
    // Leaves the page control while the sheet is still whole, as RemovePage looks up its index,
    // hides it and unparents it. If the page control is being destroyed, it has already nulled
    // FPageControl and this does nothing.
    SetPageControl(nullptr);
    DestroyComponents();
}

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    if (pageControl == FPageControl)
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    if (pageControl)
        pageControl->InsertPage(this);
}

void TTabSheet::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl)
        return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index)
{
    if (FPageControl && index >= 0 && index < FPageControl->PageCount())
        FPageControl->MovePage(this, index);
}

void TTabSheet::SetTabVisible(bool visible)
{
    if (visible == FTabVisible)
        return;
    // Hiding the active sheet's tab does not deactivate the sheet: it stays shown, and UpdateTabs
    // selects no tab.
    FTabVisible = visible;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

int TTabSheet::TabIndex() const
{
    if (!FPageControl || !FTabVisible)
        return -1;
    // Counts the visible tabs before this sheet: with A, a hidden B and C, C has page index 2 but
    // tab index 1.
    int index = 0;
    for (const TTabSheet* page : FPageControl->FPages) {
        if (page == this)
            return index;
        if (page->FTabVisible)
            ++index;
    }
    return -1;
}

const TClassInfo& TPageControl::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TPageControl>, QStringLiteral("TPageControl"), [](auto&) {});
    return info;
}

TPageControl::TPageControl(TComponent* owner) : TTabControl(owner) {}

TPageControl::~TPageControl()
{
    // The sheets go with their widget parent, without another being shown in their place.
    for (TTabSheet* page : FPages)
        page->FPageControl = nullptr;
    // Each sheet's link is null by now, so its destructor will not call RemovePage on this dying
    // control.
    FPages.clear();
    FActivePage = nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page == FActivePage || (page && page->FPageControl != this))
        return;
    if (page) {
        page->raise();
        page->show();
    }
    if (FActivePage)
        FActivePage->hide();
    // Must be set before UpdateTabs, which selects the tab of FActivePage.
    FActivePage = page;
    UpdateTabs();
}

void TPageControl::SetActivePageIndex(int index)
{
    if (index == -1)
        SetActivePage(nullptr);
    else if (index >= 0 && index < PageCount())
        SetActivePage(Pages(index));
}

void TPageControl::Change()
{
    // UpdateTabs, run from SetActivePage, selects the clicked tab again, because SheetOfTab and
    // the sheet's TabIndex are inverses.
    SetActivePage(SheetOfTab(TabIndex()));
    TTabControl::Change();
}

void TPageControl::InsertPage(TTabSheet* page)
{
    page->FPageControl = this;
    page->hide();
    page->setParent(this);
    page->SetAlign(TAlign::alClient);
    FPages.push_back(page);
    // The sheet is in FPages by now, so its caption is included. It becomes active only if no
    // other sheet is and its tab is visible.
    UpdateTabs();
    if (!FActivePage && page->FTabVisible)
        SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page)
{
    // Index and successor are worked out before the erase, while the sheet still has its place to
    // count from.
    const int index = page->PageIndex();
    TTabSheet* next = page == FActivePage ? NextSheetWithTab(index) : FActivePage;
    if (page == FActivePage) {
        page->hide();
        // Cleared so that SetActivePage below does not treat the leaving sheet as the one to hide.
        FActivePage = nullptr;
    }
    FPages.erase(FPages.begin() + index);
    page->FPageControl = nullptr;
    page->setParent(nullptr);
    SetActivePage(next);
    // Needed even after SetActivePage, which returns early when the active sheet is unchanged or
    // when none is left, and would leave the old tab standing.
    UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* page, int index)
{
    // PageIndex is read before the erase. After it, Index counts in the finished list, so
    // PageCount() - 1 as it was puts the sheet last.
    FPages.erase(FPages.begin() + page->PageIndex());
    FPages.insert(FPages.begin() + index, page);
    UpdateTabs();
}

void TPageControl::UpdateTabs()
{
    TStringList captions;
    for (const TTabSheet* page : FPages)
        if (page->FTabVisible)
            captions.Add(page->FCaption);
    Tabs()->Assign(&captions);
    // Selected after the captions are replaced, since the index refers to the new tabs.
    SetTabIndex(FActivePage ? FActivePage->TabIndex() : -1);
}

TTabSheet* TPageControl::SheetOfTab(int tabIndex) const
{
    if (tabIndex < 0)
        return nullptr;
    // The countdown runs only for visible tabs: for tab 1 of A, hidden B and C, A lowers it to 0,
    // B leaves it and C matches.
    for (TTabSheet* page : FPages)
        if (page->FTabVisible && tabIndex-- == 0)
            return page;
    return nullptr;
}

TTabSheet* TPageControl::NextSheetWithTab(int index) const
{
    const int count = PageCount();
    // From index 2 of four sheets this tries 3, 0 and 1. Stopping at count - 1 steps keeps the
    // sheet itself out, so a lone sheet gives null.
    for (int step = 1; step < count; ++step) {
        TTabSheet* page = FPages[static_cast<size_t>((index + step) % count)];
        if (page->FTabVisible)
            return page;
    }
    return nullptr;
}

namespace {

// The flag exists for its initialiser, which registers both classes during static initialisation.
[[maybe_unused]] const bool PageControlRegistered = [] {
    RegisterClass(TTabSheet::StaticClassInfo());
    RegisterClass(TPageControl::StaticClassInfo());
    return true;
}();

} // namespace

} // namespace vcl
