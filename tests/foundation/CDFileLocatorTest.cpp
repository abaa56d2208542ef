#include "foundation/Pathutil.h"
#include "foundation/UExecuteCheck.h"

#include "platform/core/NativePath.h"
#include "platform/registry/Registry.h"

#include "support/ApplicationFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using vcl::TBitBtnKind;

namespace {

const QString InstallKey = QStringLiteral("LocatorTest.Application");

// A frame whose program folder, volumes and install source are scratch folders: "exe"
// is the program folder, the volumes are "vol1" and "vol2".
class CDFileLocatorTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        DeleteInstallKey();
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("AppName"), QStringLiteral("ラベル"));
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\LocatorTest"));
        Frame->Macro()->SetValues(QStringLiteral("SysKeyFile"), QStringLiteral("DISC.KEY"));
        Frame->Macro()->SetValues(QStringLiteral("SysInstallKey"), InstallKey);
        Frame->Macro()->SetValues(QStringLiteral("SysMsgCDNotFound"), QStringLiteral("%sが見つかりません$(CRLF)$(AppName)"));
        Frame->OnMessageBox = [this](const QString& message, const TBitBtnKinds& buttons, int def, int cancel) {
            Shown.push_back(message);
            EXPECT_EQ(buttons, (TBitBtnKinds{TBitBtnKind::bkYes, TBitBtnKind::bkCancel}));
            EXPECT_EQ(def, 0);
            EXPECT_EQ(cancel, 1);
            const vcl::TModalResult answer = Answers.empty() ? vcl::mrCancel : Answers.front();
            if (!Answers.empty())
                Answers.erase(Answers.begin());
            return answer;
        };
        Frame->Loaded();
        Frame->Macro()->SetValues(QStringLiteral("ExeDir"), AddBackslash(Path("exe")));
        Frame->Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QString());
        Frame->SetCDPath(QString());
        MountedVolumes() = [this] {
            ++Scans;
            return QStringList{Path("vol1"), Path("vol2")};
        };
        Make("exe\\");
    }
    void TearDown() override
    {
        MountedVolumes() = LocalVolumeRoots;
        Frame.reset();
        DeleteInstallKey();
        ApplicationFixture::TearDown();
    }
    static void DeleteInstallKey()
    {
        vcl::TRegistry registry;
        registry.SetRootKey(vcl::HKEY_CLASSES_ROOT);
        registry.DeleteKey(QStringLiteral("\\") + InstallKey);
    }
    static void SetInstallSource(const QString& name, const QString& folder)
    {
        vcl::TRegistry registry;
        registry.SetRootKey(vcl::HKEY_CLASSES_ROOT);
        ASSERT_TRUE(registry.OpenKey(InstallKey + QStringLiteral("\\srcDir"), true));
        registry.WriteString(name, folder);
    }
    // A scratch path in the system's form.
    QString Path(const QString& relative) const
    {
        return CombinePath(vcl::FromNativePath(Scratch.path()), relative);
    }
    // Creates the file (or, ending in "\", the folder) and the folders above it.
    void Make(const QString& relative) const
    {
        const QString native = vcl::ToNativePath(Path(relative));
        if (relative.endsWith(u'\\')) {
            ASSERT_TRUE(QDir().mkpath(native));
            return;
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(native).path()));
        QFile file(native);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Search(const QString& fileName) { return Frame->SearchCDFile(fileName); }

    QTemporaryDir Scratch;
    std::unique_ptr<TAppFrame> Frame;
    std::vector<QString> Shown;
    std::vector<vcl::TModalResult> Answers;
    int Scans = 0;
};

} // namespace

TEST_F(CDFileLocatorTest, TheProgramFolderNeedsNoKeyFileTheOtherPlacesDo)
{
    Make("exe\\Frames\\a.bmp");
    EXPECT_EQ(Search(QStringLiteral("Frames\\a.bmp")), Path("exe\\Frames\\a.bmp"));

    // A configured folder without the key file is skipped although it holds the file.
    Make("conf\\b.bmp");
    Frame->SetCDPath(Path("conf"));
    EXPECT_EQ(Search(QStringLiteral("b.bmp")), QString());
    Make("conf\\DISC.KEY");
    EXPECT_EQ(Search(QStringLiteral("b.bmp")), Path("conf\\b.bmp"));
    EXPECT_EQ(Scans, 1); // only the search that found nothing scanned the volumes
}

