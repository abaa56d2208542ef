#pragma once
// TTabControl: a row of tabs above (tpTop) or below (tpBottom) a framed client area that
// parents controls like a panel. Clicking a tab, or the arrow keys while the control has
// the focus, selects it: OnChanging may refuse (AllowChange False), then TabIndex moves and
// OnChange fires. Setting TabIndex in code fires neither.
//
// The tabs are always shown in one row. MultiLine is kept, but this platform does not wrap
// tabs into several rows: when they do not fit, two scroll buttons at the row's end move
// the first visible tab.
//
// With OwnerDraw the control draws each tab's frame and OnDrawTab its face.

#include "platform/core/StringList.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"

namespace vcl {

class TTabControl;

enum class TTabPosition { tpTop, tpBottom };

const TEnumInfo& TabPositionTypeInfo();

using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;
using TDrawTabEvent = std::function<void(TTabControl* control, int tabIndex, const TRect& rect, bool active)>;

class TTabControl : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TTabControl, TCustomControl)

    // 289 x 193, no tabs, a tab stop.
    explicit TTabControl(TComponent* owner);
    ~TTabControl() override;

    // The tab captions; changing them repaints and keeps TabIndex within range.
    TStrings* Tabs() { return &FTabs; }
    void SetTabs(TStrings* tabs) { FTabs.Assign(tabs); }
    // The selected tab, -1 for none; out-of-range values are ignored.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int index);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition position);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool multiLine) { FMultiLine = multiLine; }
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool ownerDraw);
    // Whether the Tab key stops at the control.
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool tabStop);
    TFont* Font() { return &FFont; }
    void SetFont(TFont* font) { FFont.Assign(font); }

    // The area below (or above) the tabs where the children lie, inside the frame.
    TRect DisplayRect() const;
    // Where tab Index is shown; empty while it is scrolled out of view or beyond the row.
    TRect TabRect(int index) const;
    // The tab at a client point, -1 for none.
    int IndexOfTabAt(int x, int y) const;
    // The first tab shown and whether the scroll buttons are shown.
    int FirstVisibleTab() const { return FFirstTab; }
    bool ScrollButtonsShown() const;
    // The two scroll buttons (left, right) at the end of the tab row.
    TRect ScrollButtonRect(bool right) const;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TDrawTabEvent OnDrawTab;

protected:
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(int& key, TShiftState shift) override;
    void resizeEvent(QResizeEvent* event) override;

    // OnChanging's answer (True when it is not assigned).
    virtual bool CanChange();
    virtual void Change();

private:
    // A user's selection: asks CanChange, moves TabIndex, fires Change.
    void SelectByUser(int index);
    // The tabs' widths from their captions.
    int TabWidth(int index) const;
    int TabHeight() const;
    // The row's band: the tabs' rectangle across the control.
    TRect TabRow() const;
    // The framed rest beside the row.
    TRect BodyRect() const;
    // Scrolls so that Index is in view.
    void MakeVisible(int index);
    void TabsChanged();
    void DrawTab(TCanvas& canvas, int index);
    void DrawScrollButton(TCanvas& canvas, bool right);

    TStringList FTabs;
    int FTabIndex = -1;
    int FFirstTab = 0;
    TTabPosition FTabPosition = TTabPosition::tpTop;
    bool FMultiLine = false;
    bool FOwnerDraw = false;
    TFont FFont;
};

} // namespace vcl
