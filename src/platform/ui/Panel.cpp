/*
 * Draws a panel with up to two bevels, a border between them and a caption, and keeps its children
 * inside that frame. Setters that alter the frame go through ChangeFrame, which lays out the
 * children again and repaints; those for caption and alignment only repaint. AdjustClientRect and
 * Paint derive the frame separately from the same bevel and border fields, so a change to one must
 * be matched in the other, or children would overlap the frame or leave a gap.
 */
#include "platform/ui/Panel.h"

#include "platform/graphics/Text.h"
#include "platform/ui/Frame3D.h"

namespace vcl {

const TClassInfo& TCustomPanel::StaticClassInfo()
{
    // Built once, on the first call. The defaults of Color and UseDockManager repeat what the
    // constructor sets, so the two places have to be changed together.
    static const TClassInfo info(std::in_place_type<TCustomPanel>, QStringLiteral("TCustomPanel"), [](auto& p) {
        p.Enumeration(QStringLiteral("Align"), AlignTypeInfo(), &TCustomPanel::Align, &TCustomPanel::SetAlign)
            .Default(static_cast<int64_t>(TAlign::alNone));
        p.Enumeration(QStringLiteral("Alignment"), AlignmentTypeInfo(), &TCustomPanel::Alignment,
                      &TCustomPanel::SetAlignment)
            .Default(static_cast<int64_t>(TAlignment::taCenter));
        p.Enumeration(QStringLiteral("BevelInner"), BevelCutTypeInfo(), &TCustomPanel::BevelInner,
                      &TCustomPanel::SetBevelInner)
            .Default(static_cast<int64_t>(TBevelCut::bvNone));
        p.Enumeration(QStringLiteral("BevelOuter"), BevelCutTypeInfo(), &TCustomPanel::BevelOuter,
                      &TCustomPanel::SetBevelOuter)
            .Default(static_cast<int64_t>(TBevelCut::bvRaised));
        p.Integer(QStringLiteral("BevelWidth"), &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
        p.Integer(QStringLiteral("BorderWidth"), &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
        p.Enumeration(QStringLiteral("BorderStyle"), BorderStyleTypeInfo(), &TCustomPanel::BorderStyle,
                      &TCustomPanel::SetBorderStyle)
            .Default(static_cast<int64_t>(TBorderStyle::bsNone));
        p.String(QStringLiteral("Caption"), &TCustomPanel::Caption, &TCustomPanel::SetCaption);
        p.Integer(QStringLiteral("Color"), &TCustomPanel::Color, &TCustomPanel::SetColor, &ColorIdents())
            .Default(clBtnFace);
        p.Boolean(QStringLiteral("DockSite"), &TCustomPanel::DockSite, &TCustomPanel::SetDockSite).Default(0);
        p.Enumeration(QStringLiteral("DragKind"), DragKindTypeInfo(), &TCustomPanel::DragKind,
                      &TCustomPanel::SetDragKind)
            .Default(static_cast<int64_t>(TDragKind::dkDrag));
        p.Enumeration(QStringLiteral("DragMode"), DragModeTypeInfo(), &TCustomPanel::DragMode,
                      &TCustomPanel::SetDragMode)
            .Default(static_cast<int64_t>(TDragMode::dmManual));
        // The getter receives a const panel but must hand out a font that can be edited, hence the
        // cast.
        p.template Object<TFont>(QStringLiteral("Font"), [](const TCustomPanel& c) { return const_cast<TFont*>(&c.FFont); },
                                 &TCustomPanel::SetFont);
        p.Boolean(QStringLiteral("FullRepaint"), &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint).Default(1);
        p.Boolean(QStringLiteral("Locked"), &TCustomPanel::Locked, &TCustomPanel::SetLocked).Default(0);
        p.Boolean(QStringLiteral("UseDockManager"), &TCustomPanel::UseDockManager, &TCustomPanel::SetUseDockManager)
            .Default(1);
        p.Event(QStringLiteral("OnClick"), &TCustomPanel::OnClick);
        p.Event(QStringLiteral("OnDblClick"), &TCustomPanel::OnDblClick);
        p.Event(QStringLiteral("OnDragDrop"), &TCustomPanel::OnDragDrop);
        p.Event(QStringLiteral("OnDragOver"), &TCustomPanel::OnDragOver);
        p.Event(QStringLiteral("OnEndDrag"), &TCustomPanel::OnEndDrag);
        p.Event(QStringLiteral("OnStartDrag"), &TCustomPanel::OnStartDrag);
        p.Event(QStringLiteral("OnMouseDown"), &TCustomPanel::OnMouseDown);
        p.Event(QStringLiteral("OnMouseMove"), &TCustomPanel::OnMouseMove);
        p.Event(QStringLiteral("OnMouseUp"), &TCustomPanel::OnMouseUp);
    });
    return info;
}

VCL_DEFINE_CLASS(TPanel, "TPanel")

void BevelColors(TBevelCut bevel, TColor& topColor, TColor& bottomColor)
{
    // Light falls from the top left: a raised bevel is bright there and dark at the bottom right,
    // a lowered one the reverse. Any value but bvLowered counts as raised, bvNone too, so Paint
    // tests for bvNone before calling.
    const bool lowered = bevel == TBevelCut::bvLowered;
    topColor = lowered ? clBtnShadow : clBtnHighlight;
    bottomColor = lowered ? clBtnHighlight : clBtnShadow;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    resize(185, 41);
    SetColor(clBtnFace);
    SetUseDockManager(true);
    // Covers edits made to the font in place as well as a newly assigned one.
    FFont.OnChange = [this](TObject*) { update(); };
}

TCustomPanel::~TCustomPanel()
{
    DestroyComponents();
}

template <class T>
void TCustomPanel::ChangeFrame(T& field, T value)
{
    if (field == value)
        return;
    // Stored before Realign and update, so that both work from the new frame. An equal value has
    // returned above and costs no layout.
    field = value;
    Realign();
    update();
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    if (value != FAlignment) {
        FAlignment = value;
        // Alignment moves only the caption, so the children need no new layout.
        update();
    }
}

void TCustomPanel::SetBevelInner(TBevelCut value)
{
    ChangeFrame(FBevelInner, value);
}

void TCustomPanel::SetBevelOuter(TBevelCut value)
{
    ChangeFrame(FBevelOuter, value);
}

void TCustomPanel::SetBevelWidth(TBevelWidth value)
{
    ChangeFrame(FBevelWidth, value);
}

void TCustomPanel::SetBorderWidth(TBorderWidth value)
{
    ChangeFrame(FBorderWidth, value);
}

void TCustomPanel::SetCaption(const QString& caption)
{
    if (caption != FCaption) {
        FCaption = caption;
        update();
    }
}

void TCustomPanel::AdjustClientRect(TRect& rect)
{
    // Both bevels share one width. With BorderWidth 3, BevelWidth 2 and both bevels present, the
    // inset is 3 + 2 + 2 = 7 on each side; without the inner bevel it is 5.
    int inset = FBorderWidth;
    if (FBevelOuter != TBevelCut::bvNone)
        inset += FBevelWidth;
    if (FBevelInner != TBevelCut::bvNone)
        inset += FBevelWidth;
    InflateRect(rect, -inset, -inset);
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect rect = ClientRect();
    TColor top = clNone;
    TColor bottom = clNone;
    // The frame is drawn from the outside in: each Frame3D call narrows rect to what lies within
    // the ring just drawn, so the order of the calls is the order of the rings.
    if (FBevelOuter != TBevelCut::bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    // The border is a ring with both colours equal to the panel's own, so it shows as a plain gap
    // between the bevels.
    Frame3D(canvas, rect, Color(), Color(), FBorderWidth);
    if (FBevelInner != TBevelCut::bvNone) {
        BevelColors(FBevelInner, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    // Only the area left inside the rings is filled. A 185 x 41 panel with just an outer bevel of
    // width 1 fills from 1, 1 to 184, 40.
    canvas.Brush()->SetColor(Color());
    // Set at each paint because DrawPanelCaption leaves the brush at bsClear.
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(rect);
    // The font must be in place before the caption is drawn, since DrawPanelCaption measures its
    // line height with the canvas's font.
    canvas.SetFont(&FFont);
    DrawPanelCaption(canvas, rect, FCaption, FAlignment);
}

// Draws one caption line, centred vertically in Rect, with whatever font the canvas holds. Rect is
// a copy, so narrowing it here does not reach the caller, but the canvas keeps the clear brush.
void DrawPanelCaption(TCanvas& canvas, TRect rect, const QString& caption, TAlignment alignment)
{
    if (caption.isEmpty())
        return;
    // A clear brush keeps the text from painting a box of background behind its letters.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    // Measured on a fixed letter rather than the caption, so the line sits at the same height
    // whatever the text.
    const int textHeight = canvas.TextHeight(QStringLiteral("W"));
    // For a rect from 1 to 40 and a text height of 13, Top becomes (1 + 40 - 13) / 2 = 14 and
    // Bottom 27. Text taller than the rect sticks out above and below.
    rect.Top = (rect.Top + rect.Bottom - textHeight) / 2;
    rect.Bottom = rect.Top + textHeight;
    // Indexed by the value of TAlignment, so the entries must stay in the order of its
    // enumerators: left, right, centre.
    static constexpr uint32_t alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    DrawText(canvas.Handle(), caption, rect, DT_EXPANDTABS | DT_VCENTER | alignments[static_cast<int>(alignment)]);
}

} // namespace vcl
