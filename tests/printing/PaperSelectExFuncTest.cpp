// The advanced paper functions of the paper selection: the database in use is recognised by
// its file (links too, letter case not), a merge and "全てをシステム用紙に" while a paper is
// previewed, the group, maker, order and purpose functions and the group export.
#include "printing/FEditPaperGroup.h"
#include "printing/FEditPaperMaker.h"
#include "printing/FPaperSelect.h"
#include "printing/FPaperSelectExFunc.h"
#include "printing/FPaperUpdateInfo.h"
#include "printing/FStringsEditor.h"
#include "printing/AdvancedPaperMode.h"

#include "document/label/UPaperSite.h"
#include "document/papers/PaperPackageFixture.h"
#include "printing/PaperDialogFrame.h"

#include "foundation/UAppFrame.h"

#include "support/ApplicationFixture.h"
#include "support/ScriptedMessageBoxes.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A key of its own, so that TearDown can delete it whole without touching other settings.
const QString RegistryKey = QStringLiteral("Software\\PaperSelectExFuncTest");

class PaperSelectExFuncTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Frame = PaperDialogFrame(RegistryKey);
        Frame->OnMessageBox = ScriptedMessageBoxes(Shown, Script);
        ASSERT_TRUE(Scratch.isValid());
        RegisterPaperClasses();
        Papers = std::make_unique<TPapersV2>(File("user.ppr"), false, false);
        AddPaperStores(*Papers);
        // Paper 0 is a system paper and paper 1 belongs to the user. The group G0 is in the list
        // although neither paper uses it, which the group test relies on.
        StorePackagePaper(*Papers, {QStringLiteral("システムA"), true});
        StorePackagePaper(*Papers, {QStringLiteral("わたしの"), false, QStringLiteral("自作")});
        Papers->GetGroupList().Add(QStringLiteral("G0"));
        // Saving puts the file on disk, which the link test needs, and leaves the database
        // unmodified, which the failed merge is checked against.
        Papers->Save();
        ExFunc = std::make_unique<TframePaperSelectExFunc>(nullptr);
        ExFunc->SetDatabase(Papers.get());
        // The two actions are only counted here. In the selection dialog they do real work, which
        // a test further down looks at.
        ExFunc->ResetAction = [this] { ++Resets; };
        ExFunc->ReleaseAction = [this] { ++Releases; };
    }
    void TearDown() override
    {
        // The dialog and the frame both point at Papers, so they are destroyed first.
        Dialog.reset();
        ExFunc.reset();
        // A message that was scripted but never shown fails the test here, so the tests need not
        // check each box themselves.
        EXPECT_TRUE(Script.empty()) << "messages expected but not shown: " << Script.size();
        Papers.reset();
        Frame.reset();
        // The mode is a global and would carry over into the next test.
        AdvancedPaperMode = false;
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        ApplicationFixture::TearDown();
    }

    // Gives the path in the form the program uses. ChooseFile takes the native path instead, as it
    // talks to Qt's dialog.
    QString File(const char* name) const { return vcl::FromNativePath(Scratch.filePath(QString::fromLatin1(name))); }
    // Answers the next file dialog and so has to be called before the action that opens it. The
    // overwrite question is switched off, as it would be a second modal box that nobody answers.
    // accept is not public in QFileDialog and is invoked by name for that reason.
    void ChooseFile(const QString& nativePath)
    {
        WhenModal([nativePath](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(nativePath);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
    }
    // The next modal editor of the class gets Lines and OK (or Cancel).
    template <class TEditor>
    static void Edit(const QString& lines, bool ok, QString* shown = nullptr)
    {
        // The old text is copied out before it is overwritten, so shown tells what the function
        // put into the editor. The variable behind shown has to live until the action has run.
        WhenModal([lines, ok, shown](QWidget* modal) {
            auto* editor = dynamic_cast<TEditor*>(modal);
            ASSERT_NE(editor, nullptr);
            if (shown)
                *shown = editor->Memo1->Lines()->Text();
            editor->Memo1->Lines()->SetText(lines);
            (ok ? editor->btnOK : editor->btnCancel)->Click();
        });
    }
    // Keeps the order of the database, so the result also serves to check reordering.
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Papers->GetCount(); ++i)
            names << Papers->GetPaper(i)->PaperName();
        return names;
    }

    std::unique_ptr<TAppFrame> Frame;
    QStringList Shown;
    TMessageScript Script;
    QTemporaryDir Scratch;
    std::unique_ptr<TPapersV2> Papers;
    std::unique_ptr<TframePaperSelectExFunc> ExFunc;
    std::unique_ptr<TfrmPaperSelect> Dialog;
    // Counts how often a function asked for the lists to be rebuilt, Releases how often it asked
    // for papers to be let go before a change.
    int Resets = 0;
    int Releases = 0;
};

