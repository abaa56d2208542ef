#include "MaterialPropertyFixture.h"

#include "editor/properties/FDecoLineProperty.h"
#include "editor/properties/FLineProperty.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/UPanelList.h"
#include "document/objects/ULODecoLine.h"
#include "imaging/UFileImagePack.h"
#include "platform/text/MathUtil.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/PaintBox.h"


namespace {

constexpr int PatternWidth = 96;
constexpr int PatternHeight = 24;

// The picture's pixels over the patterns' ground, to tell patterns apart.
QImage PixelsOf(const vcl::TPicture& picture)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(picture.Width(), picture.Height());
    bitmap.Canvas()->Brush()->SetColor(0xF0F0F0);
    bitmap.Canvas()->FillRect(vcl::TRect{0, 0, picture.Width(), picture.Height()});
    bitmap.Canvas()->Draw(0, 0, picture.Graphic());
    return bitmap.Image().copy();
}

class DecoLineProperty : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        DecoLineMemory() = {};
        RegisterLineEditor();
        RegisterDecoLineEditor();
    }
    void TearDown() override
    {
        DecoLineMemory() = {};
        MaterialPropertyFixture::TearDown();
    }
    // The pixels of pattern Index as the folder holds it.
    QImage Pattern(int index) const
    {
        vcl::TPicture picture;
        picture.LoadFromFile(ProgramFile(QStringLiteral("Illust\\DecoLine\\%1.bmp").arg(QChar(u'a' + index))));
        return PixelsOf(picture);
    }
    // A line on the site with pattern Index of the folder, or a picture of its own (-1).
    TLODecoLine* AddLine(int pattern)
    {
        auto* line = new TLODecoLine(Site);
        vcl::TPicture picture;
        if (pattern >= 0) {
            picture.LoadFromFile(ProgramFile(QStringLiteral("Illust\\DecoLine\\%1.bmp").arg(QChar(u'a' + pattern))));
        } else {
            auto own = std::make_unique<vcl::TBitmap>();
            own->SetPixelFormat(vcl::TPixelFormat::pf24bit);
            own->SetSize(40, 10);
            picture.SetGraphic(own.get());
        }
        line->SetImage(&picture);
        line->SetStartX(100);
        line->SetStartY(200);
        line->SetEndX(600);
        line->SetEndY(200);
        line->SetLineWidth(40);
        Site->AddObject(line);
        return line;
    }
    static bool Edit(TDrawObject* obj, std::function<void(TfrmDecoLineProperty&)> action)
    {
        return EditWith<TfrmDecoLineProperty>(obj, std::move(action));
    }
    static vcl::TPaintBox* PictureOf(TfrmDecoLineProperty& dialog, int index)
    {
        return dialog.PanelList1->GetPanel(index)->findChild<vcl::TPaintBox*>();
    }
};

} // namespace

