// What reaches the main window from outside its commands: keys, dropped files, closing
// and the program going to the background.
#include "EditorFixture.h"

#include "editor/FLayout.h"
#include "controls/FWaiting.h"
#include "editor/MainWindowServices.h"

#include "controls/FEnvironment.h"
#include "controls/UFormPanel.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGhost.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOImage.h"
#include "document/papers/UPapers.h"
#include "document/draw/URectGhost.h"

#include "platform/core/NativePath.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Plays the part of the user and the system towards the main window and checks the effect on the
// open document. Keys and drops travel as Qt events, while closing and the handlers for forwarded
// keys are called directly. Message boxes are scripted: ExpectMessage names the text and the
// answer before the step that raises it, so the order of those two calls matters. The question
// below is shared by the tests that leave a modified document, and its text has to match exactly,
// line break included.
const QString ModifiedQuestion = QStringLiteral("データが修正されています\r\n保存しますか？");

class MainInput : public EditorFixture {
protected:
    // The main window shown on a document of two sheets, its layout editor focused.
    TfrmLayout& OpenInLayout()
    {
        TfrmMain& main = CreateMainWindow();
        EXPECT_TRUE(main.OpenFile(WriteDocument(QStringLiteral("keys.vxf"), 2)));
        auto* layout = dynamic_cast<TfrmLayout*>(main.FormPanel1->HostedForm());
        EXPECT_NE(layout, nullptr);
        // Key events are sent to the focused widget, so the window must be active and the draw
        // site focused, with pending events handled, before a test presses anything.
        main.activateWindow();
        layout->DrawSite1->setFocus();
        Drain();
        return *layout;
    }
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to whichever widget has the focus, not to the main window, so a shortcut
        // has to find its own way from there to its command.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }
    // Drags the files over the main window and drops them.
    void Drop(const QStringList& fileNames)
    {
        QMimeData data;
        // Both events keep only a pointer to the data. Sending them is synchronous, so the local
        // object lives long enough.
        QList<QUrl> urls;
        for (const QString& fileName : fileNames)
            urls << QUrl::fromLocalFile(vcl::ToNativePath(fileName));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Main, &enter);
        // Qt delivers a drop only to a widget that accepted the drag on entry, so a refusal here
        // ends the helper before the drop.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Main, &drop);
    }
    QString WritePicture(const QString& name)
    {
        QImage(4, 4, QImage::Format_RGB32).save(NativeFile(name), "PNG");
        return File(name);
    }
};

} // namespace

TEST_F(MainInput, TheHostedViewsShortCutsWorkWhereverTheFocusIs)
{
    TfrmLayout& layout = OpenInLayout();
    ASSERT_EQ(layout.DrawSite1->DrawObjects().size(), 1U);
    // select all and delete: the view's commands
    Press(Qt::Key_A, Qt::ControlModifier);
    // The object count traces the whole sequence: 1 at the start, 0 after deleting, 1 again after
    // undo and 0 after redo.
    Press(Qt::Key_Delete);
    EXPECT_TRUE(layout.DrawSite1->DrawObjects().empty());
    EXPECT_TRUE(Main->IsDocumentModified());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layout.DrawSite1->DrawObjects().size(), 1U);
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(layout.DrawSite1->DrawObjects().empty());

    // the window's own: a new label asks first
    ExpectMessage(ModifiedQuestion, vcl::mrCancel);
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Messages, (QStringList{ModifiedQuestion}));
    EXPECT_EQ(Main->FileName(), File(QStringLiteral("keys.vxf")));
}

TEST_F(MainInput, KeyEventsOfTheWindowGoToTheHostedFormsHandlers)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    vcl::TCustomForm* hosted = main.FormPanel1->HostedForm();
    QStringList seen;
    hosted->OnKeyDown = [&](vcl::TObject* sender, int& key, vcl::TShiftState shift) {
        // The main window is passed as sender below, but the hosted form's handler must see itself
        // as the sender.
        EXPECT_EQ(sender, hosted);
        seen << QStringLiteral("down %1 %2").arg(key).arg(shift.Contains(vcl::TShiftStateFlag::ssShift));
    };
    hosted->OnKeyPress = [&](vcl::TObject*, QChar& key) { seen << QStringLiteral("press ") + key; };
    hosted->OnKeyUp = [&](vcl::TObject*, int& key, vcl::TShiftState) { seen << QStringLiteral("up %1").arg(key); };
    int key = 'Q';
    QChar character(u'q');
    main.OnKeyDown(&main, key, {vcl::TShiftStateFlag::ssShift});
    main.OnKeyPress(&main, character);
    main.OnKeyUp(&main, key, {});
    // 81 is the code of the letter Q, and the 1 after it says that Shift was held. The order also
    // shows that each of the three events was forwarded exactly once.
    EXPECT_EQ(seen, (QStringList{"down 81 1", "press q", "up 81"}));
}

