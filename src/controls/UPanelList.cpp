/*
 * Shows Count items through a small pool of panels cloned from the reference panel. Scrolling,
 * resizing and changes of panel size or Count end in Rebuild, which walks the visible grid, reuses
 * clones in order, makes the lacking ones and destroys the rest. After a change of control size or
 * Count, UpdateLayout must run first, since it sets the FPerLine and FVisibleLines that Rebuild,
 * paging and selection read. FClones and FCloneItems run in parallel: one position stands for a
 * clone and the item it shows. SetTopIndex moves the linked scroll bar, and UpdateFromScrollBar
 * brings the bar's position back.
 */
#include "controls/UPanelList.h"

#include "controls/UBitmapScrollBar.h"
#include "foundation/USupportUtil.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/text/MathUtil.h"
#include "platform/ui/ScrollBar.h"

#include <algorithm>

namespace {

// Registers the class during static initialisation; nothing reads the constant, hence the
// attribute.
[[maybe_unused]] const bool PanelListRegistered = [] {
    vcl::RegisterClass(TPanelList::StaticClassInfo());
    return true;
}();

// The controls on a control: its child widgets that are components, then its windowless
// children, each in order.
std::vector<vcl::TComponent*> ChildControlsOf(vcl::TComponent* control)
{
    std::vector<vcl::TComponent*> children;
    auto* host = dynamic_cast<vcl::TCustomControl*>(control);
    if (!host)
        return children;
    // Layouts and other plain QObject children are left out. The order matters, because CopyTree
    // pairs two of these lists by position.
    for (QObject* child : host->children())
        if (auto* component = child->isWidgetType() ? dynamic_cast<vcl::TComponent*>(child) : nullptr)
            children.push_back(component);
    for (int i = 0; i < host->ControlCount(); ++i)
        children.push_back(host->Controls(i));
    return children;
}

// Control and its children, position by position, take the reference's stored properties.
void CopyTree(vcl::TComponent* reference, vcl::TComponent* control)
{
    CopyPublishedProperties(reference, control);
    const std::vector<vcl::TComponent*> from = ChildControlsOf(reference);
    const std::vector<vcl::TComponent*> to = ChildControlsOf(control);
    // The shorter list sets the limit: with three children on the reference and five on the
    // control, the last two keep their own properties.
    for (size_t i = 0; i < std::min(from.size(), to.size()); ++i)
        CopyTree(from[i], to[i]);
}

// A copy of Reference owned by Owner, with copies of its children placed on it.
vcl::TComponent* CloneTree(vcl::TComponent* reference, vcl::TComponent* owner)
{
    // The smart pointer holds the new object until the cast shows that it is a component; after
    // that the owner is responsible for it.
    std::unique_ptr<vcl::TObject> made(reference->ClassType().CreateInstance(owner));
    auto* clone = dynamic_cast<vcl::TComponent*>(made.get());
    if (!clone)
        return nullptr;
    made.release();
    CopyPublishedProperties(reference, clone);
    auto* host = dynamic_cast<vcl::TCustomControl*>(clone);
    // A child that gives no component comes back null, fails both casts and is skipped.
    for (vcl::TComponent* child : ChildControlsOf(reference)) {
        vcl::TComponent* copy = CloneTree(child, clone);
        if (auto* widget = dynamic_cast<QWidget*>(copy)) {
            widget->setParent(host);
            // In Qt setParent hides a widget, so visibility is set afterwards. isHidden reports
            // the child's own setting, while isVisible would also be false whenever the reference
            // panel is hidden.
            widget->setVisible(!dynamic_cast<QWidget*>(child)->isHidden());
        } else if (auto* windowless = dynamic_cast<vcl::TControl*>(copy)) {
            windowless->SetParent(host);
        }
    }
    return clone;
}

} // namespace

