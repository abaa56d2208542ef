/*
 * Turns Qt's events into application events and runs the program around its main form. An event
 * filter on qApp, the event dispatcher's signal before it blocks and Qt's application state are
 * the sources; apart from posted messages, an event goes to the application's own slot first and
 * to TMultiCaster second. Exceptions travel from GuardedNotify or a guarded signal handler through
 * GuardEvent and HandleException to DispatchException. The order is fixed: a QApplication, then
 * TApplication, then the main form, then Run.
 */
#include "platform/ui/Application.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ApplicationEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/PostMessage.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindowStateChangeEvent>
#include <QtDebug>

namespace vcl {

TApplication* Application = nullptr;
std::function<void()> InitProc;

VCL_DEFINE_CLASS(TApplication, "TApplication")

// Watches every event of the program for what the application turns into its own
// events: key presses (short cuts), tool tips (hints), status tips (the long hint) and
// the main form's window state (minimise, restore); posted window messages go to OnMessage.
class TApplication::TEventHook : public QObject {
public:
    explicit TEventHook(TApplication& application) : FApplication(application) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TApplication& FApplication;
};

bool TApplication::TEventHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == TPostedMessageEvent::EventType()) {
        bool handled = false;
        // A copy: the handler may replace itself (a message hook put back).
        if (const TMessageEvent onMessage = FApplication.OnMessage)
            onMessage(static_cast<TPostedMessageEvent*>(event)->Msg, handled);
        // True stops the message here; otherwise it goes on to its receiver.
        return handled;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Qt offers the key to the focus widget and then to its parents; only the first counts.
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!watched->isWidgetType() || watched != first)
            break;
        auto& key = *static_cast<QKeyEvent*>(event);
        // Short cuts come before help, so a handler can claim F1 for itself. F1 is swallowed only
        // when a form was found for it.
        if (FApplication.ShortCut(key))
            return true;
        return key.key() == Qt::Key_F1 && key.modifiers() == Qt::NoModifier && FApplication.SendHelpMessage(*first);
    }
    case QEvent::ToolTip: {
        auto* control = qobject_cast<QWidget*>(watched);
        // A control without a tip lets the event pass on, so Qt can still offer it to the parents.
        if (control && !control->toolTip().isEmpty()) {
            const auto* help = static_cast<QHelpEvent*>(event);
            return FApplication.ShowingHint(control, help->globalPos(), help->pos());
        }
        break;
    }
    case QEvent::StatusTip:
        // The event is not swallowed, so a status bar still gets the tip.
        FApplication.SetHint(static_cast<QStatusTipEvent*>(event)->tip());
        break;
    case QEvent::WindowStateChange:
        if (FApplication.FMainForm && watched == static_cast<QObject*>(FApplication.FMainForm)) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            // The event carries only the old state; the new one is read from the form.
            FApplication.MainFormStateChanged(change->oldState().testFlag(Qt::WindowMinimized),
                                              FApplication.FMainForm->windowState().testFlag(Qt::WindowMinimized));
        }
        break;
    default:
        break;
    }
    return false;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(QStringLiteral("Qt のアプリケーションオブジェクトがありません"));
    // Application is set last in this constructor, so a constructor that throws leaves the global
    // as it was.
    if (Application)
        throw EInvalidOperation(QStringLiteral("アプリケーションオブジェクトはすでに作成されています"));
    FScreen = std::make_unique<TScreen>(nullptr);
    FEventHook = std::make_unique<TEventHook>(*this);
    // A zero timer only wakes the event loop, so that the queue runs empty and idle comes again.
    FIdleWake = std::make_unique<QTimer>();
    FIdleWake->setSingleShot(true);
    FIdleWake->setInterval(0);
    FActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // The application ends when its main form closes or Terminate is called, not with the last window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(FEventHook.get());
    // The hook is the context object of both connections, so they end when it is destroyed.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     FEventHook.get(), [this] { Idle(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, FEventHook.get(),
                     [this](Qt::ApplicationState state) { ActiveChanged(state == Qt::ApplicationActive); });
    Application = this;
}

TApplication::~TApplication()
{
    // The hook goes first, so that no event, idle or activation handler runs while the forms are
    // being destroyed. The owned components go next, while the screen and the global Application
    // still exist for them.
    FEventHook.reset();
    Destroying();
    DestroyComponents();
    FScreen.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    if (InitProc)
        InitProc();
}

void TApplication::FormCreated(TComponent* instance)
{
    if (!FMainForm)
        FMainForm = dynamic_cast<TCustomForm*>(instance);
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && FMainForm && component == static_cast<TComponent*>(FMainForm)) {
        FMainForm = nullptr;
        // Without its main form the message loop would run on with nothing to show.
        if (FRunLoop)
            Terminate();
    }
}

