// The label wizard's design page on a disc paper of two faces: templates by purpose and
// design genre, applying them, backgrounds and their placement.
#include "LabelWizardFixture.h"

#include "materials/BackGroundCatalogue.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FImageFileBrowser.h"
#include "materials/FImageSelector.h"
#include "materials/FolderPathBar.h"
#include "materials/FSheetWizard.h"
#include "materials/FWizardDesign.h"
#include "materials/FWizardText.h"
#include "materials/FWizardPaper.h"
#include "materials/UTemplateList.h"

#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperSite.h"
#include "document/objects/ULOBackImage.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOWizardText.h"

#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImagePack.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "controls/UBitmapButton.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>

#include <gtest/gtest.h>

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class WizardDesign : public LabelWizardFixture {};

TEST_F(WizardDesign, TheFaceListsTheTemplatesOfItsPurposeAndTheChosenDesignGenre)
{
    TfrmWizardDesign* page = DesignPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cmbGenre->Items()->Count(), 2);
    EXPECT_EQ(page->SelectedFace(), 0);
    EXPECT_TRUE(page->Preview.PaperSite->Enabled()) << "the disc paper designs its faces separately";
    EXPECT_EQ(TemplateNames(*page), (QStringList{"plain.vxt", "simple.vxt"}));
    EXPECT_FALSE(page->pnlNoData->isVisibleTo(page));
    EXPECT_EQ(page->TemplateBrowser->Thumbnails().GetCount(), 2);

    page->cmbGenre->SetItemIndex(1);
    // The test calls the change handler itself after setting the index, so the list is refreshed
    // without a user's click.
    page->cmbGenre->OnChange(page->cmbGenre);
    EXPECT_EQ(TemplateNames(*page), QStringList{"colour.vxt"});

}

// Both ways of applying a template are used here, the thumbnail's click action and ApplyTemplate,
// and each must touch the current face alone.
TEST_F(WizardDesign, ATemplateReplacesTheFacesObjectsScaledToTheFace)
{
    TfrmWizardDesign* page = DesignPage();
    ASSERT_NE(page, nullptr);
    TLabelData& document = *Wizard->GetLabelData();
    EXPECT_FALSE(Enabled(page->actGoNext)) << "a face must be designed first";
    EXPECT_FALSE(Enabled(page->actGoFinish));

    // Thumbnail 1 is simple.vxt: its box of 49 mm in a face of 118 mm, on a face of 120 mm.
    page->TemplateBrowser->SetSelectedIndex(1);
    page->actSingleClick->Execute();
    EXPECT_TRUE(Enabled(page->actGoNext));
    EXPECT_TRUE(Enabled(page->actGoFinish));
    {
        TFaceObjects face(document, 0);
        ASSERT_EQ(face.List.Count(), 4);
        // The scale is 1200/1180 in units of 0.1 mm: the box's width of 490 becomes 498, which is
        // 600 - 102, and its left edge moves from 100 to 102 after rounding.
        const vcl::TRect& box = face.First<TLORect>()->LogRect();
        EXPECT_EQ(box.Left, 102);
        EXPECT_EQ(box.Right, 600);
    }
    EXPECT_FALSE(document.FaceHasData(1)) << "the other face keeps its design";

    // The second face picked on the sheet preview takes the next template on its own.
    page->Preview.PaperSite->SelectFace(1);
    // SelectFace is followed by the click handler, called by hand; after the pair the document's
    // current label must have moved to face 1.
    page->Preview.PaperSite->OnFaceClick(page->Preview.PaperSite);
    EXPECT_EQ(document.CurrentLabelNo(), 1);
    // Going on depends on the current face: face 0 is designed, but the newly chosen face 1 is
    // still empty, so the action is disabled again.
    EXPECT_FALSE(Enabled(page->actGoNext));
    page->ApplyTemplate(0);
    TFaceObjects second(document, 1);
    EXPECT_EQ(second.List.Count(), 1);
    // Face 0 is read anew after face 1 was designed, to show that its four objects were not
    // replaced by the one object of plain.vxt.
    TFaceObjects first(document, 0);
    EXPECT_EQ(first.List.Count(), 4);
}