const vcl::TClassInfo& TPanelList::StaticClassInfo()
{
    using L = TPanelList;
    static const vcl::TClassInfo info(std::in_place_type<L>, QStringLiteral("TPanelList"), [](auto& p) {
        p.template Component<vcl::TCustomControl>(QStringLiteral("ReferencePanel"), &L::ReferencePanel,
                                                  &L::SetReferencePanel);
        p.Integer(QStringLiteral("PanelWidth"), &L::PanelWidth, &L::SetPanelWidth).NoDefault();
        p.Integer(QStringLiteral("PanelHeight"), &L::PanelHeight, &L::SetPanelHeight).NoDefault();
        p.Integer(QStringLiteral("Count"), &L::Count, &L::SetCount).NoDefault();
        p.Integer(QStringLiteral("TopIndex"), &L::TopIndex, &L::SetTopIndex).NoDefault();
        p.Event(QStringLiteral("OnCreatePanel"), &L::OnCreatePanel);
        p.Event(QStringLiteral("OnDestroyPanel"), &L::OnDestroyPanel);
        p.Event(QStringLiteral("OnScrollRangeChanged"), &L::OnScrollRangeChanged);
        p.Event(QStringLiteral("OnSetupPanel"), &L::OnSetupPanel);
        p.Event(QStringLiteral("OnSelectChanged"), &L::OnSelectChanged);
        p.Event(QStringLiteral("OnTopIndexChanged"), &L::OnTopIndexChanged);
        p.template Component<vcl::TComponent>(QStringLiteral("ScrollBar"), &L::ScrollBar, &L::SetScrollBar);
        p.Boolean(QStringLiteral("Horizontal"), &L::Horizontal, &L::SetHorizontal).Default(0);
    });
    return info;
}

TPanelList::TPanelList(vcl::TComponent* owner) : TOriginalControl(owner), FPanels(std::make_unique<vcl::TComponent>(nullptr))
{
    SetFullRepaint(false);
    // Takes the focus, and with it the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
}

TPanelList::~TPanelList()
{
    // The clones go while both lists and OnDestroyPanel still exist. Taking the last one each time
    // leaves the other positions unchanged.
    while (!FClones.empty())
        DestroyPanel(FClones.size() - 1);
    DestroyComponents();
}

void TPanelList::SetReferencePanel(vcl::TCustomControl* value)
{
    if (value == FReferencePanel)
        return;
    // The free notification lets Notification clear the pointer when the panel is destroyed. With
    // null, Rebuild places nothing and so destroys the clones.
    if (FReferencePanel)
        FReferencePanel->RemoveFreeNotification(this);
    FReferencePanel = value;
    if (FReferencePanel)
        FReferencePanel->FreeNotification(this);
    Rebuild();
}

void TPanelList::SetPanelWidth(int value)
{
    if (value == FPanelWidth)
        return;
    FPanelWidth = value;
    Rebuild();
}

void TPanelList::SetPanelHeight(int value)
{
    if (value == FPanelHeight)
        return;
    FPanelHeight = value;
    Rebuild();
}

void TPanelList::SetCount(int value)
{
    if (value == FCount)
        return;
    FCount = value;
    // UpdateLayout rebuilds only through SetTopIndex, which returns early when the first item
    // stays the same; the explicit Rebuild covers that case.
    UpdateLayout();
    Rebuild();
}

void TPanelList::SetTopIndex(int value)
{
    if (value == FTopIndex)
        return;
    // Stored before the bar moves: if the bar's change event calls UpdateFromScrollBar, an equal
    // value comes back and the early return ends the round. With 3 panels per line, TopIndex 12
    // gives position 4, and 4 * 3 is 12 again.
    FTopIndex = value;
    Rebuild();
    // Without panels on a line there are no lines to scroll.
    SetScrollBarPosition(FPerLine > 0 ? FTopIndex / FPerLine : 0);
    if (OnTopIndexChanged)
        OnTopIndexChanged(this);
}

void TPanelList::SetScrollBar(vcl::TComponent* value)
{
    if (value == FScrollBar)
        return;
    // Checked before anything changes, so the exception leaves the former bar linked.
    if (value && !dynamic_cast<TBitmapScrollBar*>(value) && !dynamic_cast<vcl::TScrollBar*>(value))
        throw vcl::Exception(QStringLiteral("ScrollBarプロパティにはTBitmapScrollBarかTScrollBarを指定してください"));
    if (FScrollBar)
        FScrollBar->RemoveFreeNotification(this);
    FScrollBar = value;
    if (FScrollBar) {
        FScrollBar->FreeNotification(this);
        UpdateScrollRange();
    }
}

