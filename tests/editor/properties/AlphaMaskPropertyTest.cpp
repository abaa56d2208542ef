#include "MaterialPropertyFixture.h"

#include "editor/properties/FAlphaMaskProperty.h"
#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FShadeGalleryBrowser.h"
#include "editor/properties/FShadeSelecter.h"

#include "document/objects/ULOAlphaMask.h"
#include "imaging/UColorFill.h"
#include "imaging/UPictureEx.h"
#include "materials/FImageBrowser.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"

namespace {

class AlphaMaskProperty : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        AlphaMaskMemory() = {};
        ShadeGalleryChoice() = {};
        MakeShades(false);
        RegisterAlphaMaskEditor();
    }
    void TearDown() override
    {
        AlphaMaskMemory() = {};
        ShadeGalleryChoice() = {};
        MaterialPropertyFixture::TearDown();
    }
    QString Shade(const QString& name) const { return ProgramFile(QStringLiteral("Data\\Shade\\") + name); }
    // On the selecter that comes up: the figure Index of the shown genre, OK; then Next
    // waits for the modal window after it.
    static void PickFigure(int index, std::function<void()> next = {})
    {
        WhenModal([index, next](QWidget* modal) {
            auto& selecter = dynamic_cast<TfrmShadeSelecter&>(*modal);
            selecter.frmGallery->Browser->SetSelectedIndex(index);
            selecter.actOk->Execute();
            if (next)
                next();
        });
    }
    static void CancelSelecter(int* selected = nullptr)
    {
        WhenModal([selected](QWidget* modal) {
            auto& selecter = dynamic_cast<TfrmShadeSelecter&>(*modal);
            if (selected)
                *selected = selecter.frmGallery->Browser->GetSelectedIndex();
            selecter.btnCancel->Click();
        });
    }
    TLOAlphaMask* AddMask(const QString& figure)
    {
        auto* mask = new TLOAlphaMask(Site);
        TPictureEx picture;
        picture.LoadFromFile(figure);
        picture.SetImageID(figure);
        mask->SetPicture(&picture);
        mask->SetLogRect(vcl::TRect{50, 50, 350, 350});
        Site->AddObject(mask);
        return mask;
    }
};

} // namespace

TEST_F(AlphaMaskProperty, CancellingTheSelecterOfANewFigureLeavesNoObjectAndNoStep)
{
    const size_t objects = Site->DrawObjects().size();
    CancelSelecter();
    EXPECT_FALSE(DesignerList->CreateObject(Site, QStringLiteral("TLOAlphaMask")));
    EXPECT_EQ(Site->DrawObjects().size(), objects);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(AlphaMaskProperty, ANewFigureIsChosenFirstAndSizedToItsPicture)
{
    const size_t objects = Site->DrawObjects().size();
    const auto checkDialog = [this](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmAlphaMaskProperty&>(*modal);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("シェード図形の設定"));
        EXPECT_EQ(dialog.PageIndex(), 0);
        EXPECT_EQ(dialog.Figure()->ImageID(), Shade(QStringLiteral("Figure\\starm.bmp")));
        TLOAlphaMask natural(nullptr);
        natural.SetPicture(dialog.Figure());
        natural.AdjustSizeToPicture();
        EXPECT_EQ(dialog.Preview()->GetWidth(), natural.GetWidth());
        EXPECT_EQ(dialog.Preview()->GetHeight(), natural.GetHeight());
        EXPECT_EQ(dialog.dsPreview->LogWidth(), natural.GetWidth());
        dialog.btnOk->Click();
    };
    PickFigure(1, [checkDialog] { WhenModal(checkDialog); });
    EXPECT_TRUE(DesignerList->CreateObject(Site, QStringLiteral("TLOAlphaMask")));
    ASSERT_EQ(Site->DrawObjects().size(), objects + 1);
    auto* mask = dynamic_cast<TLOAlphaMask*>(Site->DrawObjects().back());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Picture()->ImageID(), Shade(QStringLiteral("Figure\\starm.bmp")));
    EXPECT_GT(mask->GetWidth(), 0);
}

TEST_F(AlphaMaskProperty, AnExistingFigureOpensDirectlyWithItsFigurePreselected)
{
    TLOAlphaMask* mask = AddMask(Shade(QStringLiteral("Nature\\leafs.bmp")));
    const QByteArray before = StreamOf(*mask);
    int preselected = -1;
    EXPECT_TRUE(EditWith<TfrmAlphaMaskProperty>(mask, [&preselected](TfrmAlphaMaskProperty& dialog) {
        CancelSelecter(&preselected);
        dialog.btnSelect->Click();
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(ShadeGalleryChoice().Genre, 1);
    EXPECT_EQ(StreamOf(*mask), before);
    EXPECT_EQ(ActionHistory->Count(), 0);

    // Another figure and another fill: one step.
    EXPECT_TRUE(EditWith<TfrmAlphaMaskProperty>(mask, [](TfrmAlphaMaskProperty& dialog) {
        PickFigure(0);
        dialog.btnSelect->Click();
        TColorSpec red;
        red.SetColor(vcl::clRed);
        dialog.frmFillColor->SetColorSpec(&red);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(mask->Picture()->ImageID(), Shade(QStringLiteral("Nature\\leafm.bmp")));
    EXPECT_EQ(mask->FillColor()->Color(), vcl::clRed);
    EXPECT_EQ(mask->GetWidth(), 300);
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));
}
