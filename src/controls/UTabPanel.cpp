/*
 * Divides the control into equal slots and uses them to cut the window shape, to paint and to find
 * the tab under a click. Slots are numbered apart from tabs: entry N of ShownTabs sits in slot N,
 * so shaping, painting and hit testing must walk the same list. Rebuild renews the rects, then the
 * shape that reads them, then asks for a repaint; it must follow a change of size or margins,
 * because the stale check elsewhere notices only a different tab count.
 */
#include "controls/UTabPanel.h"

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Region.h"
#include "platform/ui/WindowRegion.h"

namespace {

// Forms read these controls from their streams.
[[maybe_unused]] const bool TabbedPanelRegistered = [] {
    vcl::RegisterClass(TTabbedPanel::StaticClassInfo());
    return true;
}();

// Below the slot the tab outline reaches past the control, under the page's top line.
constexpr int TabFoot = 4;
// How far the selected tab rises above its slot.
constexpr int SelectedRise = 2;

// A control 20 high has slots from 2 to 22; an unselected outline then runs from 2 to 26 and the
// selected one from 0 to 26.
vcl::TRect Outline(const vcl::TRect& slot, bool selected)
{
    return vcl::TRect{slot.Left, slot.Top - (selected ? SelectedRise : 0), slot.Right, slot.Bottom + TabFoot};
}

} // namespace

const vcl::TClassInfo& TTabbedPanel::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTabbedPanel>, QStringLiteral("TTabbedPanel"), [](auto& p) {
        p.Integer(QStringLiteral("StartMargin"), &TTabbedPanel::StartMargin, &TTabbedPanel::SetStartMargin)
            .NoDefault();
        p.Integer(QStringLiteral("EndMargin"), &TTabbedPanel::EndMargin, &TTabbedPanel::SetEndMargin).NoDefault();
        p.Integer(QStringLiteral("TabIndex"), &TTabbedPanel::TabIndex, &TTabbedPanel::SetTabIndex).NoDefault();
        p.template Object<vcl::TStrings>(QStringLiteral("Tabs"), &TTabbedPanel::Tabs, &TTabbedPanel::SetTabs);
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &TTabbedPanel::Font, &TTabbedPanel::SetFont);
        p.Integer(QStringLiteral("BackgroundColor"), &TTabbedPanel::BackgroundColor,
                  &TTabbedPanel::SetBackgroundColor, &vcl::ColorIdents())
            .NoDefault()
            .Stored(false);
        p.Integer(QStringLiteral("SelectedColor"), &TTabbedPanel::SelectedColor, &TTabbedPanel::SetSelectedColor,
                  &vcl::ColorIdents())
            .NoDefault();
        p.Integer(QStringLiteral("UnSelectedColor"), &TTabbedPanel::UnSelectedColor,
                  &TTabbedPanel::SetUnSelectedColor, &vcl::ColorIdents())
            .NoDefault();
        p.Event(QStringLiteral("OnChange"), &TTabbedPanel::OnChange);
    });
    return info;
}

TTabbedPanel::TTabbedPanel(vcl::TComponent* owner)
    : TPaintPanel(owner), FTabs(std::make_unique<vcl::TStringList>()), FFont(std::make_unique<vcl::TFont>())
{
    FTabs->OnChange = [this](vcl::TObject*) { Rebuild(); };
    // Slot widths ignore the captions, so a new font changes neither rects nor shape and a repaint
    // is enough.
    FFont->OnChange = [this](vcl::TObject*) { update(); };
}

TTabbedPanel::~TTabbedPanel()
{
    DestroyComponents();
}

void TTabbedPanel::SetStartMargin(int value)
{
    if (value == FStartMargin)
        return;
    FStartMargin = value;
    Rebuild();
}

void TTabbedPanel::SetEndMargin(int value)
{
    if (value == FEndMargin)
        return;
    FEndMargin = value;
    Rebuild();
}

void TTabbedPanel::SetTabIndex(int value)
{
    if (value == FTabIndex)
        return;
    FTabIndex = value;
    // The raised outline moves with the selection; with the old shape the top of the newly
    // selected tab would be cut off. An index that names no shown tab is taken too and leaves no
    // tab raised.
    UpdateWindowShape();
    update();
}

bool TTabbedPanel::GetTabEnabled(int index) const
{
    return index < 0 || index >= static_cast<int>(FTabEnabled.size()) || FTabEnabled[static_cast<size_t>(index)];
}

void TTabbedPanel::SetTabEnabled(int index, bool value)
{
    if (index < 0 || index >= FTabs->Count())
        return;
    // Flags are stored only as far as the highest index set so far; the gap is filled with true,
    // the answer GetTabEnabled gives beyond the end.
    if (index >= static_cast<int>(FTabEnabled.size()))
        FTabEnabled.resize(static_cast<size_t>(index) + 1, true);
    if (FTabEnabled[static_cast<size_t>(index)] == value)
        return;
    FTabEnabled[static_cast<size_t>(index)] = value;
    update();
}

const std::vector<vcl::TRect>& TTabbedPanel::TabRects()
{
    UpdateTabRectsWhenStale();
    return FTabRects;
}

// With three tabs and the middle one disabled the result is 0, 2, so tab 2 takes slot 1.
std::vector<int> TTabbedPanel::ShownTabs() const
{
    std::vector<int> shown;
    for (int tab = 0; tab < FTabs->Count(); ++tab)
        if (GetTabEnabled(tab))
            shown.push_back(tab);
    return shown;
}

