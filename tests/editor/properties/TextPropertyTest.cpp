#include "PropertyFixture.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/FShadowSample.h"
#include "editor/properties/FTextEdit.h"
#include "editor/properties/FDateProperty.h"
#include "editor/properties/FTextProperty.h"
#include "editor/properties/FTransformProperty.h"
#include "editor/properties/LoadedSpinEdit.h"
#include "editor/properties/PropertyDialogServices.h"

#include "document/label/ULabelData.h"
#include "foundation/UAppFrame.h"
#include "document/objects/ULOField.h"
#include "document/objects/ULOText.h"
#include "document/objects/ULOWizardText.h"
#include "document/papers/UProductInfo.h"
#include "imaging/UColorFill.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioGroup.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QByteArray StreamOf(vcl::TComponent& component)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, component);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

class TextProperty : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("CoonsDistortionData"),
                                  vcl::FromNativePath(QCoreApplication::applicationDirPath() +
                                                      QStringLiteral("/labeldesigner.cdd")));
        RegisterTextEditor();
        PropertyDialogServices().Document = [this] { return &Document; };
    }
    void TearDown() override
    {
        PropertyDialogServices() = TPropertyDialogServices();
        PropertyFixture::TearDown();
    }

    // A text with every property away from its default.
    TLOText* AddText()
    {
        auto* text = new TLOText(Site);
        text->Text()->SetText(QStringLiteral("一行目\n二行目"));
        text->SetLogRect({100, 100, 600, 400});
        text->Font()->SetSize(30);
        text->Font()->SetStyle(vcl::TFontStyles{vcl::TFontStyle::fsBold});
        text->SetCharSpacing(-2);
        text->SetLineSpacing(15);
        text->SetAlign(1);
        text->SetVertical(true);
        text->SetOutline(true);
        text->SetOutLineWidth(1200); // beyond the edit's 99.9 mm
        text->SetShadow(9);
        text->SetShadowOffsetX(60);
        text->SetShadowOffsetY(-5);
        text->SetBlendRatio(70);
        TColorSpec red;
        red.SetColor(vcl::clRed);
        text->SetTextColor(&red);
        Site->AddObject(text);
        return text;
    }
    bool Edit(TDrawObject* obj, std::function<void(TfrmTextProperty&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmTextProperty*>(modal);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        return DesignerList->EditObject(obj);
    }

    TLabelData Document{nullptr};
};