TEST_F(WizardDesign, BackgroundsArePlacedClearedAndReplacedWithTheTemplate)
{
    TfrmWizardDesign* page = DesignPage();
    ASSERT_NE(page, nullptr);
    TLabelData& document = *Wizard->GetLabelData();
    // The items' states and captions are brought up to date by this call, so it comes before each
    // look at the menu.
    page->UpdatePlacementMenu();
    for (vcl::TMenuItem* item : page->BackPositionItems)
        EXPECT_FALSE(item->Enabled()) << "no background yet";
    // Clearing the background of an empty face writes the face and changes nothing else.
    page->SetBackgroundPicture(nullptr);
    EXPECT_FALSE(TFaceObjects(document, 0).First<TLOBackImage>());

    // simple.vxt supplies four objects; with the background the face then has five.
    page->ApplyTemplate(1);
    page->ApplyBackgroundFile(WritePicture(QStringLiteral("wide.png"), 300, 100));
    {
        TFaceObjects face(document, 0);
        ASSERT_EQ(face.List.Count(), 5) << "the template's objects stay";
        // Index 0 is the bottom of the drawing order, so a background anywhere else would cover
        // some of the template's objects.
        auto* back = dynamic_cast<TLOBackImage*>(face.List.Items(0));
        ASSERT_NE(back, nullptr) << "the background lies under the template's objects";
        EXPECT_EQ(back->FillColor()->Kind(), TColorSpecKind::cskBitmap);
        // The 300 x 100 picture is cut to a square of its height, centred: (300 - 100) / 2 = 100,
        // hence 100 to 200 across. This is the placement a new background gets without any choice.
        EXPECT_EQ(back->FillColor()->ImageData()->ClipFilter()->ClipRect(), (vcl::TRect{100, 0, 200, 100}));
    }
    // A wide picture on a square face is cut left and right.
    page->UpdatePlacementMenu();
    // Items 1 and 2 are the two ends of the longer direction, so their captions change with the
    // picture's shape: left and right here, top and bottom for the tall picture further down.
    EXPECT_EQ(page->BackPositionItems[1]->Caption(), QStringLiteral("イメージの左端"));
    EXPECT_EQ(page->BackPositionItems[2]->Caption(), QStringLiteral("イメージの右端"));
    EXPECT_EQ(page->BackPositionItems[3]->ImageIndex(), 6);
    for (vcl::TMenuItem* item : page->BackPositionItems)
        EXPECT_TRUE(item->Enabled());
    // One placement with the cut and the tiling it must give. Tiling and centring share the same
    // cut, 100 to 200, so the Tile flag alone tells them apart.
    struct TCase {
        TBackPosition Position;
        vcl::TRect Clip;
        bool Tile;
    };
    for (const TCase& test : {TCase{TBackPosition::bpStart, {0, 0, 100, 100}, false},
                              TCase{TBackPosition::bpEnd, {200, 0, 300, 100}, false},
                              TCase{TBackPosition::bpTile, {100, 0, 200, 100}, true},
                              TCase{TBackPosition::bpCenter, {100, 0, 200, 100}, false}}) {
        // The position's value is the index of its menu item, so the order of the items has to
        // match the enumeration.
        page->BackPositionItems[static_cast<size_t>(test.Position)]->Click();
        // The face is read from the document again in each round, because the click changes the
        // document's face and not an object read earlier.
        TFaceObjects face(document, 0);
        const TColorSpec& fill = *face.First<TLOBackImage>()->FillColor();
        EXPECT_EQ(fill.ImageData()->ClipFilter()->ClipRect(), test.Clip) << static_cast<int>(test.Position);
        EXPECT_EQ(fill.Tile(), test.Tile) << static_cast<int>(test.Position);
    }
    // A tall picture is cut top and bottom.
    page->ApplyBackgroundFile(WritePicture(QStringLiteral("tall.png"), 100, 300));
    page->UpdatePlacementMenu();
    EXPECT_EQ(page->BackPositionItems[1]->Caption(), QStringLiteral("イメージの上端"));
    EXPECT_EQ(page->BackPositionItems[2]->Caption(), QStringLiteral("イメージの下端"));
    EXPECT_EQ(page->BackPositionItems[0]->ImageIndex(), 3);
    // Four template objects and one background, the same five as with the wide picture.
    EXPECT_EQ(TFaceObjects(document, 0).List.Count(), 5) << "the background was replaced, not added";

    // Cleared, the background is blank white, which the document does not store.
    page->btnClearBack->click();
    {
        TFaceObjects face(document, 0);
        EXPECT_FALSE(face.First<TLOBackImage>());
        // Just the background went; the four objects of the template are still there.
        EXPECT_EQ(face.List.Count(), 4);
    }
    // A template applied afterwards replaces the background too.
    page->ApplyBackgroundFile(WritePicture(QStringLiteral("again.png"), 100, 100));
    page->ApplyTemplate(0);
    EXPECT_FALSE(TFaceObjects(document, 0).First<TLOBackImage>());
}

