/*
 * Drives the application object through creation of forms, its run loop, idle time, exceptions,
 * hints, help and shutdown. FApplication from the fixture owns the object, while the global
 * Application points to the same one and serves most calls. An event goes to the application's own
 * handler and then to the event instances, newest first, until one cancels or handles it. Some
 * tests free the application themselves, since the order of destruction is part of what they
 * check. Log and the static pointers at the top are shared by the helper classes, so a test that
 * reads them has to reset them.
 */
#include "support/ApplicationFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/ApplicationEvents.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusTipEvent>
#include <QToolTip>

#include <stdexcept>

using namespace vcl;

namespace {

// Filled by the handlers of the forms and the module, which capture nothing. It outlives a single
// test, so its reader clears it first.
std::vector<QString> Log;

class TLoggedForm : public TForm {
public:
    explicit TLoggedForm(TComponent* owner) : TForm(owner)
    {
        // Set in the constructor because CreateForm builds the object itself and gives the caller
        // no chance to assign handlers before it runs.
        OnDestroy = [](TObject*) { Log.push_back(QStringLiteral("destroy form")); };
    }
};

// CreateForm fills these and takes the class to create from the pointer's type. The application
// owns the forms; the pointers do not.
TLoggedForm* MainWindow = nullptr;
TLoggedForm* ColorGrid = nullptr;

// A start-up module: its OnCreate creates the main window and a second form, as a program does.
class TStartModule : public TDataModule {
public:
    explicit TStartModule(TComponent* owner) : TDataModule(owner)
    {
        OnCreate = [](TObject* sender) {
            Log.push_back(QStringLiteral("create module"));
            // Self is assigned by CreateForm, so this holds only if the reference is set before
            // OnCreate runs.
            EXPECT_EQ(sender, Self);
            // These calls run inside the outer CreateForm that is still busy with the module, so
            // creation must work when nested.
            Application->CreateForm(MainWindow);
            Application->CreateForm(ColorGrid);
        };
        OnDestroy = [](TObject*) { Log.push_back(QStringLiteral("destroy module")); };
    }
    static TStartModule* Self;
};
TStartModule* TStartModule::Self = nullptr;

// A component whose loading fails.
class TFailingPart : public TComponent {
public:
    using TComponent::TComponent;
    // Thrown after the form's constructor has finished. The form is then a complete object that
    // CreateForm has to destroy itself, as C++ does not unwind it.
    void Loaded() override { throw EReadError(QStringLiteral("壊れています")); }
};

class TFailingForm : public TForm {
public:
    explicit TFailingForm(TComponent* owner) : TForm(owner)
    {
        // Owned by the form, so it is loaded with the form and freed along with it.
        new TFailingPart(this);
        ++Alive;
    }
    ~TFailingForm() override { --Alive; }
    // Counts the instances constructed and not yet destroyed, which lets a test see whether a
    // failed form was freed.
    static int Alive;
};
int TFailingForm::Alive = 0;

// Takes the exception step for itself through the inherited slot, as an application frame does.
class TReportingEvents : public TCustomApplicationEvents {
public:
    explicit TReportingEvents(TComponent* owner) : TCustomApplicationEvents(owner)
    {
        // Copies the text, because the exception object does not outlive its handling.
        TCustomApplicationEvents::OnException = [this](TObject*, const Exception& e) { Reported = e.Message(); };
    }
    QString Reported;
};

using ApplicationTest = ApplicationFixture;

} // namespace

TEST_F(ApplicationTest, IsTheGlobalApplicationAndOnlyOneExistsAtATime)
{
    EXPECT_EQ(Application, FApplication.get());
    ASSERT_NE(Screen, nullptr);
    // The constructor refuses while another application exists, so a replacement can be made only
    // after the first has been freed.
    EXPECT_THROW(TApplication second(nullptr), EInvalidOperation);
    FApplication.reset();
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(Screen, nullptr);
}