TEST_F(PaperSelectExFuncTest, TheMenuListsTheFunctionsInOrder)
{
    QStringList captions;
    for (int i = 0; i < ExFunc->PopupMenu1->Items()->Count(); ++i)
        captions << ExFunc->PopupMenu1->Items()->Items(i)->Caption();
    EXPECT_EQ(captions, (QStringList{"更新情報(&U)...", "用紙情報のマージ(&M)...", "全てをシステム用紙に(&R)...",
                                     "グループ編集(&G)...", "用紙メーカー編集(&M)..", "用途IDの編集(&P)...",
                                     "用紙順の変更(&O)...", "すべての用紙用途の削除(&A)...", "用途情報の最適化",
                                     "グループ名の出力"}));
    EXPECT_EQ(ExFunc->btnExFunc->Caption(), QStringLiteral("拡張機能..."));
}

TEST_F(PaperSelectExFuncTest, TheDatabaseInUseIsItsFileOrALinkToItNotAnotherCase)
{
    // The link leads to the open database, while USER.PPR is a second file beside it. The test
    // needs a file system that tells upper and lower case apart.
    ASSERT_TRUE(QFile::link(Scratch.filePath(QStringLiteral("user.ppr")), Scratch.filePath(QStringLiteral("link.ppr"))));
    WritePackageDatabase(File("USER.PPR"), {{QStringLiteral("他の版")}}, 3);
    EXPECT_TRUE(ExFunc->IsDatabaseInUse(File("user.ppr")));
    EXPECT_TRUE(ExFunc->IsDatabaseInUse(File("link.ppr")));
    EXPECT_FALSE(ExFunc->IsDatabaseInUse(File("USER.PPR")));
    // A name without a file is simply not in use and raises no error.
    EXPECT_FALSE(ExFunc->IsDatabaseInUse(File("none.ppr")));

    // Merging the database into itself is refused through either name, with a message and without
    // a reset.
    for (const char* name : {"user.ppr", "link.ppr"}) {
        Script.push_back({QStringLiteral("このファイルは、現在の保存先です"), vcl::mrOk});
        ChooseFile(Scratch.filePath(QString::fromLatin1(name)));
        ExFunc->actMerge->Execute();
    }
    EXPECT_EQ(Resets, 0);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("システムA"), QStringLiteral("わたしの")}));

    // The file whose name differs in case is merged like any other. Its paper is appended, with
    // one release and one reset.
    ChooseFile(Scratch.filePath(QStringLiteral("USER.PPR")));
    ExFunc->actMerge->Execute();
    EXPECT_EQ(Releases, 1);
    EXPECT_EQ(Resets, 1);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("システムA"), QStringLiteral("わたしの"), QStringLiteral("他の版")}));
}

