#include "materials/UserImageFolderFixture.h"

#include "materials/FSelectUserImage.h"
#include "materials/UClipboardNotify.h"

#include "platform/pictures/Picture.h"
#include "platform/ui/Form.h"


#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

#include <stdexcept>

namespace {

class ClipboardNotifyTest : public UserImageFolderFixture {
protected:
    // The next tests find the clipboard empty.
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        UserImageFolderFixture::TearDown();
    }
    static void SetText(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QCoreApplication::processEvents();
    }
    static void SetImage(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(image);
        QCoreApplication::processEvents();
    }
    // A notifier of Form counting its changes.
    static TClipboardNotify* Counting(vcl::TComponent* owner, int& changes)
    {
        auto* notify = new TClipboardNotify(owner);
        notify->OnChange = [&changes](vcl::TObject*) { ++changes; };
        return notify;
    }
};

TEST_F(ClipboardNotifyTest, ALoadedNotifierFiresOnceAtOnceThenOnEveryChange)
{
    vcl::TForm form(nullptr);
    int changes = 0;
    Counting(&form, changes);
    SetText(QStringLiteral("before loading"));
    EXPECT_EQ(changes, 0);
    form.AfterConstruction();
    EXPECT_EQ(changes, 1);
    SetText(QStringLiteral("one"));
    SetImage(4, 4);
    EXPECT_EQ(changes, 3);
}

TEST_F(ClipboardNotifyTest, ANotifierMadeInCodeStaysSilent)
{
    int changes = 0;
    std::unique_ptr<TClipboardNotify> loose(Counting(nullptr, changes));
    loose->Loaded();
    SetText(QStringLiteral("ignored"));
    EXPECT_EQ(changes, 0);
}

TEST_F(ClipboardNotifyTest, AFailingOrDestroyedNotifierLeavesTheOthersWorking)
{
    vcl::TForm form(nullptr);
    auto* failing = new TClipboardNotify(&form);
    int failures = 0;
    failing->OnChange = [&failures](vcl::TObject*) {
        ++failures;
        throw std::runtime_error("page failed");
    };
    int gone = 0;
    TClipboardNotify* leaving = Counting(&form, gone);
    int changes = 0;
    Counting(&form, changes);
    form.AfterConstruction();
    SetText(QStringLiteral("first"));
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(changes, 2);
    delete leaving;
    SetText(QStringLiteral("second"));
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(failures, 3);
}

TEST_F(ClipboardNotifyTest, TheClipboardPageShowsThePictureAtOnceAndKeepsItForText)
{
    SetImage(12, 8);
    TfrmSelectUserImage dialog(nullptr);
    dialog.AfterConstruction();
    EXPECT_EQ(dialog.ClipboardPicture().Width(), 12);
    SetText(QStringLiteral("no picture"));
    EXPECT_EQ(dialog.ClipboardPicture().Width(), 12);
    SetImage(5, 3);
    EXPECT_EQ(dialog.ClipboardPicture().Width(), 5);
}

} // namespace