void TApplication::Run()
{
    if (!FMainForm || FTerminated)
        return;
    FMainForm->Show();
    QEventLoop loop;
    // Clears FRunLoop on every way out, exceptions included. It is declared after the loop and so
    // is destroyed before it, which keeps Terminate from reaching a dead loop.
    struct TRunning {
        QEventLoop*& Loop;
        ~TRunning() { Loop = nullptr; }
    } running{FRunLoop};
    FRunLoop = &loop;
    // Showing the form may already have called Terminate. FRunLoop was still null then, so only
    // the flag tells, and exec would otherwise start and wait.
    if (!FTerminated)
        loop.exec();
}

void TApplication::Terminate()
{
    // Never reset, so a later Run returns at once.
    FTerminated = true;
    if (FRunLoop)
        FRunLoop->exit();
    // A modal form runs its own loop inside Run's, which cannot return before the inner one ends.
    // Counting down keeps the remaining indexes valid when a form drops out of the list.
    for (int i = FScreen->FormCount() - 1; i >= 0; --i) {
        TCustomForm* form = FScreen->Forms(i);
        if (form->Modal())
            form->SetModalResult(mrCancel);
    }
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleException(TObject* sender)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    // Rethrowing sorts the exception by type. EAbort has to be caught before Exception, its base;
    // other types are wrapped in an Exception, so that handlers see one type only.
    try {
        std::rethrow_exception(current);
    } catch (const EAbort&) {
        // the silent exception: it only ends what was going on
    } catch (const Exception& e) {
        DispatchException(sender, e);
    } catch (const std::exception& e) {
        DispatchException(sender, Exception(QString::fromUtf8(e.what())));
    } catch (...) {
        DispatchException(sender, Exception(QStringLiteral("不明な例外が発生しました")));
    }
}

void TApplication::DispatchException(TObject* sender, const Exception& e)
{
    bool assigned = false;
    if (OnException) {
        assigned = true;
        OnException(sender, e);
    }
    // The instances are asked even when the own slot was assigned. The message box appears only
    // when neither had a handler.
    if (TMultiCaster::Instance().DoException(sender, e))
        assigned = true;
    if (!assigned)
        ShowException(e);
}

void TApplication::ShowException(const Exception& e)
{
    QMessageBox box(QMessageBox::Critical, Title(), e.Message(), QMessageBox::NoButton);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

void TApplication::GuardEvent(TObject* sender, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        // Reporting can fail as well, for example when OnException itself throws. That second
        // exception is only logged, so nothing leaves this method.
        try {
            HandleException(sender);
        } catch (const std::exception& e) {
            qWarning("An exception handler failed: %s", e.what());
        } catch (...) {
            qWarning("An exception handler failed");
        }
    }
}

bool TApplication::HelpCommand(uint16_t command, int32_t data)
{
    bool callHelp = true;
    bool shown = false;
    if (OnHelp)
        shown = OnHelp(command, data, callHelp);
    if (TMultiCaster::Instance().DoHelp(command, data, callHelp))
        shown = true;
    // The opener's answer replaces the handlers': if OnHelp answers True but leaves callHelp set
    // and the file fails to open, the result is False.
    if (callHelp && !FHelpFile.isEmpty())
        shown = HelpOpener && HelpOpener(FHelpFile, command, data);
    return shown;
}

bool TApplication::SendHelpMessage(QWidget& focus)
{
    TCustomForm* form = InnermostForm(&focus);
    if (!form)
        return false;
    HELPINFO info;
    info.hItemHandle = WindowHandle(&focus);
    const QPoint mouse = QCursor::pos();
    info.MousePos = TPoint{mouse.x(), mouse.y()};
    THelpMessageEvent message(info);
    const QPointer<TCustomForm> receiver(form);
    // Sent through Qt, so event filters on qApp see it before the form does.
    QCoreApplication::sendEvent(form, &message);
    // a watcher of the message may have closed the form for good
    if (receiver && receiver->HelpContext() != 0)
        HelpContext(receiver->HelpContext());
    // True even for a HelpContext of 0: the key counts as used once a form was found.
    return true;
}

bool OpenHelpFile(const QString& helpFile, uint16_t, int32_t)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString(helpFile).replace(u'\\', u'/')));
}

QEvent::Type THelpMessageEvent::EventType()
{
    // Registered once, on the first call; later calls must give the same number, or receivers
    // would not recognise the event.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TCustomForm* InnermostForm(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto* form = qobject_cast<TCustomForm*>(widget))
            return form;
    return nullptr;
}

bool TApplication::ExecuteAction(TBasicAction* action)
{
    bool handled = false;
    if (OnActionExecute)
        OnActionExecute(action, handled);
    // The instances are called even when the slot has already handled the action.
    TMultiCaster::Instance().DoActionExecute(action, handled);
    return handled;
}

bool TApplication::UpdateAction(TBasicAction* action)
{
    bool handled = false;
    if (OnActionUpdate)
        OnActionUpdate(action, handled);
    TMultiCaster::Instance().DoActionUpdate(action, handled);
    return handled;
}

