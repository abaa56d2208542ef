/*
 * Implements top-level forms on QWidget: their life cycle, showing and closing, modal runs,
 * positioning and key preview. An application-wide filter offers each key to the form's PreviewKey
 * before the focused widget gets it. Closing a modeless form runs CloseQuery and DoClose at once,
 * while a modal one just records a result, which ends the event loop in ShowModal and is then put
 * to the same questions by CloseModal. Screen and Application may be null, and the code tests them
 * before use.
 */
#include "platform/ui/Form.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

namespace vcl {

const TEnumInfo& PositionTypeInfo()
{
    // The names follow the order of TPosition's enumerators, since the Position default below is
    // given as the enumerator's number.
    static const TEnumInfo info{QStringLiteral("TPosition"),
                                {QStringLiteral("poDesigned"), QStringLiteral("poDefault"),
                                 QStringLiteral("poDefaultPosOnly"), QStringLiteral("poDefaultSizeOnly"),
                                 QStringLiteral("poScreenCenter"), QStringLiteral("poDesktopCenter"),
                                 QStringLiteral("poMainFormCenter"), QStringLiteral("poOwnerFormCenter")}};
    return info;
}

const TClassInfo& TCustomForm::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TCustomForm>, QStringLiteral("TCustomForm"), [](auto& p) {
        p.String(QStringLiteral("Caption"), &TCustomForm::Caption, &TCustomForm::SetCaption);
        p.Boolean(QStringLiteral("Enabled"), &TCustomForm::Enabled, &TCustomForm::SetEnabled).Default(1);
        p.Integer(QStringLiteral("HelpContext"), &TCustomForm::HelpContext, &TCustomForm::SetHelpContext).Default(0);
        p.Boolean(QStringLiteral("KeyPreview"), &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(0);
        p.Enumeration(QStringLiteral("Position"), PositionTypeInfo(), &TCustomForm::Position,
                      &TCustomForm::SetPosition)
            .Default(static_cast<int64_t>(TPosition::poDesigned));
        p.Boolean(QStringLiteral("Visible"), &TCustomForm::Visible, &TCustomForm::SetVisible).Default(0);
        p.Event(QStringLiteral("OnActivate"), &TCustomForm::OnActivate);
        p.Event(QStringLiteral("OnClose"), &TCustomForm::OnClose);
        p.Event(QStringLiteral("OnCloseQuery"), &TCustomForm::OnCloseQuery);
        p.Event(QStringLiteral("OnCreate"), &TCustomForm::OnCreate);
        p.Event(QStringLiteral("OnDeactivate"), &TCustomForm::OnDeactivate);
        p.Event(QStringLiteral("OnDestroy"), &TCustomForm::OnDestroy);
        p.Event(QStringLiteral("OnHide"), &TCustomForm::OnHide);
        p.Event(QStringLiteral("OnKeyDown"), &TCustomForm::OnKeyDown);
        p.Event(QStringLiteral("OnKeyPress"), &TCustomForm::OnKeyPress);
        p.Event(QStringLiteral("OnKeyUp"), &TCustomForm::OnKeyUp);
        p.Event(QStringLiteral("OnPaint"), &TCustomForm::OnPaint);
        p.Event(QStringLiteral("OnShow"), &TCustomForm::OnShow);
    });
    return info;
}

VCL_DEFINE_CLASS(TForm, "TForm")

namespace {

// Hands every key event to the form of the window it goes to, before the receiver. Keys
// go to the focus widget (to the window while nothing in it has the focus); the
// application passes one that a widget leaves on to its parents, each time through this
// filter again: only the first receiver counts.
class TFormKeyFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget)
            return false;
        QWidget* focus = QApplication::focusWidget();
        // If the focus is in this window, only the focus widget itself counts as first; otherwise
        // the window does. A key typed in an edit on a panel is thus previewed at the edit and
        // passed over at the panel and the form.
        const bool first = focus && focus->window() == widget->window() ? widget == focus : widget->isWindow();
        auto* form = first ? dynamic_cast<TCustomForm*>(widget->window()) : nullptr;
        if (!form || !form->isEnabled())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!form->PreviewKey(*key))
            return false;
        // The application stops offering a key to the parent widgets when it was both handled and
        // accepted; true alone would not end the walk.
        key->accept();
        return true;
    }
};

void InstallFormKeyFilter()
{
    static TFormKeyFilter* filter = nullptr;
    // One filter serves all forms. Without an application object nothing is recorded, so a later
    // form tries again.
    if (filter || !qApp)
        return;
    filter = new TFormKeyFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// The character a key press types: its text, or the control character of the keys that
// type one without a text.
QChar TypedChar(const QKeyEvent& event)
{
    if (!event.text().isEmpty())
        return event.text().front();
    switch (event.key()) {
    case Qt::Key_Escape: return QChar(0x1B);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(0x0D);
    case Qt::Key_Backspace: return QChar(0x08);
    case Qt::Key_Tab: return QChar(0x09);
    default: return QChar();
    }
}

// The short-cut walk of IsShortCut over Owner's components.
bool DispatchShortCut(TComponent& owner, const QKeySequence& keys)
{
    // Components are asked in order and the first one that takes the keys ends the walk. Whatever
    // is neither a menu nor an action list is searched for components of its own, to any depth.
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        TComponent* component = owner.Components(i);
        if (auto* menu = dynamic_cast<TMenu*>(component)) {
            if (menu->IsShortCut(keys))
                return true;
        } else if (auto* list = dynamic_cast<TCustomActionList*>(component)) {
            if (list->IsShortCut(keys))
                return true;
        } else if (DispatchShortCut(*component, keys))
            return true;
    }
    return false;
}

} // namespace

