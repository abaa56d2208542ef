/*
 * Implements a button drawn from an image pack, with hover, group and dialog-key behaviour. Mouse,
 * enable and hook events end in UpdateState, which derives one visual state from the flags and
 * asks for a paint only when the look changes. Paint draws the image of that state, or a filled
 * face when there is none, and the caption on top. Click toggles a grouped button, sets the form's
 * modal result, then runs the inherited click and the linked menu item. One hook, created by the
 * first button, tells buttons when the mouse moves from window to window.
 */
#include "controls/UBitmapButton.h"

#include "foundation/USupportUtil.h"
#include "imaging/UImagePack.h"
#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Clipping.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ShortCut.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>

#include <cmath>

namespace {

// Runs during static initialisation for its side effect alone: the class is registered before any
// form is read from a stream.
[[maybe_unused]] const bool BitmapButtonRegistered = [] {
    vcl::RegisterClass(TBitmapButton::StaticClassInfo());
    return true;
}();

// Shared by all buttons and not an owner: the hook's constructor sets it and its destructor clears
// it.
TEnterLeaveHook* TheEnterLeaveHook = nullptr;

// A colour channel halved, or moved half way to white; halves round to even.
uint8_t Darker(uint8_t c)
{
    // 200 becomes 100; 5 gives 2.5 and becomes 2, while 7 gives 3.5 and becomes 4.
    return static_cast<uint8_t>(std::nearbyint(c / 4.0 * 2));
}

uint8_t Lighter(uint8_t c)
{
    // 0 gives 127.5 and becomes 128; 255 stays 255, so the sum cannot overflow the byte.
    return static_cast<uint8_t>(c + std::nearbyint((255 - c) / 4.0 * 2));
}

vcl::TColor Shade(vcl::TColor color, uint8_t (*channel)(uint8_t))
{
    return vcl::RGB(channel(vcl::GetRValue(color)), channel(vcl::GetGValue(color)), channel(vcl::GetBValue(color)));
}

// The characters of a text, a surrogate pair kept whole.
QStringList CharactersOf(const QString& text)
{
    QStringList characters;
    for (int i = 0; i < text.size(); ++i) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        characters.append(text.mid(i, length));
        // The loop adds one itself, so only the second half of a pair is skipped here. A high
        // surrogate at the very end counts as one character.
        i += length - 1;
    }
    return characters;
}

// The lines of a caption split at Separator; text after the last one is the last line,
// an empty remainder none.
QStringList LinesOf(const QString& caption, const QString& separator)
{
    // Splitting at an empty separator would cut between all characters, so the caption stays one
    // line.
    if (separator.isEmpty())
        return {caption};
    QStringList lines = caption.split(separator);
    // At the separator "/", "A/B/" gives A and B. Only one empty piece is dropped, so "A//" gives
    // A and an empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

const vcl::TClassInfo& TButtonIndex::StaticClassInfo()
{
    // A value equal to its default is left out of the stream, so these defaults have to agree with
    // what the constructor sets.
    static const vcl::TClassInfo info(std::in_place_type<TButtonIndex>, QStringLiteral("TButtonIndex"), [](auto& p) {
        p.Integer(QStringLiteral("Up"), &TButtonIndex::Up, &TButtonIndex::SetUp).Default(0);
        p.Integer(QStringLiteral("Down"), &TButtonIndex::Down, &TButtonIndex::SetDown).Default(1);
        p.Integer(QStringLiteral("Disable"), &TButtonIndex::Disable, &TButtonIndex::SetDisable).Default(2);
        p.Integer(QStringLiteral("Push"), &TButtonIndex::Push, &TButtonIndex::SetPush).Default(3);
        p.Integer(QStringLiteral("Hot"), &TButtonIndex::Hot, &TButtonIndex::SetHot).Default(4);
        p.Integer(QStringLiteral("DownHot"), &TButtonIndex::DownHot, &TButtonIndex::SetDownHot).Default(-1);
    });
    return info;
}

TButtonIndex::TButtonIndex() : TIntegerList(6)
{
    // Positions 0 to 4 start with their own number as image index; position 5 starts at -1, which
    // Paint takes as no image.
    for (int i = 0; i < 5; ++i)
        SetValue(i, i);
    SetValue(5, -1);
}

const vcl::TClassInfo& TOffsetCaption::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TOffsetCaption>, QStringLiteral("TOffsetCaption"),
                                      [](auto& p) {
        p.Integer(QStringLiteral("DownHorz"), &TOffsetCaption::DownHorz, &TOffsetCaption::SetDownHorz).Default(1);
        p.Integer(QStringLiteral("DownVert"), &TOffsetCaption::DownVert, &TOffsetCaption::SetDownVert).Default(1);
        p.Integer(QStringLiteral("UpHorz"), &TOffsetCaption::UpHorz, &TOffsetCaption::SetUpHorz).Default(0);
        p.Integer(QStringLiteral("UpVert"), &TOffsetCaption::UpVert, &TOffsetCaption::SetUpVert).Default(0);
    });
    return info;
}

