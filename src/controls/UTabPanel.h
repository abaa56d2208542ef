#pragma once
// TTabbedPanel: a painted row of equal-width tabs above a page, the selected one raised.
// Its window is cut to the outlines of the tabs shown and the bottom row, so the parent
// shows round them. Disabled tabs are not shown: the enabled ones take the slots in order.

#include "controls/UPaintPanel.h"

#include "platform/core/StringList.h"
#include "platform/graphics/Font.h"

#include <vector>

class TTabbedPanel : public TPaintPanel {
    Q_OBJECT
    VCL_CLASS(TTabbedPanel, TPaintPanel)

    // No tabs, margins 0, TabIndex -1, both colours white.
    explicit TTabbedPanel(vcl::TComponent* owner);
    ~TTabbedPanel() override;

    int StartMargin() const { return FStartMargin; }
    void SetStartMargin(int value);
    int EndMargin() const { return FEndMargin; }
    void SetEndMargin(int value);
    int TabIndex() const { return FTabIndex; }
    // Reshapes and repaints; fires no OnChange.
    void SetTabIndex(int value);
    vcl::TStrings* Tabs() const { return FTabs.get(); }
    void SetTabs(vcl::TStrings* value) { FTabs->Assign(value); }
    vcl::TFont* Font() const { return FFont.get(); }
    void SetFont(vcl::TFont* value) { FFont->Assign(value); }
    // Kept only; painting does not use it.
    vcl::TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(vcl::TColor value) { FBackgroundColor = value; }
    vcl::TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(vcl::TColor value) { SetAndRepaint(FSelectedColor, value); }
    vcl::TColor UnSelectedColor() const { return FUnSelectedColor; }
    void SetUnSelectedColor(vcl::TColor value) { SetAndRepaint(FUnSelectedColor, value); }

    // True for an index beyond the stored flags.
    bool GetTabEnabled(int index) const;
    // Ignored for an index that names no tab; the shape follows at the next rebuild.
    void SetTabEnabled(int index, bool value);
    // The slots, one per tab, in client coordinates.
    const std::vector<vcl::TRect>& TabRects();

    // Fired when a click selected another tab.
    vcl::TNotifyEvent OnChange;

protected:
    void Loaded() override;
    void Paint() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The enabled tabs in their order: entry I is the tab in slot I.
    std::vector<int> ShownTabs() const;
    // The slot of a shown tab, or -1.
    int SlotOf(int tab) const;
    void BuildTabRects();
    void UpdateTabRectsWhenStale();
    void UpdateWindowShape();
    // Rects, shape and a repaint.
    void Rebuild();
    void DrawTab(vcl::TCanvas& canvas, int tab, const vcl::TRect& rect, vcl::TColor color);

    std::vector<vcl::TRect> FTabRects;
    int FStartMargin = 0;
    int FEndMargin = 0;
    int FTabIndex = -1;
    std::unique_ptr<vcl::TStringList> FTabs;
    std::unique_ptr<vcl::TFont> FFont;
    vcl::TColor FBackgroundColor = vcl::clWhite;
    vcl::TColor FSelectedColor = vcl::clWhite;
    vcl::TColor FUnSelectedColor = vcl::clWhite;
    std::vector<bool> FTabEnabled;
};
