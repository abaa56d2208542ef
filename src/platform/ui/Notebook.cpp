/*
 * Keeps a stack of pages, shows one of them, and lets the stack be edited as a list of strings.
 * Edits arrive in TNotebookPages, which checks the index and calls the notebook's private page
 * methods; the names themselves live in the pages. FPageList and FPageIndex are the shared state,
 * and a change to the list corrects the index so that it follows the page shown. Deleting takes a
 * detour: the dying page reaches Notification, which drops it from the list and lets PageRemoved
 * choose what is shown next.
 */
#include "platform/ui/Notebook.h"

#include "platform/core/Strings.h"

#include <algorithm>

namespace vcl {

// The notebook's pages seen as the list of their names.
class TNotebookPages : public TStrings {
public:
    explicit TNotebookPages(TNotebook& notebook) : FNotebook(notebook) {}

    void Clear() override
    {
        // Going from the end switches pages at most once: with page 2 of four shown, page 3 goes
        // silently, deleting page 2 brings up page 0, and page 0 stays until last. Deleting from
        // the front could switch at each step.
        while (GetCount() > 0)
            FNotebook.DeletePage(GetCount() - 1);
    }
    void Delete(int index) override
    {
        CheckIndex(index, GetCount());
        FNotebook.DeletePage(index);
    }
    void Insert(int index, const QString& s) override
    {
        // One past the last index is allowed here, so inserting at GetCount() appends.
        CheckIndex(index, GetCount() + 1);
        FNotebook.InsertPage(index, s);
    }
    void Put(int index, const QString& s) override
    {
        CheckIndex(index, GetCount());
        FNotebook.Page(index)->SetCaption(s);
    }
    void Move(int curIndex, int newIndex) override
    {
        CheckIndex(curIndex, GetCount());
        CheckIndex(newIndex, GetCount());
        FNotebook.MovePage(curIndex, newIndex);
    }

protected:
    QString Get(int index) const override
    {
        CheckIndex(index, GetCount());
        return FNotebook.Page(index)->Caption();
    }
    int GetCount() const override { return FNotebook.PageCount(); }
    TObject* GetObject(int index) const override
    {
        CheckIndex(index, GetCount());
        return FNotebook.Page(index);
    }

private:
    static void CheckIndex(int index, int limit)
    {
        if (index < 0 || index >= limit)
            ListIndexError(index);
    }

    TNotebook& FNotebook;
};

VCL_DEFINE_CLASS(TPage, "TPage")

TPage::TPage(TComponent* owner) : TCustomControl(owner)
{
    // Qt then draws what lies behind the page first, so the notebook's colour fills whatever the
    // page leaves unpainted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
}

TPage::~TPage()
{
    DestroyComponents();
}

VCL_DEFINE_CLASS(TNotebook, "TNotebook")

TNotebook::TNotebook(TComponent* owner) : TCustomControl(owner), FPages(std::make_unique<TNotebookPages>(*this))
{
    setFocusPolicy(Qt::NoFocus);
    resize(150, 150);
    SetColor(clBtnFace);
    // FPageIndex is still -1 here, so InsertPage also shows this page.
    FPages->Add(QStringLiteral("Default"));
}

TNotebook::~TNotebook()
{
    // The pages go without another being shown in their place.
    FPageList.clear();
    // Inside this body the object is still a TNotebook, so removals still reach its Notification,
    // which finds the list empty and returns.
    DestroyComponents();
}

TStrings* TNotebook::Pages() const
{
    return FPages.get();
}

void TNotebook::SetPages(const TStrings* pages)
{
    FPages->Assign(pages);
}

void TNotebook::SetPageIndex(int index)
{
    // The range test also absorbs the -1 that SetActivePage passes on for an unknown name.
    if (index == FPageIndex || index < 0 || index >= PageCount())
        return;
    // The new page is up before the old one is hidden, so there is no moment with every page
    // hidden.
    TPage* shown = Page(index);
    shown->raise();
    shown->show();
    if (FPageIndex >= 0)
        Page(FPageIndex)->hide();
    // Set before the event, so that a handler reading PageIndex sees the new page.
    FPageIndex = index;
    PageChanged();
}

QString TNotebook::ActivePage() const
{
    return FPageIndex >= 0 ? Page(FPageIndex)->Caption() : QString();
}

void TNotebook::SetActivePage(const QString& name)
{
    SetPageIndex(FPages->IndexOf(name));
}

void TNotebook::PageChanged()
{
    if (OnPageChanged)
        OnPageChanged(this);
}

void TNotebook::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas()->FillRect(ClientRect());
}

void TNotebook::InsertPage(int index, const QString& name)
{
    auto* page = new TPage(this);
    page->SetCaption(name);
    page->hide();
    page->setParent(this);
    page->SetAlign(TAlign::alClient);
    FPageList.insert(FPageList.begin() + index, page);
    // With page 2 shown, an insert at 1 or 2 makes it page 3 without an event, and an insert at 3
    // leaves it alone. The first page of an empty notebook is shown at once.
    if (FPageIndex >= index)
        ++FPageIndex;
    else if (FPageIndex < 0)
        SetPageIndex(index);
}

void TNotebook::DeletePage(int index)
{
    delete Page(index); // leaves the list through Notification
}

void TNotebook::MovePage(int curIndex, int newIndex)
{
    // The shown page is remembered by pointer, because the move can shift its index. It stays
    // shown, so no event fires.
    TPage* shown = FPageIndex >= 0 ? Page(FPageIndex) : nullptr;
    TPage* moved = Page(curIndex);
    FPageList.erase(FPageList.begin() + curIndex);
    // NewIndex counts in the finished list: moving 0 to 2 in A, B, C gives B, C, A.
    FPageList.insert(FPageList.begin() + newIndex, moved);
    if (shown)
        FPageIndex = static_cast<int>(std::find(FPageList.begin(), FPageList.end(), shown) - FPageList.begin());
}

void TNotebook::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    // Only addresses are compared, since the component may already be partly destroyed.
    const auto it = std::find_if(FPageList.begin(), FPageList.end(),
                                 [component](TPage* page) { return static_cast<TComponent*>(page) == component; });
    if (it == FPageList.end())
        return;
    const int index = static_cast<int>(it - FPageList.begin());
    FPageList.erase(it);
    PageRemoved(index);
}

void TNotebook::PageRemoved(int index)
{
    if (FPageIndex > index) {
        --FPageIndex;
    } else if (FPageIndex == index) {
        // The index must be cleared first: SetPageIndex would otherwise return early if page 0 had
        // gone, or hide a page by an index that no longer fits the list. With no pages left the
        // call does nothing and -1 stays.
        FPageIndex = -1;
        SetPageIndex(0);
    }
}

} // namespace vcl
