#pragma once
// TBitmapButton: the push and toggle button of the program's own forms. It shows one image
// of its pack per state (up, down, disabled, pushed, hot, down and hot), chosen through
// ImageIndex, with its caption over it: shadowed, extra bold, vertical or in several lines.
// Without an image it paints a two-pixel bevel in the brush colour. Buttons of one parent
// with the same GroupIndex act as a group; Default and Cancel answer Enter and Escape in
// the window; a click sets the form's modal result and can execute a menu item. One
// process-wide hook (TEnterLeaveHook) tells the buttons when the mouse comes and goes.

#include "controls/UBitmapControl.h"
#include "controls/UIntegerList.h"
#include "foundation/UHookComponent.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Form.h"

#include <memory>

class QShortcut;

namespace vcl {
class TBasicAction;
class TMenuItem;
} // namespace vcl

// The image of each state; -1 for none.
class TButtonIndex : public TIntegerList {
    VCL_CLASS(TButtonIndex, TIntegerList)

    // Up 0, Down 1, Disable 2, Push 3, Hot 4, DownHot -1.
    TButtonIndex();

    int Up() const { return GetValue(0); }
    void SetUp(int value) { SetValue(0, value); }
    int Down() const { return GetValue(1); }
    void SetDown(int value) { SetValue(1, value); }
    int Disable() const { return GetValue(2); }
    void SetDisable(int value) { SetValue(2, value); }
    int Push() const { return GetValue(3); }
    void SetPush(int value) { SetValue(3, value); }
    int Hot() const { return GetValue(4); }
    void SetHot(int value) { SetValue(4, value); }
    int DownHot() const { return GetValue(5); }
    void SetDownHot(int value) { SetValue(5, value); }
};

// How far the caption moves, down and up, when TextOffset is set.
class TOffsetCaption : public TIntegerList {
    VCL_CLASS(TOffsetCaption, TIntegerList)

    // DownHorz 1, DownVert 1, UpHorz 0, UpVert 0.
    TOffsetCaption();

    int DownHorz() const { return GetValue(0); }
    void SetDownHorz(int value) { SetValue(0, value); }
    int DownVert() const { return GetValue(1); }
    void SetDownVert(int value) { SetValue(1, value); }
    int UpHorz() const { return GetValue(2); }
    void SetUpHorz(int value) { SetValue(2, value); }
    int UpVert() const { return GetValue(3); }
    void SetUpVert(int value) { SetValue(3, value); }
};

// The visual states in the order of the ImageIndex items that show them.
enum class TBitmapButtonState { Up, Down, Disabled, Pushed, Hot, DownHot };

class TBitmapButton : public TBitmapControl {
    Q_OBJECT
    VCL_CLASS(TBitmapButton, TBitmapControl)

    // The first button creates the enter and leave hook.
    explicit TBitmapButton(vcl::TComponent* owner);
    ~TBitmapButton() override;