TEST_F(CDFileLocatorTest, NamesMatchIgnoringCaseTheExactNameFirst)
{
    Make("Disc\\disc.key");
    Make("Disc\\DATA\\Frame.BMP");
    Make("Disc\\DATA\\twin.txt");
    Make("Disc\\DATA\\TWIN.TXT");
    Frame->SetCDPath(Path("disc"));
    EXPECT_EQ(Search(QStringLiteral("data\\frame.bmp")), Path("Disc\\DATA\\Frame.BMP"));
    EXPECT_EQ(Search(QStringLiteral("DATA\\twin.txt")), Path("Disc\\DATA\\twin.txt"));
    EXPECT_EQ(Search(QStringLiteral("DATA\\TWIN.TXT")), Path("Disc\\DATA\\TWIN.TXT"));
    EXPECT_EQ(Search(QStringLiteral("DATA\\Twin.Txt")), Path("Disc\\DATA\\TWIN.TXT")); // the first in name order
}

TEST_F(CDFileLocatorTest, WildcardsGiveTheFirstFileInNameOrder)
{
    Make("exe\\Data\\b2.dat");
    Make("exe\\Data\\B1.DAT");
    Make("exe\\Data\\0.dat\\"); // a folder is no match
    Make("exe\\Data\\x.txt");
    struct TCase {
        const char* Pattern;
        const char* Found;
    };
    const TCase cases[] = {{"Data\\*.dat", "exe\\Data\\B1.DAT"},
                           {"data\\b?.DAT", "exe\\Data\\B1.DAT"},
                           {"Data\\?.txt", "exe\\Data\\x.txt"},
                           {"Data\\*.png", ""}};
    for (const TCase& c : cases) {
        const QString expected = *c.Found ? Path(QString::fromUtf8(c.Found)) : QString();
        EXPECT_EQ(Search(QString::fromUtf8(c.Pattern)), expected) << c.Pattern;
    }
}

TEST_F(CDFileLocatorTest, ADiscSetFolderFindsTheFileInASiblingDisk)
{
    Make("vol1\\Set\\disk1\\DISC.KEY");
    Make("vol1\\Set\\DISK2\\DISC.KEY");
    Make("vol1\\Set\\DISK2\\only2.dat");
    Make("vol1\\Set\\disk3\\only3.dat"); // no key file: not part of the set
    Frame->SetCDPath(Path("vol1\\Set\\disk1"));
    EXPECT_EQ(Search(QStringLiteral("only2.dat")), Path("vol1\\Set\\DISK2\\only2.dat"));
    EXPECT_EQ(Search(QStringLiteral("only3.dat")), QString());
}

TEST_F(CDFileLocatorTest, TheInstallSourceIsTriedInTheOrderTheInstallerRecorded)
{
    Make("src\\a\\DISC.KEY");
    Make("src\\b\\DISC.KEY");
    Make("src\\b\\x.dat");
    SetInstallSource(QString(), Path("src\\a"));  // marked, but without the file
    SetInstallSource(QStringLiteral("srcDir0"), Path("nowhere"));
    SetInstallSource(QStringLiteral("srcDir1"), Path("src\\b"));
    EXPECT_EQ(Search(QStringLiteral("x.dat")), Path("src\\b\\x.dat"));
    EXPECT_EQ(Frame->LastCDPath, Path("src\\b"));
    EXPECT_EQ(Scans, 0);

    // An empty value ends the list: srcDir1 is no longer reached.
    SetInstallSource(QStringLiteral("srcDir0"), QString());
    Frame->LastCDPath.clear();
    EXPECT_EQ(Search(QStringLiteral("x.dat")), QString());
    EXPECT_EQ(Frame->LastCDPath, QString());
}

