// Volume names, removable devices, paths and file times.

#include "materials/shell/ShellUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ShellUtils, VolumeNamesKeepOnlyTheFirstSingleByteLetterUpperCase)
{
    const struct {
        QString label, shown;
    } cases[] = {
        {QStringLiteral("DATA_DISK"), QStringLiteral("Data_disk")},
        {QStringLiteral("MUSIC"), QStringLiteral("Music")},
        {QStringLiteral("music"), QStringLiteral("Music")},
        {QStringLiteral("2024_PHOTOS"), QStringLiteral("2024_photos")},
        {QStringLiteral("音楽CD"), QStringLiteral("音楽cd")},       // a double-byte first character stays
        {QStringLiteral("ＤＡＴＡ"), QStringLiteral("ＤＡＴＡ")},   // double-byte letters keep their case
        {QStringLiteral("ÉCOLE"), QStringLiteral("École")},         // no single-byte letter in CP932
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VolumeNameCasing(c.label), c.shown) << c.label.toStdString();
}

TEST(ShellUtils, NoVolumeNameBelowAMountPoint)
{
    const QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    EXPECT_EQ(GetVolumeName(folder.filePath(QStringLiteral("sub"))), QString());
    EXPECT_EQ(GetVolumeName(folder.filePath(QStringLiteral("missing"))), QString());
}

TEST(ShellUtils, RemovableFromTheBlockDeviceFlag)
{
    const QTemporaryDir sys;
    const auto write = [&](const QString& relative, const QByteArray& text) {
        QDir().mkpath(QFileInfo(sys.filePath(relative)).path());
        QFile file(sys.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Disks carry the flag; partitions are links into their disk's entry.
    write(QStringLiteral("devices/sdb/removable"), "1\n");
    write(QStringLiteral("devices/sda/removable"), "0\n");
    QDir().mkpath(sys.filePath(QStringLiteral("devices/sdb/sdb1")));
    QDir().mkpath(sys.filePath(QStringLiteral("block")));
    for (const char* name : {"sda", "sdb"})
        QFile::link(sys.filePath(QStringLiteral("devices/") + name), sys.filePath(QStringLiteral("block/") + name));
    QFile::link(sys.filePath(QStringLiteral("devices/sdb/sdb1")), sys.filePath(QStringLiteral("block/sdb1")));
    const QString block = sys.filePath(QStringLiteral("block"));
    EXPECT_TRUE(IsRemovableDevice(QStringLiteral("/dev/sdb"), block));
    EXPECT_TRUE(IsRemovableDevice(QStringLiteral("/dev/sdb1"), block));
    EXPECT_FALSE(IsRemovableDevice(QStringLiteral("/dev/sda"), block));
    EXPECT_FALSE(IsRemovableDevice(QStringLiteral("/dev/sdz9"), block));
    EXPECT_FALSE(IsRemovableDevice(QStringLiteral("tmpfs"), block));
}

TEST(ShellUtils, IncludeBackslashAndFileTimes)
{
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/home/user")), QStringLiteral("/home/user/"));
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(IncludeBackslash(QString()), QStringLiteral("/"));
    EXPECT_EQ(FileTimeToLocalDateTime(QDateTime()), 0.0);
    const QDateTime noon(QDate(2001, 2, 3), QTime(12, 0), Qt::LocalTime);
    EXPECT_DOUBLE_EQ(FileTimeToLocalDateTime(noon.toUTC()), vcl::EncodeDate(2001, 2, 3) + 0.5);
}

} // namespace