TOffsetCaption::TOffsetCaption() : TIntegerList(4)
{
    // These two ones have to agree with the stream defaults declared above; a difference would
    // change forms that leave the values out.
    SetValue(0, 1);
    SetValue(1, 1);
}

const vcl::TClassInfo& TBitmapButton::StaticClassInfo()
{
    using B = TBitmapButton;
    static const vcl::TClassInfo info(std::in_place_type<B>, QStringLiteral("TBitmapButton"), [](auto& p) {
        p.template Component<vcl::TBasicAction>(QStringLiteral("Action"), &B::Action, &B::SetAction);
        p.String(QStringLiteral("Caption"), &B::Caption, &B::SetCaption);
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &B::Font, &B::SetFont);
        p.template Object<TButtonIndex>(QStringLiteral("ImageIndex"), &B::ImageIndex, &B::SetImageIndex);
        p.template Component<vcl::TMenuItem>(QStringLiteral("ExecMenu"), &B::ExecMenu, &B::SetExecMenu);
        p.Boolean(QStringLiteral("AutoSize"), &B::AutoSize, &B::SetAutoSize).Default(1);
        p.Boolean(QStringLiteral("Down"), &B::Down, &B::SetDown).Default(0);
        p.Integer(QStringLiteral("ModalResult"), &B::ModalResult, &B::SetModalResult).Default(0);
        p.Boolean(QStringLiteral("Flat"), &B::Flat, &B::SetFlat).Default(0);
        p.Integer(QStringLiteral("GroupIndex"), &B::GroupIndex, &B::SetGroupIndex).Default(0);
        p.Boolean(QStringLiteral("AllowAllUp"), &B::AllowAllUp, &B::SetAllowAllUp).Default(0);
        p.Boolean(QStringLiteral("Default"), &B::Default, &B::SetDefault).Default(0);
        p.Boolean(QStringLiteral("Cancel"), &B::Cancel, &B::SetCancel).Default(0);
        // Properties without a default are written to the stream whatever their value.
        p.Boolean(QStringLiteral("Shadow"), &B::Shadow, &B::SetShadow).NoDefault();
        p.Integer(QStringLiteral("ShadowSize"), &B::ShadowSize, &B::SetShadowSize).NoDefault();
        p.Integer(QStringLiteral("ShadowColor"), &B::ShadowColor, &B::SetShadowColor, &vcl::ColorIdents()).NoDefault();
        p.Boolean(QStringLiteral("ExtraBold"), &B::ExtraBold, &B::SetExtraBold).NoDefault();
        p.Boolean(QStringLiteral("Vertical"), &B::Vertical, &B::SetVertical).NoDefault();
        p.Boolean(QStringLiteral("TextOffset"), &B::TextOffset, &B::SetTextOffset).NoDefault();
        p.template Object<TOffsetCaption>(QStringLiteral("TextPosition"), &B::TextPosition, &B::SetTextPosition);
        p.String(QStringLiteral("TextSeparater"), &B::TextSeparater, &B::SetTextSeparater);
    });
    return info;
}

