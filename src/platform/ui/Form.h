#pragma once
// TCustomForm / TForm: top-level windows that are components. The component side
// owns and frees the form's components (the Qt parent only lays widgets out); the
// window side shows the form, modally or not, with the class library's closing rules
// and modal results.
//
// Keys: every key press in a form's window reaches the window's form before the focused
// control. With KeyPreview its OnKeyDown comes first (a key set to 0 is swallowed), then
// the short cuts (IsShortCut), then its OnKeyPress for a character (a character set to 0
// is swallowed); OnKeyUp previews the releases. Only what none of them takes reaches the
// focused control.
//
// Painting: after Qt fills the window's background, OnPaint draws on the form's Canvas,
// which holds the window's device context while the handler runs.

#include "platform/core/Component.h"
#include "platform/ui/Edit.h" // TKeyPressEvent
#include "platform/ui/Screen.h"

#include <QWidget>

class QEventLoop;
class QKeyEvent;

namespace vcl {

using TModalResult = int;

constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

// What closing a form does: nothing, hide it, free it (later, from the event loop), minimise it.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Where a form appears when it is shown.
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};
const TEnumInfo& PositionTypeInfo();

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TCustomForm : public QWidget, public TComponent {
    Q_OBJECT
    VCL_CLASS(TCustomForm, TComponent)

    explicit TCustomForm(TComponent* owner);
    // Frees the owned components while the window still exists.
    ~TCustomForm() override;

    void AfterConstruction() override;
    // Fires OnDestroy, once, while everything the form owns is still there. The destructor
    // calls it; a descendant whose handler uses the descendant's own members calls it
    // first in its own destructor, since they are gone by the time this class's
    // destructor runs.
    void BeforeDestruction();
    // The object name follows the component name.
    void SetName(const QString& name) override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    bool Visible() const { return isVisible(); }
    // Showing places the form by its Position first.
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t helpContext) { FHelpContext = helpContext; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool keyPreview) { FKeyPreview = keyPreview; }

    // The short cuts of the form's menus and action lists, and of those of every
    // component it owns, down the ownership (hosted forms included): the first that
    // takes Event's keys runs, and the answer is True.
    virtual bool IsShortCut(const QKeyEvent& event);
    // A key press or release in the form's window before the focused control sees it
    // (see above); True when the form took it.
    bool PreviewKey(QKeyEvent& event);

    TModalResult ModalResult() const { return FModalResult; }
    // While the form is shown modally, a result other than mrNone ends ShowModal (unless
    // closing is refused, which sets it back to mrNone).
    void SetModalResult(TModalResult modalResult);
    // Whether ShowModal is running for this form.
    bool Modal() const { return FModalLoop != nullptr; }
    // The canvas OnPaint draws on (see TControlCanvas).
    TCanvas* Canvas() { return &FCanvas; }

    void Show();
    void Hide() { SetVisible(false); }
    // Closes the form: a modal form ends with mrCancel; otherwise OnCloseQuery may refuse,
    // OnClose chooses the action (caHide by default), and closing the main form terminates
    // the application.
    void Close();
    // Frees the form once the event loop gets back to it.
    void Release();
    // OnCloseQuery's answer (True when it is not assigned).
    virtual bool CloseQuery();
    // Shows the form as an application-modal window and processes events until
    // ModalResult is set; answers it. The close box gives mrCancel. Fails with
    // EInvalidOperation for a form that is visible, disabled or already modal.
    virtual TModalResult ShowModal();

    TNotifyEvent OnActivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnHide;
    TNotifyEvent OnShow;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnPaint;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    virtual void DoClose(TCloseAction& action);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyPosition();
    void CenterOn(const QRect& area);
    void CloseModal();

    TPosition FPosition = TPosition::poDesigned;
    int32_t FHelpContext = 0;
    bool FKeyPreview = false;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    bool FDestroyEventFired = false;
    TControlCanvas FCanvas;
};

class TForm : public TCustomForm {
    Q_OBJECT
    VCL_CLASS(TForm, TCustomForm)

    using TCustomForm::TCustomForm;
};

} // namespace vcl