void TPanelList::SetScrollBarRange(int max, int largeChange)
{
    if (auto* bitmapBar = dynamic_cast<TBitmapScrollBar*>(FScrollBar)) {
        bitmapBar->SetMax(max);
        bitmapBar->SetLargeChange(largeChange);
    } else if (auto* bar = dynamic_cast<vcl::TScrollBar*>(FScrollBar)) {
        bar->SetMax(max);
        bar->SetLargeChange(largeChange);
    }
}

void TPanelList::SetScrollBarPosition(int position)
{
    if (auto* bitmapBar = dynamic_cast<TBitmapScrollBar*>(FScrollBar))
        bitmapBar->SetPosition(position);
    else if (auto* bar = dynamic_cast<vcl::TScrollBar*>(FScrollBar))
        bar->SetPosition(position);
}

int TPanelList::ScrollBarPosition() const
{
    if (auto* bitmapBar = dynamic_cast<TBitmapScrollBar*>(FScrollBar))
        return bitmapBar->Position();
    if (auto* bar = dynamic_cast<vcl::TScrollBar*>(FScrollBar))
        return bar->Position();
    return 0;
}

void TPanelList::UpdateFromScrollBar()
{
    SetTopIndex(ScrollBarPosition() * FPerLine);
}

void TPanelList::SetSelectedIndex(int index)
{
    // Out-of-range values become -1 before the comparison, so clearing an empty selection fires no
    // event.
    if (index < 0 || index >= FCount)
        index = -1;
    if (index == FSelectedIndex)
        return;
    // Sets up a clone again at its present place, so that OnSetupPanel learns of the changed
    // selection. An item without a clone, -1 included, is skipped.
    const auto setUpAgain = [this](int item, bool selected) {
        if (vcl::TCustomControl* panel = GetPanel(item))
            SetupPanel(panel, item, vcl::TRect{panel->x(), panel->y(), panel->x() + panel->width(),
                                               panel->y() + panel->height()},
                       selected);
    };
    setUpAgain(FSelectedIndex, false);
    // Changed before MakeVisible, because scrolling there runs Rebuild, which compares items with
    // FSelectedIndex.
    FSelectedIndex = index;
    setUpAgain(FSelectedIndex, true);
    MakeVisible(index);
    if (OnSelectChanged)
        OnSelectChanged(this);
}

void TPanelList::MakeVisible(int index)
{
    if (FPerLine <= 0 || index < 0 || index >= FCount)
        return;
    // Moving up, the item's line becomes the first one shown; moving down, the last. With 3 per
    // line, 2 visible lines and TopIndex 0, item 7 gives 3 * (7 / 3 - 2 + 1) = 3, which shows
    // items 3 to 8.
    if (index < FTopIndex)
        SetTopIndex(FPerLine * (index / FPerLine));
    else if (index - FTopIndex >= FPerLine * FVisibleLines)
        SetTopIndex(FPerLine * (index / FPerLine - FVisibleLines + 1));
}

vcl::TCustomControl* TPanelList::GetPanel(int index) const
{
    if (index < FTopIndex || index >= FCount)
        return nullptr;
    const auto found = std::find(FCloneItems.begin(), FCloneItems.end(), index);
    return found == FCloneItems.end() ? nullptr : FClones[static_cast<size_t>(found - FCloneItems.begin())];
}

void TPanelList::Loaded()
{
    TOriginalControl::Loaded();
    // Rebuild places nothing while csLoading is set, so a streamed list gets its clones here,
    // after the base call.
    Rebuild();
}

void TPanelList::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TOriginalControl::Notification(component, operation);
    if (operation != vcl::TOperation::opRemove)
        return;
    if (component == FReferencePanel) {
        // Cleared before Rebuild, which then finds no reference to copy from and destroys the
        // clones.
        FReferencePanel = nullptr;
        Rebuild();
    } else if (component == FScrollBar) {
        FScrollBar = nullptr;
    }
}