TEST_F(WizardDesign, AFaceWhosePurposeHasNoTemplatesOffersNone)
{
    // The case paper: the catalogue knows the cover, and the tray's folder is not found.
    WriteWizardInfo(QStringLiteral("[ジャンル]\nラベル=\n[ラベル]\n標準=CDCover,Cover,CDCaseTray,Missing\n"
                                   "[Design.Genre]\nシンプル=\n[File.Genre]\ncover.vxt=1\ntray.vxt=1\n"));
    WriteTemplate(QStringLiteral("Data\\Template\\Cover\\cover.vxt"), QStringLiteral("CDCover"), 1200, 1200,
                  [] { return std::vector<TDrawObject*>{Box({0, 0, 100, 100})}; });
    // The catalogue and the template are written before the wizard starts, so they are on disc
    // when its pages read them.
    StartWizard();
    ASSERT_TRUE(ChoosePaper(*Wizard, CasePaperName, false));
    TfrmWizardDesign* page = PageOf<TfrmWizardDesign>(*Wizard);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TemplateNames(*page), QStringList{"cover.vxt"});
    // Face 0 of the case paper is the cover and face 1 the tray, in the order the fixture adds
    // them.
    page->Preview.PaperSite->SelectFace(1);
    page->Preview.PaperSite->OnFaceClick(page->Preview.PaperSite);
    EXPECT_TRUE(TemplateNames(*page).isEmpty());
    // The panel for "no data" takes the place of the empty list; for a face with templates it
    // stays hidden.
    EXPECT_TRUE(page->pnlNoData->isVisibleTo(page));
}

TEST_F(WizardDesign, ZoomStepsOfTheThumbnails)
{
    // The sizes form a ladder of 64, 96, 128, 192 and 256, and each call moves one rung. A size
    // off the ladder goes to the end in the direction asked for: 100 becomes 256 when enlarging
    // and 64 when reducing.
    const std::pair<int, int> enlarge[] = {{64, 96}, {96, 128}, {128, 192}, {192, 256}, {100, 256}};
    for (const auto& [from, to] : enlarge)
        EXPECT_EQ(DesignZoomStep(from, true), to) << from;
    const std::pair<int, int> reduce[] = {{128, 96}, {192, 128}, {256, 192}, {96, 64}, {100, 64}};
    for (const auto& [from, to] : reduce)
        EXPECT_EQ(DesignZoomStep(from, false), to) << from;
    // The sheet's steps use the same ladder; both directions are checked for every pair of
    // neighbouring rungs.
    const std::pair<int, int> sheetEnlarge[] = {{64, 96}, {128, 192}, {192, 256}, {96, 128}};
    for (const auto& [from, to] : sheetEnlarge)
        EXPECT_EQ(SheetZoomStep(from, true), to) << from;
    const std::pair<int, int> sheetReduce[] = {{96, 64}, {128, 96}, {256, 192}, {192, 128}};
    for (const auto& [from, to] : sheetReduce)
        EXPECT_EQ(SheetZoomStep(from, false), to) << from;
}

