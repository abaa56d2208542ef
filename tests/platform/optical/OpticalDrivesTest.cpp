/*
 * Checks that the list of drives comes from an environment variable holding paths separated by
 * colons, and that a path counts as ready when it names a readable file. A guard object sets the
 * variable inside a test and puts the former state back at scope end.
 */
#include "platform/optical/OpticalDrives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

// Sets the drive list for the test and restores the environment afterwards.
class DriveList {
public:
    explicit DriveList(const QByteArray& value)
        : FOld(qgetenv(vcl::OpticalDrivesVariable)), FHadOld(qEnvironmentVariableIsSet(vcl::OpticalDrivesVariable))
    {
        qputenv(vcl::OpticalDrivesVariable, value);
    }
    ~DriveList()
    {
        // A variable that was not set is removed again. FOld alone could not tell, since qgetenv
        // gives an empty array both for an unset and for an empty variable.
        if (FHadOld)
            qputenv(vcl::OpticalDrivesVariable, FOld);
        else
            qunsetenv(vcl::OpticalDrivesVariable);
    }

private:
    QByteArray FOld;
    bool FHadOld;
};

} // namespace

TEST(OpticalDrives, TheVariableNamesExactlyItsPaths)
{
    // The double colon and the one at the end make empty entries, which are dropped; the space
    // inside a path stays.
    const DriveList list("/tmp/a.cue::/tmp/b c.cue:");
    EXPECT_EQ(vcl::OpticalDrives(), (QStringList{QStringLiteral("/tmp/a.cue"), QStringLiteral("/tmp/b c.cue")}));
    // Destroyed before the first guard, so the two paths come back first and then the original
    // environment.
    const DriveList empty("");
    EXPECT_TRUE(vcl::OpticalDrives().isEmpty());
}

TEST(OpticalDrives, AReadableImageIsReadyAndAFolderOrMissingFileIsNot)
{
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("disc.cue"));
    EXPECT_FALSE(vcl::IsDriveReady(image));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    file.close();
    EXPECT_TRUE(vcl::IsDriveReady(image));
    EXPECT_FALSE(vcl::IsDriveReady(folder.path()));
    EXPECT_FALSE(vcl::IsDriveReady(QString()));
}