void TPanelList::UpdateLayout()
{
    // Across is the direction in which a line fills up, along the one in which lines follow each
    // other; Horizontal swaps the two.
    const int across = FHorizontal ? FPanelHeight : FPanelWidth;
    const int along = FHorizontal ? FPanelWidth : FPanelHeight;
    const int acrossExtent = FHorizontal ? Height() : Width();
    const int alongExtent = FHorizontal ? Width() : Height();
    int perLine = 0;
    int lineCount = 0;
    int visibleLines = 0;
    int topIndex = 0;
    if (across != 0) {
        perLine = acrossExtent / across;
        if (perLine != 0) {
            // Rounds up: 10 items at 3 per line give (3 + 10 - 1) / 3 = 4 lines. The first item
            // goes back to the start of its line, so 7 becomes 6.
            lineCount = (perLine + FCount - 1) / perLine;
            visibleLines = along != 0 ? alongExtent / along : 0;
            topIndex = perLine * (FTopIndex / perLine);
        }
    }
    // The fields are stored before the calls below, since the scroll range, the handler and the
    // Rebuild behind SetTopIndex read them.
    FPerLine = perLine;
    const bool rangeChanged = lineCount != FLineCount || visibleLines != FVisibleLines;
    FLineCount = lineCount;
    FVisibleLines = visibleLines;
    if (rangeChanged) {
        UpdateScrollRange();
        if (OnScrollRangeChanged)
            OnScrollRangeChanged(this);
    }
    SetTopIndex(topIndex);
}

void TPanelList::UpdateScrollRange()
{
    // The highest position puts the last line at the bottom: 10 lines with 4 visible give Max 6
    // and a large change of 3, the same step as a page key.
    SetScrollBarRange(std::max(FLineCount - FVisibleLines, 0), FVisibleLines >= 2 ? FVisibleLines - 1 : 1);
}

void TPanelList::Rebuild()
{
    if (ComponentState().Contains(vcl::TComponentStateFlag::csDestroying))
        return;
    size_t placed = 0;
    // While loading, or without a reference, placed stays 0 and the loop at the end removes the
    // clones.
    if (FReferencePanel && !ComponentState().Contains(vcl::TComponentStateFlag::csLoading)) {
        const int columns = FHorizontal ? FVisibleLines : FPerLine;
        const int rows = FHorizontal ? FPerLine : FVisibleLines;
        const int spareWidth = Width() - columns * FPanelWidth;
        const int spareHeight = Height() - rows * FPanelHeight;
        for (int line = 0; line < FVisibleLines; ++line)
            for (int k = 0; k < FPerLine; ++k) {
                const int item = FTopIndex + line * FPerLine + k;
                // Leaves only this line; later lines start past Count as well and end at once.
                if (item >= FCount)
                    break;
                // Items before the first are never set up.
                if (item < 0)
                    continue;
                // A clone is made only when the pool runs out. Both lists grow before
                // OnCreatePanel, so they match while the handler runs.
                if (placed == FClones.size()) {
                    FClones.push_back(ClonePanel());
                    FCloneItems.push_back(item);
                    if (OnCreatePanel)
                        OnCreatePanel(this, FClones.back());
                }
                const int c = FHorizontal ? line : k;
                const int r = FHorizontal ? k : line;
                // The spare space is split into columns + 1 gaps. Width 320 with three panels of
                // 100 leaves 20, so the panels start at 5, 110 and 215, with 5 left on the right.
                const int left = vcl::MulDiv(spareWidth, c + 1, columns + 1) + FPanelWidth * c;
                const int top = vcl::MulDiv(spareHeight, r + 1, rows + 1) + FPanelHeight * r;
                // Recorded before SetupPanel, so that GetPanel finds the clone by its new item
                // inside OnSetupPanel.
                FCloneItems[placed] = item;
                SetupPanel(FClones[placed], item, vcl::TRect{left, top, left + FPanelWidth, top + FPanelHeight},
                           item == FSelectedIndex);
                ++placed;
            }
    }
    while (FClones.size() > placed)
        DestroyPanel(FClones.size() - 1);
}

