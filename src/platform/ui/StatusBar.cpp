#include "platform/ui/StatusBar.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Frame3D.h"
#include "platform/ui/Panel.h"

#include <algorithm>

namespace vcl {

namespace {

// The bar's margin above the panels, the gap between two panels and the text's inset.
constexpr int TopMargin = 2;
constexpr int PanelGap = 2;
constexpr int TextInset = 3;

} // namespace

const TEnumInfo& StatusPanelBevelTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TStatusPanelBevel"),
                                {QStringLiteral("pbNone"), QStringLiteral("pbLowered"), QStringLiteral("pbRaised")}};
    return info;
}

const TClassInfo& TStatusPanel::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TStatusPanel>, QStringLiteral("TStatusPanel"), [](auto& p) {
        p.Enumeration(QStringLiteral("Alignment"), AlignmentTypeInfo(), &TStatusPanel::Alignment,
                      &TStatusPanel::SetAlignment)
            .Default(static_cast<int64_t>(TAlignment::taLeftJustify));
        p.Enumeration(QStringLiteral("Bevel"), StatusPanelBevelTypeInfo(), &TStatusPanel::Bevel, &TStatusPanel::SetBevel)
            .Default(static_cast<int64_t>(TStatusPanelBevel::pbLowered));
        p.String(QStringLiteral("Text"), &TStatusPanel::Text, &TStatusPanel::SetText);
        p.Integer(QStringLiteral("Width"), &TStatusPanel::Width, &TStatusPanel::SetWidth);
    });
    return info;
}

void TStatusPanel::Assign(const TPersistent* source)
{
    const auto* panel = dynamic_cast<const TStatusPanel*>(source);
    if (!panel) {
        TCollectionItem::Assign(source);
        return;
    }
    FText = panel->FText;
    FWidth = panel->FWidth;
    FAlignment = panel->FAlignment;
    FBevel = panel->FBevel;
    Changed(false);
}

template <class T>
void TStatusPanel::Change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed(false);
}

void TStatusPanel::SetText(const QString& text)
{
    Change(FText, text);
}

void TStatusPanel::SetWidth(int width)
{
    Change(FWidth, std::max(width, 0));
}

void TStatusPanel::SetAlignment(TAlignment alignment)
{
    Change(FAlignment, alignment);
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel)
{
    Change(FBevel, bevel);
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TStatusPanels, "TStatusPanels")

TStatusPanels::TStatusPanels(TStatusBar* statusBar)
    : TCollection(TStatusPanel::StaticClassInfo(), statusBar), FStatusBar(statusBar)
{
}

void TStatusPanels::Update(TCollectionItem* /*item*/)
{
    if (FStatusBar)
        FStatusBar->update();
}

// ---------------------------------------------------------------------------------------

const TClassInfo& TStatusBar::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TStatusBar>, QStringLiteral("TStatusBar"), [](auto& p) {
        p.Enumeration(QStringLiteral("Align"), AlignTypeInfo(), &TStatusBar::Align, &TStatusBar::SetAlign)
            .Default(static_cast<int64_t>(TAlign::alBottom));
        p.Integer(QStringLiteral("Color"), &TStatusBar::Color, &TStatusBar::SetColor, &ColorIdents()).Default(clBtnFace);
        p.template Object<TFont>(QStringLiteral("Font"), [](const TStatusBar& c) { return const_cast<TFont*>(&c.FFont); },
                                 &TStatusBar::SetFont);
        p.template Object<TStatusPanels>(QStringLiteral("Panels"),
                                         [](const TStatusBar& c) { return const_cast<TStatusPanels*>(&c.FPanels); },
                                         &TStatusBar::SetPanels);
        p.Boolean(QStringLiteral("SimplePanel"), &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(0);
        p.String(QStringLiteral("SimpleText"), &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
        p.Event(QStringLiteral("OnClick"), &TStatusBar::OnClick);
        p.Event(QStringLiteral("OnDblClick"), &TStatusBar::OnDblClick);
    });
    return info;
}

TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner), FPanels(this)
{
    resize(185, 19);
    SetColor(clBtnFace);
    SetAlign(TAlign::alBottom);
    FFont.OnChange = [this](TObject*) { update(); };
}

TStatusBar::~TStatusBar()
{
    DestroyComponents();
}

void TStatusBar::SetSimplePanel(bool simplePanel)
{
    SetAndRepaint(FSimplePanel, simplePanel);
}

void TStatusBar::SetSimpleText(const QString& text)
{
    SetAndRepaint(FSimpleText, text);
}

TRect TStatusBar::PanelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += FPanels.Items(i)->Width() + PanelGap;
    const bool last = index == FPanels.Count() - 1;
    const int right = last ? std::max(Width(), left + FPanels.Items(index)->Width())
                           : left + FPanels.Items(index)->Width();
    return TRect{left, TopMargin, right, Height()};
}

void TStatusBar::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(ClientRect());
    canvas.SetFont(&FFont);
    if (FSimplePanel) {
        TRect rect{TextInset, TopMargin, Width() - TextInset, Height()};
        DrawPanelCaption(canvas, rect, FSimpleText, TAlignment::taLeftJustify);
        return;
    }
    for (int i = 0; i < FPanels.Count(); ++i) {
        const TStatusPanel* panel = FPanels.Items(i);
        TRect rect = PanelRect(i);
        if (panel->Bevel() != TStatusPanelBevel::pbNone) {
            TColor top = clNone;
            TColor bottom = clNone;
            BevelColors(panel->Bevel() == TStatusPanelBevel::pbLowered ? TBevelCut::bvLowered : TBevelCut::bvRaised, top,
                        bottom);
            Frame3D(canvas, rect, top, bottom, 1);
        }
        InflateRect(rect, -(TextInset - 1), 0);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        DrawPanelCaption(canvas, rect, panel->Text(), panel->Alignment());
    }
}

namespace {

[[maybe_unused]] const bool StatusBarRegistered = [] {
    RegisterClass(TStatusBar::StaticClassInfo());
    return true;
}();

} // namespace

} // namespace vcl
