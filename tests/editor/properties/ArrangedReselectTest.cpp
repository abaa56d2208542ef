// "再選択..." of an arranged image: the arranged-image selection builds the picture the
// image property dialog then shows, for a new arranged image and for one on the face.

#include "MaterialPropertyFixture.h"

#include "editor/properties/FIllustProperty.h"
#include "editor/properties/FSelectArrangedImage.h"
#include "editor/properties/FTransparentEditor.h"

#include "materials/FImageFileBrowser2004.h"

#include "document/arranged/ULOArrangedImage.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"

#include "support/WhenModalOf.h"

namespace {

class ArrangedReselect : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        IllustPropertyMemory() = {};
        RegisterImageEditor();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\ArrangedReselectTest\\UserImageHistory"));
        for (int i = 0; i < 4; ++i)
            MakePicture(QStringLiteral("pics\\p%1.bmp").arg(i), 40, 30, Qt::blue);
    }
    void TearDown() override
    {
        IllustPropertyMemory() = {};
        MaterialPropertyFixture::TearDown();
    }
    // In the selection: the rows style ("整列") built from the first Count files, then OK.
    void BuildRows(TfrmSelectArrangedImage& selection, int count) const
    {
        selection.FileBrowser->ShowFolderOfFile(ProgramFile(QStringLiteral("pics\\p0.bmp")));
        Drain();
        for (int i = 0; i < selection.FileBrowser->GetItemCount(); ++i)
            selection.FileBrowser->GetItem(i)->SetSelected(i < count);
        selection.lbStyle->SetItemIndex(4);
        selection.lbStyle->OnClick(selection.lbStyle);
        selection.actMake->Execute();
        selection.actOK->Execute();
    }
    static bool HasPicture(const TImageData& data)
    {
        return data.Picture()->Graphic() && !data.Picture()->Graphic()->Empty();
    }
};

TEST_F(ArrangedReselect, ANewArrangedImageIsBuiltInTheSelectionAndMadeOnlyWhenBuilt)
{
    // cancelled selection: nothing is made and the dialog is not shown
    WhenModal([](QWidget* modal) {
        auto* selection = dynamic_cast<TfrmSelectArrangedImage*>(modal);
        ASSERT_NE(selection, nullptr);
        selection->btnCancel->click();
    });
    DesignerList->CreateObject(Site, QStringLiteral("TLOArrangedImage"));
    Drain();
    EXPECT_TRUE(Site->DrawObjects().empty());

    WhenModal([this](QWidget* modal) {
        auto* selection = dynamic_cast<TfrmSelectArrangedImage*>(modal);
        ASSERT_NE(selection, nullptr);
        WhenModalOf<TfrmIllustProperty>([](TfrmIllustProperty& dialog) {
            EXPECT_EQ(dialog.Caption(), QStringLiteral("複数イメージの設定"));
            EXPECT_TRUE(HasPicture(*dialog.WorkingImageData()));
            dialog.btnOk->Click();
        });
        BuildRows(*selection, 3);
    });
    DesignerList->CreateObject(Site, QStringLiteral("TLOArrangedImage"));
    Drain();
    ASSERT_EQ(Site->DrawObjects().size(), 1u);
    auto* arranged = dynamic_cast<TLOArrangedImage*>(Site->DrawObjects().front());
    ASSERT_NE(arranged, nullptr);
    ASSERT_TRUE(HasPicture(*arranged->ImageData()));
    EXPECT_GT(arranged->GetWidth(), 0);
    EXPECT_GT(arranged->GetHeight(), 0);
}

TEST_F(ArrangedReselect, TheButtonReplacesThePictureOfThePlacedImageOnlyOnOK)
{
    auto* arranged = new TLOArrangedImage(Site);
    TPictureEx first;
    first.Bitmap()->SetSize(20, 20);
    arranged->ImageData()->SetPicture(&first);
    arranged->SetLogRect({0, 0, 200, 200});
    Site->AddObject(arranged);
    // a cancelled selection keeps the picture
    EXPECT_FALSE(EditWith<TfrmIllustProperty>(arranged, [](TfrmIllustProperty& dialog) {
        WhenModal([](QWidget* modal) { static_cast<TfrmSelectArrangedImage*>(modal)->btnCancel->click(); });
        dialog.frmTransparent->btnReselect->Click();
        EXPECT_EQ(dialog.WorkingImageData()->Picture()->Width(), 20);
        dialog.btnCancel->Click();
    }));
    EXPECT_EQ(arranged->ImageData()->Picture()->Width(), 20);

    // a built one reaches the object with its mask on OK
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(arranged, [this](TfrmIllustProperty& dialog) {
        WhenModal([this](QWidget* modal) {
            auto* selection = dynamic_cast<TfrmSelectArrangedImage*>(modal);
            ASSERT_NE(selection, nullptr);
            BuildRows(*selection, 4);
        });
        dialog.frmTransparent->btnReselect->Click();
        EXPECT_NE(dialog.WorkingImageData()->Picture()->Width(), 20);
        dialog.btnOk->Click();
    }));
    EXPECT_NE(arranged->ImageData()->Picture()->Width(), 20);
    EXPECT_TRUE(arranged->AlphaFrame());
    EXPECT_FALSE(arranged->FramePicture()->Graphic()->Empty());
}

} // namespace
