#include "PropertyFixture.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/FRectProperty.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "document/objects/ULORect.h"
#include "imaging/UColorFill.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/RadioButton.h"

namespace {

class RectProperty : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        RegisterRectEditor();
    }
    template <class TShape>
    TShape* AddShape()
    {
        auto* shape = new TShape(Site);
        shape->SetLogRect({100, 100, 400, 300});
        shape->SetFrameWidth(30);
        shape->SetFillInside(true);
        TColorSpec fill;
        fill.SetColor(vcl::clRed);
        shape->SetFillColor(&fill);
        Site->AddObject(shape);
        return shape;
    }
    bool Edit(TDrawObject* obj, std::function<void(TfrmRectProperty&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmRectProperty*>(modal);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        return DesignerList->EditObject(obj);
    }
};

TEST_F(RectProperty, ACircleHasItsCaptionAndNoRoundedCorners)
{
    struct {
        bool Circle;
        const char* Caption;
    } const cases[] = {{false, "四角図形の設定"}, {true, "円図形の設定"}};
    for (const auto& c : cases) {
        TLORect* shape = c.Circle ? AddShape<TLOCircle>() : AddShape<TLORect>();
        Edit(shape, [&c, shape](TfrmRectProperty& dialog) {
            EXPECT_EQ(dialog.Caption(), QString::fromUtf8(c.Caption));
            EXPECT_EQ(dialog.cbRoundRect->isVisible(), !c.Circle);
            EXPECT_EQ(dialog.Preview()->ClassType().ClassName(), shape->ClassType().ClassName());
            dialog.btnCancel->Click();
        });
    }
}

TEST_F(RectProperty, TransparentDisablesTheFillPageAndKeepsTheFillColour)
{
    TLORect* shape = AddShape<TLORect>();
    EXPECT_TRUE(Edit(shape, [](TfrmRectProperty& dialog) {
        EXPECT_TRUE(dialog.frmFillColor->isEnabled());
        dialog.rbTransparent->SetChecked(true);
        EXPECT_FALSE(dialog.frmFillColor->isEnabled());
        EXPECT_FALSE(dialog.Preview()->FillInside());
        dialog.cbRoundRect->SetChecked(true);
        dialog.seFrameWidth->SetText(QStringLiteral("5"));
        dialog.btnOk->Click();
    }));
    EXPECT_FALSE(shape->FillInside());
    EXPECT_EQ(shape->FillColor()->Color(), vcl::clRed);
    EXPECT_TRUE(shape->RoundRect());
    EXPECT_EQ(shape->FrameWidth(), 50);
    EXPECT_EQ(ActionHistory->Count(), 1);
}

TEST_F(RectProperty, AThickFrameStaysWholeInThePreviewAndAZeroSizeDoesNotMoveIt)
{
    TLORect* shape = AddShape<TLORect>();
    Edit(shape, [](TfrmRectProperty& dialog) {
        dialog.seFrameWidth->SetText(QStringLiteral("20.0"));
        TLORect& preview = *dialog.Preview();
        ASSERT_EQ(preview.FrameWidth(), 200);
        vcl::TRect r;
        preview.GetEncloseBounds(r);
        // The outline lies half the frame inside the site on every side.
        EXPECT_EQ(r.Left, 100);
        EXPECT_EQ(r.Top, 100);
        EXPECT_GE(dialog.dsPreview->LogWidth(), r.Right + 100);
        EXPECT_GE(dialog.dsPreview->LogHeight(), r.Bottom + 100);
        dialog.frmPosition->esWidth->SetText(QStringLiteral("0"));
        vcl::TRect after;
        preview.GetEncloseBounds(after);
        EXPECT_EQ(after, r);
        dialog.btnCancel->Click();
    });
    EXPECT_EQ(shape->FrameWidth(), 30);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

} // namespace