QString TApplication::Title() const
{
    if (!FTitle.isEmpty())
        return FTitle;
    // Only the last suffix is dropped: tool.v2.exe gives tool.v2.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TApplication::SetTitle(const QString& title)
{
    FTitle = title;
    QGuiApplication::setApplicationDisplayName(title);
}

QString TApplication::ExeName() const
{
    return QCoreApplication::applicationFilePath();
}

void TApplication::SetHint(const QString& hint)
{
    if (hint == FHint)
        return;
    // Stored before the events fire, so handlers read the new hint, and one that sets the same
    // text again returns at once.
    FHint = hint;
    if (OnHint)
        OnHint(this);
    TMultiCaster::Instance().DoHint(this);
}

void TApplication::SetShowHint(bool showHint)
{
    FShowHint = showHint;
    if (!showHint)
        QToolTip::hideText();
}

void TApplication::Idle()
{
    // A handler that runs a modal loop must not be entered again from that loop.
    if (FInIdle)
        return;
    FInIdle = true;
    bool done = true;
    // An exception in a handler skips the rest of this round, including the action update, but
    // GuardEvent returns normally, so FInIdle is always cleared. Actions are updated last and so
    // see what the idle handlers changed.
    GuardEvent(this, [&] {
        if (OnIdle)
            OnIdle(this, done);
        TMultiCaster::Instance().DoIdle(this, done);
        UpdateActionLists();
    });
    FInIdle = false;
    // Without the wake-up the loop would block until the next event, and a handler with work left
    // would wait for it.
    if (!done)
        FIdleWake->start();
}

void TApplication::ActiveChanged(bool active)
{
    // Every state but active counts as inactive, so going from inactive to hidden fires nothing.
    if (active == FActive)
        return;
    FActive = active;
    GuardEvent(this, [&] {
        if (active) {
            if (OnActivate)
                OnActivate(this);
            TMultiCaster::Instance().DoActivate(this);
        } else {
            if (OnDeactivate)
                OnDeactivate(this);
            TMultiCaster::Instance().DoDeactivate(this);
        }
    });
}

void TApplication::MainFormStateChanged(bool wasMinimized, bool isMinimized)
{
    // Only a change of the minimised flag counts: minimised to maximised fires OnRestore, normal
    // to maximised fires nothing.
    if (isMinimized && !wasMinimized) {
        if (OnMinimize)
            OnMinimize(this);
        TMultiCaster::Instance().DoMinimize(this);
    } else if (wasMinimized && !isMinimized) {
        if (OnRestore)
            OnRestore(this);
        TMultiCaster::Instance().DoRestore(this);
    }
}

bool TApplication::ShortCut(QKeyEvent& key)
{
    bool handled = false;
    if (OnShortCut)
        OnShortCut(key, handled);
    TMultiCaster::Instance().DoShortCut(key, handled);
    return handled;
}

bool TApplication::ShowingHint(QWidget* control, const QPoint& globalPos, const QPoint& localPos)
{
    if (!FShowHint) {
        QToolTip::hideText();
        // True in every case keeps Qt from showing its own tip for the control.
        return true;
    }
    THintInfo info;
    info.HintControl = control;
    info.CursorPos = localPos;
    info.CursorRect = control->rect();
    info.HintPos = globalPos;
    QString hint = control->toolTip();
    bool canShow = true;
    if (OnShowHint)
        OnShowHint(hint, canShow, info);
    TMultiCaster::Instance().DoShowHint(hint, canShow, info);
    // The handlers have the last word: they may change the text, move the hint, veto it or empty
    // the text, which hides a tip still showing.
    if (!canShow || hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(info.HintPos, hint, info.HintControl, info.CursorRect);
    return true;
}

// The QApplication base is complete before FApplication is created, as TApplication's constructor
// demands, and the member is destroyed before the base.
TApplicationHost::TApplicationHost(int& argc, char** argv)
    : QApplication(argc, argv), FApplication(std::make_unique<TApplication>(nullptr))
{
}

TApplicationHost::~TApplicationHost() = default;

bool TApplicationHost::notify(QObject* receiver, QEvent* event)
{
    return GuardedNotify(*this, receiver, event);
}

bool TApplicationHost::GuardedNotify(QApplication& app, QObject* receiver, QEvent* event)
{
    try {
        // The qualified call bypasses the virtual notify; a plain call on a TApplicationHost would
        // come back here without end.
        return app.QApplication::notify(receiver, event);
    } catch (...) {
        if (!Application) {
            qWarning("An exception escaped an event handler with no application object to report it");
            return false;
        }
        // A receiver that is no TObject is reported with the application as sender.
        TObject* sender = dynamic_cast<TObject*>(receiver);
        // The handler rethrows the exception caught here, so that GuardEvent reports it.
        Application->GuardEvent(sender ? sender : Application, [] { throw; });
        return false;
    }
}

} // namespace vcl
