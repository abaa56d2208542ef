#include "PropertyFixture.h"

#include "editor/properties/FJANCodeProperty.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "document/objects/ULOJANCode.h"
#include "platform/ui/Edit.h"

namespace {

class JANCodeProperty : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        RegisterJANCodeEditor();
    }
    TLOJANCode* AddCode()
    {
        auto* code = new TLOJANCode(Site);
        code->SetLogRect({50, 50, 450, 250});
        code->SetJANCode(QStringLiteral("4901234567894"));
        Site->AddObject(code);
        return code;
    }
    bool Edit(TDrawObject* obj, std::function<void(TfrmJANCodeProperty&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmJANCodeProperty*>(modal);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        return DesignerList->EditObject(obj);
    }
};

TEST_F(JANCodeProperty, TheEntryIsCheckedAndThePreviewHidesWhileItIsWrong)
{
    TLOJANCode* code = AddCode();
    Edit(code, [](TfrmJANCodeProperty& dialog) {
        EXPECT_FALSE(dialog.edtJANCode->testAttribute(Qt::WA_InputMethodEnabled));
        struct {
            const char* Entry;
            bool Valid;
        } const cases[] = {{"4901234567894", true}, {"4901234567890", false}, {"490123456789", true},
                           {"4901234", true},       {"49012345", false},      {"4901234a6789", false},
                           {"", false},             {"1234", false}};
        for (const auto& c : cases) {
            dialog.edtJANCode->SetText(QString::fromLatin1(c.Entry));
            EXPECT_EQ(dialog.IsValidEntry(), c.Valid) << c.Entry;
            EXPECT_EQ(dialog.dsPreview->isVisibleTo(&dialog), c.Valid) << c.Entry;
        }
        dialog.btnCancel->Click();
    });
}

TEST_F(JANCodeProperty, AWrongCodeIsRefusedAndTwelveDigitsGetTheirCheckDigit)
{
    TLOJANCode* code = AddCode();
    ExpectMessage(QStringLiteral("JANコードが正しくありません。"));
    EXPECT_TRUE(Edit(code, [](TfrmJANCodeProperty& dialog) {
        dialog.edtJANCode->SetText(QStringLiteral("4901234567890"));
        dialog.btnOk->Click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.edtJANCode->SetText(QStringLiteral("490123456789"));
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(code->JANCode(), QStringLiteral("4901234567894"));
    EXPECT_EQ(ActionHistory->Count(), 0);

    EXPECT_TRUE(Edit(code, [](TfrmJANCodeProperty& dialog) {
        dialog.edtJANCode->SetText(QStringLiteral("4512345"));
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(code->JANCode().size(), 8);
    EXPECT_TRUE(code->JANCode().startsWith(QStringLiteral("4512345")));
    EXPECT_EQ(ActionHistory->Count(), 1);
}

TEST_F(JANCodeProperty, ANewCodeOpensInAddModeWithItsSizeLeftToItsLayout)
{
    auto code = std::make_unique<TLOJANCode>(nullptr);
    code->SetJANCode(QStringLiteral("4901234567894"));
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmJANCodeProperty*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Caption(), QStringLiteral("JANｺｰﾄﾞの追加"));
        EXPECT_EQ(dialog->PageIndex(), 0);
        EXPECT_FALSE(dialog->frmPosition->esWidth->isEnabled());
        EXPECT_FALSE(dialog->frmPosition->esHeight->isEnabled());
        dialog->btnCancel->Click();
    });
    EXPECT_FALSE(DesignerList->EditObject(code.get()));
}

} // namespace
