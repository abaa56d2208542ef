/*
 * Follows a form through its life: loading, painting, showing, modal loops, closing, activation
 * and destruction. Probe components and event handlers write into logs and counters owned by the
 * test, which are compared afterwards with the expected order or number. ShowModal does not return
 * until its dialog ends, so the modal tests register a callback with WhenModal first and act from
 * inside the loop. Single-shot timers in those callbacks let the loop run on between two steps.
 */
#include "support/ApplicationFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Form.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>

#include <algorithm>

using namespace vcl;

namespace {

// Records what each step of its life does, in order.
class TProbe : public TComponent {
public:
    // The log is held by reference and written to in the destructor, so it must outlive the probe.
    TProbe(TComponent* owner, std::vector<QString>& log, QString name)
        : TComponent(owner), FLog(log), FTag(std::move(name))
    {
        // Sampled during construction because the loading flag is gone once AfterConstruction has
        // run.
        LoadingWhileBuilt = ComponentState().Contains(TComponentStateFlag::csLoading);
    }
    ~TProbe() override { FLog.push_back(FTag + QStringLiteral(" freed")); }
    void Loaded() override
    {
        TComponent::Loaded();
        FLog.push_back(FTag + QStringLiteral(" loaded"));
    }
    bool LoadingWhileBuilt = false;

private:
    std::vector<QString>& FLog;
    QString FTag;
};

class TProbedForm : public TForm {
public:
    // The probes are created in the order first, second. Loading follows that order and freeing
    // reverses it, which the expected log relies on.
    TProbedForm(TComponent* owner, std::vector<QString>& log) : TForm(owner), FLog(log)
    {
        First = new TProbe(this, log, QStringLiteral("first"));
        new TProbe(this, log, QStringLiteral("second"));
        OnCreate = [this](TObject*) {
            FLog.push_back(QStringLiteral("OnCreate"));
            LoadingInOnCreate = ComponentState().Contains(TComponentStateFlag::csLoading);
        };
        OnDestroy = [this](TObject*) { FLog.push_back(QStringLiteral("OnDestroy")); };
    }
    // The handler uses FLog, a member of this class.
    ~TProbedForm() override { BeforeDestruction(); }
    void Loaded() override
    {
        TForm::Loaded();
        FLog.push_back(QStringLiteral("form loaded"));
    }
    TProbe* First = nullptr;
    // Starts as true so that the test fails if OnCreate never runs to overwrite it.
    bool LoadingInOnCreate = true;

private:
    std::vector<QString>& FLog;
};

using FormTest = ApplicationFixture;

} // namespace

TEST_F(FormTest, AfterConstructionLoadsOwnedComponentsThenTheFormThenCallsOnCreate)
{
    std::vector<QString> log;
    auto* form = new TProbedForm(nullptr, log);
    EXPECT_TRUE(form->First->LoadingWhileBuilt);
    // Constructing the form alone leaves it in the loading state. This call loads the components
    // and the form, then fires OnCreate.
    form->AfterConstruction();
    EXPECT_FALSE(form->LoadingInOnCreate);
    EXPECT_FALSE(form->First->ComponentState().Contains(TComponentStateFlag::csLoading));
    // The log is read after this, since its last three entries are written during destruction.
    delete form;
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("first loaded"), QStringLiteral("second loaded"),
                                         QStringLiteral("form loaded"), QStringLiteral("OnCreate"),
                                         QStringLiteral("OnDestroy"), QStringLiteral("second freed"),
                                         QStringLiteral("first freed")}));
}

TEST_F(FormTest, AnExceptionInOnCreateIsReportedAndTheFormIsStillCreated)
{
    QString reported;
    Application->OnException = [&](TObject*, const Exception& e) { reported = e.Message(); };
    TForm form(nullptr);
    // The exception must not leave AfterConstruction. It goes to Application->OnException, which
    // stores the message.
    form.OnCreate = [](TObject*) { throw EInvalidOperation(QStringLiteral("作成失敗")); };
    form.AfterConstruction();
    EXPECT_EQ(reported, QStringLiteral("作成失敗"));
}