TEST_F(MainInput, ADroppedDocumentOpensAndOnlyPicturesAreOtherwiseTaken)
{
    TfrmMain& main = CreateMainWindow();
    const QString document = WriteDocument(QStringLiteral("dropped.vxf"), 2);
    // A document among the dropped files is opened in place of the current one; the text file
    // dropped with it does not prevent that.
    Drop({document, WriteTextFile(QStringLiteral("second.txt"))});
    EXPECT_EQ(main.FileName(), document);
    EXPECT_EQ(main.Document()->GetSheetCount(), 2);

    // The pointer is kept to show that neither the picture nor the refused text file replaces the
    // open document.
    const TLabelData* open = main.Document();
    // a picture joins the face being edited
    auto* layout = dynamic_cast<TfrmLayout*>(main.FormPanel1->HostedForm());
    ASSERT_NE(layout, nullptr);
    const size_t objects = layout->DrawSite1->DrawObjects().size();
    Drop({WritePicture(QStringLiteral("photo.png"))});
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(main.Document(), open);
    EXPECT_EQ(layout->DrawSite1->DrawObjects().size(), objects + 1);
    // The dropped picture is appended, so it is looked for at the end of the object list.
    EXPECT_NE(dynamic_cast<TLOImage*>(layout->DrawSite1->DrawObjects().back()), nullptr);

    ExpectMessage(QStringLiteral("指定された画像形式には対応していません。"));
    Drop({WriteTextFile(QStringLiteral("notes.txt"))});
    EXPECT_EQ(main.Document(), open);
}

TEST_F(MainInput, ClosingAsksFirstThenSavesAChangedPaperDatabaseBehindTheWaitWindow)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    main.Document()->SetModified(true);
    ExpectMessage(ModifiedQuestion, vcl::mrCancel);
    // Cancel makes CloseQuery return false, so the window would stay open.
    EXPECT_FALSE(main.CloseQuery());

    TMatrixPaperInfo paper(nullptr);
    paper.SetPaperName(QStringLiteral("追加の用紙"));
    Papers->StorePaper(paper);
    ASSERT_TRUE(Papers->IsModified());
    // Answering No gives up the changes to the label document only. The paper database is saved
    // all the same, without a question of its own.
    ExpectMessage(ModifiedQuestion, vcl::mrNo);
    EXPECT_TRUE(main.CloseQuery());
    EXPECT_FALSE(Papers->IsModified());
    // Reading the file anew shows that the paper reached the disk; the count of 3 includes the one
    // just added.
    EXPECT_EQ(TPapersV2(File(QStringLiteral("papers.ppr")), true, true).GetCount(), 3);
}

TEST_F(MainInput, TheWaitWindowShowsItsTwoLinesAndItsBar)
{
    TfrmWaiting waiting(nullptr);
    waiting.AfterConstruction();
    EXPECT_EQ(waiting.Caption(), QStringLiteral("処理中です。少しお待ちください．．．"));
    EXPECT_EQ(waiting.lblMainMsg->Caption(), QStringLiteral("イメージを作成中です。\n少しお待ちください..."));
    waiting.SetMessageLine(0, QStringLiteral("用紙情報を更新中です。"));
    waiting.SetMessageLine(2, QStringLiteral("三行目はない"));
    EXPECT_EQ(waiting.lblMainMsg->Caption(), QStringLiteral("用紙情報を更新中です。\n少しお待ちください..."));
    EXPECT_EQ(waiting.ProgressBar1->Min(), 0);
    EXPECT_EQ(waiting.ProgressBar1->Max(), 100);
}

TEST_F(MainInput, GoingToTheBackgroundCancelsAGhostDrag)
{
    TfrmLayout& layout = OpenInLayout();
    // A ghost has to be in the list before the drag begins, otherwise there would be nothing to
    // drag. The test does not delete it; the list is empty after the cancellation.
    GhostList->Add(new TRectGhost(layout.DrawSite1->DrawObjects().front(), 0));
    GhostList->BeginDrag(layout.DrawSite1, layout.DrawSite1->GetLogClientRect(), {10, 10}, {});
    ASSERT_TRUE(GhostList->Active());
    // Emitting Qt's signal by hand imitates the switch to another program. The drag must end and
    // its ghosts must go, since the mouse release may never reach this window.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(GhostList->Active());
    EXPECT_EQ(GhostList->Count(), 0);
}

TEST_F(MainInput, TheSettingsDialogAppliesTheCacheLimitAfterOK)
{
    TfrmMain& main = CreateMainWindow();
    int applied = 0;
    MainWindowServices().ApplyCacheLimit = [&] { ++applied; };
    // The expected numbers are running totals: Cancel leaves the counter at 0, and OK then raises
    // it to 1.
    for (const auto& [name, expected] : {std::pair{"btnCancel", 0}, std::pair{"btnOk", 1}}) {
        const char* button = name; // clang 14 cannot capture a structured binding
        // The handler is registered before the action runs because Execute does not return until
        // the modal dialog is closed, which the click inside the handler does.
        WhenModal([button](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmEnvironment*>(modal);
            ASSERT_NE(dialog, nullptr);
            dynamic_cast<vcl::TBitBtn*>(dialog->FindComponent(QString::fromLatin1(button)))->click();
        });
        main.actEnvironment->Execute();
        EXPECT_EQ(applied, expected);
    }
    // the proxy page applies nothing
    WhenModal([](QWidget* modal) { dynamic_cast<TfrmEnvironment*>(modal)->btnOk->click(); });
    main.actEnvProxy->Execute();
    EXPECT_EQ(applied, 1);
}
