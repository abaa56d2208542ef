/*
 * Sends F1 to a focused line edit and follows the request for help in two stages. An event filter
 * on the application records the help message a form receives, and a replaced HelpOpener records
 * what would be opened. Comparing the two separates a form that was asked but has no topic from
 * one that was never asked. The edit must really have the focus before the key is sent, which
 * ShowFocused reports.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <memory>
#include <vector>

using namespace vcl;

namespace {

// The arguments of one call to HelpOpener.
struct TOpened {
    QString HelpFile;
    uint16_t Command;
    int32_t Data;
};

// Watches the program's events for the help messages forms receive.
class THelpMessageWatcher : public QObject {
public:
    // A filter on the application object sees events for the objects of the main thread. Qt drops
    // it when the watcher is destroyed.
    THelpMessageWatcher() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == THelpMessageEvent::EventType())
            Received.emplace_back(watched, static_cast<THelpMessageEvent*>(event)->Info);
        // False lets the event go on to its receiver, so watching does not change the outcome.
        return false;
    }

    std::vector<std::pair<QObject*, HELPINFO>> Received;
};

class HelpKeyTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Application->SetHelpFile(QStringLiteral("\\opt\\labels\\help.chm"));
        // Records the request and reports success, so no help viewer is started.
        Application->HelpOpener = [this](const QString& file, uint16_t command, int32_t data) {
            Opened.push_back({file, command, data});
            return true;
        };
    }
    // Shows Form and gives Focus the focus; false when it did not get it.
    static bool ShowFocused(TForm& form, QWidget& focus)
    {
        form.Show();
        focus.setFocus();
        RunEventsFor(20);
        return QApplication::focusWidget() == &focus;
    }
    static void PressF1(QWidget& focus, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent delivers before it returns, so the event can live on the stack and results can
        // be checked right after.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, modifiers);
        QApplication::sendEvent(&focus, &f1);
    }

    std::vector<TOpened> Opened;
};

} // namespace

TEST_F(HelpKeyTest, F1ShowsTheHelpOfTheInnermostFormHoldingTheFocusOnce)
{
    struct TCase {
        const char* Name;
        bool Embedded; // the form with the edit lies in a plain widget of an outer form
        int32_t HelpContext;
    };
    const TCase cases[] = {{"form", false, 120}, {"embedded form", true, 120}, {"form without topic", false, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Opened.clear();
        TForm outer(nullptr);
        // Stays in force only in the embedded case, where 7 in the opened data would mean that the
        // outer form had answered. In the other cases the form under test is the outer one, and
        // its context is replaced below.
        outer.SetHelpContext(7);
        auto* host = new QWidget(&outer);
        // Declared after outer and so destroyed before it. In the opposite order the outer form
        // would delete it as a child and the pointer would free it again.
        auto inner = std::make_unique<TForm>(nullptr);
        TForm* form = c.Embedded ? inner.get() : &outer;
        if (c.Embedded)
            inner->setParent(host);
        form->SetHelpContext(c.HelpContext);
        auto* edit = new QLineEdit(c.Embedded ? static_cast<QWidget*>(inner.get()) : host);
        // Qt hides a widget when its parent changes, so an embedded form has to be shown
        // explicitly.
        inner->setVisible(c.Embedded);
        ASSERT_TRUE(ShowFocused(outer, *edit));

        THelpMessageWatcher watcher;
        PressF1(*edit);
        // One message in total: the outer form must not be asked as well.
        ASSERT_EQ(watcher.Received.size(), 1u);
        EXPECT_EQ(watcher.Received[0].first, static_cast<QObject*>(form));
        EXPECT_EQ(watcher.Received[0].second.iContextType, HELPINFO_WINDOW);
        EXPECT_EQ(watcher.Received[0].second.hItemHandle, WindowHandle(edit));
        // With context 0 the form still receives the message, but nothing is opened.
        if (c.HelpContext == 0) {
            EXPECT_TRUE(Opened.empty());
            continue;
        }
        ASSERT_EQ(Opened.size(), 1u);
        EXPECT_EQ(Opened[0].HelpFile, QStringLiteral("\\opt\\labels\\help.chm"));
        EXPECT_EQ(Opened[0].Command, HELP_CONTEXT);
        EXPECT_EQ(Opened[0].Data, 120);
    }
}

TEST_F(HelpKeyTest, F1ThatIsAShortCutOrHasModifiersAsksForNoHelp)
{
    TForm form(nullptr);
    form.SetHelpContext(120);
    auto* edit = new QLineEdit(&form);
    ASSERT_TRUE(ShowFocused(form, *edit));
    THelpMessageWatcher watcher;
    PressF1(*edit, Qt::ControlModifier);
    // Plain F1 would ask for help, but here the application's short-cut handler claims it first.
    // The Ctrl+F1 above is ignored because of its modifier.
    Application->OnShortCut = [](QKeyEvent& key, bool& handled) { handled = key.key() == Qt::Key_F1; };
    PressF1(*edit);
    EXPECT_TRUE(watcher.Received.empty());
    EXPECT_TRUE(Opened.empty());
}

TEST_F(HelpKeyTest, AHandleNamesOnlyALiveWidget)
{
    auto widget = std::make_unique<QWidget>();
    const HWND handle = WindowHandle(widget.get());
    EXPECT_EQ(FindWidget(handle), widget.get());
    EXPECT_EQ(FindWidget(0), nullptr);
    widget.reset();
    // The number of a destroyed widget finds nothing, so a stale handle gives null instead of a
    // dangling pointer.
    EXPECT_EQ(FindWidget(handle), nullptr);
}
