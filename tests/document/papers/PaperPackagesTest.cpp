// Paper packages: what is refused before anything is merged, an update that keeps the
// user's papers, and failures that leave the database, its records and lists as they were.
#include "document/papers/PaperPackageFixture.h"

#include "support/ApplicationFixture.h"
#include "support/PrivateTempFolder.h"

#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests start from a saved database with one read-only paper, one paper of the user's and one
// group name, merge a package file into it, and compare what is left with the state before.
class PaperPackagesTest : public ApplicationFixture {
protected:
    // Before every other member, so that their temporary files go there too.
    TPrivateTempFolder Temp;

    void SetUp() override
    {
        ApplicationFixture::SetUp();
        RegisterPaperClasses();
        ASSERT_TRUE(Folder.isValid());
        // The stores must be added before papers are stored, because StorePackagePaper files a
        // maker record under "ExtraInfos" for the paper.
        Database = std::make_unique<TPapersV2>(File("user.ppr"), false, false);
        AddPaperStores(*Database);
        StorePackagePaper(*Database, {QStringLiteral("旧システム"), true, QStringLiteral("旧メーカー")});
        StorePackagePaper(*Database, {QStringLiteral("わたしの用紙"), false, QStringLiteral("自作")});
        Database->GetGroupList().Add(QStringLiteral("旧グループ"));
        // Saving here clears the modified flag, so a later IsModified shows what the update did
        // and not this preparation.
        Database->Save();
    }

    QString File(const char* name) const { return vcl::FromNativePath(Folder.filePath(QString::fromLatin1(name))); }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Database->GetCount(); ++i)
            names << Database->GetPaper(i)->PaperName();
        return names;
    }

    // A missing record and a record with no maker both give an empty string, so compare with a
    // maker's name to prove that a record exists.
    QString MakerOf(const QString& paper) const
    {
        const auto info = Database->GetExtraPaperInfo(QStringLiteral("ExtraInfos"), paper);
        const auto* ex = dynamic_cast<const TExPaperInfo*>(info.get());
        return ex ? ex->Company() : QString();
    }

    // Everything an update may change.
    QStringList State() const
    {
        // Everything goes into one flat list, so a single comparison covers the papers and their
        // order, the maker, the edition, the groups and the setting text.
        QStringList state = Names();
        state << MakerOf(QStringLiteral("旧システム")) << QString::number(Database->GetUpdateInfo().PPRNo());
        for (int i = 0; i < Database->GetGroupList().Count(); ++i)
            state << Database->GetGroupList().Strings(i);
        vcl::TStringList setting;
        // SetUp writes no "PrinterSetting", so a text taken over from a package would show as a
        // difference here.
        Database->ReadGlobalInfo(QStringLiteral("PrinterSetting"), setting);
        state << setting.Text();
        return state;
    }

    // The temporary files the code under test left.
    QStringList TempFiles() const { return Temp.Files({QStringLiteral("PPR*.tmp")}); }

    QTemporaryDir Folder;
    // Declared after Folder and so destroyed before it: the database lets go of its file before
    // the folder is removed.
    std::unique_ptr<TPapersV2> Database;
};

TEST_F(PaperPackagesTest, AnUpdateTakesTheShippedPapersAndKeepsTheUsersOwn)
{
    // The second paper has the name of the read-only one from SetUp but the default maker, so it
    // must replace that paper and its record.
    WritePackageDatabase(File("new.ppr"), {{QStringLiteral("新システム")}, {QStringLiteral("旧システム")}}, 7);
    std::vector<int> progress;
    const QStringList before = TempFiles();
    // Both numbers are packed into one: paper 1 of 2 gives 1 * 10 + 2 = 12, and paper 2 of 2 gives
    // 22.
    UpdatePaperDatabase(*Database, File("new.ppr"), [&](int done, int total) { progress.push_back(done * 10 + total); });
    EXPECT_EQ(progress, (std::vector<int>{12, 22}));
    // The replaced paper keeps its place and the new one goes to the end, although the package
    // lists it first.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("旧システム"), QStringLiteral("わたしの用紙"), QStringLiteral("新システム")}));
    EXPECT_EQ(MakerOf(QStringLiteral("旧システム")), QStringLiteral("メーカー"));
    EXPECT_EQ(MakerOf(QStringLiteral("わたしの用紙")), QStringLiteral("自作"));
    EXPECT_EQ(Database->GetUpdateInfo().PPRNo(), 7);
    // The group list is replaced, not joined: the group added in SetUp is gone.
    ASSERT_EQ(Database->GetGroupList().Count(), 1);
    EXPECT_EQ(Database->GetGroupList().Strings(0), QStringLiteral("G1"));
    EXPECT_TRUE(Database->IsModified());
    EXPECT_EQ(Database->FileName(), File("user.ppr"));
    EXPECT_EQ(TempFiles(), before);

    // The lists are bound to the new contents: a change is written there and saved.
    Database->GetCompanyList().Add(QStringLiteral("追加"));
    Database->Save();
    // The database is closed before the same file is opened again, so the checks below read what
    // was saved.
    Database.reset();
    TPapersV2 reopened(File("user.ppr"), true, false);
    EXPECT_EQ(reopened.GetCount(), 3);
    EXPECT_EQ(reopened.GetUpdateInfo().PPRNo(), 7);
    // Index 1, because the package's own maker is at 0.
    EXPECT_EQ(reopened.GetCompanyList().IndexOf(QStringLiteral("追加")), 1);
}