TEST_F(ApplicationTest, CreateFormSetsTheReferenceBeforeOnCreateAndTheFirstFormBecomesMainForm)
{
    Log.clear();
    // OnCreate compares its sender with Self, which CreateForm must have set by then.
    Application->CreateForm(TStartModule::Self);
    TStartModule* module = TStartModule::Self;
    ASSERT_NE(module, nullptr);
    ASSERT_NE(MainWindow, nullptr);
    ASSERT_NE(ColorGrid, nullptr);
    // The module was created first but is no form, so the first form created becomes the main
    // form.
    EXPECT_EQ(Application->MainForm(), MainWindow);
    // The module comes first among the components, although its OnCreate made the two forms before
    // the outer CreateForm returned.
    ASSERT_EQ(Application->ComponentCount(), 3);
    EXPECT_EQ(Application->Components(0), module);
    EXPECT_EQ(Application->Components(1), static_cast<TComponent*>(MainWindow));
    EXPECT_EQ(Application->Components(2), static_cast<TComponent*>(ColorGrid));

    // The forms created last go first, the start-up module last.
    FApplication.reset();
    // Both forms log the same text, so this proves that the forms go before the module, not which
    // of the two goes first.
    EXPECT_EQ(Log, (std::vector<QString>{QStringLiteral("create module"), QStringLiteral("destroy form"),
                                         QStringLiteral("destroy form"), QStringLiteral("destroy module")}));
}

TEST_F(ApplicationTest, CreateFormThatFailsLeavesNoReferenceAndNoForm)
{
    // Provides a valid address for the reference to start from and brings Alive to 1 before the
    // failing call.
    TFailingForm earlier(nullptr);
    TFailingForm* form = &earlier;
    EXPECT_THROW(Application->CreateForm(form), EReadError);
    // The reference pointed to the earlier form, so null shows that CreateForm cleared it and did
    // not merely leave it alone.
    EXPECT_EQ(form, nullptr);
    // The one still alive is the earlier form on the stack; the one that failed has been
    // destroyed.
    EXPECT_EQ(TFailingForm::Alive, 1);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, MainFormReferenceIsClearedWhenTheFormIsFreed)
{
    TForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_EQ(Application->MainForm(), form);
    // The form is freed behind the application's back, which must notice it and not keep a
    // dangling main form.
    delete form;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, RunReturnsAtOnceWithoutMainFormOrWhenAlreadyTerminated)
{
    // With no main form there is nothing to wait for. Run returns without counting that as
    // termination, so the flag stays false.
    Application->Run();
    EXPECT_FALSE(Application->Terminated());

    TForm* form = nullptr;
    Application->CreateForm(form);
    Application->Terminate();
    // Terminated is already set, so Run returns before it shows the form.
    Application->Run();
    EXPECT_FALSE(form->Visible());
}

