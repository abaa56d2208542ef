// A face holding a decorated line, a decorated string and a shade figure, each made or
// edited through its dialog, written to a label file and read back.

#include "MaterialPropertyFixture.h"

#include "editor/properties/FAlphaMaskProperty.h"
#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FDecoLineProperty.h"
#include "editor/properties/FDecoString.h"
#include "editor/properties/FShadeGalleryBrowser.h"
#include "editor/properties/FShadeSelecter.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOAlphaMask.h"
#include "document/objects/ULODecoLine.h"
#include "document/objects/ULODecoString.h"
#include "document/papers/UPaperInfo.h"
#include "document/text/UImageFont.h"
#include "imaging/UColorFill.h"
#include "imaging/UPictureEx.h"
#include "materials/FImageBrowser.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

#include <algorithm>

namespace {

class DecoratedFace : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        DecoLineMemory() = {};
        DecoStringMemory() = {};
        AlphaMaskMemory() = {};
        ShadeGalleryChoice() = {};
        FinalizeImageFont();
        RegisterPaperClasses();
        RegisterLabelDataClasses();
        RegisterDecoLineEditor();
        RegisterDecoStringEditor();
        RegisterAlphaMaskEditor();
        MakePatterns();
        MakeFonts();
        MakeShades(false);
    }
    void TearDown() override
    {
        FinalizeImageFont();
        ShadeGalleryChoice() = {};
        MaterialPropertyFixture::TearDown();
    }
};

} // namespace

TEST_F(DecoratedFace, EditedDecorationsAreSavedAndReopenedEqual)
{
    // A new decorated line on the second pattern.
    DecoLineMemory().Selected = 1;
    WhenModal([](QWidget* modal) { dynamic_cast<TfrmDecoLineProperty&>(*modal).btnOk->Click(); });
    ASSERT_TRUE(DesignerList->CreateObject(Site, QStringLiteral("TLODecoLine")));
    auto* line = dynamic_cast<TLODecoLine*>(Site->DrawObjects().back());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(EditWith<TfrmDecoLineProperty>(line, [](TfrmDecoLineProperty& dialog) {
        dialog.seLineWidth->SetText(QStringLiteral("6"));
        dialog.btnOk->Click();
    }));

    auto* str = new TLODecoString(Site);
    str->SetLogRect(vcl::TRect{100, 400, 300, 460});
    Site->AddObject(str);
    EXPECT_TRUE(EditWith<TfrmDecoString>(str, [](TfrmDecoString& dialog) {
        dialog.edText->SetText(QStringLiteral("Disc 1!"));
        dialog.lbFont->SetItemIndex(2);
        dialog.lbFont->OnClick(dialog.lbFont);
        dialog.btnOk->Click();
    }));

    auto* mask = new TLOAlphaMask(Site);
    mask->SetLogRect(vcl::TRect{500, 300, 700, 500});
    Site->AddObject(mask);
    // Without a figure the selecter comes first.
    WhenModal([](QWidget* modal) {
        auto& selecter = dynamic_cast<TfrmShadeSelecter&>(*modal);
        selecter.frmGallery->Browser->SetSelectedIndex(0);
        selecter.actOk->Execute();
        WhenModal([](QWidget* modal) {
            auto& dialog = dynamic_cast<TfrmAlphaMaskProperty&>(*modal);
            TColorSpec fill;
            fill.SetColor(vcl::TColor(0x3366CC));
            dialog.frmFillColor->SetColorSpec(&fill);
            dialog.btnOk->Click();
        });
    });
    EXPECT_TRUE(DesignerList->EditObject(mask));
    // The new line's insertion and three changes.
    EXPECT_EQ(ActionHistory->Count(), 4);

    TDOList read = SavedAndReopened(Site->DrawObjects(), QStringLiteral("decorated.lbl"));
    ASSERT_EQ(read.Count(), 3);
    for (TDrawObject* saved : Site->DrawObjects()) {
        const auto same = std::find_if(read.begin(), read.end(),
                                       [saved](TDrawObject* obj) { return &obj->ClassType() == &saved->ClassType(); });
        ASSERT_NE(same, read.end()) << saved->ClassType().ClassName().toStdString();
        EXPECT_EQ(StreamOf(**same), StreamOf(*saved)) << saved->ClassType().ClassName().toStdString();
    }
    EXPECT_EQ(mask->Picture()->ImageID(), ProgramFile(QStringLiteral("Data\\Shade\\Figure\\heartm.bmp")));
    EXPECT_EQ(str->FontNo(), 2);
    EXPECT_EQ(line->LineWidth(), 60);
    read.FreeObjects();
}
