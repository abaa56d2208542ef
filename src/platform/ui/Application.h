#pragma once
// TApplication: the one application object. It runs the message loop with its main
// form, reports exceptions that nothing else catches, fires the idle event and updates
// the actions of every action list when the event queue has run empty, and hands every
// application event to the application-events components (TCustomApplicationEvents) as
// well as to its own slots.

#include "platform/core/Component.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QEventLoop;
class QKeyEvent;
class QTimer;
class QWidget;

namespace vcl {

class Exception;
class TBasicAction;
class TCustomForm;

// Done starts True; a handler that answers False asks to be called again soon.
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TExceptionEvent = std::function<void(TObject* sender, const Exception& e)>;
// Answers whether help was shown; clearing CallHelp keeps the application from opening the help file.
using THelpEvent = std::function<bool(uint16_t command, int32_t data, bool& callHelp)>;
using TActionEvent = std::function<void(TBasicAction* action, bool& handled)>;
// A key press before the focused control receives it; Handled swallows it.
using TShortCutEvent = std::function<void(QKeyEvent& key, bool& handled)>;
// A posted window message (platform/ui/PostMessage.h) as it comes due; Handled swallows it.
using TMessageEvent = std::function<void(tagMSG& msg, bool& handled)>;

// Where a hint about to be shown appears; handlers may change it.
struct THintInfo {
    QWidget* HintControl = nullptr;
    QPoint CursorPos;   // in HintControl's coordinates
    QRect CursorRect;   // in HintControl's coordinates: the hint goes when the mouse leaves it
    QPoint HintPos;     // in screen coordinates
};
using TShowHintEvent = std::function<void(QString& hintStr, bool& canShow, THintInfo& hintInfo)>;

// The help command for a topic given by its context number.
constexpr uint16_t HELP_CONTEXT = 1;
// The help command that opens the contents with the search.
constexpr uint16_t HELP_FINDER = 11;

// Opens the help file for a help command; answers whether it did.
using THelpOpener = std::function<bool(const QString& helpFile, uint16_t command, int32_t data)>;
// Opens the help file with the desktop's handler (which knows no topics).
bool OpenHelpFile(const QString& helpFile, uint16_t command, int32_t data);

// WM_HELP on its way to a form: F1 sends it to the innermost form that holds the focus,
// so that whatever watches the program's events sees the message before the form shows
// its help.
class THelpMessageEvent : public QEvent {
public:
    explicit THelpMessageEvent(const HELPINFO& info) : QEvent(EventType()), Info(info) {}
    static QEvent::Type EventType();

    HELPINFO Info;
};

// The innermost form that holds the widget (the widget itself when it is a form); null when none does.
TCustomForm* InnermostForm(QWidget* widget);

class TApplication : public TComponent {
    VCL_CLASS(TApplication, TComponent)

    // Needs a running QApplication; the first instance becomes the global Application
    // and creates the global Screen. A second one at the same time fails with EInvalidOperation.
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // Runs InitProc when it is assigned.
    void Initialize();

    // Creates a form or data module owned by the application: constructs it, assigns
    // Reference, then runs its AfterConstruction step (its OnCreate), so that its
    // handlers can reach it through Reference. The first form created so becomes MainForm.
    // When construction fails, Reference is null and the exception passes on.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* instance = new T(this);
        reference = instance;
        try {
            instance->AfterConstruction();
        } catch (...) {
            reference = nullptr;
            delete instance;
            throw;
        }
        FormCreated(instance);
    }

    // Shows the main form and processes events until Terminate (closing the main form
    // terminates). Returns at once when there is no main form or Terminate came first.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles the events waiting, without waiting for more and without idle processing.
    void ProcessMessages();

    // Reports the exception being handled (call it inside a catch block): EAbort is
    // silent; otherwise OnException and the instances' OnException receive it, and when
    // none of them is assigned ShowException shows it.
    void HandleException(TObject* sender);
    // A message box with the exception's message under the application's title.
    void ShowException(const Exception& e);

    // Asks OnHelp and the instances' OnHelp; when CallHelp stays set and a help file is
    // named, HelpOpener opens it.
    bool HelpCommand(uint16_t command, int32_t data);
    bool HelpContext(int32_t context) { return HelpCommand(HELP_CONTEXT, context); }
    // Offer an action to OnActionExecute / OnActionUpdate and the instances; True when handled.
    bool ExecuteAction(TBasicAction* action);
    bool UpdateAction(TBasicAction* action);
    // Runs Handler, reporting what it raises through HandleException with Sender: for
    // handlers that Qt signals call outside event delivery, where nothing else would catch.
    void GuardEvent(TObject* sender, const std::function<void()>& handler);

    // The title defaults to the executable's name without extension; it is also Qt's
    // application display name.
    QString Title() const;
    void SetTitle(const QString& title);
    const QString& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString& helpFile) { FHelpFile = helpFile; }
    // The executable's full path.
    QString ExeName() const;
    TCustomForm* MainForm() const { return FMainForm; }
    // The long hint of what is under the mouse (widgets' status tips); setting a new one fires OnHint.
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint);
    // Whether controls show their hints (tool tips).
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool showHint);

    TActionEvent OnActionExecute;
    TActionEvent OnActionUpdate;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TExceptionEvent OnException;
    THelpEvent OnHelp;
    TNotifyEvent OnHint;
    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TShowHintEvent OnShowHint;
    TShortCutEvent OnShortCut;
    // What opens the help file; OpenHelpFile unless replaced.
    THelpOpener HelpOpener = OpenHelpFile;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    class TEventHook;

    void FormCreated(TComponent* instance);
    void Idle();
    void DispatchException(TObject* sender, const Exception& e);
    void ActiveChanged(bool active);
    void MainFormStateChanged(bool wasMinimized, bool isMinimized);
    bool ShortCut(QKeyEvent& key);
    // F1 in Focus: sends WM_HELP to the innermost form holding it, which shows the topic
    // of its HelpContext (none for 0). False when no form holds the widget.
    bool SendHelpMessage(QWidget& focus);
    bool ShowingHint(QWidget* control, const QPoint& globalPos, const QPoint& localPos);

    std::unique_ptr<TScreen> FScreen;
    std::unique_ptr<TEventHook> FEventHook;
    std::unique_ptr<QTimer> FIdleWake;
    QEventLoop* FRunLoop = nullptr;
    TCustomForm* FMainForm = nullptr;
    QString FTitle;
    QString FHelpFile;
    QString FHint;
    bool FShowHint = true;
    bool FTerminated = false;
    bool FInIdle = false;
    bool FActive = false;
};

// The application object while one exists.
extern TApplication* Application;
// Run by TApplication::Initialize: the hook through which lower layers finish their start-up.
extern std::function<void()> InitProc;

// The program's QApplication: creates the application object and frees it (with every
// form and data module it owns) before Qt goes down, and hands an exception that escapes
// an event handler to Application->HandleException instead of letting it unwind through Qt.
class TApplicationHost : public QApplication {
public:
    TApplicationHost(int& argc, char** argv);
    ~TApplicationHost() override;

    bool notify(QObject* receiver, QEvent* event) override;
    // Delivers Event to Receiver through App's own delivery and reports what escapes it;
    // answers False for an event whose handler failed.
    static bool GuardedNotify(QApplication& app, QObject* receiver, QEvent* event);

private:
    std::unique_ptr<TApplication> FApplication;
};

} // namespace vcl
