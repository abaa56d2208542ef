#pragma once
// The picture pages' tests: the property fixture with a program folder of the test's own
// (no disc to search), material files written into it, a host form whose form panel
// embeds a page, and test pictures.

#include "PropertyFixture.h"

#include "support/TestBitmaps.h"

#include "controls/UFormPanel.h"
#include "foundation/UExecuteCheck.h"
#include "imaging/UPictureEx.h"
#include "platform/core/Cp932.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pictures/JPEGImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class PicturePageFixture : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(Folder.filePath(QStringLiteral("program"))));
        Frame->Macro()->SetValues(QStringLiteral("ExeDir"), ProgramFile(QString()));
        Frame->Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QString());
        Frame->SetCDPath(QString());
        MountedVolumes() = [] { return QStringList(); };
        PagePanel = new TFormPanel(Host.get());
        PagePanel->setParent(Host.get());
        PagePanel->setGeometry(0, 0, 380, 320);
        PagePanel->show();
    }
    void TearDown() override
    {
        MountedVolumes() = LocalVolumeRoots;
        PropertyFixture::TearDown();
    }

    // The program folder's file in the system's path form ("\" separated).
    QString ProgramFile(const QString& relativePath) const
    {
        return vcl::FromNativePath(Folder.filePath(QStringLiteral("program"))) + QLatin1Char('\\') + relativePath;
    }
    // Writes Text into the program folder's file as CP932 with CR LF line ends.
    void MakeTextFile(const QString& relativePath, const QString& text) const
    {
        QString crlf = text;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        MakeFile(relativePath, vcl::ToCp932(crlf));
    }
    void MakeFile(const QString& relativePath, const QByteArray& bytes) const
    {
        const QString path = vcl::ToNativePath(ProgramFile(relativePath));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Saves a 24-bit bitmap of Width x Height in Color as the program folder's file.
    void MakeBitmapFile(const QString& relativePath, int width, int height, vcl::TColor color) const
    {
        const QString path = vcl::ToNativePath(ProgramFile(relativePath));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        Filled(width, height, color)->SaveToFile(path);
    }
    // A JPEG picture of Width x Height: left half red, right half blue.
    static std::unique_ptr<TPictureEx> JPEGPicture(int width, int height)
    {
        const auto bitmap = Filled(width, height, vcl::clRed);
        PaintPixels(*bitmap, width, height,
                    [width](int x, int) { return x < width / 2 ? vcl::clRed : vcl::clBlue; });
        vcl::TJPEGImage jpeg;
        jpeg.Assign(bitmap.get());
        jpeg.Compress();
        auto picture = std::make_unique<TPictureEx>();
        picture->SetGraphic(&jpeg);
        return picture;
    }
    static std::unique_ptr<TPictureEx> BitmapPicture(int width, int height, vcl::TColor color)
    {
        auto picture = std::make_unique<TPictureEx>();
        picture->SetGraphic(Filled(width, height, color).get());
        return picture;
    }

    TFormPanel* PagePanel = nullptr;
};
