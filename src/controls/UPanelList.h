#pragma once
// TPanelList: a long list of items shown as a grid of identical panels. The form lays out
// one reference panel; the list clones it, children included, only as often as panels
// fit, places the clones in a grid with the spare space spread evenly, and lets the form
// fill each clone for the item it stands for (OnSetupPanel) before showing it. Scrolling
// gives the same clones other items. A line is a row of panels, a column when Horizontal;
// the linked scroll bar (a TBitmapScrollBar or a TScrollBar) counts lines.

#include "controls/UOriginalControl.h"

#include <functional>
#include <memory>
#include <vector>

using TOnCreatePanel = std::function<void(vcl::TObject* sender, vcl::TCustomControl* target)>;
using TOnDestroyPanel = TOnCreatePanel;
using TOnSetupPanel = std::function<void(vcl::TObject* sender, vcl::TCustomControl* target, int index, bool selected,
                                         bool& ignoreReference)>;

class TPanelList : public TOriginalControl {
    Q_OBJECT
    VCL_CLASS(TPanelList, TOriginalControl)

    explicit TPanelList(vcl::TComponent* owner);
    // Destroys every clone, each with OnDestroyPanel.
    ~TPanelList() override;

    vcl::TCustomControl* ReferencePanel() const { return FReferencePanel; }
    void SetReferencePanel(vcl::TCustomControl* value);
    int PanelWidth() const { return FPanelWidth; }
    void SetPanelWidth(int value);
    int PanelHeight() const { return FPanelHeight; }
    void SetPanelHeight(int value);
    int Count() const { return FCount; }
    void SetCount(int value);
    int TopIndex() const { return FTopIndex; }
    // Not limited: Count and the layout do that where they move it.
    void SetTopIndex(int value);
    // A TBitmapScrollBar or a TScrollBar; any other control raises an exception.
    vcl::TComponent* ScrollBar() const { return FScrollBar; }
    void SetScrollBar(vcl::TComponent* value);
    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool value) { FHorizontal = value; }

    int PerLine() const { return FPerLine; }
    int VisibleLines() const { return FVisibleLines; }
    int LineCount() const { return FLineCount; }
    int SelectedIndex() const { return FSelectedIndex; }
    // An index outside 0..Count-1 selects nothing; the new selection is made visible.
    void SetSelectedIndex(int index);
    // Scrolls by whole lines until the item is on a visible line.
    void MakeVisible(int index);
    // The clone showing the item, or null.
    vcl::TCustomControl* GetPanel(int index) const;
    // TopIndex from the scroll bar's position, for the scroll bar's change event.
    void UpdateFromScrollBar();

    void Loaded() override;

    TOnCreatePanel OnCreatePanel;
    TOnDestroyPanel OnDestroyPanel;
    vcl::TNotifyEvent OnScrollRangeChanged;
    TOnSetupPanel OnSetupPanel;
    vcl::TNotifyEvent OnSelectChanged;
    vcl::TNotifyEvent OnTopIndexChanged;

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    // The background only: the clones are child widgets.
    void Paint() override;
    void KeyDown(int& key, vcl::TShiftState shift) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateLayout();
    void UpdateScrollRange();
    void Rebuild();
    void SetupPanel(vcl::TCustomControl* panel, int index, const vcl::TRect& rect, bool selected);
    vcl::TCustomControl* ClonePanel();
    void DestroyPanel(size_t clone);
    // Sets the scroll bar's Max, LargeChange or Position, whichever class it is.
    void SetScrollBarRange(int max, int largeChange);
    void SetScrollBarPosition(int position);
    int ScrollBarPosition() const;
    void PageBy(int lines);
    // The lines a page key scrolls: all shown but one, at least one.
    int PageLines() const;
    void SelectBy(int step);

    vcl::TCustomControl* FReferencePanel = nullptr;
    int FPanelWidth = 0;
    int FPanelHeight = 0;
    int FCount = 0;
    int FTopIndex = 0;
    vcl::TComponent* FScrollBar = nullptr;
    bool FHorizontal = false;
    int FPerLine = 0;
    int FVisibleLines = 0;
    int FLineCount = 0;
    int FSelectedIndex = -1;
    // Owns the clones, so that no form writes them.
    std::unique_ptr<vcl::TComponent> FPanels;
    std::vector<vcl::TCustomControl*> FClones;
    // The item each clone shows.
    std::vector<int> FCloneItems;
};