TBitmapButton::TBitmapButton(vcl::TComponent* owner)
    : TBitmapControl(owner),
      FFont(std::make_unique<vcl::TFont>()),
      FImageIndex(std::make_unique<TButtonIndex>()),
      FTextPosition(std::make_unique<TOffsetCaption>())
{
    // Later buttons find the pointer set and share the hook. If the hook is gone, the next button
    // makes a new one.
    if (!TheEnterLeaveHook) {
        TheEnterLeaveHook = new TEnterLeaveHook(vcl::Application);
        // Without an application object to own it, it goes with the Qt application.
        if (!vcl::Application)
            qAddPostRoutine([] { delete TheEnterLeaveHook; });
    }
    // Without tracking, Qt sends move events only while a mouse button is held, and MouseMove
    // could not follow the hover.
    setMouseTracking(true);
    FFont->OnChange = [this](vcl::TObject*) { update(); };
    FImageIndex->OnChange = [this](vcl::TObject*) { update(); };
    FTextPosition->OnChange = [this](vcl::TObject*) { update(); };
}

TBitmapButton::~TBitmapButton()
{
    // Runs while the font, the index list and the text offsets still exist, as members are
    // destroyed only after this body.
    DestroyComponents();
}

vcl::TBasicAction* TBitmapButton::Action() const
{
    return vcl::WidgetControlAction(this);
}

void TBitmapButton::SetAction(vcl::TBasicAction* action)
{
    // The action reaches the caption and the down state through these four functions. Writing goes
    // through the setters, so the repaint and the group rules apply to it too.
    vcl::SetWidgetControlAction(this, action,
                                {[this] { return FCaption; }, [this](const QString& caption) { SetCaption(caption); },
                                 [this] { return FDown; }, [this](bool down) { SetDown(down); }});
}

void TBitmapButton::SetCaption(const QString& value)
{
    SetAndRepaint(FCaption, value);
}

void TBitmapButton::SetExecMenu(vcl::TMenuItem* value)
{
    if (value == FExecMenu)
        return;
    // The request at the old item is withdrawn before the new one is made, so the button stays
    // registered only with the item it points to.
    if (FExecMenu)
        FExecMenu->RemoveFreeNotification(this);
    FExecMenu = value;
    if (FExecMenu)
        FExecMenu->FreeNotification(this);
}

void TBitmapButton::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TBitmapControl::Notification(component, operation);
    // The menu item is not owned. Clearing the pointer when the item goes keeps Click from running
    // a destroyed one.
    if (operation == vcl::TOperation::opRemove && component == FExecMenu)
        FExecMenu = nullptr;
}

void TBitmapButton::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    // The size is taken from the Up image at the moment of switching on; without a pack or a valid
    // index the button keeps its size. The flag itself is stored in either case.
    if (value && ImageValid(FImageIndex->Up()))
        resize(ImagePack()->GetImageWidth(FImageIndex->Up()), ImagePack()->GetImageHeight(FImageIndex->Up()));
    FAutoSize = value;
    update();
}

void TBitmapButton::SetDown(bool value)
{
    // While AllowAllUp is off, a button that is down refuses to come up by this way; it is
    // released when another button of its group goes down.
    if (value == FDown || (!value && !FAllowAllUp))
        return;
    FDown = value;
    UpdateState(false);
    // Only going down affects the siblings; coming up leaves them as they are.
    if (value)
        UpdateExclusive();
}

void TBitmapButton::SetGroupIndex(int value)
{
    if (value == FGroupIndex)
        return;
    FGroupIndex = value;
    UpdateExclusive();
}