TCustomForm::TCustomForm(TComponent* owner) : QWidget(nullptr), TComponent(owner)
{
    // OnCreate is not fired in this constructor; AfterConstruction does that, after LoadedAll.
    InstallFormKeyFilter();
    Loading();
    if (Screen)
        Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    // OnDestroy comes first, while the owned components still exist for its handler to use.
    BeforeDestruction();
    // Owned controls go while the form is still whole, so that what their windows tell it on
    // the way reaches a complete form.
    DestroyComponents();
    if (Screen)
        Screen->RemoveForm(this);
}

void TCustomForm::BeforeDestruction()
{
    // May be called ahead of the destructor, which calls it again; the flag keeps OnDestroy to one
    // firing.
    if (FDestroyEventFired)
        return;
    FDestroyEventFired = true;
    Destroying();
    rootloading::CallDestroyEvent(*this, OnDestroy);
}

void TCustomForm::AfterConstruction()
{
    rootloading::LoadedAll(*this);
    rootloading::CallCreateEvent(*this, OnCreate);
}

void TCustomForm::SetName(const QString& name)
{
    TComponent::SetName(name);
    setObjectName(name);
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    rootloading::ComponentInserted(*this, component, operation);
}

void TCustomForm::SetVisible(bool visible)
{
    // Position applies when a hidden form is about to appear. Showing a visible one again leaves
    // it where the user moved it.
    if (visible && !isVisible())
        ApplyPosition();
    setVisible(visible);
}

void TCustomForm::Show()
{
    SetVisible(true);
    raise();
    activateWindow();
}

void TCustomForm::SetModalResult(TModalResult modalResult)
{
    FModalResult = modalResult;
    // Ends the wait in ShowModal, which then decides whether the form really closes. A result set
    // before the loop runs, for instance in OnShow, is not lost: ShowModal looks at FModalResult
    // before it starts waiting.
    if (FModalLoop && modalResult != mrNone)
        FModalLoop->exit();
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Close()
{
    // CloseQuery is not asked here: CloseModal asks it once the loop has ended, and the user would
    // otherwise be asked twice.
    if (Modal()) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (action == TCloseAction::caNone)
        return;
    // Closing the main form ends the application whatever the action, unless it is caNone.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caHide:
        Hide();
        break;
    case TCloseAction::caMinimize:
        showMinimized();
        break;
    case TCloseAction::caFree:
        Release();
        break;
    case TCloseAction::caNone:
        break;
    }
}

void TCustomForm::Release()
{
    // Deletion waits for the event loop, so a form can be released from within its own event
    // handlers.
    deleteLater();
}

TModalResult TCustomForm::ShowModal()
{
    if (isVisible() || !isEnabled() || Modal())
        throw EInvalidOperation(QStringLiteral("表示中のウィンドウをモーダルにすることはできません"));
    // A cursor the caller set, such as a wait cursor, is put aside for the modal run and restored
    // at its end.
    const TCursor savedCursor = Screen ? Screen->Cursor() : crDefault;
    if (Screen)
        Screen->SetCursor(crDefault);
    QEventLoop loop;
    FModalLoop = &loop;
    FModalResult = mrNone;
    // Must precede Show: a change of modality on a visible window takes effect only after it is
    // hidden and shown again.
    setWindowModality(Qt::ApplicationModal);
    {
        // Runs on every way out of the block, exceptions included. The loop pointer is cleared
        // before Hide, so that a result set by an OnHide handler does not reach for the loop.
        const TScopeExit endModal([this, savedCursor] {
            FModalLoop = nullptr;
            Hide();
            setWindowModality(Qt::NonModal);
            if (Screen)
                Screen->SetCursor(savedCursor);
        });
        Show();
        // Each round waits for a result and then lets CloseModal confirm it. If OK sets mrOk but
        // CloseQuery answers false, CloseModal resets the result to mrNone and the next round
        // waits again with the form still open.
        for (;;) {
            if (FModalResult == mrNone && !(Application && Application->Terminated()))
                loop.exec();
            // Termination of the application ends the run with mrCancel, without asking
            // CloseQuery.
            if (Application && Application->Terminated()) {
                FModalResult = mrCancel;
                break;
            }
            if (FModalResult != mrNone) {
                CloseModal();
                if (FModalResult != mrNone)
                    break;
            }
        }
    }
    return FModalResult;
}

