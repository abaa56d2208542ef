#include "platform/ui/TabControl.h"

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Text.h"
#include "platform/ui/DrawEdge.h"
#include "platform/ui/Frame3D.h"

#include <QKeyEvent>

#include <algorithm>

namespace vcl {

namespace {

// The row's margins: the selected tab stands this much above the others and reaches this
// far to each side; the tabs start this far in; the client area lies this far inside
// the frame.
constexpr int Raise = 2;
constexpr int RowIndent = 2;
constexpr int DisplayInset = 4;
constexpr int TextPadding = 6;
constexpr int MinTabWidth = 24;
constexpr int ScrollButtonSize = 16;

} // namespace

const TEnumInfo& TabPositionTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TTabPosition"), {QStringLiteral("tpTop"), QStringLiteral("tpBottom")}};
    return info;
}

const TClassInfo& TTabControl::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TTabControl>, QStringLiteral("TTabControl"), [](auto& p) {
        p.Enumeration(QStringLiteral("Align"), AlignTypeInfo(), &TTabControl::Align, &TTabControl::SetAlign)
            .Default(static_cast<int64_t>(TAlign::alNone));
        p.template Object<TFont>(QStringLiteral("Font"), [](const TTabControl& c) { return const_cast<TFont*>(&c.FFont); },
                                 &TTabControl::SetFont);
        p.Boolean(QStringLiteral("MultiLine"), &TTabControl::MultiLine, &TTabControl::SetMultiLine).Default(0);
        p.Boolean(QStringLiteral("OwnerDraw"), &TTabControl::OwnerDraw, &TTabControl::SetOwnerDraw).Default(0);
        p.Enumeration(QStringLiteral("TabPosition"), TabPositionTypeInfo(), &TTabControl::TabPosition,
                      &TTabControl::SetTabPosition)
            .Default(static_cast<int64_t>(TTabPosition::tpTop));
        p.Boolean(QStringLiteral("TabStop"), &TTabControl::TabStop, &TTabControl::SetTabStop).Default(1);
        p.template Object<TStrings>(QStringLiteral("Tabs"),
                                    [](const TTabControl& c) { return const_cast<TStringList*>(&c.FTabs); },
                                    &TTabControl::SetTabs);
        p.Integer(QStringLiteral("TabIndex"), &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
        p.Event(QStringLiteral("OnChange"), &TTabControl::OnChange);
        p.Event(QStringLiteral("OnChanging"), &TTabControl::OnChanging);
        p.Event(QStringLiteral("OnDrawTab"), &TTabControl::OnDrawTab);
    });
    return info;
}

TTabControl::TTabControl(TComponent* owner) : TCustomControl(owner)
{
    resize(289, 193);
    SetColor(clBtnFace);
    FTabs.OnChange = [this](TObject*) { TabsChanged(); };
    FFont.OnChange = [this](TObject*) {
        Realign();
        update();
    };
}

TTabControl::~TTabControl()
{
    DestroyComponents();
}

void TTabControl::SetTabIndex(int index)
{
    if (index < -1 || index >= FTabs.Count() || index == FTabIndex)
        return;
    FTabIndex = index;
    MakeVisible(index);
    update();
}

void TTabControl::SetTabPosition(TTabPosition position)
{
    if (SetAndRepaint(FTabPosition, position))
        Realign();
}

void TTabControl::SetOwnerDraw(bool ownerDraw)
{
    SetAndRepaint(FOwnerDraw, ownerDraw);
}

