// The sheet view: hosting, faces on the site, face drags, the clipboard, the sheet
// commands with their dialogs and the zoom kept between views.

#include "LayoutFixture.h"

#include "editor/FSheet.h"
#include "editor/FSheetName.h"
#include "editor/FSheetPos.h"
#include "editor/EditorViewState.h"

#include "document/draw/UDOInterfaces.h"
#include "document/draw/UGhost.h"
#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClipboardFormats.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Application.h"
#include "document/label/ULOFace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// Tests the sheet view as the main window hosts it, on a document whose paper has four faces.
// SetUp resets the kept zoom, switches to the view and drains the pending events, after which
// Sheet() finds the form. Tests write face contents straight into the document and call
// SetDocument to make the view show them. Drags are mouse events sent to face centres, while
// dialogs and questions are answered by callbacks and expectations queued before the action runs.
// Results are mostly read back from the document, with the tabs and the site's objects checked
// against it.
class SheetView : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        // The zoom outlives a view, so one left by another test would change this view's scale. 0
        // is the value automatic scaling leaves.
        SheetZoom = 0;
        Main->actSheet->Execute();
        // Lets the switch finish before a test asks for the hosted form.
        Drain();
    }
    // Null while another view is hosted. The form is looked up at each call, so no pointer to a
    // view that a switch has replaced is kept.
    TfrmSheet* Sheet() const { return dynamic_cast<TfrmSheet*>(Main->FormPanel1->HostedForm()); }
    TDrawSiteEx* SheetSite() const { return Sheet()->DrawSite1; }
    // Writes one rectangle of the given left edge as face N's content.
    void FillFace(int n, int left)
    {
        TDOList list;
        auto* rect = new TLORect(nullptr);
        // Coordinates count from the face's own corner. Just the left edge varies, so it serves as
        // the mark by which the tests recognise the content: FillFace(2, 10) writes 10 to 110
        // across and 50 to 150 down.
        rect->SetLogRect({left, 50, left + 100, 150});
        list.Add(rect);
        Document()->WriteFace(n, list);
        // The rectangle goes as soon as it is written; the tests read the content back from the
        // document.
        list.FreeObjects();
    }
    // The left edges of face N's rectangles.
    std::vector<int> FaceLefts(int n) const
    {
        // Empty for a face without rectangles. Tests compare the whole vector, so a second copy of
        // a rectangle fails as well as a missing one.
        std::vector<int> lefts;
        for (const vcl::TRect& r : StoredRects(n))
            lefts.push_back(r.Left);
        return lefts;
    }
    // The site point at the centre of face N.
    QPoint FaceCentre(int n) const
    {
        vcl::TRect bounds;
        Document()->GetPaperInfo()->GetFaceBounds(n, bounds);
        // The bounds are in the sheet's logical units. They are converted at each call, so the
        // point follows the scale the site has at that moment.
        const vcl::TPoint p = SheetSite()->LogToDev({(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
        return QPoint(p.X, p.Y);
    }
    QStringList SheetNames() const
    {
        vcl::TStringList names;
        Document()->GetSheetNames(names);
        QStringList list;
        for (int i = 0; i < names.Count(); ++i)
            list << names.Strings(i);
        return list;
    }
    QStringList Tabs() const
    {
        QStringList list;
        for (int i = 0; i < Sheet()->TabControl1->Tabs()->Count(); ++i)
            list << Sheet()->TabControl1->Tabs()->Strings(i);
        return list;
    }
    // Three sheets named A, B, C with Current current.
    void ThreeSheets(int current)
    {
        // The one sheet the document starts with becomes A. NewSheet makes the new sheet current,
        // which is why the SetSheetName after it names that one.
        Document()->SetSheetName(QStringLiteral("A"));
        for (const char* name : {"B", "C"}) {
            Document()->NewSheet();
            Document()->SetSheetName(QString::fromLatin1(name));
        }
        Document()->SetCurrentSheetNo(current);
        // Comes last, so that the view takes up the names and the current sheet together.
        Sheet()->SetDocument(Document());
    }
    void PressFace(int n, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // For a press, Qt gives the left button both as the one that changed and as one that is
        // held.
        SendMouse(SheetSite(), QEvent::MouseButtonPress, FaceCentre(n), Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void MoveTo(const QPoint& p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A move has no button of its own; the left one appears among those held, which is what
        // makes it a drag.
        SendMouse(SheetSite(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void ReleaseAt(const QPoint& p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // At the release the left button is the one that changed and is no longer held.
        SendMouse(SheetSite(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // Keys go to the focus widget; the main window sees them first and passes them on.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
    {
        QKeyEvent event(type, key, modifiers, text);
        QWidget* focus = QApplication::focusWidget();
        // The focus widget may be null or belong to another window; the main window then gets the
        // event itself.
        QApplication::sendEvent(focus && focus->window() == Main ? focus : static_cast<QWidget*>(Main), &event);
    }
};

TEST_F(SheetView, TheViewShowsEveryFaceWithItsContentOnTheSheetAndADoubleClickEditsIt)
{
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_TRUE(Document()->SheetMode());
    FillFace(2, 10);
    // FillFace writes past the view, so the document is set again to bring the new content onto
    // the site.
    Sheet()->SetDocument(Document());
    // Counts the face objects alone; face 2's rectangle is on the site too and does not add to the
    // four.
    EXPECT_EQ(GetFaceCountOnSite(SheetSite()), 4);
    EXPECT_EQ(Tabs(), SheetNames());
    // The site measures in the paper's units, so face bounds can be used as site coordinates.
    EXPECT_EQ(SheetSite()->LogWidth(), Document()->GetPaperInfo()->GetWidth());
    // Face 2's rectangle lies on the sheet at the face's corner, fixed.
    vcl::TRect bounds;
    Document()->GetPaperInfo()->GetFaceBounds(2, bounds);
    TLORect* shown = nullptr;
    // One face was filled with one rectangle, so this search can find no other.
    for (TDrawObject* obj : SheetSite()->DrawObjects())
        if (auto* rect = dynamic_cast<TLORect*>(obj))
            shown = rect;
    ASSERT_NE(shown, nullptr);
    vcl::TRect r;
    shown->GetLogRect(r);
    // The stored left edge of 10 is counted from the face, the shown one from the sheet, so the
    // face's corner is added.
    EXPECT_EQ(r.Left, bounds.Left + 10);
    EXPECT_EQ(r.Top, bounds.Top + 50);
    EXPECT_FALSE(shown->Selectable());
    EXPECT_TRUE(SheetSite()->isEnabled());

    // The handler is called directly, with the face object as its sender, instead of sending a
    // double click.
    Sheet()->FaceObject(2)->OnDblClick(Sheet()->FaceObject(2));
    // The layout view replaces the sheet view once the pending events have run.
    Drain();
    EXPECT_NE(Layout(), nullptr);
    EXPECT_FALSE(Document()->SheetMode());
}

TEST_F(SheetView, WithACommonDesignTheSiteTakesNoInput)
{
    Document()->SetSeparatelyDesign(false);
    // The document's setting is changed first; this makes the view take it up.
    Sheet()->SetDocument(Document());
    EXPECT_FALSE(SheetSite()->isEnabled());
}

TEST_F(SheetView, DraggingAFaceCopiesItsContentAndShiftAtTheReleaseMovesIt)
{
    FillFace(1, 30);
    Sheet()->SetDocument(Document());
    // The press alone makes the face current and the source of a drag, before any move.
    PressFace(1);
    EXPECT_EQ(Document()->CurrentLabelNo(), 1);
    EXPECT_EQ(Sheet()->DragSource(), 1);
    // A short move inside the source first, then on to face 3. The second drag below goes straight
    // to its target.
    MoveTo(FaceCentre(1) + QPoint(5, 5));
    MoveTo(FaceCentre(3));
    ASSERT_EQ(Sheet()->HighlightedFace(), 3);
    EXPECT_EQ(Sheet()->FaceObject(3)->Highlight(), TLOFaceForSheet::hlCopy);
    // Shift pressed and released during the drag switches the display at once. The events
    // carry the state before the key, as the window system sends them; Qt's modifiers()
    // of a Shift key event give the state after it.
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(Sheet()->FaceObject(3)->Highlight(), TLOFaceForSheet::hlMove);
    Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(Sheet()->FaceObject(3)->Highlight(), TLOFaceForSheet::hlCopy);
    // The release carries no Shift, so it copies: face 1 keeps its rectangle, and the Shift
    // pressed and let go on the way has no effect on the result.
    ReleaseAt(FaceCentre(3));
    EXPECT_EQ(FaceLefts(3), std::vector<int>{30});
    EXPECT_EQ(FaceLefts(1), std::vector<int>{30});
    EXPECT_EQ(Sheet()->DragSource(), -1);

    PressFace(1);
    MoveTo(FaceCentre(2));
    // No Shift key event was sent in this drag; the modifiers of the release alone turn it into a
    // move.
    ReleaseAt(FaceCentre(2), Qt::ShiftModifier);
    EXPECT_EQ(FaceLefts(2), std::vector<int>{30});
    EXPECT_TRUE(FaceLefts(1).empty());
    // Both targets were empty, so neither drop had to ask.
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(SheetView, ADropOnTheSourceOutsideTheFacesOrAfterEscapeChangesNothing)
{
    FillFace(0, 40);
    Sheet()->SetDocument(Document());
    // Cleared after the filling, so that a modified document at the end could only come from one
    // of the drops.
    Document()->SetModified(false);
    // Over face 1 and back onto the source: the release there writes nothing.
    PressFace(0);
    // Passing over face 1 makes sure a drag is under way before the pointer comes back.
    MoveTo(FaceCentre(1));
    MoveTo(FaceCentre(0));
    ReleaseAt(FaceCentre(0));
    // Outside every face.
    PressFace(0);
    MoveTo(FaceCentre(1));
    MoveTo(QPoint(2, 2));
    ReleaseAt(QPoint(2, 2));
    // Escape during the drag.
    PressFace(0);
    MoveTo(FaceCentre(1));
    Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(Sheet()->HighlightedFace(), -1);
    // The button still comes up over a possible target after Escape, and must not count as a drop.
    ReleaseAt(FaceCentre(1));
    EXPECT_FALSE(Document()->Modified());
    // Starts at 1 because face 0 is the source and keeps its content.
    for (int face = 1; face < 4; ++face)
        EXPECT_TRUE(FaceLefts(face).empty()) << face;
}

TEST_F(SheetView, TheOverwriteQuestionFollowsTheSizesAndTheTargetsContent)
{
    // Face 1 gets content and face 2 stays empty, so the target chosen in a row decides whether
    // there is anything to delete.
    FillFace(1, 10);
    vcl::TRect face;
    Document()->GetPaperInfo()->GetFaceBounds(0, face);
    const int w = face.Right - face.Left;
    const int h = face.Bottom - face.Top;
    const QString sizeQuestion =
        QStringLiteral("複写先のﾗﾍﾞﾙｻｲｽﾞが異なっています。\r\nﾃﾞｰﾀの位置関係が変わりますが複写しますか？");
    const QString deleteQuestion =
        QStringLiteral("複写先ﾗﾍﾞﾙのﾃﾞｰﾀを削除してから複写します。\r\n複写してもよろしいですか？");
    // A row holds the source size, the target, the question expected or null, the answer to it and
    // the result. A difference of 20 in width or height still counts as the same size and 21 does
    // not. The last row has both a different size and a filled target: the size question is then
    // the one asked, and no second one follows.
    struct {
        int Width;
        int Height;
        int Target;
        const QString* Question;
        vcl::TModalResult Answer;
        bool Expected;
    } const cases[] = {
        {w, h, 2, nullptr, vcl::mrNone, true},
        {w + 20, h - 20, 2, nullptr, vcl::mrNone, true},
        {w, h, 1, &deleteQuestion, vcl::mrYes, true},
        {w, h, 1, &deleteQuestion, vcl::mrNo, false},
        {w + 21, h, 2, &sizeQuestion, vcl::mrYes, true},
        {w, h - 21, 1, &sizeQuestion, vcl::mrNo, false},
    };
    for (const auto& c : cases) {
        // Rows without a question queue no answer.
        if (c.Question)
            ExpectMessage(*c.Question, c.Answer);
        EXPECT_EQ(Sheet()->ConfirmFaceOverwrite({0, 0, c.Width, c.Height}, c.Target), c.Expected);
        // An answer left over would mean that the expected question was not asked.
        EXPECT_TRUE(Answers.empty());
    }
}

TEST_F(SheetView, CopyAndPasteCarryAFaceWithItsSizeAndAPasteWithoutSizesFails)
{
    FillFace(0, 20);
    Sheet()->SetDocument(Document());
    // Updated before and after the clipboard is cleared, so a result remembered from the first
    // call would show.
    Sheet()->actPaste->Update();
    QGuiApplication::clipboard()->clear();
    Sheet()->actPaste->Update();
    EXPECT_FALSE(Sheet()->actPaste->Enabled());
    Sheet()->actCopy->Execute();
    ASSERT_TRUE(vcl::IsClipboardFormatAvailable(SheetLabelFormat()));
    EXPECT_EQ(vcl::GetClipboardFormatName(SheetLabelFormat()), vcl::Application->Title() + QStringLiteral(".SheetLabel"));
    TDOList pasted;
    pasted.PasteFromClipboard(SheetLabelFormat());
    ASSERT_EQ(pasted.Count(), 1);
    vcl::TRect face;
    Document()->GetPaperInfo()->GetFaceBounds(0, face);
    // The size of the face travels in the name of the first object: width, then height, each as
    // eight upper-case hexadecimal digits. A face 1200 wide and 800 high would give
    // Size000004B000000320.
    EXPECT_EQ(pasted.Items(0)->Name(),
              QString::asprintf("Size%.8X%.8X", face.Right - face.Left, face.Bottom - face.Top));
    // Pasting made new objects in the list; the test frees them.
    pasted.FreeObjects();

    // An empty face as the target, so the paste has no overwrite question to ask.
    Document()->SetCurrentLabelNo(3);
    Sheet()->actPaste->Execute();
    EXPECT_EQ(FaceLefts(3), std::vector<int>{20});

    // Content whose first object does not carry the sizes.
    TDOList list;
    auto* rect = new TLORect(nullptr);
    rect->SetLogRect({0, 0, 50, 50});
    rect->SetName(QStringLiteral("Rect1"));
    list.Add(rect);
    list.CopyToClipboard(SheetLabelFormat());
    list.FreeObjects();
    Document()->SetCurrentLabelNo(2);
    // The paste fails before it writes: face 2 is still empty afterwards.
    EXPECT_THROW(Sheet()->actPaste->Execute(), vcl::Exception);
    EXPECT_TRUE(FaceLefts(2).empty());
}

TEST_F(SheetView, CutAndClearAskFirstAndEmptyTheCurrentFace)
{
    FillFace(0, 20);
    FillFace(1, 30);
    Sheet()->SetDocument(Document());
    const QString question = QStringLiteral("指定されたﾗﾍﾞﾙﾃﾞｰﾀを削除します。よろしいですか？");
    Document()->SetCurrentLabelNo(0);
    ExpectMessage(question, vcl::mrNo);
    Sheet()->actClear->Execute();
    EXPECT_EQ(FaceLefts(0), std::vector<int>{20});
    ExpectMessage(question, vcl::mrYes);
    Sheet()->actClear->Execute();
    EXPECT_TRUE(FaceLefts(0).empty());
    // With its content gone, the current face has nothing to copy.
    Sheet()->actCopy->Update();
    EXPECT_FALSE(Sheet()->actCopy->Enabled());

    Document()->SetCurrentLabelNo(1);
    ExpectMessage(question, vcl::mrYes);
    Sheet()->actCut->Execute();
    EXPECT_TRUE(FaceLefts(1).empty());
    // Read after the face was emptied: the cut content has to be on the clipboard by itself.
    TDOList pasted;
    pasted.PasteFromClipboard(SheetLabelFormat());
    EXPECT_EQ(pasted.Count(), 1);
    pasted.FreeObjects();
}

TEST_F(SheetView, SheetsAreAddedDeletedAfterTheQuestionAndNeverTheLastOne)
{
    // With a single sheet there is nothing to put in another order and none that may go.
    Sheet()->actDelSheet->Update();
    EXPECT_FALSE(Sheet()->actDelSheet->Enabled());
    Sheet()->actMoveSheet->Update();
    EXPECT_FALSE(Sheet()->actMoveSheet->Enabled());
    const QString first = Document()->SheetName();
    Sheet()->actAddSheet->Execute();
    EXPECT_EQ(Document()->GetSheetCount(), 2);
    EXPECT_EQ(Tabs(), SheetNames());
    EXPECT_EQ(Sheet()->TabControl1->TabIndex(), 1);
    Sheet()->actDelSheet->Update();
    ASSERT_TRUE(Sheet()->actDelSheet->Enabled());
    // The added sheet is the current one, so this is the name the question has to show.
    const QString second = Document()->SheetName();
    // This question is answered with OK or Cancel, where those about faces take Yes or No.
    ExpectMessage(QStringLiteral("「%1」を削除しますか？").arg(second), vcl::mrCancel);
    Sheet()->actDelSheet->Execute();
    EXPECT_EQ(Document()->GetSheetCount(), 2);
    ExpectMessage(QStringLiteral("「%1」を削除しますか？").arg(second), vcl::mrOk);
    Sheet()->actDelSheet->Execute();
    EXPECT_EQ(SheetNames(), QStringList{first});
    EXPECT_EQ(Tabs(), QStringList{first});
}

TEST_F(SheetView, TheOrderDialogMovesSheetsAndKeepsTheCurrentOne)
{
    ThreeSheets(0);
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmSheetPos*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Caption(), QStringLiteral("ﾗﾍﾞﾙｼｰﾄの移動"));
        EXPECT_EQ(dialog->lbSheet->ItemIndex(), 0);
        EXPECT_FALSE(dialog->btnUP->isEnabled());
        // Two steps take A from row 0 to row 2: A B C becomes B A C, then B C A. There the button
        // for another step goes off.
        dialog->btnDown->click();
        dialog->btnDown->click();
        EXPECT_FALSE(dialog->btnDown->isEnabled());
        dialog->btnOK->click();
    });
    Sheet()->actMoveSheet->Execute();
    EXPECT_EQ(SheetNames(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(Tabs(), SheetNames());
    // The current sheet follows its content and not its index: A was at 0 and is now at 2.
    EXPECT_EQ(Document()->SheetName(), QStringLiteral("A"));
}

TEST_F(SheetView, TheCopyDialogPlacesTheCopyWhereItIsMovedAndMakesItCurrent)
{
    // B is current, so it is the sheet that gets copied.
    ThreeSheets(1);
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmSheetPos*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lbSheet->Items()->Strings(3), QStringLiteral("複写したラベルシート"));
        // The copy is listed behind the three sheets, at index 3, and is selected there.
        EXPECT_EQ(dialog->lbSheet->ItemIndex(), 3);
        dialog->btnUP->click();
        // The second step brings it from 2 to 1, just ahead of B; that is also the current sheet
        // number expected below.
        dialog->btnUP->click();
        dialog->btnOK->click();
    });
    Sheet()->actCopySheet->Execute();
    const QStringList names = SheetNames();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[0], QStringLiteral("A"));
    // The start of the name is compared, so what may follow it is left open.
    EXPECT_TRUE(names[1].startsWith(QStringLiteral("Bのコピー")));
    EXPECT_EQ(names.mid(2), (QStringList{"B", "C"}));
    EXPECT_EQ(Document()->CurrentSheetNo(), 1);

    // Cancel makes no copy.
    WhenModal([](QWidget* modal) { dynamic_cast<TfrmSheetPos*>(modal)->btnCancel->click(); });
    Sheet()->actCopySheet->Execute();
    EXPECT_EQ(SheetNames().size(), 4);
}

TEST_F(SheetView, TheNameDialogRefusesAnyNameASheetHasIgnoringCase)
{
    ThreeSheets(0);
    // Set through the document, which accepts two names that differ in case alone; the dialog
    // below must not.
    Document()->SetSheetName(QStringLiteral("Sheet"));
    Document()->SetCurrentSheetNo(1);
    Document()->SetSheetName(QStringLiteral("SHEET"));
    Document()->SetCurrentSheetNo(0);
    WhenModal([this](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmSheetName*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->edtSheetName->Text(), QStringLiteral("Sheet"));
        dialog->edtSheetName->SetText(QString());
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        // Apart from case this is the name of the renamed sheet itself as well as of the second
        // one. OK stays enabled, because a name in use is refused at the click and not while
        // typing.
        dialog->edtSheetName->SetText(QStringLiteral("sheet"));
        EXPECT_TRUE(dialog->btnOK->isEnabled());
        ExpectMessage(QStringLiteral("指定されたシート名はすでに存在します"));
        dialog->btnOK->click();
        // The refusal leaves the dialog open, so the next name is tried in the same one.
        EXPECT_TRUE(dialog->isVisible());
        dialog->edtSheetName->SetText(QStringLiteral("表紙"));
        dialog->btnOK->click();
    });
    Sheet()->actSheetName->Execute();
    EXPECT_EQ(SheetNames(), (QStringList{"表紙", "SHEET", "C"}));
    EXPECT_EQ(Tabs(), SheetNames());
}

TEST_F(SheetView, TheZoomChosenIsKeptForTheNextSheetView)
{
    Sheet()->ZoomActions[4]->Execute();
    EXPECT_EQ(Sheet()->Scale(), 150);
    // Going to the layout and back brings up the next sheet view, which has to take its scale from
    // SheetZoom.
    Main->actLayout->Execute();
    Drain();
    EXPECT_EQ(SheetZoom, 150);
    Main->actSheet->Execute();
    Drain();
    EXPECT_EQ(Sheet()->Scale(), 150);
    EXPECT_TRUE(Sheet()->ZoomMenuItems[4]->Checked());
    // Automatic scaling is kept as 0, not as the percentage it works out to.
    Sheet()->actAutoScale->Execute();
    Main->actLayout->Execute();
    Drain();
    EXPECT_EQ(SheetZoom, 0);
}

TEST_F(SheetView, ATemplateAppliedToAFaceShowsInTheSheetView)
{
    // The template goes to the current face.
    Document()->SetCurrentLabelNo(1);
    vcl::TRect face;
    Document()->GetPaperInfo()->GetFaceBounds(1, face);
    TDOList objects;
    auto* rect = new TLORect(nullptr);
    rect->SetLogRect({10, 20, 110, 120});
    objects.Add(rect);
    // The source area has the size of the face, so nothing is rescaled and the left edge stays 10.
    Main->ApplyTemplateObjects({0, 0, face.Right - face.Left, face.Bottom - face.Top}, objects);
    objects.FreeObjects();
    int shown = 0;
    // Adds 1 for a rectangle and 0 for other objects. SetDocument is not called here: applying the
    // template has to refresh the view itself.
    for (TDrawObject* obj : SheetSite()->DrawObjects())
        shown += dynamic_cast<TLORect*>(obj) != nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FaceLefts(1), std::vector<int>{10});
}

TEST_F(SheetView, ADocumentStoredInTheSheetViewOpensInIt)
{
    const QString file = File(QStringLiteral("sheet.lbl"));
    Main->actSheet->Execute();
    Document()->SetSheetMode(true);
    Document()->SaveToFile(file);
    // Leaves the sheet view before opening, so that the one found afterwards can only come from
    // the stored mode.
    Main->actLayout->Execute();
    ASSERT_TRUE(Main->OpenFile(file));
    Drain();
    EXPECT_NE(Sheet(), nullptr);
}

} // namespace