TEST_F(CDFileLocatorTest, TheVolumeScanFindsTheDiscAndLaterSearchesStartThere)
{
    Make("vol2\\DISC.KEY");
    Make("vol2\\one.dat");
    Make("vol2\\two.dat");
    Make("vol1\\two.dat"); // no key file
    EXPECT_EQ(Search(QStringLiteral("one.dat")), Path("vol2\\one.dat"));
    EXPECT_EQ(Frame->LastCDPath, AddBackslash(Path("vol2")));
    EXPECT_EQ(Scans, 1);
    EXPECT_EQ(Search(QStringLiteral("TWO.dat")), Path("vol2\\two.dat"));
    EXPECT_EQ(Scans, 1); // found where the disc was found last
}

TEST_F(CDFileLocatorTest, TheScanLooksForTheInstallFolderAndTheApplicationFolderOnEveryVolume)
{
    // Installed from vol1's "Vextra", the disc now lies in vol2. The last place recorded
    // before the first empty value is the install folder the scan looks for.
    SetInstallSource(QString(), Path("vol1\\Old\\"));
    SetInstallSource(QStringLiteral("srcDir0"), Path("vol1\\Vextra\\"));
    Make("vol2\\Vextra\\DISC.KEY");
    Make("vol2\\Vextra\\a.dat");
    EXPECT_EQ(Search(QStringLiteral("a.dat")), Path("vol2\\Vextra\\a.dat"));
    EXPECT_EQ(Frame->LastCDPath, Path("vol2\\Vextra\\"));

    Frame->LastCDPath.clear();
    Frame->Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QStringLiteral("App"));
    Make("vol1\\App\\DISC.KEY");
    Make("vol1\\App\\b.dat");
    EXPECT_EQ(Search(QStringLiteral("b.dat")), Path("vol1\\App\\b.dat"));
    EXPECT_EQ(Frame->LastCDPath, Path("vol1\\App\\"));
}

TEST_F(CDFileLocatorTest, ADiscSetFoundByTheScanIsSearchedThroughItsSiblings)
{
    Frame->Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QStringLiteral("Set\\disk1"));
    Make("vol2\\Set\\disk1\\DISC.KEY");
    Make("vol2\\Set\\disk2\\DISC.KEY");
    Make("vol2\\Set\\disk2\\two.dat");
    QString found;
    Frame->FindCDFile(QStringLiteral("two.dat"), QStringLiteral("@"), found);
    EXPECT_EQ(found, Path("vol2\\Set\\disk2\\two.dat"));
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Frame->LastCDPath, Path("vol2\\Set\\disk1\\"));
    EXPECT_EQ(Search(QStringLiteral("two.dat")), Path("vol2\\Set\\disk2\\two.dat"));
    EXPECT_EQ(Scans, 1);
}

TEST_F(CDFileLocatorTest, AMissingFileIsAskedForUntilTheUserGivesUp)
{
    QString found = QStringLiteral("x");
    Frame->FindCDFile(QStringLiteral("late.dat"), QString(), found); // no name shown: no question
    EXPECT_EQ(found, QString());
    EXPECT_TRUE(Shown.empty());

    // Only Yes looks again: a box that could not be shown gives up too.
    Answers = {vcl::mrYes, vcl::mrNone};
    Frame->FindCDFile(QStringLiteral("late.dat"), QStringLiteral("@"), found);
    EXPECT_EQ(found, QString());
    EXPECT_EQ(Shown, (std::vector<QString>(2, QStringLiteral("必要なファイルが見つかりません\r\nラベル"))));

    // The event asks instead of the box; the disc arrives while it asks.
    std::vector<QString> asked;
    Frame->OnCDNotFound = [&](const QString& name, bool& retry) {
        asked.push_back(name);
        Make("exe\\late.dat");
        EXPECT_TRUE(retry);
    };
    Frame->FindCDFile(QStringLiteral("late.dat"), QStringLiteral("背景"), found);
    EXPECT_EQ(found, Path("exe\\late.dat"));
    EXPECT_EQ(asked, std::vector<QString>{"背景"});
    QFile::remove(vcl::ToNativePath(Path("exe\\late.dat")));
    Frame->OnCDNotFound = [&](const QString&, bool& retry) { retry = false; };
    Frame->FindCDFile(QStringLiteral("late.dat"), QStringLiteral("背景"), found);
    EXPECT_EQ(found, QString());
    EXPECT_EQ(Shown.size(), 2u);
}
