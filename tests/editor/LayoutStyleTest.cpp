// The layout editor's style tool bar: the selection's style, the defaults, new objects
// and the shared colour grid.

#include "LayoutFixture.h"

#include "editor/properties/UColorSpecHistory.h"

#include "controls/FColorGrid.h"
#include "document/draw/UDOInterfaces.h"
#include "document/objects/ULOText.h"
#include "foundation/UAppFrame.h"
#include "imaging/UColorFill.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpeedButton.h"

#include <QLineEdit>

namespace {

// Works the style controls as a user would and checks where a choice ends up: in the selected
// objects, in the defaults when nothing is selected, or in the colour history. The helpers first
// set a control's state and then call its handler, in that order. The colour grid is a global that
// SetUp creates and TearDown deletes, and its one OnSelect handler belongs to whoever opened it
// last. SetUp clears the undo history at the end, so counts start with the test's own steps.
class LayoutStyle : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        CreateColorGrid();
        Layout()->act100->Execute();
        ActionHistory->Clear();
    }
    // The grid goes before the fixture's window, the reverse of the order in SetUp.
    void TearDown() override
    {
        delete frmColorGrid;
        LayoutFixture::TearDown();
    }
    // Picks Color (or the transparent cell) on the colour grid that Button opened.
    void PickColor(vcl::TSpeedButton* button, vcl::TColor color, bool transparent = false)
    {
        // The click has to come first: it makes the editor put its own handler into the grid. The
        // handler gets no colour as an argument, so the selection is set before it is called.
        ClickButton(button);
        ASSERT_TRUE(bool(frmColorGrid->OnSelect));
        frmColorGrid->SetSelection(color, transparent);
        frmColorGrid->OnSelect(frmColorGrid);
    }
    // The box's text as the user leaves it after typing.
    static void TypeInto(vcl::TComboBox* box, const QString& text)
    {
        box->SetText(text);
        box->OnChange(box);
    }
    static void ClickButton(vcl::TSpeedButton* button)
    {
        // A button whose group may be all up toggles, any other ends down however often it is
        // clicked.
        button->SetDown(button->AllowAllUp() ? !button->Down() : true);
        button->OnClick(button);
    }
    int HistoryCount() const
    {
        // A history object of its own counts what is stored under the macro's name, not what an
        // object in the editor may hold.
        TColorSpecHistory history(nullptr);
        history.SetFilename(ExpandMacroString(QStringLiteral("$(ColorSpecHistory)")));
        return history.GetCount();
    }
};

TEST_F(LayoutStyle, TheFontSizeBoxAppliesOnlySizesFrom6To998)
{
    TLOText* text = AddText({50, 50, 300, 150});
    text->SetSelected(true);
    const int before = text->GetFont()->Size();
    // The cases build on each other, since all of them type into the box for the same text: 5 and
    // 999 leave the starting size, 6 and 998 are applied, and "abc" has to keep the 998 of the
    // case before it.
    struct {
        const char* Typed;
        int Expected;
    } const cases[] = {{"5", before}, {"999", before}, {"6", 6}, {"998", 998}, {"abc", 998}};
    for (const auto& c : cases) {
        TypeInto(Layout()->cmbFontSize, QString::fromLatin1(c.Typed));
        EXPECT_EQ(text->GetFont()->Size(), c.Expected) << c.Typed;
    }
    // Two sizes applied: two undo steps "設定変更".
    EXPECT_EQ(ActionHistory->Count(), 2);
}

TEST_F(LayoutStyle, EachControlReachesOnlyTheObjectsThatAnswerItsCapability)
{
    TLOText* text = AddText({50, 50, 300, 150});
    TLORect* rect = AddRect({350, 50, 500, 200});
    text->SetSelected(true);
    rect->SetSelected(true);
    // Remembered to show that the brush colour passes the text by, although the text is selected
    // too.
    const vcl::TColor textFill = text->TextColor()->Color();

    ClickButton(Layout()->btnBold);
    EXPECT_TRUE(text->GetFont()->Style().Contains(vcl::TFontStyle::fsBold));
    ClickButton(Layout()->btnRightAlign);
    EXPECT_EQ(text->GetAlign(), 2);
    ClickButton(Layout()->btnFeedAngle45);
    EXPECT_EQ(text->GetFeedAngle(), 45);

    PickColor(Layout()->btnBrushColor, vcl::clRed);
    EXPECT_EQ(rect->FillColor()->Color(), vcl::clRed);
    EXPECT_TRUE(rect->FillInside());
    EXPECT_EQ(text->TextColor()->Color(), textFill);
    PickColor(Layout()->btnPenColor, vcl::clBlue);
    EXPECT_EQ(rect->FrameColor()->Color(), vcl::clBlue);
    // The pen colour is the one choice here that both objects answer: the rectangle with its
    // frame, the text with its own colour.
    EXPECT_EQ(text->GetColor()->Color(), vcl::clBlue);
    EXPECT_FALSE(Layout()->btnPenColor->Down());
    // Red and blue made one entry each. The count is absolute, so the stored history has to be
    // empty when the test starts.
    EXPECT_EQ(HistoryCount(), 2);

    // The transparent cell switches the fill off, keeps its colour and records nothing.
    PickColor(Layout()->btnBrushColor, vcl::clLime, true);
    EXPECT_FALSE(rect->FillInside());
    EXPECT_EQ(rect->FillColor()->Color(), vcl::clRed);
    EXPECT_EQ(HistoryCount(), 2);
}