TEST_F(PaperPackagesTest, RefusedPackagesLeaveTheDatabaseAsItWas)
{
    QFile garbage(Folder.filePath(QStringLiteral("garbage.ppr")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("<html>404 Not Found</html>");
    garbage.close();
    const TPackagePaper ok{QStringLiteral("正しい")};
    // Each entry breaks one rule, and where the sound paper stands beside a bad one the whole
    // package must still be refused. The values follow the field order of TPackagePaper, so the
    // last two numbers are columns and rows: 99 by 100 is 9900 faces. The twins differ in letter
    // case alone.
    const struct {
        const char* Name;
        std::vector<TPackagePaper> Papers;
        int Pattern;
    } packages[] = {
        {"empty.ppr", {}, 3},
        {"pattern0.ppr", {ok}, 0},
        {"user.paper.ppr", {ok, {QStringLiteral("ユーザー"), false}}, 3},
        {"unnamed.ppr", {ok, {QString()}}, 3},
        {"twins.ppr", {{QStringLiteral("Label")}, {QStringLiteral("LABEL")}}, 3},
        {"narrow.ppr", {{QStringLiteral("幅0"), true, QString(), 0}}, 3},
        {"huge.ppr", {{QStringLiteral("巨大"), true, QString(), 10001}}, 3},
        {"faces.ppr", {{QStringLiteral("面多数"), true, QString(), 2100, 2970, 99, 100}}, 3},
        {"negative.ppr", {{QStringLiteral("負"), true, QString(), 2100, 2970, -1, 3}}, 3},
    };
    // The packages are written before the temporary files are listed, so that making them cannot
    // count as something the update left.
    for (const auto& package : packages)
        WritePackageDatabase(File(package.Name), package.Papers, package.Pattern);
    const QStringList before = State();
    const QStringList temp = TempFiles();
    QStringList files{QStringLiteral("missing.ppr"), QStringLiteral("garbage.ppr")};
    for (const auto& package : packages)
        files << QString::fromLatin1(package.Name);
    // The same database goes through all the packages, so a trace left by one refusal would also
    // fail the checks after it. "missing.ppr" is never created.
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(UpdatePaperDatabase(*Database, vcl::FromNativePath(Folder.filePath(name)), nullptr),
                     EPaperPackageError);
        EXPECT_EQ(State(), before);
        EXPECT_FALSE(Database->IsModified());
    }
    EXPECT_EQ(TempFiles(), temp);
}

TEST_F(PaperPackagesTest, AStopDuringTheMergeLeavesTheDatabaseAndItsUnsavedChanges)
{
    WritePackageDatabase(File("new.ppr"), {{QStringLiteral("新1")}, {QStringLiteral("新2")}, {QStringLiteral("旧システム")}}, 9);
    // Stored without a save, so the database already holds a change that the failed update must
    // neither lose nor write off as saved.
    StorePackagePaper(*Database, {QStringLiteral("未保存"), false});
    const QStringList before = State();
    const QStringList temp = TempFiles();
    EXPECT_THROW(UpdatePaperDatabase(*Database, File("new.ppr"),
                                     [](int done, int) {
                                         // The package has three papers, so the stop comes with
                                         // the last progress call, when all of them have been
                                         // reported and the most has to be undone.
                                         if (done == 3)
                                             throw vcl::EAbort(QStringLiteral("中断"));
                                     }),
                 vcl::EAbort);
    EXPECT_EQ(State(), before);
    // The flag still stands for the unsaved paper from before the update.
    EXPECT_TRUE(Database->IsModified());
    EXPECT_EQ(TempFiles(), temp);
}

TEST_F(PaperPackagesTest, TakeContentsExchangesEverythingButTheNameAndFlag)
{
    WritePackageDatabase(File("other.ppr"), {{QStringLiteral("他")}}, 4);
    TPapersV2 other(File("other.ppr"), true, false);
    AddPaperStores(other);
    // An exchange and not a copy: afterwards each object holds the other's papers, records,
    // version and lists, while file name and read-only flag stay with the object.
    Database->TakeContents(other);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("他")});
    EXPECT_EQ(MakerOf(QStringLiteral("他")), QStringLiteral("メーカー"));
    EXPECT_EQ(Database->GetUpdateInfo().PPRNo(), 4);
    EXPECT_EQ(Database->FileName(), File("user.ppr"));
    EXPECT_FALSE(Database->ReadOnly());
    EXPECT_TRUE(other.ReadOnly());
    // These are the two papers from SetUp, now held by the read-only object.
    EXPECT_EQ(other.GetCount(), 2);
    EXPECT_EQ(other.GetGroupList().Strings(0), QStringLiteral("旧グループ"));
}

} // namespace
