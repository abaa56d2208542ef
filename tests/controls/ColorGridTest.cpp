/*
 * Tests the colour grid, the colour dialog behind its other-colour cell and the pop-up form that
 * hosts a grid. Mouse events go to the centres of cells taken from the grid's current layout;
 * results come back through the change handler, the grid's state and grabbed pixels. The dialog
 * tests register a WhenModal action before the click that opens the dialog, and look at the custom
 * colours in the settings afterwards.
 */
#include "controls/FColorGrid.h"
#include "controls/UColorGrid.h"

#include "foundation/UAppFrame.h"

#include "platform/registry/Registry.h"
#include "support/ApplicationFixture.h"

#include <QColorDialog>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TColor PixelOf(const QImage& image, int x, int y)
{
    // Rebuilt as a TColor, red in the low byte, so that it compares directly with constants such
    // as clRed.
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

QPoint CentreOf(const TRect& r)
{
    // Right and bottom lie outside a cell, and the halves round down: cell 1, from 19 to 38 and 0
    // to 17, gives 28, 8.
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// The pop-up's grid: 157 x 105, 8 x 5 colours and the other-colour row.
struct TGridFixture {
    TGridFixture()
    {
        Grid.resize(157, 105);
        // Without a bevel the cells cover the whole area from 0, 0 to 157, 105, which the expected
        // rectangles rely on.
        Grid.SetBevelOuter(TBevelCut::bvNone);
        Grid.SetRowCount(5);
        Grid.SetUseOtherColor(true);
        // Records every notice in order, so a test can tell a missing choice from a repeated one.
        Grid.OnChangeColor = [this](TObject*, TColor color, bool transparent) {
            Chosen.push_back({color, transparent});
        };
    }
    void Press(int cell) { QTest::mousePress(&Grid, Qt::LeftButton, Qt::NoModifier, CentreOf(Cell(cell))); }
    void Release(int cell) { QTest::mouseRelease(&Grid, Qt::LeftButton, Qt::NoModifier, CentreOf(Cell(cell))); }
    void ClickCell(int cell) { QTest::mouseClick(&Grid, Qt::LeftButton, Qt::NoModifier, CentreOf(Cell(cell))); }
    // Reads the layout at each call, so it stays right after a test adds the transparent cell; an
    // index beyond the cells throws.
    TRect Cell(int cell) const { return Grid.Cells().at(static_cast<size_t>(cell)); }

    TColGrid Grid{nullptr};
    std::vector<std::pair<TColor, bool>> Chosen;
};

class ColorGridDialog : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        // The key is emptied first so that nothing from an earlier run is read, then the macro
        // names it for the settings, and then the first custom colour is stored.
        TRegistry().DeleteKey(QStringLiteral("\\Software\\ColorGridTest"));
        Frame.Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\ColorGridTest"));
        WriteSettingString(QStringLiteral("CustomColors"), QStringLiteral("ColorA=123456\r\n"));
    }

    TAppFrame Frame{nullptr};
};

} // namespace