TEST_F(ApplicationTest, RunShowsTheMainFormUntilTerminateOrUntilTheMainFormCloses)
{
    TForm* form = nullptr;
    Application->CreateForm(form);
    bool visibleWhileRunning = false;
    // The timer can fire only while the loop inside Run is turning, so it samples the form at the
    // right moment. It also ends the loop, or Run would not return.
    QTimer::singleShot(10, [&] {
        visibleWhileRunning = form->Visible();
        Application->Terminate();
    });
    Application->Run();
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_TRUE(Application->Terminated());

    // Terminated stays set on this object, and a second Run would return at once. The old
    // application is freed before the new one is made, because two cannot exist together.
    FApplication.reset();
    FApplication = std::make_unique<TApplication>(nullptr);
    form = nullptr;
    Application->CreateForm(form);
    QTimer::singleShot(10, [&] { form->close(); });  // the close box
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(ApplicationTest, IdleFiresOnceEachTimeTheQueueRunsEmpty)
{
    int calls = 0;
    Application->OnIdle = [&](TObject* sender, bool& done) {
        EXPECT_EQ(sender, Application);
        // Done arrives as true, and a handler that leaves it so lets the loop go to sleep.
        EXPECT_TRUE(done);
        ++calls;
    };
    RunEventsFor(60);
    EXPECT_EQ(calls, 1);

    // An event wakes the loop; when it has been handled the queue is empty again.
    Drain();
    // Idle calls made while draining are not part of the count.
    calls = 0;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(20);
    RunEventsFor(200);
    // One call comes when the loop finds the queue empty at the start, the other after the timer's
    // timeout has been handled.
    EXPECT_EQ(calls, 2);
}

TEST_F(ApplicationTest, IdleRunsAgainWhileAHandlerAnswersNotDone)
{
    int calls = 0;
    int instanceCalls = 0;
    Application->OnIdle = [&](TObject*, bool& done) {
        ++calls;
        // Answers false on calls 1 to 3, which asks for another round each time, and true on call
        // 4, which ends them.
        done = calls > 3;
    };
    TApplicationEvents events(nullptr);
    // This handler leaves done alone, so it does not override the application's answer. It is
    // called in each round and reaches four as well.
    events.OnIdle = [&](TObject*, bool&) { ++instanceCalls; };
    RunEventsFor(60);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(instanceCalls, 4);
}

TEST_F(ApplicationTest, EventsReachTheInstancesNewestFirstUntilOneCancels)
{
    std::vector<int> order;
    TApplicationEvents first(nullptr);
    TApplicationEvents second(nullptr);
    TApplicationEvents third(nullptr);
    first.OnHint = [&](TObject*) { order.push_back(1); };
    second.OnHint = [&](TObject*) { order.push_back(2); };
    third.OnHint = [&](TObject*) { order.push_back(3); };
    Application->OnHint = [&](TObject*) { order.push_back(0); };

    Application->SetHint(QStringLiteral("a"));
    // 0 is the application's own handler, which comes before the instances; those follow in
    // reverse order of creation.
    EXPECT_EQ(order, (std::vector<int>{0, 3, 2, 1}));

    order.clear();
    // Activate moves an instance to the front, so the oldest is now asked before the other two: 1,
    // 3, 2.
    first.Activate();
    Application->SetHint(QStringLiteral("b"));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 2}));

    order.clear();
    third.OnHint = [&](TObject*) {
        order.push_back(3);
        // Cancelling stops the instances behind this one. The first has already run, so only the
        // second misses the event.
        third.CancelDispatch();
    };
    Application->SetHint(QStringLiteral("c"));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3}));

    // A cancelled dispatch does not cancel the next one, and an unchanged hint fires nothing.
    order.clear();
    third.OnHint = [&](TObject*) { order.push_back(3); };
    // The hint is already c, so this call adds nothing, and the sequence below comes from d alone.
    Application->SetHint(QStringLiteral("c"));
    Application->SetHint(QStringLiteral("d"));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 2}));
}

TEST_F(ApplicationTest, AnInstanceFreedByAHandlerIsSkipped)
{
    std::vector<int> order;
    auto* older = new TApplicationEvents(nullptr);
    TApplicationEvents newer(nullptr);
    older->OnHint = [&](TObject*) { order.push_back(1); };
    newer.OnHint = [&](TObject*) {
        order.push_back(2);
        // The older instance would be next in line. The dispatch must find out that it is gone
        // before calling it.
        delete older;
    };
    Application->SetHint(QStringLiteral("x"));
    EXPECT_EQ(order, (std::vector<int>{2}));
}

TEST_F(ApplicationTest, HandleExceptionGoesToEveryAssignedHandler)
{
    TObject sender;
    QString own;
    TObject* ownSender = nullptr;
    Application->OnException = [&](TObject* s, const Exception& e) {
        ownSender = s;
        own = e.Message() + u':' + e.ClassName();
    };
    TReportingEvents frame(nullptr);
    // An instance with no handler must be passed over without disturbing the others.
    TApplicationEvents unassigned(nullptr);
    try {
        throw EReadError(QStringLiteral("読めません"));
    } catch (...) {
        // HandleException is not given the exception, so it has to be called inside the catch
        // block, where the current exception can still be fetched.
        Application->HandleException(&sender);
    }
    EXPECT_EQ(ownSender, &sender);
    EXPECT_EQ(own, QStringLiteral("読めません:EReadError"));
    EXPECT_EQ(frame.Reported, QStringLiteral("読めません"));

    // Exceptions that are not ours arrive with their message; EAbort is silent.
    try {
        throw std::runtime_error("disk full");
    } catch (...) {
        Application->HandleException(&sender);
    }
    EXPECT_EQ(frame.Reported, QStringLiteral("disk full"));
    // Both texts are emptied so that finding them empty after EAbort proves that neither handler
    // was called.
    frame.Reported.clear();
    own.clear();
    try {
        throw EAbort();
    } catch (...) {
        Application->HandleException(&sender);
    }
    EXPECT_TRUE(frame.Reported.isEmpty());
    EXPECT_TRUE(own.isEmpty());
}