void TPanelList::SetupPanel(vcl::TCustomControl* panel, int index, const vcl::TRect& rect, bool selected)
{
    // Hidden while its contents change. The handler runs before the copy, so the reference's
    // stored properties replace the handler's values unless it sets ignoreReference. Geometry and
    // visibility come last, to win over copied ones.
    panel->setVisible(false);
    bool ignoreReference = false;
    if (OnSetupPanel)
        OnSetupPanel(this, panel, index, selected, ignoreReference);
    if (!ignoreReference && FReferencePanel)
        CopyTree(FReferencePanel, panel);
    panel->setParent(this);
    panel->setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    panel->setVisible(true);
}

vcl::TCustomControl* TPanelList::ClonePanel()
{
    // FPanels becomes the owner; SetupPanel later makes this control the Qt parent.
    return dynamic_cast<vcl::TCustomControl*>(CloneTree(FReferencePanel, FPanels.get()));
}

void TPanelList::DestroyPanel(size_t clone)
{
    // Taken off both lists before the handler runs, so GetPanel no longer returns it, and deleted
    // only afterwards, so the handler still gets a live panel.
    vcl::TCustomControl* panel = FClones[clone];
    FClones.erase(FClones.begin() + static_cast<std::ptrdiff_t>(clone));
    FCloneItems.erase(FCloneItems.begin() + static_cast<std::ptrdiff_t>(clone));
    if (OnDestroyPanel)
        OnDestroyPanel(this, panel);
    delete panel;
}

void TPanelList::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    canvas.Brush()->Assign(Brush());
    canvas.FillRect(ClientRect());
}

void TPanelList::PageBy(int lines)
{
    // A jump past either end is dropped, not shortened. With 10 lines, 4 visible and 3 per line
    // the limit is 18; from TopIndex 12 a page of 3 lines gives 21, and nothing moves.
    const int value = FTopIndex + lines * FPerLine;
    if (value >= 0 && value <= (FLineCount - FVisibleLines) * FPerLine)
        SetTopIndex(value);
}

int TPanelList::PageLines() const
{
    // One line shown still pages by a line.
    return std::max(FVisibleLines - 1, 1);
}

void TPanelList::SelectBy(int step)
{
    // With nothing selected the index is -1, so a step of 1 selects item 0 and a step of -1 does
    // nothing.
    const int index = FSelectedIndex + step;
    if (index >= 0 && index < FCount)
        SetSelectedIndex(index);
}

void TPanelList::KeyDown(int& key, vcl::TShiftState shift)
{
    TOriginalControl::KeyDown(key, shift);
    switch (key) {
    case Qt::Key_PageUp: PageBy(-PageLines()); break;
    case Qt::Key_PageDown: PageBy(PageLines()); break;
    case Qt::Key_Left: SelectBy(-1); break;
    case Qt::Key_Up: SelectBy(-FPerLine); break;
    case Qt::Key_Right: SelectBy(1); break;
    case Qt::Key_Down: SelectBy(FPerLine); break;
    default: return;
    }
    // Marks the key as used; keys not handled here return above with their value kept.
    key = 0;
}

void TPanelList::resizeEvent(QResizeEvent* event)
{
    TOriginalControl::resizeEvent(event);
    if (ComponentState().Contains(vcl::TComponentStateFlag::csDestroying))
        return;
    // The gaps depend on the size, so Rebuild runs even when the line counts stay the same.
    UpdateLayout();
    Rebuild();
    // A larger control may have room for more lines than remain from TopIndex on. With 10 lines, 6
    // visible and 3 per line, TopIndex 18 goes back to 12.
    if (FTopIndex > (FLineCount - FVisibleLines) * FPerLine)
        SetTopIndex(std::max(FLineCount - FVisibleLines, 0) * FPerLine);
    // A smaller control can lose the selected item from view, so it is scrolled back.
    MakeVisible(FSelectedIndex);
}
