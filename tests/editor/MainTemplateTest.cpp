// The template call: "ラベルテンプレートの呼び出し" with its replace question, the dialog reopened on
// the tab, group and face chosen last, the commands that reach it, the explorer's template
// tab, and a template face the file no longer has, which leaves the current face.
#include "EditorFixture.h"

#include "materials/ScratchProgramFolder.h"
#include "materials/TemplateCatalogue.h"

#include "editor/FLayout.h"
#include "editor/FSheet.h"

#include "materials/FIETemplateBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FImageExplorer.h"
#include "materials/FLabelDataBrowser.h"
#include "materials/FTemplate2.h"
#include "materials/FTemplateBrowser.h"
#include "materials/FolderPathBar.h"
#include "materials/UTemplateList.h"

#include "controls/UFormPanel.h"
#include "controls/UTabPanel.h"

#include "document/draw/UDOList.h"
#include "document/objects/ULORectBase.h"
#include "document/label/ULabelData.h"

#include "foundation/UAppFrame.h"

#include "platform/core/NativePath.h"
#include "platform/text/Format.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SpeedButton.h"

#include <gtest/gtest.h>

namespace {

// Given to ExpectMessage as the whole expected text, so the wording and the \r\n between its two
// lines have to stay as the window shows them.
const QString ReplaceQuestion = QStringLiteral("このラベルのデータをすべて削除してからテンプレートを呼出します。\r\nよろしいですか？");

// Runs the template call against a scratch program folder with a catalogue and two label files.
// Each document is told apart by the left edge of its rectangle: 50 in the open label, 60 in the
// saved one, 300 in the catalogue face chosen, 120 in the rewritten template. FaceLefts reads that
// number back, so a replaced face shows as a different value.
class MainTemplate : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        UseScratchProgramFolder(*Frame, Folder.path());
        WriteTemplateCatalogue(Folder.path());
        // the label: one disc face of the catalogue's size
        Label = File(QStringLiteral("label.vxf"));
        WriteTemplateDocument(vcl::ToNativePath(Label), {{{"CD", 1200, 1200, 50}}});
        // a saved label beside it (the open one is in use)
        Saved = File(QStringLiteral("saved.vxf"));
        WriteTemplateDocument(vcl::ToNativePath(Saved), {{{"CD", 1200, 1200, 60}}});
        // The pattern for reporting an unexpected error; the test of the missing face fills its %s
        // to build the message it waits for.
        Frame->Macro()->SetValues(QStringLiteral("SysMsgUnexpected"), QStringLiteral("予期しないエラーです: %s"));
        // The last choices are kept outside the fixture and outlast a test. Without this reset a
        // dialog or explorer could open on the tab, group or face that an earlier test left.
        TemplateGenreIndex = 0;
        LastGroupIndex = 0;
        FTemplate2::LastTab() = 0;
        FTemplate2::LastChoice() = TTemplateInfo();
        ExplorerTabKind = etIllust;
    }
    void TearDown() override
    {
        UseLocalVolumes();
        EditorFixture::TearDown();
    }
    TfrmMain& OpenLabel()
    {
        TfrmMain& main = CreateMainWindow();
        // EXPECT, because gtest's ASSERT macros can stand only in functions that return void.
        EXPECT_TRUE(main.LoadLabelFile(Label, 0, 0));
        return main;
    }
    std::vector<int> FaceLefts() const
    {
        // Reads the current face from the document, not from the view, and gives the edges in list
        // order. An empty face gives an empty vector; an object that is no TLORectBase makes the
        // reference cast throw.
        TDOList list;
        Main->Document()->ReadFace(Main->Document()->CurrentLabelNo(), list);
        std::vector<int> lefts;
        for (TDrawObject* object : list) {
            vcl::TRect rect;
            dynamic_cast<TLORectBase&>(*object).GetLogRect(rect);
            lefts.push_back(rect.Left);
        }
        // Freed only now, after the edges have been copied out of the objects.
        list.FreeObjects();
        return lefts;
    }
    QString Template(const char* name) const
    {
        // Turns the native path into the program's own form, which the TTemplateInfo entries here
        // carry. "Disc/a.vxt" becomes Data/Template/Disc/a.vxt under the scratch folder.
        return vcl::FromNativePath(Folder.filePath(QStringLiteral("Data/Template/") + QLatin1String(name)));
    }
    // The next template dialog runs Action and is then closed by OK (or cancelled).
    static void InTemplateDialog(std::function<void(TfrmTemplate2&)> action, bool ok = true)
    {
        // The action is moved into the callback because the dialog opens later, inside the command
        // the test executes next. This must therefore be called before that command.
        WhenModal([action = std::move(action), ok](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmTemplate2*>(modal);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
            // Brings OK's enabled state in line with what the action has just selected. If OK is
            // still disabled, the dialog is cancelled, so the modal call returns in either case.
            dialog->actOK->Update();
            if (ok && dialog->actOK->Enabled())
                dialog->actOK->Execute();
            else
                dialog->SetModalResult(vcl::mrCancel);
        });
    }

    QString Label;
    QString Saved;
};