TEST_F(ApplicationTest, HandleExceptionWithNoHandlerShowsTheMessage)
{
    Application->SetTitle(QStringLiteral("ラベル"));
    // An instance without OnException does not count as a handler, so its presence must not keep
    // the message from being shown.
    TApplicationEvents unassigned(nullptr);
    QString shownText;
    QString shownTitle;
    // Arranged beforehand because HandleException does not return while the box is open. The
    // callback reads the box and clicks a button to let it go on.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownTitle = box->windowTitle();
        box->buttons().front()->click();
    });
    try {
        throw EConvertError(QStringLiteral("変換できません"));
    } catch (...) {
        Application->HandleException(Application);
    }
    EXPECT_EQ(shownText, QStringLiteral("変換できません"));
    EXPECT_EQ(shownTitle, QStringLiteral("ラベル"));
}

TEST_F(ApplicationTest, AnExceptionEscapingASlotReachesOnExceptionThroughTheHost)
{
    QString reported;
    TObject* reportedSender = nullptr;
    Application->OnException = [&](TObject* sender, const Exception& e) {
        reportedSender = sender;
        reported = e.Message();
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] { throw EInvalidOperation(QStringLiteral("失敗")); });
    // Started just to obtain a valid timer id; the tick is built by hand below and delivered
    // without waiting for the interval.
    timer.start(1000);
    QTimerEvent tick(timer.timerId());
    // The exception is caught here because Qt does not support exceptions passing through its
    // event loop. False marks the event as not delivered normally.
    EXPECT_FALSE(TApplicationHost::GuardedNotify(*qApp, &timer, &tick));
    EXPECT_EQ(reported, QStringLiteral("失敗"));
    // A QTimer is no sender the handlers could work with, so the application stands in for it.
    EXPECT_EQ(reportedSender, Application);

    // A form receiving the event is the sender.
    TForm form(nullptr);
    form.OnShow = [](TObject*) { throw EInvalidOperation(QStringLiteral("表示失敗")); };
    QShowEvent show;
    EXPECT_FALSE(TApplicationHost::GuardedNotify(*qApp, &form, &show));
    EXPECT_EQ(reported, QStringLiteral("表示失敗"));
    EXPECT_EQ(reportedSender, static_cast<TObject*>(&form));
}

TEST_F(ApplicationTest, HelpCommandAsksTheHandlersAndOpensNothingWithoutHelpFile)
{
    // With no help file and no handler the request is not served, hence false.
    EXPECT_FALSE(Application->HelpContext(12));

    uint16_t command = 0;
    int32_t data = 0;
    Application->SetHelpFile(QStringLiteral("\\opt\\help.chm"));
    TApplicationEvents events(nullptr);
    events.OnHelp = [&](uint16_t c, int32_t d, bool& callHelp) {
        command = c;
        data = d;
        // Clearing callHelp keeps the help file from being opened, while the returned true becomes
        // the result of HelpContext.
        callHelp = false;
        return true;
    };
    EXPECT_TRUE(Application->HelpContext(6005));
    EXPECT_EQ(command, HELP_CONTEXT);
    EXPECT_EQ(data, 6005);
}

TEST_F(ApplicationTest, ActionEventsStopAtTheFirstHandlerThatHandles)
{
    int reached = 0;
    TApplicationEvents older(nullptr);
    TApplicationEvents newer(nullptr);
    older.OnActionExecute = [&](TBasicAction*, bool&) { ++reached; };
    newer.OnActionExecute = [&](TBasicAction*, bool& handled) {
        ++reached;
        handled = true;
    };
    EXPECT_TRUE(Application->ExecuteAction(nullptr));
    // The newer instance is asked first and handles the event, so the older one is not reached.
    EXPECT_EQ(reached, 1);
    // Updates have a handler of their own. None is assigned, so the handled execute above has no
    // bearing on this result.
    EXPECT_FALSE(Application->UpdateAction(nullptr));
}