    // The action shows its caption, enabled state, hint, visibility and checked state (as
    // Down) on the button, and a click executes it.
    vcl::TBasicAction* Action() const;
    void SetAction(vcl::TBasicAction* action);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    vcl::TFont* Font() const { return FFont.get(); }
    void SetFont(vcl::TFont* font) { FFont->Assign(font); }
    TButtonIndex* ImageIndex() const { return FImageIndex.get(); }
    void SetImageIndex(TButtonIndex* value) { FImageIndex->Assign(value); }
    // Clicked, as a menu would click it, after every click of the button.
    vcl::TMenuItem* ExecMenu() const { return FExecMenu; }
    void SetExecMenu(vcl::TMenuItem* value);
    // Takes the Up image's size while set.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Down() const { return FDown; }
    // A down button goes up only with AllowAllUp (else only through its group); going
    // down puts the group's other buttons up.
    void SetDown(bool value);
    vcl::TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(vcl::TModalResult value) { FModalResult = value; }
    // Shows the Hot images while the mouse is over the button and not held.
    bool Flat() const { return FFlat; }
    void SetFlat(bool value) { FFlat = value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    // Shared by the whole group.
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    // Clicked by Enter (Default) or Escape (Cancel) without Shift, Ctrl or Alt.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);
    bool Shadow() const { return FShadow; }
    void SetShadow(bool value);
    int ShadowSize() const { return FShadowSize; }
    void SetShadowSize(int value);
    vcl::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(vcl::TColor value);
    // Every text drawn three times, one pixel right and one down first.
    bool ExtraBold() const { return FExtraBold; }
    void SetExtraBold(bool value);
    // One character a line, the block centred.
    bool Vertical() const { return FVertical; }
    void SetVertical(bool value);
    // Moves the caption by TextPosition.
    bool TextOffset() const { return FTextOffset; }
    void SetTextOffset(bool value);
    TOffsetCaption* TextPosition() const { return FTextPosition.get(); }
    void SetTextPosition(TOffsetCaption* value) { FTextPosition->Assign(value); }
    // Splits the caption into lines where it occurs (none when empty).
    const QString& TextSeparater() const { return FTextSeparater; }
    void SetTextSeparater(const QString& value);

    TBitmapButtonState State() const { return FState; }
    bool MouseInside() const { return FMouseInside; }
    // Hot without a Hot image: an inverted frame shows it instead.
    bool ShowFrame() const { return FShowFrame; }

    // Computes the state and the frame flag; when either changed, repaints now (Repaint)
    // or later.
    void UpdateState(bool repaint);
    // Whether the cursor lies on the client area.
    virtual bool IsMouseInControl();
    // The mouse came or went (what the hook and the mouse handlers tell the button).
    void MouseEntered();
    void MouseLeft();
    // Enter with Default or Escape with Cancel, without Shift, Ctrl or Alt, on a button
    // that can take the focus: clicks and answers true.
    bool DialogKey(int key, vcl::TShiftState shift);

    // Toggles a group's button, sets the form's modal result, fires OnClick, then
    // executes ExecMenu.
    void Click() override;

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void Paint() override;
    // OnDblClick, except for a group's button, which takes the second click as a click.
    void DblClick() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void changeEvent(QEvent* event) override;
    // Qt moves the mouse only over widgets that track it: leaving for any other says so.
    void leaveEvent(QEvent* event) override;

private:
    bool ImageValid(int index) const;
    int ImageOfState(TBitmapButtonState state) const;
    TBitmapButtonState ComputeState() const;
    // Puts the other down buttons of the group up and gives them AllowAllUp.
    void UpdateExclusive();
    void PaintBevel();
    void PaintCaption();
    // One drawing of the caption at the offset: embossed when disabled.
    void DrawCaptionAt(int dx, int dy, vcl::TColor color);
    void PlaceCaption(int x0, int y0);
    void OutText(int x, int y, const QString& text);

    QString FCaption;
    std::unique_ptr<vcl::TFont> FFont;
    std::unique_ptr<TButtonIndex> FImageIndex;
    std::unique_ptr<TOffsetCaption> FTextPosition;
    vcl::TMenuItem* FExecMenu = nullptr;
    bool FAutoSize = true;
    bool FDown = false;
    vcl::TModalResult FModalResult = vcl::mrNone;
    bool FFlat = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDefault = false;
    bool FCancel = false;
    bool FShadow = false;
    int FShadowSize = 0;
    vcl::TColor FShadowColor = vcl::clBlack;
    bool FExtraBold = false;
    bool FVertical = false;
    bool FTextOffset = false;
    QString FTextSeparater;
    bool FMouseInside = false;
    TBitmapButtonState FState = TBitmapButtonState::Up;
    bool FShowFrame = false;
    QShortcut* FDefaultKey = nullptr;
    QShortcut* FCancelKey = nullptr;
};

// Tells bitmap buttons that the mouse came or went: every mouse message for another
// window than the last one leaves the last window and enters the new one.
class TEnterLeaveHook : public TGetMessageHook {
    VCL_CLASS(TEnterLeaveHook, TGetMessageHook)

    explicit TEnterLeaveHook(vcl::TComponent* owner);
    // Clears the process-wide reference.
    ~TEnterLeaveHook() override;

    void HookMessage(vcl::tagMSG& message) override;
    vcl::HWND LastWindow() const { return FLastWindow; }

    // The one hook of the process, or null.
    static TEnterLeaveHook* Instance();

private:
    vcl::HWND FLastWindow = 0;
};
