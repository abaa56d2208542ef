#include "MaterialPropertyFixture.h"

#include "editor/properties/FDecoString.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "document/objects/ULODecoString.h"
#include "document/text/UImageFont.h"
#include "imaging/UImagePack.h"
#include "platform/graphics/Graphic.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"


namespace {

class DecoString : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        DecoStringMemory() = {};
        FinalizeImageFont();
        RegisterDecoStringEditor();
    }
    void TearDown() override
    {
        FinalizeImageFont();
        DecoStringMemory() = {};
        MaterialPropertyFixture::TearDown();
    }
    TLODecoString* AddString(int fontNo)
    {
        auto* str = new TLODecoString(Site);
        str->SetText(QStringLiteral("Label"));
        str->SetFontNo(fontNo);
        str->SetAlign(1);
        str->SetLogRect(vcl::TRect{100, 100, 400, 160});
        Site->AddObject(str);
        return str;
    }
    static bool Edit(TDrawObject* obj, std::function<void(TfrmDecoString&)> action)
    {
        return EditWith<TfrmDecoString>(obj, std::move(action));
    }
    static void ChooseFont(TfrmDecoString& dialog, int item)
    {
        dialog.lbFont->SetItemIndex(item);
        dialog.lbFont->OnClick(dialog.lbFont);
    }
};

} // namespace

TEST_F(DecoString, TheFontsAreTheNumberedEntriesOfTheFontFolderInNameOrder)
{
    MakeFonts();
    TLODecoString* str = AddString(2);
    EXPECT_FALSE(Edit(str, [](TfrmDecoString& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("飾り文字の編集・設定"));
        EXPECT_EQ(dialog.FontNumbers(), (std::vector<int>{1, 10, 2}));
        EXPECT_EQ(dialog.lbFont->Count(), 3);
        EXPECT_EQ(dialog.lbFont->ItemIndex(), 2);
        EXPECT_EQ(dialog.cmbAlign->ItemIndex(), 1);
        EXPECT_EQ(dialog.edText->Text(), QStringLiteral("Label"));
        EXPECT_FALSE(dialog.edText->testAttribute(Qt::WA_InputMethodEnabled));
        // Each font's sample is drawn with it over the transparent colour.
        vcl::TPicture sample;
        dialog.SamplePack->GetImage(sample, 1);
        TImageFont font;
        font.SetFontNo(10);
        font.SetHeight(26);
        EXPECT_EQ(sample.Width(), font.TextExtent(QStringLiteral("Vextra2004!")).cx);
        EXPECT_TRUE(sample.Graphic()->Transparent());
        dialog.btnCancel->Click();
    }));
    EXPECT_EQ(Prompts, QStringList());
}

TEST_F(DecoString, WithoutFontsNothingIsShownAndNothingChanges)
{
    TLODecoString* str = AddString(1);
    EXPECT_TRUE(ShowsNothing([str] { EXPECT_FALSE(DesignerList->EditObject(str)); }));
    const size_t objects = Site->DrawObjects().size();
    EXPECT_TRUE(ShowsNothing([this] { EXPECT_FALSE(DesignerList->CreateObject(Site, QStringLiteral("TLODecoString"))); }));
    EXPECT_EQ(Site->DrawObjects().size(), objects);
    EXPECT_EQ(Prompts, (QStringList{QStringLiteral("飾り文字データ"), QStringLiteral("飾り文字データ")}));
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(DecoString, OkRefusesCharactersWithoutGlyphsAndAnEmptyText)
{
    MakeFonts();
    TLODecoString* str = AddString(1);
    struct TCase {
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        {"ABC-1", "飾り文字には「A～Z、a～z、0～9、?、!」しか使えません"},
        {"Ａbc", "飾り文字には「A～Z、a～z、0～9、?、!」しか使えません"},
        {"", "文字列が入力されていません"},
    };
    for (const TCase& c : cases) {
        EXPECT_FALSE(Edit(str, [this, &c](TfrmDecoString& dialog) {
            dialog.ChoosePage(1);
            dialog.edText->SetText(QString::fromUtf8(c.Text));
            ExpectMessage(QString::fromUtf8(c.Message));
            dialog.btnOk->Click();
            EXPECT_TRUE(dialog.isVisible()) << c.Text;
            EXPECT_EQ(dialog.PageIndex(), 0) << c.Text;
            dialog.btnCancel->Click();
        }));
    }
    EXPECT_TRUE(Edit(str, [](TfrmDecoString& dialog) {
        dialog.edText->SetText(QStringLiteral("Hello World 2!?"));
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(str->Text(), QStringLiteral("Hello World 2!?"));
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));
}

TEST_F(DecoString, AStringWhoseFontIsNotInstalledKeepsItsFont)
{
    MakeFonts();
    TLODecoString* str = AddString(7);
    EXPECT_TRUE(Edit(str, [](TfrmDecoString& dialog) {
        EXPECT_EQ(dialog.lbFont->ItemIndex(), -1);
        dialog.edText->SetText(QStringLiteral("New"));
        EXPECT_EQ(dialog.Preview()->FontNo(), 7);
        dialog.cmbAlign->SetItemIndex(3);
        dialog.cmbAlign->OnChange(dialog.cmbAlign);
        EXPECT_EQ(dialog.Preview()->Align(), 3);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(str->FontNo(), 7);
    EXPECT_EQ(str->Text(), QStringLiteral("New"));
    EXPECT_EQ(str->Align(), 3);
    // A chosen font is stored.
    EXPECT_TRUE(Edit(str, [](TfrmDecoString& dialog) {
        ChooseFont(dialog, 1);
        EXPECT_EQ(dialog.Preview()->FontNo(), 10);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(str->FontNo(), 10);
}

TEST_F(DecoString, ANewStringIsSizedToItsTextAtTheGlyphHeight)
{
    MakeFonts();
    DecoStringMemory().Page = 1;
    const size_t objects = Site->DrawObjects().size();
    WhenModal([](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmDecoString&>(*modal);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("飾り文字の追加"));
        EXPECT_EQ(dialog.PageIndex(), 0);
        EXPECT_FALSE(dialog.frmPosition->esWidth->isEnabled());
        EXPECT_FALSE(dialog.frmPosition->esHeight->isEnabled());
        ChooseFont(dialog, 2);
        dialog.edText->SetText(QStringLiteral("AB"));
        TImageFont font;
        font.SetFontNo(2);
        font.SetHeight(100);
        EXPECT_EQ(dialog.Preview()->GetHeight(), 100);
        EXPECT_EQ(dialog.Preview()->GetWidth(), font.TextExtent(QStringLiteral("AB")).cx);
        EXPECT_EQ(dialog.dsPreview->LogWidth(), dialog.Preview()->GetWidth());
        dialog.btnOk->Click();
    });
    EXPECT_TRUE(DesignerList->CreateObject(Site, QStringLiteral("TLODecoString")));
    ASSERT_EQ(Site->DrawObjects().size(), objects + 1);
    auto* str = dynamic_cast<TLODecoString*>(Site->DrawObjects().back());
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->Text(), QStringLiteral("AB"));
    EXPECT_EQ(str->FontNo(), 2);
    EXPECT_GT(str->GetWidth(), 0);
    EXPECT_EQ(DecoStringMemory().Page, 0);
}