TEST_F(LayoutStyle, WithNothingSelectedTheToolBarIsTheDefaultsWrittenAtClose)
{
    ClickButton(Layout()->btnItalic);
    ClickButton(Layout()->btnCentering);
    TypeInto(Layout()->cmbFontSize, QStringLiteral("36"));
    PickColor(Layout()->btnPenColor, vcl::clGreen);
    // Italic alone is stored as 2. The alignments are numbers as well: 1 centred, 2 right, 3 for
    // btnEquality.
    EXPECT_EQ(Layout()->DefaultStyle().FontStyle, 2);
    EXPECT_EQ(Layout()->DefaultStyle().Alignment, 1);
    EXPECT_EQ(Layout()->DefaultStyle().FontSize, 36);

    // Executing the command while the editor is open closes that editor, which writes its
    // defaults, and brings up another. From here on Layout() answers the new one.
    Main->actLayout->Execute();
    Drain();
    // The fallback of -1 differs from the expected values, so a setting that was never written
    // fails the comparison.
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("DefStyle"), -1), 2);
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("DefAlign"), -1), 1);
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("DefFontSize"), -1), 36);
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("DefPenColor"), -1), static_cast<int>(vcl::clGreen));
    // The next editor starts from them.
    EXPECT_TRUE(Layout()->btnItalic->Down());
    EXPECT_TRUE(Layout()->btnCentering->Down());
    EXPECT_EQ(Layout()->cmbFontSize->Text(), QStringLiteral("36"));
    EXPECT_EQ(Layout()->PenColor(), vcl::clGreen);
}

TEST_F(LayoutStyle, ANewObjectTakesTheSelectedObjectsStyleElseTheToolBars)
{
    ClickButton(Layout()->btnBold);
    // Made directly and not through AddText, so it is no part of the drawing and the test deletes
    // it at the end.
    auto* fromBar = new TLOText(Site());
    Layout()->StyleNewObject(fromBar);
    EXPECT_TRUE(fromBar->GetFont()->Style().Contains(vcl::TFontStyle::fsBold));
    EXPECT_EQ(fromBar->PopupMenu(), Layout()->popupObject);

    TLOText* selected = AddText({50, 50, 300, 150});
    selected->SetAlign(2);
    vcl::TFont font;
    font.Assign(selected->GetFont());
    // No style at all, while the tool bar still has bold down: the new object's font then tells
    // which of the two it was taken from.
    font.SetStyle({});
    font.SetSize(40);
    selected->SetFont(&font);
    selected->SetSelected(true);
    auto* fromSelection = new TLOText(Site());
    Layout()->StyleNewObject(fromSelection);
    EXPECT_EQ(fromSelection->GetAlign(), 2);
    EXPECT_EQ(fromSelection->GetFont()->Size(), 40);
    EXPECT_FALSE(fromSelection->GetFont()->Style().Contains(vcl::TFontStyle::fsBold));
    delete fromBar;
    delete fromSelection;
}

TEST_F(LayoutStyle, TheIdleStepShowsTheSelectionButLeavesTheFontNameBeingTyped)
{
    TLOText* text = AddText({50, 50, 300, 150});
    text->SetAlign(3);
    text->SetSelected(true);
    Layout()->IdleStep();
    EXPECT_TRUE(Layout()->btnEquality->Down());
    EXPECT_EQ(Layout()->cmbFontName->Text(), text->GetFont()->Name());

    Layout()->cmbFontName->setFocus();
    // The box counts as being typed in while it has the focus, and a widget gets the focus only in
    // the active window.
    QApplication::setActiveWindow(Main);
    Drain();
    // Written into the inner line edit, so the box now shows a name that the selected text does
    // not have. A refresh by the idle step would put the font's name back.
    Layout()->cmbFontName->findChild<QLineEdit*>()->setText(QStringLiteral("タイプ中"));
    Layout()->IdleStep();
    EXPECT_EQ(Layout()->cmbFontName->Text(), QStringLiteral("タイプ中"));
}

TEST_F(LayoutStyle, AClickThatLeavesNothingSelectedShowsTheDefaultsAgain)
{
    TLOText* text = AddText({50, 50, 300, 150});
    text->SetAlign(3);
    text->SetSelected(true);
    // Shows the alignment of the selection first, so that the return to the default is a visible
    // change.
    Layout()->IdleStep();
    ASSERT_TRUE(Layout()->btnEquality->Down());
    // The point lies outside the text, which ends at x 300 and y 150.
    Click(Site(), DevicePoint({550, 350}));
    EXPECT_FALSE(text->Selected());
    EXPECT_TRUE(Layout()->btnLeftAlign->Down());
    EXPECT_EQ(Layout()->cmbFontSize->Text(), QString::number(Layout()->DefaultStyle().FontSize));
}

TEST_F(LayoutStyle, TheColourGridAnswersWhoeverOpenedItLast)
{
    TLORect* rect = AddRect({350, 50, 500, 200});
    rect->SetSelected(true);
    ClickButton(Layout()->btnPenColor);
    // Another user of the grid takes it over in between.
    bool otherChose = false;
    // Replaces the editor's handler while the editor's pen button was the last to open the grid.
    frmColorGrid->OnSelect = [&otherChose](vcl::TObject*) { otherChose = true; };
    frmColorGrid->OnSelect(frmColorGrid);
    EXPECT_TRUE(otherChose);
    // The next opening by the editor is the editor's again.
    PickColor(Layout()->btnPenColor, vcl::clFuchsia);
    EXPECT_EQ(rect->FrameColor()->Color(), vcl::clFuchsia);
}

} // namespace
