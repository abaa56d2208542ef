// The test programs' entry: a Qt application on the offscreen platform, and the
// registry hives moved into a scratch folder so that no test touches the user's.
// A test whose modal window stays up for 10 seconds fails, and the window is closed so
// that its modal loop ends.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int ModalLimitMs = 10000;

// Watches the modal windows of the running test from inside their modal loops.
class TModalGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        FTimer = std::make_unique<QTimer>();
        QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Check(); });
        FTimer->start(100);
        FModal = nullptr;
    }
    void OnTestEnd(const ::testing::TestInfo&) override { FTimer.reset(); }

    void Check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != FModal) {
            FModal = modal;
            FSince.start();
            return;
        }
        if (!modal || FSince.elapsed() < ModalLimitMs)
            return;
        ADD_FAILURE() << "a modal window was still open after 10 s: " << modal->objectName().toStdString();
        modal->close();
        FModal = nullptr;
    }

    std::unique_ptr<QTimer> FTimer;
    QPointer<QWidget> FModal;
    QElapsedTimer FSince;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir registryDir;
    qputenv("LABELDESIGNER_REGISTRY_DIR", registryDir.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TModalGuard);
    return RUN_ALL_TESTS();
}
