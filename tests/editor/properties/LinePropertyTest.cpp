#include "PropertyFixture.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FLineProperty.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/UTabPanel.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOLine.h"
#include "imaging/UColorFill.h"
#include "imaging/URectGrad.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/ui/CheckBox.h"

namespace {

QByteArray StreamOf(vcl::TComponent& component)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, component);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

class LineProperty : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        RegisterLineEditor();
    }

    // A line with every property away from its default, some beyond the dialog's ranges.
    template <class TLine>
    TLine* AddLine()
    {
        auto* line = new TLine(Site);
        line->SetStartX(-50);
        line->SetStartY(120);
        line->SetEndX(400);
        line->SetEndY(90);
        line->SetLineWidth(300);
        line->SetBlendRatio(40);
        line->SetDontPrint(true);
        TColorSpec color;
        color.SetKind(TColorSpecKind::cskGradation);
        color.SetGradKind(rgGradationKind::rgkCircleToRim);
        color.SetGradColor(0, vcl::clRed);
        line->SetLineColor(&color);
        Site->AddObject(line);
        line->SetMovable(false);
        return line;
    }

    // Edits Obj through the registry with Action on the dialog.
    bool Edit(TDrawObject* obj, std::function<void(TfrmLineProperty&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmLineProperty*>(modal);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        return DesignerList->EditObject(obj);
    }
};

TEST_F(LineProperty, AnUnchangedOkKeepsEveryPropertyAndRecordsNothing)
{
    auto* line = AddLine<TLOLine>();
    const QByteArray before = StreamOf(*line);
    EXPECT_TRUE(Edit(line, [](TfrmLineProperty& dialog) { dialog.btnOk->Click(); }));
    EXPECT_EQ(StreamOf(*line), before);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(LineProperty, AChangeIsOneUndoStepAndCancelKeepsTheLine)
{
    auto* line = AddLine<TLOLine>();
    const QByteArray before = StreamOf(*line);
    EXPECT_FALSE(Edit(line, [](TfrmLineProperty& dialog) {
        dialog.Points.seEndX->SetText(QStringLiteral("10"));
        dialog.seLineWidth->SetText(QStringLiteral("5"));
        EXPECT_EQ(dialog.Preview()->LineWidth(), 50);
        dialog.btnCancel->Click();
    }));
    EXPECT_EQ(StreamOf(*line), before);
    EXPECT_TRUE(Edit(line, [](TfrmLineProperty& dialog) {
        dialog.Points.seEndX->SetText(QStringLiteral("10"));
        dialog.seBlend->SetText(QStringLiteral("150"));
        dialog.Points.cbLock->SetChecked(false);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(line->EndX(), 100);
    EXPECT_EQ(line->BlendRatio(), 100);
    EXPECT_TRUE(line->Movable());
    EXPECT_EQ(line->StartX(), -50);
    EXPECT_EQ(line->LineWidth(), 300);
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));
    ActionHistory->Undo();
    EXPECT_EQ(StreamOf(*line), before);
}

TEST_F(LineProperty, LinesAndArcsHaveTheirCaptionsAndRememberTheirPagesApart)
{
    auto* line = AddLine<TLOLine>();
    auto* arc = AddLine<TLOCurve>();
    Edit(line, [](TfrmLineProperty& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("直線の設定"));
        dialog.ChoosePage(1);
        dialog.btnCancel->Click();
    });
    Edit(arc, [](TfrmLineProperty& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("円弧の設定"));
        EXPECT_EQ(dialog.PageIndex(), 0);
        EXPECT_EQ(dialog.TabbedPanel1->TabIndex(), 0);
        dialog.btnCancel->Click();
    });
    Edit(line, [](TfrmLineProperty& dialog) {
        EXPECT_EQ(dialog.PageIndex(), 1);
        dialog.ChoosePage(0);
        dialog.btnCancel->Click();
    });
}

TEST_F(LineProperty, ThePreviewStartsAtTheSitesOriginWhereverThePointsLie)
{
    auto* line = AddLine<TLOLine>();
    Edit(line, [](TfrmLineProperty& dialog) {
        dialog.seLineWidth->SetText(QStringLiteral("1"));
        dialog.Points.seStartX->SetText(QStringLiteral("80"));
        dialog.Points.seEndX->SetText(QStringLiteral("20"));
        vcl::TRect bounds;
        dialog.Preview()->GetEncloseBounds(bounds);
        EXPECT_EQ(bounds.Left, 0);
        EXPECT_EQ(bounds.Top, 0);
        EXPECT_EQ(bounds.Right, dialog.dsPreview->LogWidth());
        EXPECT_EQ(bounds.Bottom, dialog.dsPreview->LogHeight());
        EXPECT_GT(dialog.Preview()->StartX(), dialog.Preview()->EndX());
        dialog.btnCancel->Click();
    });
}

} // namespace