TEST_F(TextProperty, AnUnchangedOkKeepsEveryPropertyAndRecordsNothing)
{
    TLOText* text = AddText();
    const QByteArray before = StreamOf(*text);
    EXPECT_TRUE(Edit(text, [](TfrmTextProperty& dialog) { dialog.btnOk->Click(); }));
    EXPECT_EQ(StreamOf(*text), before);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(TextProperty, AChangeIsOneStepAndCancelKeepsTheText)
{
    TLOText* text = AddText();
    const QByteArray before = StreamOf(*text);
    EXPECT_FALSE(Edit(text, [](TfrmTextProperty& dialog) {
        dialog.frmTextEdit->memText->SetText(QStringLiteral("別の文字"));
        EXPECT_EQ(dialog.Copy()->Text()->Strings(0), QStringLiteral("別の文字"));
        dialog.rbOutlineOff->SetChecked(true);
        dialog.btnCancel->Click();
    }));
    EXPECT_EQ(StreamOf(*text), before);
    EXPECT_TRUE(Edit(text, [](TfrmTextProperty& dialog) {
        dialog.frmTextEdit->memText->SetText(QStringLiteral("別の文字"));
        dialog.rbShadowOff->SetChecked(true);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(text->Text()->Strings(0), QStringLiteral("別の文字"));
    EXPECT_EQ(text->Shadow(), 0);
    EXPECT_EQ(text->OutLineWidth(), 1200);
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));
    ActionHistory->Undo();
    EXPECT_EQ(StreamOf(*text), before);
}

TEST_F(TextProperty, OkRefusesAnEmptyTypedTextAndADistortionWithoutPattern)
{
    TLOText* text = AddText();
    ExpectMessage(QStringLiteral("文字が入力されていません"));
    ExpectMessage(QStringLiteral("変形パターンが指定されていません"));
    Edit(text, [](TfrmTextProperty& dialog) {
        dialog.ChoosePage(TfrmTextProperty::pgOutline);
        dialog.frmTextEdit->memText->Lines()->Clear();
        dialog.btnOk->Click();
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        EXPECT_EQ(dialog.PageIndex(), TfrmTextProperty::pgText);
        dialog.frmTextEdit->memText->SetText(QStringLiteral("文字"));
        dialog.frmTransformProperty->rbTransformOn->SetChecked(true);
        dialog.btnOk->Click();
        EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
        EXPECT_EQ(dialog.PageIndex(), TfrmTextProperty::pgProperty);
        dialog.btnCancel->Click();
    });
}

TEST_F(TextProperty, ANewTextOpensOnTheTextPageAndEnterInTheMemoBreaksTheLine)
{
    TLOText* text = AddText();
    Edit(text, [](TfrmTextProperty& dialog) {
        dialog.ChoosePage(TfrmTextProperty::pgPosition);
        dialog.btnCancel->Click();
    });
    TLOText fresh(nullptr);
    fresh.SetLogRect({0, 0, 300, 100});
    WhenModal([](QWidget* modal) {
        auto& dialog = *dynamic_cast<TfrmTextProperty*>(modal);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("文字の追加"));
        EXPECT_EQ(dialog.PageIndex(), TfrmTextProperty::pgText);
        QPlainTextEdit* memo = dialog.frmTextEdit->memText->Editor();
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QTest::keyClick(memo, Qt::Key_Return);
        RunEventsFor(200);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab\n"));
        dialog.btnOk->Click();
    });
    EXPECT_TRUE(DesignerList->EditObject(&fresh));
    EXPECT_EQ(fresh.Text()->Strings(0), QStringLiteral("ab"));
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(TextProperty, FieldInputTakesTheItemsLinesAndAMissingEnglishItemGivesNone)
{
    TProductItem* item = Document.CreatorInfoJ()->Items()->GetItem(0);
    item->Info()->SetText(QStringLiteral("会社名"));
    while (Document.CreatorInfoE()->Items()->Count() > 2)
        Document.CreatorInfoE()->Items()->Delete(Document.CreatorInfoE()->Items()->Count() - 1);
    TLOText* text = AddText();
    Edit(text, [](TfrmTextProperty& dialog) {
        TfrmTextEdit& page = *dialog.frmTextEdit;
        page.rbInputField->SetChecked(true);
        page.rgFieldType->SetItemIndex(1);
        EXPECT_EQ(page.memField->Lines()->Text(), QStringLiteral("会社名\r\n"));
        EXPECT_EQ(dialog.Copy()->FieldNo(), 1);
        page.rgFieldType->SetItemIndex(2);
        EXPECT_EQ(page.cmbFieldName->Items()->Count(), 11);
        page.cmbFieldName->SetItemIndex(7);
        page.cmbFieldName->OnChange(page.cmbFieldName);
        EXPECT_EQ(page.memField->Lines()->Count(), 0);
        EXPECT_TRUE(page.HasText());
        dialog.btnOk->Click();
    });
    EXPECT_EQ(text->FieldNo(), 8);
    EXPECT_EQ(text->FieldType(), TFieldType::ftCreatorEnglish);
}

TEST_F(TextProperty, WithTheSpecialSettingChoosingAnItemCopiesNoText)
{
    Document.CreatorInfoJ()->Items()->GetItem(0)->Info()->SetText(QStringLiteral("会社名"));
    WriteSettingBool(QStringLiteral("Special"), true);
    TLOText* text = AddText();
    Edit(text, [](TfrmTextProperty& dialog) {
        TfrmTextEdit& page = *dialog.frmTextEdit;
        page.rbInputField->SetChecked(true);
        page.rgFieldType->SetItemIndex(1);
        EXPECT_EQ(page.memField->Lines()->Count(), 0);
        dialog.btnCancel->Click();
    });
}

TEST_F(TextProperty, DatesReachTheDateDesignerRegisteredAfterIt)
{
    RegisterDateEditor();
    auto* date = new TLODate(Site);
    Site->AddObject(date);
    WhenModal([](QWidget* modal) {
        EXPECT_NE(dynamic_cast<TfrmDateProperty*>(modal), nullptr);
        dynamic_cast<TPropertyDialog*>(modal)->btnCancel->Click();
    });
    EXPECT_FALSE(DesignerList->EditObject(date));
}

} // namespace