TEST_F(FormTest, NameIsTheObjectNameAndTheFormIsOnTheScreenWhileItLives)
{
    auto* form = new TForm(nullptr);
    form->SetName(QStringLiteral("frmLayout"));
    EXPECT_EQ(form->objectName(), QStringLiteral("frmLayout"));
    EXPECT_EQ(form->ClassName(), QStringLiteral("TForm"));
    // Asserted rather than expected because Forms(0) needs at least one form.
    ASSERT_EQ(Screen->FormCount(), 1);
    EXPECT_EQ(Screen->Forms(0), form);
    delete form;
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormTest, OnPaintDrawsOnTheCanvasOverTheBackground)
{
    TForm form(nullptr);
    form.resize(40, 30);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::white);
    form.setPalette(palette);
    // Qt fills the background with the white palette colour before OnPaint runs. Of the two pixels
    // checked, (5, 5) lies inside the red 10 x 10 rectangle and (20, 20) outside it.
    form.setAutoFillBackground(true);
    std::vector<TObject*> senders;
    form.OnPaint = [&](TObject* sender) {
        senders.push_back(sender);
        form.Canvas()->Brush()->SetColor(clRed);
        form.Canvas()->FillRect(TRect{0, 0, 10, 10});
    };
    const QImage shown = form.grab().toImage();
    // A list with one entry shows that the grab painted exactly once, with the form as sender.
    EXPECT_EQ(senders, std::vector<TObject*>{&form});
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(20, 20), qRgb(255, 255, 255));
}

TEST_F(FormTest, ShowModalEndsWithTheModalResultSet)
{
    TForm form(nullptr);
    int shows = 0;
    int hides = 0;
    form.OnShow = [&](TObject*) { ++shows; };
    form.OnHide = [&](TObject*) { ++hides; };
    bool modalWhileUp = false;
    // The callback runs while ShowModal is still on the stack. The result is set 10 ms later, so
    // the loop ends from a running state.
    WhenModal([&](QWidget* modal) {
        modalWhileUp = modal == &form && form.Modal() && form.isModal();
        QTimer::singleShot(10, [&] { form.SetModalResult(mrYes); });
    });
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_TRUE(modalWhileUp);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
}

TEST_F(FormTest, ARefusedCloseOrAResultResetToNoneKeepsTheDialogOpen)
{
    TForm form(nullptr);
    int queries = 0;
    // The first query counts to 1 and refuses, as 1 > 1 is false. The second counts to 2 and
    // allows the close.
    form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
    WhenModal([&](QWidget*) {
        form.SetModalResult(mrOk);  // refused by the first query
        QTimer::singleShot(10, [&] {
            EXPECT_TRUE(form.Visible());
            // A refused close also resets the result, otherwise the loop would try to end again
            // with the old mrOk.
            EXPECT_EQ(form.ModalResult(), mrNone);
            // A button handler that sets a result and then takes it back.
            form.SetModalResult(mrOk);
            // The result is back to none before the loop looks at it, so this pair costs no close
            // query.
            form.SetModalResult(mrNone);
            QTimer::singleShot(10, [&] {
                EXPECT_TRUE(form.Visible());
                form.SetModalResult(mrRetry);
            });
        });
    });
    EXPECT_EQ(form.ShowModal(), mrRetry);
    // One query for the refused mrOk and one for mrRetry. The result taken back adds none.
    EXPECT_EQ(queries, 2);
}

TEST_F(FormTest, OnCloseWithCaNoneKeepsTheDialogOpen)
{
    TForm form(nullptr);
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction& action) {
        // Only the first close is turned down. The dialog then survives mrOk and ends with mrAbort
        // from the timer, which makes two closes.
        if (++closes == 1)
            action = TCloseAction::caNone;
    };
    WhenModal([&](QWidget*) {
        form.SetModalResult(mrOk);
        QTimer::singleShot(10, [&] { form.SetModalResult(mrAbort); });
    });
    EXPECT_EQ(form.ShowModal(), mrAbort);
    EXPECT_EQ(closes, 2);
}

