#include "materials/MaterialFolderFixture.h"

#include "materials/ScratchProgramFolder.h"

#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void MaterialFolderFixture::SetUp()
{
    ApplicationFixture::SetUp();
    ASSERT_TRUE(Folder.isValid());
    Frame = std::make_unique<TAppFrame>(nullptr);
    Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\MaterialTest"));
    Frame->Loaded();
    UseScratchProgramFolder(*Frame, Folder.path());
}

void MaterialFolderFixture::TearDown()
{
    UseLocalVolumes();
    Frame.reset();
    ApplicationFixture::TearDown();
}

void MaterialFolderFixture::MakeFile(const QString& relativePath, const QByteArray& text) const
{
    const QString path = vcl::ToNativePath(ProgramFile(relativePath));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QString MaterialFolderFixture::ProgramFile(const QString& relativePath) const
{
    return vcl::FromNativePath(Folder.path()) + QLatin1Char('\\') + relativePath;
}