TEST_F(MainTemplate, TheCallAsksBeforeReplacingAndReopensOnTheTabGroupAndFaceChosenLast)
{
    TfrmMain& main = OpenLabel();
    main.Document()->SetModified(true);
    // No dialog action is prepared for this call: after No the command has to stop before the
    // template dialog, and the face keeps its 50.
    ExpectMessage(ReplaceQuestion, vcl::mrNo);
    main.actTemplate->Execute();
    EXPECT_EQ(FaceLefts(), std::vector<int>{50});

    // from the catalogue: group "シンプル", its first face
    ExpectMessage(ReplaceQuestion, vcl::mrYes);
    InTemplateDialog([](TfrmTemplate2& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("テンプレートの選択"));
        EXPECT_TRUE(dialog.Ready());
        EXPECT_EQ(dialog.TabbedPanel1->TabIndex(), 0);
        dialog.TemplateBrowser->cmbGenre->SetItemIndex(1);
        dialog.TemplateBrowser->ShowGroup(1);
        dialog.TemplateBrowser->Browser->SetSelectedIndex(0);
    });
    main.actTemplate->Execute();
    // The result is {300} and not {50, 300}: the template replaces the objects of the face, it
    // does not add to them.
    EXPECT_EQ(FaceLefts(), std::vector<int>{300});

    // reopened on that group and face; then a saved file of the label's folder
    main.Document()->SetModified(true);
    ExpectMessage(ReplaceQuestion, vcl::mrYes);
    InTemplateDialog([this](TfrmTemplate2& dialog) {
        EXPECT_EQ(dialog.TabbedPanel1->TabIndex(), 0);
        EXPECT_EQ(dialog.TemplateBrowser->cmbGenre->ItemIndex(), 1);
        // The selection is dereferenced next. A failed ASSERT leaves only this lambda, and
        // InTemplateDialog still closes the dialog.
        ASSERT_TRUE(dialog.TemplateBrowser->HasSelection());
        EXPECT_EQ(vcl::ExtractFileName(dialog.TemplateBrowser->GetSelected()->FileName), QStringLiteral("c.vxt"));
        dialog.TabbedPanel1->SetTabIndex(1);
        // The test calls the handler itself after setting the tab; the notebook is then expected
        // to have followed to page 1.
        dialog.TabbedPanel1->OnChange(dialog.TabbedPanel1);
        EXPECT_EQ(dialog.Notebook1->PageIndex(), 1);
        dialog.LabelBrowser->PathBar->edtPath->SetText(vcl::ExtractFilePath(Label));
        // The list has to show the label's folder before SelectInfo can look up the saved file in
        // it.
        dialog.LabelBrowser->Refresh();
        const TTemplateInfo saved{Saved, 0, 0};
        dialog.LabelBrowser->SelectInfo(&saved);
    });
    main.actTemplate->Execute();
    EXPECT_EQ(FaceLefts(), std::vector<int>{60});
    EXPECT_EQ(FTemplate2::LastTab(), 1);

    // This last dialog is only inspected and then cancelled. It must open on tab 1 with the saved
    // file selected, which shows that the choice outlives the dialog it was made in.
    main.Document()->SetModified(true);
    ExpectMessage(ReplaceQuestion, vcl::mrYes);
    InTemplateDialog(
        [this](TfrmTemplate2& dialog) {
            EXPECT_EQ(dialog.TabbedPanel1->TabIndex(), 1);
            EXPECT_EQ(dialog.Notebook1->PageIndex(), 1);
            ASSERT_TRUE(dialog.LabelBrowser->HasSelection());
            EXPECT_EQ(dialog.LabelBrowser->GetSelected()->FileName, Saved);
        },
        false);
    main.actTemplate->Execute();
    EXPECT_TRUE(Answers.empty());
}

TEST_F(MainTemplate, TheFileMenuAndBothViewsTemplateButtonsCallIt)
{
    TfrmMain& main = OpenLabel();
    auto* layout = dynamic_cast<TfrmLayout*>(main.FormPanel1->HostedForm());
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->SpeedButton2, nullptr);
    EXPECT_EQ(vcl::SpeedButtonAction(layout->SpeedButton2), main.actTemplate);
    EXPECT_EQ(layout->SpeedButton2->Caption(), QStringLiteral("ﾃﾝﾌﾟﾚｰﾄ"));
    EXPECT_EQ(main.actTemplate->ImageIndex(), 17);
    bool inMenu = false;
    for (int i = 0; i < main.popupFile->Items()->Count(); ++i)
        inMenu = inMenu || vcl::MenuItemAction(main.popupFile->Items()->Items(i)) == main.actTemplate;
    EXPECT_TRUE(inMenu);
    // Puts the sheet view into the same panel, so the layout pointer is not used after this.
    main.actSheet->Execute();
    auto* sheet = dynamic_cast<TfrmSheet*>(main.FormPanel1->HostedForm());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(vcl::SpeedButtonAction(sheet->SpeedButton2), main.actTemplate);
}

