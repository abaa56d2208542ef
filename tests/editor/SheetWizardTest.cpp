// The matching-set wizard on "CDケース 表紙 + 裏表紙": the sets of the catalogue, the one
// paper's faces can take, applying it, the texts of both faces and the confirmation.
#include "LabelWizardFixture.h"

#include "materials/FImageBrowser.h"
#include "materials/FSheetWizard.h"

#include "document/objects/ULOImage.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOWizardText.h"

#include "imaging/UPictureEx.h"

#include "platform/graphics/Bitmap.h"
#include "platform/text/StrUtil.h"
#include "controls/UBitmapButton.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

#include <QDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// The cover's files are listed once for both orientations; the tray's portrait list is
// shorter than its landscape list, and its second portrait file is missing.
const QString Catalogue = QStringLiteral(
    "[ジャンル]\nラベル=\n[ラベル]\n標準=CDCover,Cover,CDCaseTray,Tray\n"
    "[Design.Genre]\nシンプル=\nカラフル=\n"
    "[File.Genre]\nc1.vxt=1\nc2.vxt=1\nc3.vxt=1\n"
    "[SheetWizard.Purpose]\nCDCover=Set.Cover\nCDCaseTray=Set.Tray\n"
    "[Set.Cover]\nc1.vxt=\nc2.vxt=\nc3.vxt=\n"
    "[Set.Tray.Landscape]\nt1.vxt=\nt2.vxt=\nt3.vxt=\n"
    "[Set.Tray.Portrait]\nt1p.vxt=\ntmissing.vxt=\n");

// An image with wizard input enabled and a caption. The wizard finds it as the image slot of the
// face that has it, here the tray. The caller takes over the object.
TLOWizardImage* WizardImage()
{
    auto* image = new TLOWizardImage(nullptr);
    image->SetLogRect({100, 100, 400, 300});
    image->SetwizInputEnable(true);
    image->SetwizInputCaption(QStringLiteral("写真"));
    vcl::TBitmap bitmap;
    // The size does not matter: the tests ask for the position of the image object and not for its
    // pixels.
    bitmap.SetSize(8, 8);
    TPictureEx picture;
    picture.SetGraphic(&bitmap);
    image->SetPicture(&picture);
    return image;
}

} // namespace

// Puts the catalogue and its template files on disk and starts the wizard. A set takes the files
// with the same position in each list: set 0 is c1 with t1, or t1p for a portrait tray, and set 1
// is c2 with t2 or tmissing. SetUp does not write tmissing.vxt, so set 1 is counted but cannot be
// offered.
class SheetWizard : public LabelWizardFixture {
protected:
    void SetUp() override
    {
        LabelWizardFixture::SetUp();
        WriteWizardInfo(Catalogue);
        // The covers are square, 1200 by 1200, so one file fits both orientations. The function
        // makes new objects for each file.
        for (const char* name : {"c1.vxt", "c2.vxt", "c3.vxt"})
            WriteTemplate(QStringLiteral("Data\\Template\\Cover\\") + QLatin1String(name), QStringLiteral("CDCover"), 1200,
                          1200, [] {
                              return std::vector<TDrawObject*>{
                                  WizardText(QStringLiteral("タイトル"), QStringLiteral("表題"), {100, 100, 900, 200})};
                          });
        // The image comes before the text and so has index 0. The text has the caption of the
        // cover's text but other words, which lets a test see the two joined into one input.
        for (const char* name : {"t1.vxt", "t2.vxt", "t3.vxt"})
            WriteTemplate(QStringLiteral("Data\\Template\\Tray\\") + QLatin1String(name), QStringLiteral("CDCaseTray"), 1500,
                          1180, [] {
                              return std::vector<TDrawObject*>{
                                  WizardImage(), WizardText(QStringLiteral("タイトル"), QStringLiteral("裏題"), {500, 100, 1400, 200})};
                          });
        // The portrait tray has the sides of the landscape one swapped.
        WriteTemplate(QStringLiteral("Data\\Template\\Tray\\t1p.vxt"), QStringLiteral("CDCaseTray"), 1180, 1500,
                      [] { return std::vector<TDrawObject*>{Box({0, 0, 100, 100})}; });
        // Started last, when the catalogue and the templates are in place. A test that rewrites
        // the catalogue has to start it again.
        StartWizard();
    }
    // Null when the paper cannot be chosen, so callers check the result before using the page.
    TfrmSheetWizardDesign* SetPage()
    {
        if (!ChoosePaper(*Wizard, CasePaperName, true))
            return nullptr;
        return PageOf<TfrmSheetWizardDesign>(*Wizard);
    }
};

