#include "foundation/UHookComponent.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include "support/ApplicationFixture.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include <vector>

using namespace vcl;

namespace {

// Records what a hook list passes on, for as long as it lives.
class THookRecorder {
public:
    explicit THookRecorder(TMessageHookList& list) : FList(list)
    {
        FList.AddHook(this, [this](tagMSG& m) { Messages.push_back(m); });
    }
    ~THookRecorder() { FList.RemoveHook(this); }

    std::vector<tagMSG> Messages;

private:
    TMessageHookList& FList;
};

class HookComponentTest : public ApplicationFixture {
protected:
    static void Send(QWidget& receiver, QEvent& event) { QApplication::sendEvent(&receiver, &event); }
    // Sends a mouse event at a point of Receiver, which lies at (100, 200) on the screen.
    static void SendMouse(QWidget& receiver, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                          QPointF at, quint64 timestamp, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, at + QPointF(100, 200), button, buttons, modifiers);
        event.setTimestamp(timestamp);
        Send(receiver, event);
    }
};

// A widget that takes its presses, counting them.
class TPressTaker : public QWidget {
public:
    using QWidget::QWidget;
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++Presses;
        event->accept();
    }
};

} // namespace

TEST_F(HookComponentTest, APressAChildIgnoresReachesThePostListOnce)
{
    TForm form(nullptr);
    auto* child = new QWidget(&form); // a plain widget ignores presses: Qt hands them to the form
    child->setGeometry(10, 10, 50, 50);
    THookRecorder posted(PostMessageHooks());

    SendMouse(*child, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(3, 4), 100,
                       Qt::ShiftModifier);
    ASSERT_EQ(posted.Messages.size(), 1u);
    const tagMSG& m = posted.Messages[0];
    EXPECT_EQ(m.hwnd, WindowHandle(child));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(m.wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(m.lParam, static_cast<LPARAM>(MAKELONG(3, 4)));
    EXPECT_EQ(m.time, 100u);
    EXPECT_EQ(m.pt, (TPoint{103, 204}));

    // The same press again is a new one; so is a press sent to the form itself.
    SendMouse(*child, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(3, 4), 100);
    SendMouse(form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(13, 14), 101);
    ASSERT_EQ(posted.Messages.size(), 3u);
    EXPECT_EQ(posted.Messages[1].hwnd, WindowHandle(child));
    EXPECT_EQ(posted.Messages[2].hwnd, WindowHandle(&form));
}

TEST_F(HookComponentTest, MouseInputBecomesTheMessagesTheSystemReads)
{
    TPressTaker widget;
    THookRecorder posted(PostMessageHooks());
    struct TCase {
        QEvent::Type Type;
        Qt::MouseButton Button;
        Qt::MouseButtons Buttons;
        uint32_t Message;
        WPARAM Keys;
    };
    const TCase cases[] = {
        {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, WM_MOUSEMOVE, 0},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, WM_RBUTTONDOWN, MK_RBUTTON},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, WM_RBUTTONUP, MK_LBUTTON},
        {QEvent::MouseButtonDblClick, Qt::MiddleButton, Qt::MiddleButton, WM_MBUTTONDBLCLK, MK_MBUTTON},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, WM_LBUTTONUP, 0},
    };
    quint64 time = 1;
    for (const TCase& c : cases) {
        SendMouse(widget, c.Type, c.Button, c.Buttons, QPointF(-2, 7), time++);
    }
    // A button of no mouse message passes unseen.
    SendMouse(widget, QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, QPointF(1, 1), time++);
    ASSERT_EQ(posted.Messages.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(posted.Messages[i].message, cases[i].Message) << i;
        EXPECT_EQ(posted.Messages[i].wParam, cases[i].Keys) << i;
        EXPECT_EQ(posted.Messages[i].lParam, static_cast<LPARAM>(0x0007FFFE)) << i; // x -2, y 7
    }

    QWheelEvent wheel(QPointF(5, 6), QPointF(50, 60), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    Send(widget, wheel);
    ASSERT_EQ(posted.Messages.size(), std::size(cases) + 1);
    const tagMSG& w = posted.Messages.back();
    EXPECT_EQ(w.message, WM_MOUSEWHEEL);
    EXPECT_EQ(w.wParam, WPARAM{MAKELONG(MK_CONTROL, -120)});
    EXPECT_EQ(w.lParam, static_cast<LPARAM>(MAKELONG(50, 60))); // the wheel's point is on the screen
}