void TTabControl::SetTabStop(bool tabStop)
{
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void TTabControl::TabsChanged()
{
    if (FTabIndex >= FTabs.Count())
        FTabIndex = FTabs.Count() - 1;
    FFirstTab = std::clamp(FFirstTab, 0, std::max(FTabs.Count() - 1, 0));
    MakeVisible(FTabIndex);
    update();
}

int TTabControl::TabHeight() const
{
    auto* self = const_cast<TTabControl*>(this);
    self->Canvas()->SetFont(&self->FFont);
    return self->Canvas()->TextHeight(QStringLiteral("W")) + TextPadding;
}

int TTabControl::TabWidth(int index) const
{
    auto* self = const_cast<TTabControl*>(this);
    self->Canvas()->SetFont(&self->FFont);
    return std::max(self->Canvas()->TextWidth(FTabs.Strings(index)) + 2 * TextPadding, MinTabWidth);
}

TRect TTabControl::TabRow() const
{
    const int rowHeight = TabHeight() + Raise;
    if (FTabPosition == TTabPosition::tpTop)
        return TRect{0, 0, Width(), rowHeight};
    return TRect{0, Height() - rowHeight, Width(), Height()};
}

TRect TTabControl::BodyRect() const
{
    TRect rect = ClientRect();
    const TRect row = TabRow();
    if (FTabPosition == TTabPosition::tpTop)
        rect.Top = row.Bottom;
    else
        rect.Bottom = row.Top;
    return rect;
}

TRect TTabControl::DisplayRect() const
{
    TRect rect = BodyRect();
    InflateRect(rect, -DisplayInset, -DisplayInset);
    return rect;
}

void TTabControl::AdjustClientRect(TRect& rect)
{
    rect = DisplayRect();
}

bool TTabControl::ScrollButtonsShown() const
{
    int total = RowIndent;
    for (int i = 0; i < FTabs.Count(); ++i)
        total += TabWidth(i);
    return total + RowIndent > Width();
}

TRect TTabControl::ScrollButtonRect(bool right) const
{
    const TRect row = TabRow();
    const int top = (row.Top + row.Bottom - ScrollButtonSize) / 2;
    const int left = Width() - RowIndent - (right ? 1 : 2) * ScrollButtonSize;
    return TRect{left, top, left + ScrollButtonSize, top + ScrollButtonSize};
}

TRect TTabControl::TabRect(int index) const
{
    if (index < FFirstTab || index >= FTabs.Count())
        return TRect{};
    const int limit = ScrollButtonsShown() ? ScrollButtonRect(false).Left : Width() - RowIndent;
    const TRect row = TabRow();
    int left = RowIndent;
    for (int i = FFirstTab; i < index; ++i)
        left += TabWidth(i);
    const int right = left + TabWidth(index);
    if (right > limit && index > FFirstTab)
        return TRect{};
    if (FTabPosition == TTabPosition::tpTop)
        return TRect{left, row.Top + Raise, right, row.Bottom};
    return TRect{left, row.Top, right, row.Bottom - Raise};
}

int TTabControl::IndexOfTabAt(int x, int y) const
{
    for (int i = FFirstTab; i < FTabs.Count(); ++i) {
        const TRect rect = TabRect(i);
        if (rect.Right <= rect.Left)
            break;
        if (x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom)
            return i;
    }
    return -1;
}

void TTabControl::MakeVisible(int index)
{
    if (index < 0)
        return;
    if (index < FFirstTab)
        FFirstTab = index;
    while (FFirstTab < index && TabRect(index).Right <= TabRect(index).Left)
        ++FFirstTab;
}

void TTabControl::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    MakeVisible(FTabIndex);
}

bool TTabControl::CanChange()
{
    bool allowChange = true;
    if (OnChanging)
        OnChanging(this, allowChange);
    return allowChange;
}

void TTabControl::Change()
{
    if (OnChange)
        OnChange(this);
}

void TTabControl::SelectByUser(int index)
{
    if (index < 0 || index >= FTabs.Count() || index == FTabIndex || !CanChange())
        return;
    SetTabIndex(index);
    Change();
}

void TTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    if (ScrollButtonsShown()) {
        for (const bool right : {false, true}) {
            const TRect r = ScrollButtonRect(right);
            if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) {
                const int last = FTabs.Count() - 1;
                if (!right && FFirstTab > 0)
                    --FFirstTab;
                else if (right && TabRect(last).Right <= TabRect(last).Left)
                    ++FFirstTab;
                update();
                return;
            }
        }
    }
    const int index = IndexOfTabAt(x, y);
    if (index >= 0 && TabStop())
        setFocus(Qt::MouseFocusReason);
    SelectByUser(index);
}

void TTabControl::KeyDown(int& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        SelectByUser(FTabIndex + (key == Qt::Key_Left ? -1 : 1));
        key = 0;
    }
}

void TTabControl::DrawTab(TCanvas& canvas, int index)
{
    TRect rect = TabRect(index);
    if (rect.Right <= rect.Left)
        return;
    const bool active = index == FTabIndex;
    const bool top = FTabPosition == TTabPosition::tpTop;
    if (active) {
        // The selected tab stands out and joins the frame of the client area.
        InflateRect(rect, Raise, 0);
        if (top)
            rect.Top -= Raise, rect.Bottom += 1;
        else
            rect.Bottom += Raise, rect.Top -= 1;
    }
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(rect);
    const int outer = top ? rect.Top : rect.Bottom - 1;
    const int inner = top ? rect.Bottom : rect.Top - 1;
    canvas.Pen()->SetColor(clBtnHighlight);
    canvas.MoveTo(rect.Left, inner);
    canvas.LineTo(rect.Left, outer);
    if (top)
        canvas.LineTo(rect.Right - 1, outer);
    canvas.Pen()->SetColor(clBtnShadow);
    if (!top) {
        canvas.MoveTo(rect.Left + 1, outer);
        canvas.LineTo(rect.Right - 1, outer);
    }
    canvas.MoveTo(rect.Right - 1, outer);
    canvas.LineTo(rect.Right - 1, inner);

    TRect face = rect;
    InflateRect(face, -2, 0);
    if (top)
        face.Top += 1;
    else
        face.Bottom -= 1;
    canvas.SetFont(&FFont);
    if (FOwnerDraw) {
        if (OnDrawTab)
            OnDrawTab(this, index, face, active);
        return;
    }
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    DrawText(canvas.Handle(), FTabs.Strings(index), face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TTabControl::DrawScrollButton(TCanvas& canvas, bool right)
{
    const TRect rect = ScrollButtonRect(right);
    canvas.Brush()->SetColor(clBtnFace);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(rect);
    DrawEdge(canvas, rect, BDR_RAISEDOUTER | BDR_RAISEDINNER);
    const int last = FTabs.Count() - 1;
    const bool enabled = right ? TabRect(last).Right <= TabRect(last).Left : FFirstTab > 0;
    const TColor arrow = enabled ? clBtnText : clBtnShadow;
    canvas.Brush()->SetColor(arrow);
    canvas.Pen()->SetColor(arrow);
    const int cx = (rect.Left + rect.Right) / 2;
    const int cy = (rect.Top + rect.Bottom) / 2;
    const int tip = right ? cx + 2 : cx - 2;
    const int base = right ? cx - 1 : cx + 1;
    canvas.Polygon({TPoint{tip, cy}, TPoint{base, cy - 3}, TPoint{base, cy + 3}});
}

void TTabControl::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(ClientRect());
    DrawEdge(canvas, BodyRect(), BDR_RAISEDOUTER | BDR_RAISEDINNER);
    // The selected tab last, over its neighbours and the frame.
    for (int i = FFirstTab; i < FTabs.Count(); ++i)
        if (i != FTabIndex)
            DrawTab(canvas, i);
    if (FTabIndex >= FFirstTab)
        DrawTab(canvas, FTabIndex);
    if (ScrollButtonsShown())
        for (const bool right : {false, true})
            DrawScrollButton(canvas, right);
}

namespace {

[[maybe_unused]] const bool TabControlRegistered = [] {
    RegisterClass(TTabControl::StaticClassInfo());
    return true;
}();

} // namespace

} // namespace vcl
