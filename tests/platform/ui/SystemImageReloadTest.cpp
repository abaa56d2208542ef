#include "support/ApplicationFixture.h"
#include "support/TestIconThemes.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/SystemImageList.h"
#include "platform/ui/SystemSettingChange.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QWindow>

using namespace vcl;

namespace {

using SystemImageReloadTest = ApplicationFixture;

TEST_F(SystemImageReloadTest, ReadingTheListsAgainGivesTheNewThemesIconsUnderTheSameIndexes)
{
    TTestIconThemes themes;
    TTestIconThemes::Use(QStringLiteral("GreenIcons"));
    ReloadSystemImages();
    const int folder = SystemIconIndex(QStringLiteral("folder"), QStyle::SP_DirIcon);
    const int count = SystemSmallImages()->Count();
    TCustomTreeView view(nullptr);
    view.resize(200, 100);
    view.SetImages(SystemSmallImages());
    view.Items()->AddChild(nullptr, QStringLiteral("folder"))->SetImageIndex(folder);
    view.show();
    EXPECT_EQ(TTestIconThemes::CountPixels(SystemSmallImages()->Image(folder), TTestIconThemes::Green), 16 * 16);
    EXPECT_GT(TTestIconThemes::CountPixels(view.grab().toImage(), TTestIconThemes::Green), 100);

    TTestIconThemes::Use(QStringLiteral("MagentaIcons"));
    ReloadSystemImages();
    EXPECT_EQ(SystemIconIndex(QStringLiteral("folder"), QStyle::SP_DirIcon), folder);
    EXPECT_EQ(SystemSmallImages()->Count(), count);
    EXPECT_EQ(SystemLargeImages()->Count(), count);
    EXPECT_EQ(TTestIconThemes::CountPixels(SystemSmallImages()->Image(folder), TTestIconThemes::Magenta), 16 * 16);
    EXPECT_EQ(TTestIconThemes::CountPixels(SystemLargeImages()->Image(folder), TTestIconThemes::Magenta), 32 * 32);
    // The tree drops the picture it kept.
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(TTestIconThemes::CountPixels(shown, TTestIconThemes::Green), 0);
    EXPECT_GT(TTestIconThemes::CountPixels(shown, TTestIconThemes::Magenta), 100);
}

TEST_F(SystemImageReloadTest, ASettingChangeRunsTheActionOnceLaterAndNeverForAControlGone)
{
    auto control = std::make_unique<QWidget>();
    int runs = 0;
    const auto count = [&runs] { ++runs; };
    const QEvent theme(QEvent::ThemeChange);
    const QEvent style(QEvent::StyleChange);
    const QEvent font(QEvent::FontChange);
    PostOnSystemSettingChange(*control, theme, count);
    PostOnSystemSettingChange(*control, style, count);
    PostOnSystemSettingChange(*control, font, count);
    EXPECT_EQ(runs, 0) << "not while the change is being told";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    PostOnSystemSettingChange(*control, font, count);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1) << "a font change alone is none";
    PostOnSystemSettingChange(*control, style, count);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2) << "a later change";
    PostOnSystemSettingChange(*control, style, count);
    control.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2) << "the control went";
}

TEST_F(SystemImageReloadTest, ControlsThatHeardOneChangeReadTheListsOnce)
{
    TTestIconThemes themes;
    TTestIconThemes::Use(QStringLiteral("GreenIcons"));
    SystemIconIndex(QStringLiteral("folder"), QStyle::SP_DirIcon);
    int changes = 0;
    TChangeLink link;
    link.OnChange = [&changes](TObject*) { ++changes; };
    SystemSmallImages()->RegisterChanges(&link);
    ReloadSystemImagesOnce();
    const int perReading = changes;
    ASSERT_GT(perReading, 0);
    ReloadSystemImagesOnce();
    EXPECT_EQ(changes, perReading) << "read already in this turn of the loop";
    QCoreApplication::processEvents();
    ReloadSystemImagesOnce();
    EXPECT_EQ(changes, 2 * perReading) << "a later change reads them again";
    SystemSmallImages()->UnRegisterChanges(&link);
}

// A control inside a window, counting the setting changes it heard.
class TListeningControl : public QWidget {
public:
    using QWidget::QWidget;
    int Heard = 0;

protected:
    bool event(QEvent* event) override
    {
        PostOnSystemSettingChange(*this, *event, [this] { ++Heard; });
        return QWidget::event(event);
    }
};

TEST_F(SystemImageReloadTest, AThemeChangeToldTheWindowReachesTheControlsInside)
{
    QWidget window;
    auto* control = new TListeningControl(new QWidget(&window));
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(control->Heard, 0);
    QEvent change(QEvent::ThemeChange);
    QCoreApplication::sendEvent(window.windowHandle(), &change);
    QCoreApplication::processEvents();
    EXPECT_EQ(control->Heard, 1);
}

} // namespace