TEST_F(MainTemplate, AFaceTheTemplateFileNoLongerHasRaisesAndTheFaceStays)
{
    TfrmMain& main = OpenLabel();
    const TTemplateInfo gone[] = {
        {Template("Disc/a.vxt"), 0, 5},     // no such face
        {Template("Disc/a.vxt"), 3, 0},     // no such sheet
        {Template("Disc/empty.vxt"), 0, 0}, // a face that has no objects now
    };
    for (const TTemplateInfo& entry : gone) {
        SCOPED_TRACE(testing::Message() << entry.FileName.toStdString() << " " << entry.SheetNo << "," << entry.FaceNo);
        // The failure has to come before the label is touched: after each throw the face is read
        // again and must still give 50.
        EXPECT_THROW(main.ApplyTemplateFile(entry), vcl::Exception);
        EXPECT_EQ(FaceLefts(), std::vector<int>{50});
    }

    // the explorer's template tab lists the faces; the file is replaced before the send,
    // and the application's report shows what went wrong
    ExplorerTabKind = etTemplate;
    main.ShowImageExplorer(true);
    TfrmImageExplorer& explorer = *main.Explorer();
    auto* pane = dynamic_cast<TfrmIETemplateBrowser*>(explorer.fpnlListView->HostedForm());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(explorer.lstTemplate->Items()->Count(), 3);
    // The second entry is face 1 of a.vxt. The file written below has a single face, number 0, so
    // this selection then points to a face that is gone.
    pane->Browser->SetSelectedIndex(1);
    ASSERT_NE(explorer.GetSelectedTemplateInfo(), nullptr);
    EXPECT_EQ(explorer.GetSelectedTemplateInfo()->FaceNo, 1);
    // the thumbnails are done: no loader holds the file
    pane->Browser->StopLoader();
    WriteTemplateDocument(Folder.filePath(QStringLiteral("Data/Template/Disc/a.vxt")), {{{"CD", 1200, 1200, 120}}});
    // Built from the pattern set in SetUp, with the sentence about a.vxt in place of %s.
    const QString report = vcl::Format(ExpandMacroString(QStringLiteral("$(SysMsgUnexpected)")),
                                       {QStringLiteral("「a.vxt」には選ばれたテンプレートの面がありません")});
    ExpectMessage(report);
    // GuardEvent turns the exception into the application's report. Called bare, Execute would let
    // it escape into the test.
    vcl::Application->GuardEvent(explorer.actSendImage, [&explorer] { explorer.actSendImage->Execute(); });
    EXPECT_TRUE(Answers.empty());
    EXPECT_EQ(FaceLefts(), std::vector<int>{50});

    // the first face is still there: it is sent
    pane->Browser->SetSelectedIndex(0);
    explorer.actSendImage->Execute();
    EXPECT_EQ(FaceLefts(), std::vector<int>{120});
}

TEST_F(MainTemplate, TheExplorersTemplateTabKeepsItsGenre)
{
    TfrmMain& main = OpenLabel();
    ExplorerTabKind = etTemplate;
    main.ShowImageExplorer(true);
    TfrmImageExplorer& explorer = *main.Explorer();
    explorer.lstTemplate->SetItemIndex(1);
    // Called by hand after the index is set, so that the pane shows genre 1, which holds one
    // template.
    explorer.lstTemplate->OnClick(explorer.lstTemplate);
    auto* pane = dynamic_cast<TfrmIETemplateBrowser*>(explorer.fpnlListView->HostedForm());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Templates().GetCount(), 1);
    // another tab and back: a new pane on the same genre
    explorer.ShowPane(etIllust);
    EXPECT_EQ(explorer.GetSelectedTemplateInfo(), nullptr);
    explorer.ShowPane(etTemplate);
    // Fetched again because changing the tab replaced the pane; the earlier pointer must not be
    // used after the first ShowPane.
    pane = dynamic_cast<TfrmIETemplateBrowser*>(explorer.fpnlListView->HostedForm());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(explorer.lstTemplate->ItemIndex(), 1);
    // The same file that group 1 gave in the dialog's test, so the new pane shows the genre's
    // content and not just its index.
    EXPECT_EQ(vcl::ExtractFileName(pane->Templates().GetItem(0)->FileName), QStringLiteral("c.vxt"));
}

} // namespace