void TCustomForm::CloseModal()
{
    try {
        // Starting from caNone makes a refusal by CloseQuery and a caNone from OnClose end the
        // same way: the result is reset and the form stays open. Hiding is left to ShowModal's
        // scope exit; for caFree the deferred deletion lets ShowModal still read its members.
        TCloseAction action = TCloseAction::caNone;
        if (CloseQuery()) {
            action = TCloseAction::caHide;
            DoClose(action);
        }
        if (action == TCloseAction::caNone)
            FModalResult = mrNone;
        else if (action == TCloseAction::caFree)
            Release();
    } catch (...) {
        // An exception in a close handler counts as a refusal. It is reported through the
        // application, or passed to ShowModal's caller when there is none.
        FModalResult = mrNone;
        if (!Application)
            throw;
        Application->HandleException(this);
    }
}

void TCustomForm::ApplyPosition()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screenArea = primary ? primary->geometry() : QRect();
    TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
    // Falls back to the screen when there is no main form or this form is the main form itself.
    auto centerOnMainForm = [&] {
        if (mainForm && mainForm != this)
            CenterOn(mainForm->frameGeometry());
        else
            CenterOn(screenArea);
    };
    switch (FPosition) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
        CenterOn(screenArea);
        break;
    case TPosition::poMainFormCenter:
        centerOnMainForm();
        break;
    case TPosition::poOwnerFormCenter:
        // An owner that is not a form, or no owner, is treated like poMainFormCenter.
        if (auto* ownerForm = dynamic_cast<TCustomForm*>(Owner()))
            CenterOn(ownerForm->frameGeometry());
        else
            centerOnMainForm();
        break;
    // These values leave the form at its present place.
    case TPosition::poDesigned:
    case TPosition::poDefault:
    case TPosition::poDefaultPosOnly:
    case TPosition::poDefaultSizeOnly:
        break;
    }
}

void TCustomForm::CenterOn(const QRect& area)
{
    // A form of 400 by 300 on an area of 1920 by 1080 at the origin moves to (760, 390). The
    // area's own left and top are added, so it also works for another window's rectangle.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

bool TCustomForm::IsShortCut(const QKeyEvent& event)
{
    const QKeySequence keys(event.keyCombination());
    // A key of the number pad also answers to the short cut of its plain key.
    const QKeySequence plain(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    // The exact keys are tried first, so a short cut meant for the number pad wins over the plain
    // one. For keys off the pad both sequences are equal and the second walk is skipped.
    return DispatchShortCut(*this, keys) || (plain != keys && DispatchShortCut(*this, plain));
}

// Answers true when the key is used up and must not reach the focused widget. For a press the
// order is OnKeyDown, short cuts, OnKeyPress; each step can end it. Short cuts work without
// KeyPreview, which governs just the form's own key events.
bool TCustomForm::PreviewKey(QKeyEvent& event)
{
    const TShiftState shift = ShiftStateOf(event.modifiers());
    int key = event.key();
    if (event.type() == QEvent::KeyRelease) {
        if (FKeyPreview && OnKeyUp)
            OnKeyUp(this, key, shift);
        return key == 0;
    }
    if (FKeyPreview && OnKeyDown) {
        OnKeyDown(this, key, shift);
        // A handler takes the key by setting it to 0; neither short cuts nor OnKeyPress see it
        // then.
        if (key == 0)
            return true;
    }
    if (IsShortCut(event))
        return true;
    QChar typed = TypedChar(event);
    if (FKeyPreview && OnKeyPress && !typed.isNull()) {
        OnKeyPress(this, typed);
        return typed.isNull();
    }
    return false;
}

bool TCustomForm::event(QEvent* event)
{
    // Handlers must not run on a form that is being taken apart; the widget itself still gets the
    // event below.
    if (!ComponentState().Contains(TComponentStateFlag::csDestroying)) {
        if (event->type() == QEvent::WindowActivate && OnActivate)
            OnActivate(this);
        else if (event->type() == QEvent::WindowDeactivate && OnDeactivate)
            OnDeactivate(this);
    }
    return QWidget::event(event);
}

void TCustomForm::closeEvent(QCloseEvent* event)
{
    // The form decides itself whether and how it goes.
    event->ignore();
    // The ignored event leaves the window as it is, so any hiding, minimizing or release is
    // Close's doing. On a modal form this amounts to setting mrCancel.
    Close();
}

void TCustomForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored; OnShow is for showing by the program.
    if (!event->spontaneous() && OnShow)
        OnShow(this);
}

void TCustomForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && !ComponentState().Contains(TComponentStateFlag::csDestroying) && OnHide)
        OnHide(this);
}

void TCustomForm::paintEvent(QPaintEvent* event)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    auto screenDC =
        TDeviceContext::CreateOnPainter(painter, size(), ScreenLogPixels(), ScreenLogPixels(), DT_RASDISPLAY);
    // Declared after the context and the painter and so destroyed before them: the canvas's loan
    // ends while both still exist, also when OnPaint throws.
    const TLentCanvasHandle lent(FCanvas, screenDC.get());
    OnPaint(this);
}

} // namespace vcl