TEST_F(DecoLineProperty, WithoutThePatternFolderNothingIsShownAndNothingChanges)
{
    TLODecoLine* line = AddLine(-1);
    EXPECT_TRUE(ShowsNothing([line] { EXPECT_FALSE(DesignerList->EditObject(line)); }));
    EXPECT_EQ(Prompts, QStringList{QStringLiteral("飾り罫線データ")});
    const size_t objects = Site->DrawObjects().size();
    EXPECT_TRUE(ShowsNothing([this] { EXPECT_FALSE(DesignerList->CreateObject(Site, QStringLiteral("TLODecoLine"))); }));
    EXPECT_EQ(Site->DrawObjects().size(), objects);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(DecoLineProperty, ANewLineTakesTheLastPatternAndIsLaidOutFromIt)
{
    MakePatterns();
    DecoLineMemory().Selected = 1;
    const int objects = static_cast<int>(Site->DrawObjects().size());
    WhenModal([](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmDecoLineProperty&>(*modal);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("飾り罫線の選択"));
        EXPECT_EQ(dialog.PanelList1->Count(), 3);
        EXPECT_EQ(dialog.PanelList1->SelectedIndex(), 1);
        EXPECT_FALSE(dialog.seLineWidth->isEnabled());
        EXPECT_FALSE(dialog.Points.seEndX->isEnabled());
        // The edits are not what lays the line out.
        dialog.seLineWidth->SetText(QStringLiteral("15"));
        dialog.btnOk->Click();
    });
    EXPECT_TRUE(DesignerList->CreateObject(Site, QStringLiteral("TLODecoLine")));
    ASSERT_EQ(static_cast<int>(Site->DrawObjects().size()), objects + 1);
    auto* line = dynamic_cast<TLODecoLine*>(Site->DrawObjects()[static_cast<size_t>(objects)]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(PixelsOf(*line->Image()), Pattern(1));
    // Placed on the face afterwards, it keeps its length.
    EXPECT_EQ(line->EndX() - line->StartX(), vcl::MulDiv(PatternWidth, 254, 180) * 6);
    EXPECT_EQ(line->EndY(), line->StartY());
    EXPECT_EQ(line->LineWidth(), vcl::MulDiv(PatternHeight, 254, 180));
    EXPECT_EQ(DecoLineMemory().Selected, 1);
}

TEST_F(DecoLineProperty, ALineOpensOnItsOwnPatternAndKeepsItUnlessAnotherIsPicked)
{
    MakePatterns();
    DecoLineMemory().Selected = 0;
    TLODecoLine* line = AddLine(2);
    // Changing the width keeps the pattern, whatever was chosen last.
    EXPECT_TRUE(Edit(line, [](TfrmDecoLineProperty& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("飾り罫線の選択"));
        EXPECT_EQ(dialog.PanelList1->SelectedIndex(), 2);
        EXPECT_TRUE(dialog.seLineWidth->isEnabled());
        dialog.seLineWidth->SetText(QStringLiteral("8"));
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(line->LineWidth(), 80);
    EXPECT_EQ(PixelsOf(*line->Image()), Pattern(2));
    EXPECT_EQ(line->EndX(), 600);
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));

    // A pattern of its own is in no list entry; OK keeps it too.
    TLODecoLine* own = AddLine(-1);
    const QImage ownPixels = PixelsOf(*own->Image());
    EXPECT_TRUE(Edit(own, [](TfrmDecoLineProperty& dialog) {
        EXPECT_EQ(dialog.PanelList1->SelectedIndex(), -1);
        EXPECT_TRUE(dialog.btnOk->isEnabled());
        dialog.Points.cbDontPrint->SetChecked(true);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(PixelsOf(*own->Image()), ownPixels);
    EXPECT_TRUE(own->DontPrint());

    // A double click on a picture picks it and closes with OK.
    EXPECT_TRUE(Edit(own, [](TfrmDecoLineProperty& dialog) { PictureOf(dialog, 0)->OnDblClick(nullptr); }));
    EXPECT_EQ(PixelsOf(*own->Image()), Pattern(0));
    EXPECT_EQ(DecoLineMemory().Selected, 0);
    EXPECT_EQ(ActionHistory->Count(), 3);
}

TEST_F(DecoLineProperty, CancelAndAnUnchangedOkRecordNothing)
{
    MakePatterns();
    TLODecoLine* line = AddLine(1);
    EXPECT_FALSE(Edit(line, [](TfrmDecoLineProperty& dialog) {
        dialog.PickPattern(0);
        dialog.btnCancel->Click();
    }));
    EXPECT_TRUE(Edit(line, [](TfrmDecoLineProperty& dialog) { dialog.btnOk->Click(); }));
    EXPECT_EQ(PixelsOf(*line->Image()), Pattern(1));
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(DecoLineProperty, NoPatternThatLoadsNoOk)
{
    MakePatterns();
    MakeFile(QStringLiteral("Illust\\DecoLine\\readme.txt"), "not a picture");
    // The pattern chosen last time is no longer in the folder.
    DecoLineMemory().Selected = 7;
    const int objects = static_cast<int>(Site->DrawObjects().size());
    WhenModal([this](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmDecoLineProperty&>(*modal);
        EXPECT_EQ(dialog.PanelList1->SelectedIndex(), -1);
        EXPECT_FALSE(dialog.btnOk->isEnabled());
        dialog.PickPattern(3);
        EXPECT_TRUE(dialog.btnOk->isEnabled());
        ExpectMessage(QStringLiteral("イメージの読み込みに失敗しました"));
        dialog.btnOk->Click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.btnCancel->Click();
    });
    EXPECT_FALSE(DesignerList->CreateObject(Site, QStringLiteral("TLODecoLine")));
    EXPECT_EQ(static_cast<int>(Site->DrawObjects().size()), objects);
    EXPECT_EQ(DecoLineMemory().Selected, 7);
}

TEST_F(DecoLineProperty, ADecoratedLineOpensItsOwnDialogAndALineTheLineDialog)
{
    MakePatterns();
    EXPECT_FALSE(Edit(AddLine(0), [](TfrmDecoLineProperty& dialog) { dialog.btnCancel->Click(); }));
    auto* plain = new TLOLine(Site);
    Site->AddObject(plain);
    WhenModal([](QWidget* modal) {
        EXPECT_NE(dynamic_cast<TfrmLineProperty*>(modal), nullptr);
        dynamic_cast<TfrmLineProperty&>(*modal).btnCancel->Click();
    });
    EXPECT_FALSE(DesignerList->EditObject(plain));
}
