// The test programs' entry: a Qt application on the offscreen platform, and the
// registry hives moved into a scratch folder so that no test touches the user's, and
// SANE reading its configuration from tests/support/sane only (its test devices).
// A modal window still up 10 seconds after it was shown fails the running test and is
// closed, so that its modal loop ends.

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int ModalLimitMs = 10000;

// Watches every window shown modally; it wakes no event loop before the limit.
class TModalGuard : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->isModal())
            return false;
        const int shown = ++FShows[window];
        QTimer::singleShot(ModalLimitMs, window, [this, window, shown] {
            if (!window->isVisible() || !window->isModal() || FShows[window] != shown)
                return;
            ADD_FAILURE() << "a modal window was still open after 10 s: " << window->objectName().toStdString();
            window->close();
        });
        return false;
    }

private:
    // How often each window was shown, so that a timer of an earlier showing does nothing.
    std::map<QWidget*, int> FShows;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir registryDir;
    qputenv("LABELDESIGNER_REGISTRY_DIR", registryDir.path().toUtf8());
    // No test sees the machine's printers: the scheduler is a socket nobody listens on.
    qputenv("CUPS_SERVER", registryDir.filePath(QStringLiteral("no-cups.sock")).toUtf8());
    // Without a trailing colon SANE reads no other configuration folder.
    qputenv("SANE_CONFIG_DIR", LD_TEST_SANE_CONFIG_DIR);
    QApplication app(argc, argv);
    TModalGuard modalGuard;
    app.installEventFilter(&modalGuard);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