void TBitmapButton::SetAllowAllUp(bool value)
{
    if (value == FAllowAllUp)
        return;
    FAllowAllUp = value;
    UpdateExclusive();
}

void TBitmapButton::UpdateExclusive()
{
    // Group 0 stands for no group, and without a parent there are no siblings to compare with.
    if (FGroupIndex == 0 || !parentWidget())
        return;
    for (QObject* child : parentWidget()->children()) {
        auto* sibling = qobject_cast<TBitmapButton*>(child);
        if (!sibling || sibling == this || sibling->FGroupIndex != FGroupIndex)
            continue;
        // The field is written directly because SetDown(false) would refuse when AllowAllUp is
        // off. The sibling repaints at once, so two buttons do not appear down together.
        if (FDown && sibling->FDown) {
            sibling->FDown = false;
            sibling->UpdateState(true);
        }
        // The calling button's setting wins for the whole group, also when it has just joined.
        // Going through the setter would make each sibling walk the group again.
        sibling->FAllowAllUp = FAllowAllUp;
    }
}

void TBitmapButton::SetDefault(bool value)
{
    FDefault = value;
    // The keys without modifiers; DialogKey decides.
    vcl::SetWindowKey(FDefaultKey, this, value, Qt::Key_Return, [this] { DialogKey(Qt::Key_Return, {}); });
}

void TBitmapButton::SetCancel(bool value)
{
    FCancel = value;
    vcl::SetWindowKey(FCancelKey, this, value, Qt::Key_Escape, [this] { DialogKey(Qt::Key_Escape, {}); });
}

bool TBitmapButton::DialogKey(int key, vcl::TShiftState shift)
{
    // Both Enter keys count for the default button. One button may be default and cancel at once.
    const bool wanted = ((key == Qt::Key_Return || key == Qt::Key_Enter) && FDefault) ||
                        (key == Qt::Key_Escape && FCancel);
    const bool plain = !shift.Contains(vcl::TShiftStateFlag::ssShift) &&
                       !shift.Contains(vcl::TShiftStateFlag::ssCtrl) && !shift.Contains(vcl::TShiftStateFlag::ssAlt);
    // False tells the caller that the key was not used; a hidden or disabled button therefore
    // never clicks by key.
    if (!wanted || !plain || !isVisible() || !isEnabled())
        return false;
    Click();
    return true;
}

void TBitmapButton::SetShadow(bool value)
{
    SetAndRepaint(FShadow, value);
}

void TBitmapButton::SetShadowSize(int value)
{
    SetAndRepaint(FShadowSize, value);
}

void TBitmapButton::SetShadowColor(vcl::TColor value)
{
    SetAndRepaint(FShadowColor, value);
}

void TBitmapButton::SetExtraBold(bool value)
{
    SetAndRepaint(FExtraBold, value);
}

void TBitmapButton::SetVertical(bool value)
{
    SetAndRepaint(FVertical, value);
}

void TBitmapButton::SetTextOffset(bool value)
{
    SetAndRepaint(FTextOffset, value);
}

void TBitmapButton::SetTextSeparater(const QString& value)
{
    SetAndRepaint(FTextSeparater, value);
}

bool TBitmapButton::ImageValid(int index) const
{
    // The null check comes first, so callers may ask without a pack and get false.
    return ImagePack() && !ImagePack()->InvalidIndex(index);
}

int TBitmapButton::ImageOfState(TBitmapButtonState state) const
{
    // The state's number is used as the position in the index list, so the enumeration and the
    // list must keep the same order.
    return FImageIndex->GetValue(static_cast<int>(state));
}