int TTabbedPanel::SlotOf(int tab) const
{
    const std::vector<int> shown = ShownTabs();
    for (size_t slot = 0; slot < shown.size() && slot < FTabRects.size(); ++slot)
        if (shown[slot] == tab)
            return static_cast<int>(slot);
    return -1;
}

void TTabbedPanel::BuildTabRects()
{
    FTabRects.clear();
    const int count = FTabs->Count();
    if (count == 0)
        return;
    // Disabled tabs count in the division, so the shown ones keep their width and leave room at
    // the right. Width 200 with margins of 10 and 7 tabs gives 180 / 7 = 25; the 5 pixels left
    // over stay unused.
    const int tabWidth = (Width() - FStartMargin - FEndMargin) / count;
    for (int i = 0; i < count; ++i) {
        const int left = FStartMargin + i * tabWidth;
        // The top of 2 leaves room for the selected tab to rise, so it must not be smaller than
        // SelectedRise.
        FTabRects.push_back(vcl::TRect{left, 2, left + tabWidth, 2 + Height()});
    }
}

void TTabbedPanel::UpdateTabRectsWhenStale()
{
    if (static_cast<int>(FTabRects.size()) != FTabs->Count())
        BuildTabRects();
}

void TTabbedPanel::UpdateWindowShape()
{
    UpdateTabRectsWhenStale();
    // The bottom row belongs to the shape even with no tabs, as Paint draws the page's top line
    // there.
    const vcl::HRGN shape = vcl::CreateRectRgn(0, Height() - 1, Width(), Height());
    const std::vector<int> shown = ShownTabs();
    for (size_t slot = 0; slot < shown.size() && slot < FTabRects.size(); ++slot) {
        const vcl::TRect outline = Outline(FTabRects[slot], shown[slot] == FTabIndex);
        vcl::CombineRgn(shape, shape, vcl::CreateRectRgnIndirect(outline), vcl::RGN_OR);
    }
    vcl::SetWindowRgn(this, vcl::HRGN(), false);
    vcl::SetWindowRgn(this, shape, true);
}

void TTabbedPanel::Rebuild()
{
    BuildTabRects();
    UpdateWindowShape();
    update();
}

void TTabbedPanel::Loaded()
{
    TPaintPanel::Loaded();
    Rebuild();
}

void TTabbedPanel::resizeEvent(QResizeEvent* event)
{
    TPaintPanel::resizeEvent(event);
    Rebuild();
}

void TTabbedPanel::DrawTab(vcl::TCanvas& canvas, int tab, const vcl::TRect& rect, vcl::TColor color)
{
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetWidth(0);
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    // The bottom edge falls below the control, so no line closes the tab there.
    canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom + TabFoot);
    canvas.SetFont(FFont.get());
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    const QString caption = FTabs->Strings(tab);
    const int x = rect.Left + (rect.Right - rect.Left - canvas.TextWidth(caption)) / 2;
    // With a control 20 high and a caption 12 high, a slot from 2 to 22 gives y = 6 and the raised
    // rect from 0 to 22 gives y = 5, so the selected caption sits one pixel higher.
    const int y = rect.Top + (rect.Bottom - rect.Top - canvas.TextHeight(caption)) / 2;
    canvas.TextRect(rect, x, y, caption);
}

void TTabbedPanel::Paint()
{
    UpdateTabRectsWhenStale();
    vcl::TCanvas& canvas = *Canvas();
    const std::vector<int> shown = ShownTabs();
    for (size_t slot = 0; slot < shown.size() && slot < FTabRects.size(); ++slot)
        if (shown[slot] != FTabIndex)
            DrawTab(canvas, shown[slot], FTabRects[slot], FUnSelectedColor);
    // The line comes between the two kinds of tab: it crosses the unselected ones, while the
    // selected one, painted last, covers it and so opens onto the page.
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.MoveTo(0, Height() - 1);
    canvas.LineTo(Width(), Height() - 1);
    const int selected = SlotOf(FTabIndex);
    if (selected >= 0) {
        const vcl::TRect slot = FTabRects[static_cast<size_t>(selected)];
        DrawTab(canvas, FTabIndex, vcl::TRect{slot.Left, slot.Top - SelectedRise, slot.Right, slot.Bottom},
                FSelectedColor);
    }
}

void TTabbedPanel::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    UpdateTabRectsWhenStale();
    TPaintPanel::MouseDown(button, shift, x, y);
    if (button != vcl::TMouseButton::mbLeft || !isEnabled())
        return;
    const std::vector<int> shown = ShownTabs();
    for (size_t slot = 0; slot < shown.size() && slot < FTabRects.size(); ++slot) {
        const vcl::TRect& r = FTabRects[slot];
        // Right and bottom are exclusive, so where two slots meet a pixel belongs to the
        // right-hand one only.
        if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom)
            continue;
        if (shown[slot] == FTabIndex)
            return;
        FTabIndex = shown[slot];
        UpdateWindowShape();
        update();
        // The new TabIndex and shape are in place before the handler runs. Nothing uses r
        // afterwards, as a handler that changes the tabs would replace the rects.
        if (OnChange)
            OnChange(this);
        return;
    }
}