TEST(ColGrid, CellsShareTheAreaAndTheRemainderGoesToTheLastRowsAndColumns)
{
    TGridFixture f;
    const auto& cells = f.Grid.Cells();
    ASSERT_EQ(cells.size(), 41u);
    struct TCase {
        int Index;
        TRect Rect;
    };
    // 157 / 8 is 19 with 5 left over, so three columns of 19 end at 57 and five of 20 follow. The
    // height is shared by six rows, the other-colour row included: 105 / 6 is 17 with 3 left over,
    // so the rows from 51 down are 18 high.
    const TCase cases[] = {
        {0, {0, 0, 19, 17}},         {2, {38, 0, 57, 17}},      {3, {57, 0, 77, 17}},
        {7, {137, 0, 157, 17}},      {16, {0, 34, 19, 51}},     {24, {0, 51, 19, 69}},
        {39, {137, 69, 157, 87}},    {40, {0, 87, 157, 105}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(cells[static_cast<size_t>(c.Index)], c.Rect) << c.Index;

    f.Grid.SetUseTransparent(true);
    ASSERT_EQ(f.Grid.Cells().size(), 42u);
    EXPECT_EQ(f.Grid.Cells()[40], (TRect{0, 87, 109, 105}));
    EXPECT_EQ(f.Grid.Cells()[41], (TRect{109, 87, 157, 105}));
    EXPECT_EQ(f.Grid.CellAt(120, 90), f.Grid.TransparentIndex());
    // The right edge is exclusive: 157 is already outside the last cell.
    EXPECT_EQ(f.Grid.CellAt(157, 90), -1);
}

TEST(ColGrid, NoColumnsOrRowsGiveNoColourCellsAndUnreadableColoursGiveEmptyFaces)
{
    TGridFixture f;
    f.Grid.SetColCount(0);
    EXPECT_EQ(f.Grid.Cells().size(), 1u); // the other-colour row alone
    // Painting has to cope with no columns, and further down with no rows, where sharing out the
    // width or height would divide by zero.
    f.Grid.grab();
    f.Grid.SetColCount(8);
    f.Grid.SetRowCount(0);
    EXPECT_EQ(f.Grid.CellAt(5, 5), -1);
    f.Grid.grab();

    f.Grid.SetRowCount(5);
    f.Grid.ColorList()->Clear();
    f.Grid.ColorList()->Add(QStringLiteral("clRed"));
    f.Grid.ColorList()->Add(QStringLiteral("nonsense"));
    EXPECT_EQ(f.Grid.CellColor(0), std::optional<TColor>(clRed));
    EXPECT_EQ(f.Grid.CellColor(1), std::nullopt);
    EXPECT_EQ(f.Grid.CellColor(20), std::nullopt); // beyond the list
    const QImage image = f.Grid.grab().toImage();
    // The points lie in cell 0, in cell 1 with the unreadable entry, and in column 4 of row 3,
    // which is cell 3 x 8 + 4 = 28, beyond the two entries.
    EXPECT_EQ(PixelOf(image, 9, 8), clRed);
    EXPECT_EQ(PixelOf(image, 28, 8), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelOf(image, 85, 60), ColorToRGB(clBtnFace));
    // Cells without a colour can be clicked but choose nothing, so the handler stays silent and
    // the colour remains black.
    f.ClickCell(1);
    f.ClickCell(20);
    EXPECT_TRUE(f.Chosen.empty());
    EXPECT_EQ(f.Grid.DefaultColor(), clBlack);
}

TEST(ColGrid, TheCurrentColourIsDrawnPressed)
{
    TGridFixture f;
    f.Grid.SetDefaultColor(clRed);
    EXPECT_EQ(f.Grid.CurrentCell(), 1);
    // Column 1 starts at 19, so this point is just inside the cell's top left corner and shows its
    // face, not its colour.
    EXPECT_EQ(PixelOf(f.Grid.grab().toImage(), 20, 1), TColor(0xE0E0E0)); // the pressed face

    // A colour that isn't in the list makes the other-colour cell, index 40, the current one.
    f.Grid.SetDefaultColor(0x123456);
    EXPECT_EQ(f.Grid.CurrentCell(), 40);
    const QImage image = f.Grid.grab().toImage();
    EXPECT_EQ(PixelOf(image, 20, 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelOf(image, 8, 96), TColor(0x123456)); // the swatch

    // Transparency without a transparent cell: nothing is pressed.
    f.Grid.SetTransparent(true);
    EXPECT_TRUE(f.Grid.Transparent());
    EXPECT_EQ(f.Grid.CurrentCell(), -1);
    // Leaving transparency gives black, not the colour that was set before it.
    f.Grid.SetTransparent(false);
    EXPECT_EQ(f.Grid.DefaultColor(), clBlack);
}

TEST(ColGrid, OnlyAReleaseOnThePressedCellChoosesIt)
{
    TGridFixture f;
    f.Press(1);
    EXPECT_EQ(f.Grid.PressedIndex(), 1);
    EXPECT_EQ(f.Grid.HotIndex(), 1);
    // The release ends the press without a choice, and the cell under the mouse becomes the hot
    // one.
    f.Release(5);
    EXPECT_TRUE(f.Chosen.empty());
    EXPECT_EQ(f.Grid.DefaultColor(), clBlack);
    EXPECT_EQ(f.Grid.PressedIndex(), -1);
    EXPECT_EQ(f.Grid.HotIndex(), 5);

    f.ClickCell(5);
    EXPECT_EQ(f.Chosen, (std::vector<std::pair<TColor, bool>>{{clBlue, false}}));
    EXPECT_EQ(f.Grid.DefaultColor(), clBlue);

    f.Grid.SetUseTransparent(true);
    f.ClickCell(f.Grid.TransparentIndex());
    EXPECT_EQ(f.Chosen.back(), std::make_pair(clNone, true));
    EXPECT_TRUE(f.Grid.Transparent());
}

TEST_F(ColorGridDialog, OKTakesTheDialogsColourAndKeepsTheCustomColours)
{
    TGridFixture f;
    // Set up before the click, because the click returns only after the modal dialog has closed.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The stored text is hexadecimal with blue first, so 123456 is red 0x56, green 0x34 and
        // blue 0x12. This shows that the settings were loaded before the dialog opened.
        EXPECT_EQ(QColorDialog::customColor(0), QColor(0x56, 0x34, 0x12));
        dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
        QColorDialog::setCustomColor(1, QColor(0xAA, 0xBB, 0xCC));
        dialog->accept();
    });
    f.ClickCell(40);
    EXPECT_EQ(f.Chosen, (std::vector<std::pair<TColor, bool>>{{0x332211, false}}));
    EXPECT_EQ(f.Grid.DefaultColor(), TColor(0x332211));
    const QStringList stored = ReadSettingString(QStringLiteral("CustomColors"), QString()).split(QStringLiteral("\r\n"));
    // Slot 1 comes back as ColorB with its bytes in the same blue-first order, and the untouched
    // slot after it is stored as white.
    EXPECT_EQ(stored.mid(0, 3), (QStringList{"ColorA=123456", "ColorB=CCBBAA", "ColorC=FFFFFF"}));
}

TEST_F(ColorGridDialog, CancelChangesNothing)
{
    TGridFixture f;
    WhenModal([](QWidget* modal) {
        // Qt keeps the custom colours for the whole process, so this change survives the cancel
        // there; what must not change is the stored setting.
        QColorDialog::setCustomColor(0, QColor(0xAA, 0xBB, 0xCC));
        static_cast<QDialog*>(modal)->reject();
    });
    f.ClickCell(40);
    EXPECT_TRUE(f.Chosen.empty());
    EXPECT_EQ(f.Grid.DefaultColor(), clBlack);
    EXPECT_EQ(ReadSettingString(QStringLiteral("CustomColors"), QString()), QStringLiteral("ColorA=123456\r\n"));
}

TEST_F(ColorGridDialog, ThePopUpHidesAfterAChoiceOrACancelAndReportsEachOnce)
{
    CreateColorGrid();
    ASSERT_NE(frmColorGrid, nullptr);
    TfrmColorGrid& form = *frmColorGrid;
    EXPECT_EQ(form.ColGrid->ColorList()->Count(), 40);
    EXPECT_EQ(form.ColGrid->ColorList()->Strings(39), QStringLiteral("$007f3fbf"));
    int selects = 0;
    int cancels = 0;
    form.OnSelect = [&](TObject*) { ++selects; };
    form.OnCancel = [&](TObject*) { ++cancels; };

    // The form accepts a transparent selection even before the transparent cell is allowed.
    form.SetSelection(clRed, true);
    EXPECT_TRUE(form.GetTransparent());
    form.SetAllowTransparent(1);
    EXPECT_TRUE(form.ColGrid->UseTransparent());
    form.SetSelection(clRed, false);
    EXPECT_EQ(form.GetColor(), clRed);

    form.Show();
    QTest::mouseClick(form.ColGrid, Qt::LeftButton, Qt::NoModifier, CentreOf(form.ColGrid->Cells()[5]));
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(form.GetColor(), clBlue);
    EXPECT_FALSE(form.isVisible());

    form.Show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Called by hand on the hidden form: it must not add a second cancel to the one from Escape.
    // The count of one also shows that hiding after the choice above was not taken for a cancel.
    form.FormDeactivate(&form); // the lost activation after hiding
    EXPECT_EQ(cancels, 1);

    form.Show();
    form.close(); // Qt closes a pop-up on a click elsewhere
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(selects, 1);
}