TBitmapButtonState TBitmapButton::ComputeState() const
{
    // The order of the tests matters: Disabled wins over everything, then the hover states, then
    // Pushed. Hover counts only for a flat button while the mouse is not captured. Each state
    // after Disabled needs a valid image of its own; a pressed button without a Push image, for
    // example, keeps its Down or Up look.
    const bool hot = FFlat && FMouseInside && !MouseCapture();
    if (!isEnabled())
        return TBitmapButtonState::Disabled;
    if (hot && !FDown && ImageValid(FImageIndex->Hot()))
        return TBitmapButtonState::Hot;
    if (hot && FDown && ImageValid(FImageIndex->DownHot()))
        return TBitmapButtonState::DownHot;
    if (MouseCapture() && FMouseInside && ImageValid(FImageIndex->Push()))
        return TBitmapButtonState::Pushed;
    return FDown ? TBitmapButtonState::Down : TBitmapButtonState::Up;
}

void TBitmapButton::UpdateState(bool repaint)
{
    const TBitmapButtonState state = ComputeState();
    const bool hot = FFlat && FMouseInside && !MouseCapture();
    // The frame takes the place of a missing hover image: a flat button under the mouse gets it
    // when no Hot or DownHot state was chosen.
    const bool showFrame = hot && state != TBitmapButtonState::Hot && state != TBitmapButtonState::DownHot;
    // Mouse moves call this often; leaving early when neither the state nor the frame changed
    // avoids needless painting.
    if (state == FState && showFrame == FShowFrame)
        return;
    FState = state;
    FShowFrame = showFrame;
    // Repaint draws before returning, while update only queues a paint that Qt may merge with
    // others.
    if (repaint)
        Repaint();
    else
        update();
}

bool TBitmapButton::IsMouseInControl()
{
    // Asks for the real cursor position, so the answer does not depend on the coordinates of an
    // event that may already be old.
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void TBitmapButton::MouseEntered()
{
    // The hook, MouseMove and MouseUp may each report the same entry; a repeated call changes
    // nothing, as UpdateState then finds the same look.
    FMouseInside = true;
    UpdateState(false);
}

void TBitmapButton::MouseLeft()
{
    FMouseInside = false;
    UpdateState(false);
}

void TBitmapButton::Click()
{
    // The toggle and the modal result come before the inherited click, so whatever runs there sees
    // the new down state and can still replace the result. SetDown may refuse the toggle, but the
    // click goes on.
    if (FGroupIndex != 0)
        SetDown(!FDown);
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(window()))
        form->SetModalResult(FModalResult);
    UpdateState(false);
    TBitmapControl::Click();
    // The menu item runs last, after the button's own click is done.
    if (FExecMenu)
        ExecuteMenuItem(FExecMenu);
}

void TBitmapButton::DblClick()
{
    // A group's button toggles on the second press of a double click too.
    if (FGroupIndex != 0)
        Click();
    else
        TBitmapControl::DblClick();
}

void TBitmapButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    // The base class goes first, because ComputeState reads the mouse capture and has to see it as
    // the press leaves it.
    TBitmapControl::MouseDown(button, shift, x, y);
    UpdateState(false);
}

void TBitmapButton::MouseMove(vcl::TShiftState shift, int x, int y)
{
    TBitmapControl::MouseMove(shift, x, y);
    // While a button is held, the messages keep going to this window, so the hook notices no
    // change. This test lets a pressed button lose its Pushed look when the mouse is dragged off
    // and regain it on return.
    const bool inside = IsMouseInControl();
    if (inside != FMouseInside) {
        if (inside)
            MouseEntered();
        else
            MouseLeft();
    }
}

void TBitmapButton::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    TBitmapControl::MouseUp(button, shift, x, y);
    if (FFlat && isEnabled()) {
        // widgetAt finds the topmost widget under the cursor, so a window lying over the button
        // counts as outside, which a test of the rectangle alone would miss.
        if (QApplication::widgetAt(QCursor::pos()) == this)
            MouseEntered();
        else
            MouseLeft();
    }
    // Covers buttons that are not flat or have been disabled; for the others it finds nothing left
    // to change.
    UpdateState(false);
}

void TBitmapButton::changeEvent(QEvent* event)
{
    TBitmapControl::changeEvent(event);
    // ComputeState reads the enabled flag, but nothing else here would ask for the new look when
    // that flag changes.
    if (event->type() == QEvent::EnabledChange)
        UpdateState(false);
}