TEST_F(SheetWizard, OnlyCompleteSetsAreOfferedAndTheShortestListCounts)
{
    TfrmSheetWizardDesign* page = SetPage();
    ASSERT_NE(page, nullptr);
    // One entry for each purpose on the paper: the cover first, then the tray.
    ASSERT_EQ(page->Sets().Entries().size(), 2u);
    EXPECT_EQ(page->Sets().Entries()[0].Landscape, (QStringList{"c1.vxt", "c2.vxt", "c3.vxt"}))
        << "the prefix's own section";
    EXPECT_EQ(page->Sets().Count(), 2) << "the tray's portrait list has two files";
    EXPECT_EQ(page->FilteredSets(), std::vector<int>{0}) << "set 1 lacks its portrait tray file";
    // The first set is selected without a click, which is why the step onwards is enabled at once.
    EXPECT_EQ(page->SetBrowser->GetSelectedIndex(), 0);
    EXPECT_TRUE(Enabled(page->actMoveNext));

    // The templates of set 0: the cover's landscape (square) file, the tray's landscape file.
    const TPaperInfo& paper = *Wizard->GetLabelData()->GetPaperInfo();
    const std::vector<TTemplateInfo> templates = page->Sets().Templates(0, paper, *Wizard->GetWizardInfo());
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(vcl::ExtractFileName(templates[0].FileName), QStringLiteral("c1.vxt"));
    EXPECT_EQ(vcl::ExtractFileName(templates[1].FileName), QStringLiteral("t1.vxt"));
    // A template that was found; the last test has the opposite case.
    EXPECT_FALSE(templates[1].WholeFile);
    TPictureEx thumbnail;
    DrawSheetWizardSet(paper, templates, thumbnail);
    // The thumbnail is a quarter of the sheet's width: 2100 / 4 = 525.
    EXPECT_EQ(thumbnail.Width(), 2100 / 4);
}

TEST_F(SheetWizard, TheSetDesignsEveryFaceAndItsTextsAreOneInput)
{
    TfrmSheetWizardDesign* page = SetPage();
    ASSERT_NE(page, nullptr);
    TLabelData& document = *Wizard->GetLabelData();
    // Asked before the set is applied, so that a result kept from the empty face would show as -1
    // further down.
    EXPECT_EQ(Wizard->GetImageSlot(1).Index, -1) << "looked up on the empty tray";
    page->btnNext->Click();
    auto* text = WaitForPage<TfrmSheetWizardTextInput>(*Wizard);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(document.FaceHasData(0));
    EXPECT_TRUE(document.FaceHasData(1));
    EXPECT_EQ(document.CurrentLabelNo(), 0);
    EXPECT_EQ(Wizard->GetImageSlot(1).Index, 0) << "the tray's slot is looked up again: its image, bottom-most";

    ASSERT_EQ(text->Support().Count(), 1) << "the title of both faces";
    auto* title = dynamic_cast<vcl::TEdit*>(text->Support().Info(0).EditControl.data());
    ASSERT_NE(title, nullptr);
    // Enter and exit are called by hand, around the change of text, in the order in which a user's
    // focus would cause them.
    title->OnEnter(title);
    title->SetText(QStringLiteral("揃い"));
    title->OnExit(title);
    for (int face : {0, 1}) {
        // Each face is read from the document. They began with 表題 and 裏題, so the same text in both
        // shows that the one input reached both; the stored text ends in a line break.
        TFaceObjects objects(document, face);
        EXPECT_EQ(objects.First<TLOWizardText>()->Text()->Text(), QStringLiteral("揃い\r\n")) << face;
    }

    text->btnNext->Click();
    auto* finish = WaitForPage<TfrmSheetWizardFinish>(*Wizard);
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(finish->btnGoNext->isVisibleTo(finish)) << "no other face to design";
    EXPECT_EQ(finish->HelpContext(), 3003);
}

TEST_F(SheetWizard, AnUnlocatedFolderOffersNoSet)
{
    // The tray's folder is not found; the working folder holds the set's file names, which
    // are never taken for the folder's.
    WriteWizardInfo(QString(Catalogue).replace(QStringLiteral("CDCaseTray,Tray"), QStringLiteral("CDCaseTray,Nowhere")));
    QDir().mkpath(NativeFile(QStringLiteral("work")));
    for (const QString& name : {QStringLiteral("t1.vxt"), QStringLiteral("t1p.vxt")})
        QFile::copy(NativeFile(QStringLiteral("program/Data/Template/Tray/") + name), NativeFile(QStringLiteral("work/") + name));
    const QString working = QDir::currentPath();
    // Set up before the folder changes, so the old one comes back even when an ASSERT leaves the
    // test early.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(working); });
    QDir::setCurrent(NativeFile(QStringLiteral("work")));
    // SetUp's wizard was started with the former catalogue.
    StartWizard();
    TfrmSheetWizardDesign* page = SetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->FilteredSets().empty());
    EXPECT_FALSE(Enabled(page->actMoveNext));
    const TPaperInfo& paper = *Wizard->GetLabelData()->GetPaperInfo();
    // Set 0 is asked for although the page does not offer it. The tray, at index 1, still gets an
    // entry, and WholeFile is set in it because its folder was not found.
    EXPECT_TRUE(page->Sets().Templates(0, paper, *Wizard->GetWizardInfo())[1].WholeFile);
}
