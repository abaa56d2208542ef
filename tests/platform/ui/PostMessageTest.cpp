// Posted window messages: each reaches TApplication::OnMessage when it comes due, in
// order; Handled swallows it, an unhandled one reaches the window's widget, and a handle
// of no live window posts nothing.

#include "platform/ui/Application.h"
#include "platform/ui/PostMessage.h"

#include "support/ApplicationFixture.h"

#include <QWidget>

#include <vector>

using namespace vcl;

namespace {

// Counts the posted-message events that arrive at the widget and still passes each event on to
// QWidget.
class TCountingWidget : public QWidget {
public:
    int Seen = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == TPostedMessageEvent::EventType())
            ++Seen;
        return QWidget::event(event);
    }
};

using PostMessageTest = ApplicationFixture;

TEST_F(PostMessageTest, OnMessageSeesEachPostedMessageAndHandledSwallowsIt)
{
    TCountingWidget window;
    std::vector<tagMSG> seen;
    // Keeps a copy of each message, as msg is a reference into the call. Only the message with
    // wParam 1 is marked handled, so the two posts below take different ways.
    FApplication->OnMessage = [&seen](tagMSG& msg, bool& handled) {
        seen.push_back(msg);
        handled = msg.wParam == 1;
    };
    ASSERT_TRUE(PostMessage(WindowHandle(&window), WM_APP + 1, 1, 10));
    ASSERT_TRUE(PostMessage(WindowHandle(&window), WM_APP + 2, 2, -20));
    EXPECT_TRUE(seen.empty()) << "posted, not sent";
    // Nothing is delivered before the queue is run here, which is why seen had to be empty just
    // above.
    Drain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, WindowHandle(&window));
    EXPECT_EQ(seen[0].message, WM_APP + 1);
    EXPECT_EQ(seen[0].lParam, 10);
    EXPECT_EQ(seen[1].message, WM_APP + 2);
    EXPECT_EQ(seen[1].lParam, -20);
    EXPECT_EQ(window.Seen, 1) << "only the unhandled one reaches the window";
}

TEST_F(PostMessageTest, HandleOfNoLiveWindowPostsNothing)
{
    int seen = 0;
    FApplication->OnMessage = [&seen](tagMSG&, bool&) { ++seen; };
    // Declared outside the block so that the handle outlives its window, which is destroyed at the
    // closing brace.
    HWND gone = 0;
    {
        QWidget window;
        gone = WindowHandle(&window);
    }
    EXPECT_FALSE(PostMessage(gone, WM_APP, 0, 0));
    EXPECT_TRUE(PostMessage(0, WM_APP, 0, 0)) << "0 posts to the application";
    Drain();
    // The one message seen is the one posted to 0; a post to the dead handle would have made it
    // two.
    EXPECT_EQ(seen, 1);
}

} // namespace