void TBitmapButton::leaveEvent(QEvent* event)
{
    TBitmapControl::leaveEvent(event);
    // Catches the mouse leaving for a place outside the program's windows, from which the hook
    // gets no mouse message.
    if (FMouseInside)
        MouseLeft();
}

void TBitmapButton::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    canvas.SetFont(FFont.get());
    canvas.Brush()->Assign(Brush());
    const vcl::TRect client = ClientRect();
    bool drawn = false;
    if (ImagePack()) {
        const int image = ImageOfState(FState);
        // An image outside the clipping region is not drawn; the fill that then follows is clipped
        // as well.
        if (image != -1 && ImageValid(image) && vcl::RectVisible(canvas.Handle(), client)) {
            ImagePack()->StretchDraw(canvas, client, image);
            drawn = true;
        }
        if (FShowFrame) {
            // pmNot inverts the pixels beneath, so the frame stands out on any image without a
            // colour of its own. Pen mode and brush are put back afterwards for the drawing that
            // follows.
            canvas.Pen()->SetMode(vcl::TPenMode::pmNot);
            canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
            canvas.Rectangle(0, 0, Width(), Height());
            canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
            canvas.Brush()->Assign(Brush());
        }
    }
    if (!drawn) {
        canvas.FillRect(client);
        if (!FShowFrame)
            PaintBevel();
    }
    PaintCaption();
}