TEST_F(HookComponentTest, F1ReachesTheSendListAsHelpForTheFocusedForm)
{
    TForm form(nullptr);
    auto* edit = new QLineEdit(new QWidget(&form)); // the message goes to the form round its panel
    form.Show();
    edit->setFocus();
    RunEventsFor(20);
    ASSERT_TRUE(edit->hasFocus());
    THookRecorder sent(SendMessageHooks());
    std::vector<HELPINFO> infos;
    SendMessageHooks().AddHook(&infos, [&infos](tagMSG& m) {
        if (m.message == WM_HELP)
            infos.push_back(*reinterpret_cast<const HELPINFO*>(m.lParam));
    });

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(edit, &f1);
    SendMessageHooks().RemoveHook(&infos);
    ASSERT_EQ(sent.Messages.size(), 1u);
    EXPECT_EQ(sent.Messages[0].hwnd, WindowHandle(&form));
    EXPECT_EQ(sent.Messages[0].message, WM_HELP);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(infos[0].hItemHandle, WindowHandle(edit));
}

TEST_F(HookComponentTest, HooksChangedWhileAMessageIsDeliveredAndFailingHooks)
{
    TPressTaker widget;
    std::vector<QString> log;
    int first = 0, second = 0;
    // The first hook removes the second and adds a third: the second is not called again,
    // the third waits for the next message.
    PostMessageHooks().AddHook(&first, [&](tagMSG&) {
        log.push_back(QStringLiteral("first"));
        PostMessageHooks().RemoveHook(&second);
        PostMessageHooks().AddHook(&log, [&](tagMSG&) { log.push_back(QStringLiteral("third")); });
    });
    PostMessageHooks().AddHook(&second, [&](tagMSG&) { log.push_back(QStringLiteral("second")); });
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(1, 1), 1);
    EXPECT_EQ(log, (std::vector<QString>{"first"}));
    PostMessageHooks().RemoveHook(&first);
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(1, 1), 2);
    EXPECT_EQ(log, (std::vector<QString>{"first", "third"}));
    PostMessageHooks().RemoveHook(&log);

    // A failing hook goes to the application's exception handler; the press still reaches the widget.
    QString reported;
    Application->OnException = [&reported](TObject*, const Exception& e) { reported = e.Message(); };
    PostMessageHooks().AddHook(&reported, [](tagMSG&) { throw EInvalidOperation(QStringLiteral("フック失敗")); });
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(1, 1), 3);
    PostMessageHooks().RemoveHook(&reported);
    EXPECT_EQ(reported, QStringLiteral("フック失敗"));
    EXPECT_EQ(widget.Presses, 3);
}

namespace {

// A post-message hook that records the messages handed to its own handlers.
class TRecordingHook : public TGetMessageHook {
public:
    TRecordingHook(TComponent* owner, std::vector<uint32_t>& log) : TGetMessageHook(owner), FLog(log) {}

protected:
    void Dispatch(TMessage& message) override { FLog.push_back(message.Msg); }

private:
    std::vector<uint32_t>& FLog;
};

} // namespace

TEST_F(HookComponentTest, HookComponentsSeeTheMessagesOfTheirTargetWindowOnly)
{
    std::vector<uint32_t> first, survivor, elsewhere, targetless;
    TForm form(nullptr);
    TForm other(nullptr);
    auto* doomed = new TRecordingHook(&form, first);
    new TRecordingHook(&form, survivor);
    new TRecordingHook(&other, elsewhere);
    TRecordingHook noWindow(nullptr, targetless); // its owner is no window: no target
    EXPECT_EQ(doomed->TargetWnd(), WindowHandle(&form));
    EXPECT_EQ(noWindow.TargetWnd(), 0u);

    SendMouse(form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(1, 1), 1);
    delete doomed;
    SendMouse(form, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(1, 1), 2);
    EXPECT_EQ(first, std::vector<uint32_t>{WM_LBUTTONDOWN});
    EXPECT_EQ(survivor, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(elsewhere.empty());
    // A message without a window is not for a hook without a target either.
    tagMSG threadMessage;
    threadMessage.message = WM_MOUSEMOVE;
    noWindow.HookMessage(threadMessage);
    EXPECT_TRUE(targetless.empty());
}