TEST_F(PaperSelectExFuncTest, AFailedMergeChangesNothing)
{
    QFile garbage(Scratch.filePath(QStringLiteral("garbage.ppr")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("garbage");
    // Closed before the merge, so that the bytes are on disk when it reads them.
    garbage.close();
    ChooseFile(garbage.fileName());
    // The error reaches the caller of the action. Neither a reset nor a modified database may be
    // left behind.
    EXPECT_THROW(ExFunc->actMerge->Execute(), EPaperPackageError);
    EXPECT_EQ(Resets, 0);
    EXPECT_FALSE(Papers->IsModified());
}

// A merge and the change to system papers can both replace paper objects. The preview and the list
// must have let go of the old ones by the time the lists are rebuilt.
TEST_F(PaperSelectExFuncTest, TheSelectionDialogUnbindsItsPreviewBeforePapersAreReplaced)
{
    AdvancedPaperMode = true;
    WritePackageDatabase(File("other.ppr"), {{QStringLiteral("他の版")}, {QStringLiteral("システムA")}}, 3);
    Dialog = std::make_unique<TfrmPaperSelect>(nullptr, Papers.get());
    Dialog->AfterConstruction();
    // The dialog is never shown in this test, so isVisibleTo is asked instead of isVisible.
    EXPECT_TRUE(Dialog->framePaperSelectExFunc1->isVisibleTo(Dialog.get()));
    // What the preview and the list select when the papers have been replaced and the lists
    // are rebuilt: the row of a paper that went (or of another paper at its index) is gone.
    TframePaperSelectExFunc* frame = Dialog->framePaperSelectExFunc1;
    // The dialog's own action is kept and called after the two values are noted, since it rebuilds
    // the lists and selects anew.
    const auto reset = frame->ResetAction;
    std::vector<const void*> shownAtReset;
    frame->ResetAction = [&] {
        shownAtReset.push_back(Dialog->PaperSite1->Paper());
        shownAtReset.push_back(Dialog->ListView1->Selected());
        reset();
    };
    Dialog->SelectPaper(*Papers->GetPaper(1));
    // Makes sure the preview is bound to a paper beforehand; otherwise the empty pointers later
    // would prove nothing.
    ASSERT_NE(Dialog->PaperSite1->Paper(), nullptr);
    ChooseFile(Scratch.filePath(QStringLiteral("other.ppr")));
    frame->actMerge->Execute();
    // The other file has two papers, but one bears a name that exists already, so 2 + 1 = 3.
    EXPECT_EQ(Papers->GetCount(), 3);

    Dialog->SelectPaper(*Papers->GetPaper(1));
    ASSERT_NE(Dialog->PaperSite1->Paper(), nullptr);
    Script.push_back({QStringLiteral("すべての用紙をシステム用紙にします"), vcl::mrOk});
    frame->actAllToSystem->Execute();
    // Two functions ran and two pointers were noted at each reset, which makes four, and each has
    // to be null.
    EXPECT_EQ(shownAtReset, (std::vector<const void*>(4, nullptr)));

    AdvancedPaperMode = false;
    TfrmPaperSelect normal(nullptr, Papers.get());
    EXPECT_FALSE(normal.framePaperSelectExFunc1->isVisibleTo(&normal));
}

TEST_F(PaperSelectExFuncTest, AllToSystemMarksTheUsersPapersOnlyAfterTheQuestion)
{
    Script.push_back({QStringLiteral("すべての用紙をシステム用紙にします"), vcl::mrCancel});
    ExFunc->actAllToSystem->Execute();
    EXPECT_FALSE(Papers->GetPaper(1)->ReadOnly());
    // The reset is asked for even when the question is cancelled, so the count is 1 here and 2
    // after the second run.
    EXPECT_EQ(Resets, 1);
    Script.push_back({QStringLiteral("すべての用紙をシステム用紙にします"), vcl::mrOk});
    ExFunc->actAllToSystem->Execute();
    EXPECT_TRUE(Papers->GetPaper(0)->ReadOnly());
    EXPECT_TRUE(Papers->GetPaper(1)->ReadOnly());
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("システムA"), QStringLiteral("わたしの")}));
    EXPECT_EQ(Resets, 2);
}