void TBitmapButton::PaintBevel()
{
    vcl::TCanvas& canvas = *Canvas();
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    const vcl::TColor brush = Brush()->Color();
    const vcl::TColor light = Shade(brush, Lighter);
    const vcl::TColor dark = Shade(brush, Darker);
    const bool down = FState == TBitmapButtonState::Down || FState == TBitmapButtonState::Pushed ||
                      FState == TBitmapButtonState::DownHot;
    // Index 0 is the outer line and 1 the inner. A raised face has white and the lighter shade at
    // top and left, black and the darker shade at bottom and right; a pressed one swaps the sides.
    const vcl::TColor topLeft[2] = {down ? vcl::clBlack : vcl::clWhite, down ? dark : light};
    const vcl::TColor bottomRight[2] = {down ? vcl::clWhite : vcl::clBlack, down ? light : dark};
    const int w = Width();
    const int h = Height();
    const auto line = [&canvas](vcl::TColor color, int x1, int y1, int x2, int y2) {
        canvas.Pen()->SetColor(color);
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    for (int i = 0; i < 2; ++i) {
        // LineTo leaves out its end point, as in GDI. For a button 20 wide and 10 high the outer
        // top line covers x 0 to 18, the right one takes x 19 from y 0 to 8, and the bottom one,
        // whose end is one further, covers x 0 to 19 at y 9.
        line(topLeft[i], i, i, w - 1 - i, i);
        line(topLeft[i], i, i, i, h - 1 - i);
        line(bottomRight[i], w - 1 - i, i, w - 1 - i, h - 1 - i);
        line(bottomRight[i], i, h - 1 - i, w - i, h - 1 - i);
    }
}

void TBitmapButton::PaintCaption()
{
    if (FCaption.isEmpty())
        return;
    int dx = 0;
    int dy = 0;
    // Without TextOffset the caption stays centred in all states and the positions are ignored.
    if (FTextOffset) {
        const bool down = FState == TBitmapButtonState::Down || FState == TBitmapButtonState::Pushed;
        dx = down ? FTextPosition->DownHorz() : FTextPosition->UpHorz();
        dy = down ? FTextPosition->DownVert() : FTextPosition->UpVert();
    }
    // A clear brush keeps the text from painting a filled box over the image.
    Canvas()->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    // The shadow goes first so that the caption covers it. With an offset of 1 and a shadow size
    // of 2 the shadow lies at 3 and the text at 1.
    if (FShadow)
        DrawCaptionAt(dx + FShadowSize, dy + FShadowSize, FShadowColor);
    DrawCaptionAt(dx, dy, FFont->Color());
}

void TBitmapButton::DrawCaptionAt(int dx, int dy, vcl::TColor color)
{
    vcl::TFont& font = *Canvas()->Font();
    // A disabled caption looks engraved: a highlight copy one pixel right and down, then the grey
    // text over it. The colour passed in is dropped, for the shadow as well.
    if (FState == TBitmapButtonState::Disabled) {
        font.SetColor(vcl::clBtnHighlight);
        PlaceCaption(dx + 1, dy + 1);
        color = vcl::clBtnShadow;
    }
    font.SetColor(color);
    PlaceCaption(dx, dy);
}

void TBitmapButton::PlaceCaption(int x0, int y0)
{
    vcl::TCanvas& canvas = *Canvas();
    if (FVertical) {
        const QStringList characters = CharactersOf(FCaption);
        // The heights are summed first to centre the column: three characters of 12 pixels in a
        // button 100 high start at (100 - 36) / 2 = 32. Each character is centred across the width
        // by itself.
        int total = 0;
        for (const QString& character : characters)
            total += canvas.TextHeight(character);
        int y = (Height() - total) / 2 + y0;
        for (const QString& character : characters) {
            OutText((Width() - canvas.TextWidth(character)) / 2 + x0, y, character);
            y += canvas.TextHeight(character);
        }
        return;
    }
    const QStringList lines = LinesOf(FCaption, FTextSeparater);
    const int x = (Width() - canvas.TextWidth(FCaption)) / 2 + x0;
    const int lineHeight = canvas.TextHeight(FCaption);
    // Two lines of 12 pixels in a button 40 high start at (40 - 24) / 2 = 8, and the next line
    // follows 12 lower.
    int y = (Height() - static_cast<int>(lines.size()) * lineHeight) / 2 + y0;
    for (const QString& line : lines) {
        OutText(x, y, line);
        y += lineHeight;
    }
}

void TBitmapButton::OutText(int x, int y, const QString& text)
{
    vcl::TCanvas& canvas = *Canvas();
    // The extra copies one pixel to the right and one below thicken the strokes. This applies to
    // every pass, so the shadow and the highlight copy grow too.
    if (FExtraBold) {
        canvas.TextOut(x + 1, y, text);
        canvas.TextOut(x, y + 1, text);
    }
    canvas.TextOut(x, y, text);
}

VCL_DEFINE_CLASS(TEnterLeaveHook, "TEnterLeaveHook")

TEnterLeaveHook::TEnterLeaveHook(vcl::TComponent* owner) : TGetMessageHook(owner)
{
    TheEnterLeaveHook = this;
}

TEnterLeaveHook::~TEnterLeaveHook()
{
    // A hook that is no longer the current one must not clear the pointer to its successor.
    if (TheEnterLeaveHook == this)
        TheEnterLeaveHook = nullptr;
}

TEnterLeaveHook* TEnterLeaveHook::Instance()
{
    return TheEnterLeaveHook;
}

void TEnterLeaveHook::HookMessage(vcl::tagMSG& message)
{
    // Mouse messages within the same window end here, so the lookups below run only when the mouse
    // reaches another window.
    if (message.message < vcl::WM_MOUSEFIRST || message.message > vcl::WM_MOUSELAST ||
        message.hwnd == FLastWindow)
        return;
    // The last window is kept as a handle and looked up each time, so no pointer to a destroyed
    // button is held. The cast gives null for other widgets, which are passed over.
    if (auto* last = qobject_cast<TBitmapButton*>(vcl::FindWidget(FLastWindow)))
        last->MouseLeft();
    FLastWindow = message.hwnd;
    if (auto* entered = qobject_cast<TBitmapButton*>(vcl::FindWidget(FLastWindow)))
        entered->MouseEntered();
}