TEST_F(ApplicationTest, ShortCutSeesKeysBeforeTheFocusedControl)
{
    TForm form(nullptr);
    auto* edit = new QLineEdit(&form);
    form.Show();
    edit->setFocus();
    RunEventsFor(20);
    ASSERT_EQ(QApplication::focusWidget(), edit);

    int seen = 0;
    Application->OnShortCut = [&](QKeyEvent& key, bool& handled) {
        ++seen;
        // A handled key is swallowed before the edit sees it. Both keys are counted, but only b
        // ends up in the text.
        handled = key.key() == Qt::Key_A;
    };
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &a);
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(edit, &b);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(edit->text(), QStringLiteral("b"));
}

TEST_F(ApplicationTest, HintsCanBeChangedOrSuppressed)
{
    TForm form(nullptr);
    form.setToolTip(QStringLiteral("短いヒント"));
    form.Show();
    RunEventsFor(20);
    QString offered;
    Application->OnShowHint = [&](QString& hint, bool& canShow, THintInfo& info) {
        offered = hint;
        EXPECT_EQ(info.HintControl, &form);
        canShow = !hint.startsWith(QStringLiteral("隠す"));
        // The hint is passed by reference, so what the handler appends shows up in the tooltip
        // itself.
        hint += u'!';
    };
    // Sends the tooltip event by hand, so no mouse has to rest on the form and no delay has to
    // pass.
    auto askForHint = [&](const QString& hint) {
        form.setToolTip(hint);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), form.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&form, &help);
    };
    askForHint(QStringLiteral("短いヒント"));
    EXPECT_EQ(offered, QStringLiteral("短いヒント"));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("短いヒント!"));

    askForHint(QStringLiteral("隠すヒント"));
    EXPECT_EQ(offered, QStringLiteral("隠すヒント"));
    // The text from the previous request shows that a refused hint is not put on screen, even
    // though the handler changed it.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("短いヒント!"));

    offered.clear();
    Application->SetShowHint(false);
    askForHint(QStringLiteral("出さない"));
    // With hints switched off the handler is not even asked.
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("短いヒント!"));

    // The long hint follows the status tips.
    QStatusTipEvent tip(QStringLiteral("長いヒント"));
    QApplication::sendEvent(&form, &tip);
    EXPECT_EQ(Application->Hint(), QStringLiteral("長いヒント"));
}

TEST_F(ApplicationTest, MinimizingAndRestoringTheMainFormFireTheirEvents)
{
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    std::vector<QString> fired;
    TApplicationEvents events(nullptr);
    events.OnMinimize = [&](TObject*) { fired.push_back(QStringLiteral("minimize")); };
    events.OnRestore = [&](TObject*) { fired.push_back(QStringLiteral("restore")); };
    form->setWindowState(Qt::WindowMinimized);
    form->setWindowState(Qt::WindowNoState);
    TForm other(nullptr);
    // Only the main form's state stands for the application, so this form must add nothing to the
    // list.
    other.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(fired, (std::vector<QString>{QStringLiteral("minimize"), QStringLiteral("restore")}));
}

TEST_F(ApplicationTest, TitleDefaultsToTheExecutableNameAndIsTheDisplayName)
{
    EXPECT_EQ(Application->Title(), QStringLiteral("tests_platform_ui"));
    EXPECT_TRUE(Application->ExeName().endsWith(QStringLiteral("/tests_platform_ui")));
    Application->SetTitle(QStringLiteral("ラベル印刷"));
    EXPECT_EQ(Application->Title(), QStringLiteral("ラベル印刷"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("ラベル印刷"));
}

TEST_F(ApplicationTest, InitializeRunsTheInitialisationHook)
{
    int runs = 0;
    InitProc = [&] { ++runs; };
    Application->Initialize();
    // InitProc is global and the lambda refers to a local, so it is cleared before the test ends.
    InitProc = nullptr;
    EXPECT_EQ(runs, 1);
}