// Each editor receives the present entries one to a line, and OK stores its lines as the new list.
// Shown is checked against the old state and the database against the new one.
TEST_F(PaperSelectExFuncTest, GroupsMakersAndOrderGoThroughTheirEditors)
{
    QString shown;
    Edit<TfrmEditPaperGroup>(QStringLiteral("X"), false, &shown);
    ExFunc->actEditGroup->Execute();
    // A group used by a paper but missing from the list comes at the end.
    EXPECT_EQ(shown, QStringLiteral("G0\r\nG1\r\n"));
    // The group added for display is not written to the list on Cancel, and no reset is asked for.
    EXPECT_EQ(Papers->GetGroupList().Text(), QStringLiteral("G0\r\n"));
    EXPECT_EQ(Resets, 0);
    Edit<TfrmEditPaperGroup>(QStringLiteral("新G\r\nG1"), true);
    ExFunc->actEditGroup->Execute();
    // The lines replace the list and are not added to it, so G0 is gone.
    EXPECT_EQ(Papers->GetGroupList().Text(), QStringLiteral("新G\r\nG1\r\n"));

    Edit<TfrmEditPaperMaker>(QStringLiteral("M1\r\nM2"), true, &shown);
    ExFunc->actEditMaker->Execute();
    EXPECT_EQ(shown, QStringLiteral("メーカー\r\n自作\r\n"));
    EXPECT_EQ(Papers->GetCompanyList().Text(), QStringLiteral("M1\r\nM2\r\n"));

    Edit<TfrmStringsEditor>(QStringLiteral("わたしの\r\nシステムA"), true, &shown);
    ExFunc->actPaperOrder->Execute();
    EXPECT_EQ(shown, QStringLiteral("システムA\r\nわたしの\r\n"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("わたしの"), QStringLiteral("システムA")}));
    // One reset each for the groups, the makers and the order.
    EXPECT_EQ(Resets, 3);

    ChooseFile(Scratch.filePath(QStringLiteral("groups.txt")));
    ExFunc->actExportGroups->Execute();
    QFile exported(Scratch.filePath(QStringLiteral("groups.txt")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The file holds the group list edited above, one name to a line, as CP932 bytes.
    EXPECT_EQ(exported.readAll(), vcl::ToCp932(u"新G\r\nG1\r\n"));
}

TEST_F(PaperSelectExFuncTest, PurposesAreOptimisedOrDeletedAfterTheQuestion)
{
    TExPaperInfo info(nullptr);
    info.SetPaperName(QStringLiteral("わたしの"));
    info.SetCompany(QStringLiteral("自作"));
    info.SetPurpose(QStringLiteral("CD"));
    // The user's paper needs a stored purpose before there is something to delete. The maker
    // stored along with it shows that the rest of the record survives.
    Papers->StoreExtraPaperInfo(QStringLiteral("ExtraInfos"), info);
    Script.push_back({QStringLiteral("すべての用紙用途を削除します"), vcl::mrOk});
    ExFunc->actDeletePurposes->Execute();
    const auto stored = Papers->GetExtraPaperInfo(QStringLiteral("ExtraInfos"), QStringLiteral("わたしの"));
    // Checks the type once, which also covers the null case, so the plain casts below are valid.
    ASSERT_NE(dynamic_cast<TExPaperInfo*>(stored.get()), nullptr);
    EXPECT_EQ(static_cast<TExPaperInfo*>(stored.get())->Purpose(), QString());
    EXPECT_EQ(static_cast<TExPaperInfo*>(stored.get())->Company(), QStringLiteral("自作"));
    EXPECT_EQ(Resets, 0);

    TPurposeList purposes;
    purposes.SetDefaults();
    // One purpose fewer than the defaults, so a paper that kept a default list would show a
    // different count from the database's.
    purposes.Delete(0);
    Papers->SetPurposeList(purposes);
    Script.push_back({QStringLiteral("用途を最適化します"), vcl::mrOk});
    ExFunc->actOptimizePurpose->Execute();
    for (int i = 0; i < Papers->GetCount(); ++i)
        EXPECT_EQ(Papers->GetPaper(i)->PurposeList()->Count(), purposes.Count());
    // The reset comes from the optimising; deleting the purposes above asked for none.
    EXPECT_EQ(Resets, 1);
}

TEST_F(PaperSelectExFuncTest, TheUpdateInformationOpensItsDialog)
{
    bool opened = false;
    // The handler closes the dialog as well as recognising it, because Execute does not return
    // while the dialog is open.
    WhenModal([&opened](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmPaperUpdateInfo*>(modal);
        opened = dialog != nullptr;
        if (dialog)
            dialog->btnCancel->Click();
    });
    ExFunc->actUpdateInfo->Execute();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Resets, 0);
}

} // namespace