TEST_F(WizardDesign, TheBackgroundPaneComesWithItsPageAndAClickOnItDesignsTheFace)
{
    // The backgrounds' catalogue goes into the program folder before the wizard is started by
    // DesignPage.
    WriteBackGroundCatalogue(NativeFile(QStringLiteral("program")));
    TfrmWizardDesign* page = DesignPage();
    ASSERT_NE(page, nullptr);
    // The pane is not built with the page but on the first change to its tab, so the pointer is
    // null until then.
    EXPECT_EQ(page->BackImageBrowser, nullptr);
    page->TabbedPanel1->SetActivePage(page->tabBackImage);
    page->TabbedPanel1->OnChange(page->TabbedPanel1);
    TfrmIEBackImageBrowser* pane = page->BackImageBrowser;
    ASSERT_NE(pane, nullptr);
    page->TabbedPanel1->OnChange(page->TabbedPanel1); // once only
    EXPECT_EQ(page->BackImageBrowser, pane);
    // The disc face's entry: its sub-genres to choose from, the entries themselves hidden.
    ASSERT_EQ(page->cmbBackImageSub->Items()->Count(), 2);
    EXPECT_EQ(page->cmbBackImageSub->Items()->Strings(0), QStringLiteral("グラデーション"));
    EXPECT_EQ(page->cmbBackImageSub->Items()->Strings(1), QStringLiteral("パターン"));
    EXPECT_FALSE(page->cmbBackImageMain->isVisible());
    EXPECT_EQ(pane->GetThumbnailSize(), 96);
    // The page's zoom action works on the pane while the pane's tab is active: 96 goes to 128, one
    // rung of DesignZoomStep.
    page->actMaximize->Execute();
    EXPECT_EQ(pane->GetThumbnailSize(), 128);

    EXPECT_FALSE(Enabled(page->actGoNext));
    page->actBackImageSglClick->Execute(); // nothing chosen: nothing applied
    EXPECT_FALSE(TFaceObjects(*Wizard->GetLabelData(), 0).First<TLOBackImage>());
    // With an entry selected, the same action that did nothing a moment ago now designs the face
    // and opens the way to the next page.
    pane->Browser->SetSelectedIndex(1);
    page->actBackImageSglClick->Execute();
    TFaceObjects face(*Wizard->GetLabelData(), 0);
    const TLOBackImage* back = face.First<TLOBackImage>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FillColor()->ImageData()->Picture()->Width(), 64);
    EXPECT_TRUE(Enabled(page->actGoNext));
    // The page goes with its pane when the wizard moves on.
    pane->Browser->ListView1->setFocus();
    page->btnNext->setFocus();
    // QPointer turns null when its object is destroyed, which lets the test ask about the page
    // after its deletion; the plain pointer must not be used past that point.
    const QPointer<TfrmWizardDesign> going(page);
    page->btnNext->Click();
    EXPECT_NE(WaitForPage<TfrmWizardTextInput>(*Wizard), nullptr);
    // Objects given to deleteLater may outlast the processEvents calls in WaitForPage, so their
    // deletion is forced here before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(going.isNull());
}

TEST_F(WizardDesign, ABackgroundFromAFileComesThroughTheImageSelector)
{
    TfrmWizardDesign* page = DesignPage();
    ASSERT_NE(page, nullptr);
    QDir().mkpath(NativeFile(QStringLiteral("pictures")));
    // The picture is the folder's one file, which is why index 0 selects it in the dialog.
    WritePicture(QStringLiteral("pictures/back.png"), 200, 200);
    WhenModal([this](QWidget* window) {
        auto* dialog = qobject_cast<TfrmImageSelector*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->FileBrowser->PathBar->edtPath->SetText(File(QStringLiteral("pictures")));
        // Setting the path's text is followed by an explicit listing, so the picture is there to
        // be selected.
        dialog->FileBrowser->ListFolder();
        dialog->FileBrowser->Browser->SetSelectedIndex(0);
        // An action works out its enabled state in Update, so the state is refreshed before it is
        // read and before the button is clicked.
        dialog->actOK->Update();
        ASSERT_TRUE(dialog->actOK->Enabled());
        dialog->btnOk->click();
    });
    page->btnFromFile->click();
    TFaceObjects face(*Wizard->GetLabelData(), 0);
    const TLOBackImage* back = face.First<TLOBackImage>();
    ASSERT_NE(back, nullptr);
    // The width of 200 identifies the picture as back.png, carried from the file into the face's
    // fill.
    EXPECT_EQ(back->FillColor()->ImageData()->Picture()->Width(), 200);
    EXPECT_TRUE(Enabled(page->actGoNext)) << "a background designs the face";
}

TEST_F(WizardDesign, ASharedDesignTakesNoFaceClicksAndGoesToFaceZero)
{
    ASSERT_NE(DesignPage(), nullptr);
    TLabelData& document = *Wizard->GetLabelData();
    document.SetSeparatelyDesign(false);
    // Face 1 is made current first; otherwise the later check for face 0 would hold without the
    // page doing anything.
    document.SetCurrentLabelNo(1);
    // Showing the same page index again builds the page anew with the shared setting, so the page
    // is fetched again afterwards and the earlier one is not used.
    Wizard->ShowPage(Wizard->PageIndex());
    auto* page = WaitForPage<TfrmWizardDesign>(*Wizard);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Preview.PaperSite->isEnabled());
    EXPECT_EQ(page->Preview.lblSelectGuid->Font()->Color(), vcl::TColor(0xC0C0C0));
    EXPECT_EQ(document.CurrentLabelNo(), 0) << "every face shares face 0's design";
    page->ApplyTemplate(0);
    // The template was applied once, with face 0 current, yet face 1 reports data as well.
    EXPECT_TRUE(document.FaceHasData(1)) << "face 1 shows face 0's design";
}
