/*
 * Checks that choosing a kind fills in a bitmap button's caption, modal result, default and cancel
 * flags and glyph, and that a click then acts on the form. The kinds are compared on a button
 * without a parent. The two form tests click the button once inside a modal loop and once on a
 * form shown plainly.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/Form.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace vcl;

TEST(BitBtn, AKindGivesCaptionGlyphAndModalResult)
{
    struct TCase {
        TBitBtnKind Kind;
        QString Caption;
        TModalResult Result;
        bool Default, Cancel;
    };
    for (const TCase& c : {TCase{TBitBtnKind::bkOK, QStringLiteral("OK"), mrOk, true, false},
                           TCase{TBitBtnKind::bkCancel, QStringLiteral("キャンセル"), mrCancel, false, true},
                           TCase{TBitBtnKind::bkYes, QStringLiteral("はい(&Y)"), mrYes, false, false},
                           TCase{TBitBtnKind::bkNo, QStringLiteral("いいえ(&N)"), mrNo, false, false},
                           TCase{TBitBtnKind::bkClose, QStringLiteral("閉じる"), mrNone, false, false}}) {
        TBitBtn button(nullptr);
        button.SetKind(c.Kind);
        EXPECT_EQ(button.Caption(), c.Caption);
        EXPECT_EQ(button.ModalResult(), c.Result) << c.Caption.toStdString();
        EXPECT_EQ(button.Default(), c.Default) << c.Caption.toStdString();
        EXPECT_EQ(button.Cancel(), c.Cancel) << c.Caption.toStdString();
        EXPECT_FALSE(button.Glyph()->Empty()) << c.Caption.toStdString();
    }
}

using BitBtnOnForm = ApplicationFixture;

TEST_F(BitBtnOnForm, ItsModalResultEndsTheModalLoop)
{
    TForm form(nullptr);
    auto* button = new TBitBtn(&form);
    button->setParent(&form);
    button->SetKind(TBitBtnKind::bkNo);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    // The click has to be arranged beforehand, because ShowModal does not return until the loop
    // ends. The button's mrNo then comes back as the form's result.
    WhenModal([button](QWidget*) { button->click(); });
    EXPECT_EQ(form.ShowModal(), mrNo);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BitBtnOnForm, ACloseButtonClosesItsForm)
{
    TForm form(nullptr);
    auto* button = new TBitBtn(&form);
    button->setParent(&form);
    // This kind carries mrNone, so the form closes here without a modal result to end it.
    button->SetKind(TBitBtnKind::bkClose);
    form.Show();
    button->click();
    EXPECT_FALSE(form.isVisible());
}