TEST_F(FormTest, TheCloseBoxAndCloseGiveCancel)
{
    TForm form(nullptr);
    // Closing the widget through Qt and calling Close both end the loop without a result having
    // been set, and ShowModal reports mrCancel. Using one form twice also shows that it can be
    // shown modally again.
    WhenModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    WhenModal([&](QWidget*) { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(FormTest, TerminateEndsAModalLoopWithCancelAndSkipsTheCloseQuery)
{
    TForm form(nullptr);
    bool asked = false;
    // This handler would refuse the close if it were consulted, so the loop can end only by
    // passing it over.
    form.OnCloseQuery = [&](TObject*, bool& canClose) {
        asked = true;
        canClose = false;
    };
    WhenModal([](QWidget*) { Application->Terminate(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(asked);
}

TEST_F(FormTest, ShowModalRefusesAVisibleOrDisabledForm)
{
    TForm form(nullptr);
    form.Show();
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
    // Hidden first, so that the second exception can come only from the disabled state.
    form.Hide();
    form.SetEnabled(false);
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST_F(FormTest, ShowModalRestoresTheScreenCursor)
{
    TForm form(nullptr);
    Screen->SetCursor(crHourGlass);
    // Starts with the value that must not be seen, so a callback that never ran would fail the
    // check.
    TCursor during = crHourGlass;
    WhenModal([&](QWidget*) {
        during = Screen->Cursor();
        form.SetModalResult(mrOk);
    });
    form.ShowModal();
    EXPECT_EQ(during, crDefault);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
}

TEST_F(FormTest, CloseFollowsTheQueryAndTheCloseAction)
{
    auto* form = new TForm(nullptr);
    // QPointer turns null when the form is deleted, which makes it possible to ask after the form
    // without touching freed memory.
    QPointer<TForm> alive(form);
    bool canClose = false;
    TCloseAction chosen = TCloseAction::caHide;
    form->OnCloseQuery = [&](TObject*, bool& answer) { answer = canClose; };
    form->OnClose = [&](TObject*, TCloseAction& action) {
        // The handler receives caHide as the proposed action and may replace it.
        EXPECT_EQ(action, TCloseAction::caHide);
        action = chosen;
    };
    form->Show();
    form->Close();
    EXPECT_TRUE(form->Visible());

    canClose = true;
    form->Close();
    EXPECT_FALSE(form->Visible());

    form->Show();
    // With caFree the form is still there when Close returns, so code running inside the close can
    // finish. The deletion happens when Drain handles the pending events.
    chosen = TCloseAction::caFree;
    form->Close();
    EXPECT_TRUE(alive);
    Drain();
    EXPECT_FALSE(alive);
}

TEST_F(FormTest, ClosingTheMainFormTerminatesTheApplication)
{
    TForm* form = nullptr;
    // The first form made through CreateForm becomes the main form, and closing that one ends the
    // application.
    Application->CreateForm(form);
    form->Show();
    form->Close();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormTest, PositionCentresTheFormWhenItIsShown)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TForm centred(nullptr);
    centred.resize(200, 100);
    centred.SetPosition(TPosition::poScreenCenter);
    centred.Show();
    // Half the remaining space goes on each side: on a screen 800 wide starting at 0, the left
    // edge is (800 - 200) / 2 = 300.
    EXPECT_EQ(centred.pos(), QPoint(screen.left() + (screen.width() - 200) / 2,
                                    screen.top() + (screen.height() - 100) / 2));

    TForm owner(nullptr);
    owner.setGeometry(100, 100, 400, 300);
    owner.Show();
    auto* owned = new TForm(&owner);
    owned->resize(100, 50);
    owned->SetPosition(TPosition::poOwnerFormCenter);
    owned->Show();
    // The frame, including any window border, is what the owned form is centred on, not the client
    // area. Without a border the left edge would be 100 + (400 - 100) / 2 = 250.
    const QRect frame = owner.frameGeometry();
    EXPECT_EQ(owned->pos(), QPoint(frame.left() + (frame.width() - 100) / 2, frame.top() + (frame.height() - 50) / 2));

    TForm designed(nullptr);
    // No position is set on this form, so showing it must leave it where it was moved.
    designed.move(7, 9);
    designed.Show();
    EXPECT_EQ(designed.pos(), QPoint(7, 9));
}

TEST_F(FormTest, ActivationFiresOnActivateAndOnDeactivate)
{
    TForm first(nullptr);
    TForm second(nullptr);
    std::vector<QString> log;
    first.OnActivate = [&](TObject*) { log.push_back(QStringLiteral("first on")); };
    first.OnDeactivate = [&](TObject*) { log.push_back(QStringLiteral("first off")); };
    second.OnActivate = [&](TObject*) { log.push_back(QStringLiteral("second on")); };
    first.Show();
    // Activation is delivered through events, so each window needs time to receive it before the
    // next step.
    RunEventsFor(20);
    second.Show();
    RunEventsFor(20);
    // Qt tells the window being activated before the one losing activation.
    std::sort(log.begin(), log.end());
    // After sorting, "first off" precedes "first on". The second form has no OnDeactivate handler
    // and adds one entry.
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("first off"), QStringLiteral("first on"),
                                         QStringLiteral("second on")}));
}

TEST_F(FormTest, PublishedPropertiesReachTheForm)
{
    TForm form(nullptr);
    const TClassInfo& info = form.ClassType();
    const TPropInfo* caption = info.FindProperty(u"Caption");
    ASSERT_NE(caption, nullptr);
    // The text arrives in the title as it stands, with nothing substituted for the $(...) part.
    caption->SetStr(form, QStringLiteral("$(AppName)"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("$(AppName)"));
    const TPropInfo* position = info.FindProperty(u"Position");
    ASSERT_NE(position, nullptr);
    // SetOrd takes an ordinal, so the enumeration's type information first turns the name into its
    // value.
    position->SetOrd(form, PositionTypeInfo().ValueOf(u"poMainFormCenter"));
    EXPECT_EQ(form.Position(), TPosition::poMainFormCenter);
}
