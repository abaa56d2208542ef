#pragma once
// TNotebook: a stack of pages, one shown at a time. Pages is the list of the pages'
// names; adding, inserting, deleting, moving and renaming its lines makes, frees, moves
// and renames pages (each page is a container control of the notebook's own, aligned to
// fill it, that keeps its children as the list changes). PageIndex is the page shown
// (-1 only while there are none), ActivePage its name; OnPageChanged follows every
// change of the page shown. The notebook fills itself with its colour; its pages let it
// show through.

#include "platform/ui/Control.h"

#include <memory>
#include <vector>

namespace vcl {

class TStrings;
class TNotebookPages;

class TPage : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TPage, TCustomControl)

    explicit TPage(TComponent* owner);
    ~TPage() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption) { FCaption = caption; }

private:
    QString FCaption;
};

class TNotebook : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TNotebook, TCustomControl)

    // 150 x 150, clBtnFace, one page "Default", shown.
    explicit TNotebook(TComponent* owner);
    ~TNotebook() override;

    TStrings* Pages() const;
    // Replaces the pages by pages of the names in Pages.
    void SetPages(const TStrings* pages);
    int PageCount() const { return static_cast<int>(FPageList.size()); }
    TPage* Page(int index) const { return FPageList.at(static_cast<size_t>(index)); }
    int PageIndex() const { return FPageIndex; }
    // Shows page Index; nothing when it is shown already or there is no such page.
    void SetPageIndex(int index);
    // The name of the page shown; empty without pages.
    QString ActivePage() const;
    // Shows the first page of that name (compared without regard to case); nothing when
    // there is none.
    void SetActivePage(const QString& name);

    TNotifyEvent OnPageChanged;

protected:
    // Fires OnPageChanged.
    virtual void PageChanged();
    // A page freed by someone else leaves the list.
    void Notification(TComponent* component, TOperation operation) override;
    void Paint() override;

private:
    friend class TNotebookPages;

    void InsertPage(int index, const QString& name);
    void DeletePage(int index);
    void MovePage(int curIndex, int newIndex);
    // After a page left the list at Index: the same page stays shown, or the first when
    // the shown one went.
    void PageRemoved(int index);

    std::vector<TPage*> FPageList;
    int FPageIndex = -1;
    std::unique_ptr<TNotebookPages> FPages;
};

} // namespace vcl
