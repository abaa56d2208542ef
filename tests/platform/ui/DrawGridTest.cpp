/*
 * Tests a grid of cells from its geometry up to its editing. One fixture builds a small grid with
 * known sizes and keeps the cell texts in a map that the edit events read and write. The tests
 * then drive the grid through its methods or through sent keys and mouse events. They aim the
 * mouse with CellRect, so the layout checked in the first test is the base for the others.
 */
#include "platform/ui/DrawGrid.h"

#include "platform/ui/SentInput.h"

#include "platform/graphics/Canvas.h"

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace vcl;

namespace {

// Three columns of 30, 40 and 50 pixels, six rows of 20 with one fixed row and column,
// lines of 1 pixel, in a grid 84 pixels high: the header and three scrolled rows fit.
struct TDrawGridFixture : ::testing::Test {
    TDrawGridFixture()
    {
        grid.resize(200, 84);
        grid.SetColCount(3);
        grid.SetRowCount(6);
        grid.SetDefaultRowHeight(20);
        grid.SetColWidths(0, 30);
        grid.SetColWidths(1, 40);
        grid.SetColWidths(2, 50);
        // Reading a cell that has no text yet adds an empty one to the map.
        grid.OnGetEditText = [this](TObject*, int col, int row, QString& value) { value = texts[{col, row}]; };
        grid.OnSetEditText = [this](TObject*, int col, int row, const QString& value) {
            texts[{col, row}] = value;
            ++stores;
        };
        grid.show();
    }
    // Follows the current scrolling and holds only for a cell that is shown, since CellRect is
    // empty for one scrolled out. Cell (1, 3) unscrolled is 31 to 71 by 63 to 83 and gives (51,
    // 73).
    QPoint CellCentre(int col, int row) const
    {
        const TRect r = grid.CellRect(col, row);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    TDrawGrid grid{nullptr};
    std::map<std::pair<int, int>, QString> texts;
    int stores = 0;
};

} // namespace

TEST_F(TDrawGridFixture, CellsLieByTheirSizesAndScroll)
{
    EXPECT_EQ(grid.CellRect(0, 0), (TRect{0, 0, 30, 20}));
    // Left is 30 + 1 + 40 + 1 = 72 and top is 20 + 1 = 21, counting the lines between cells. Right
    // and bottom lie one past the cell.
    EXPECT_EQ(grid.CellRect(2, 1), (TRect{72, 21, 122, 41}));
    EXPECT_EQ(grid.VisibleRowCount(), 3);
    int col = 0;
    int row = 0;
    // Column 2 covers x 72 to 121 and row 2 covers y 42 to 61. The next point, x 190, is right of
    // all columns and gives -1.
    grid.MouseToCell(75, 45, col, row);
    EXPECT_EQ(std::pair(col, row), std::pair(2, 2));
    grid.MouseToCell(190, 45, col, row);
    EXPECT_EQ(col, -1);

    // Only three scrolled rows fit, so rows 3, 4 and 5 are shown to bring row 5 into view.
    grid.SetRow(5);
    EXPECT_EQ(grid.TopRow(), 3);
    EXPECT_EQ(grid.CellRect(1, 1), TRect{});
    // Third of the scrolled rows: 21 + 2 * 21 = 63.
    EXPECT_EQ(grid.CellRect(1, 5), (TRect{31, 63, 71, 83}));
    // The first place below the header, y 21 to 40, now belongs to row 3.
    grid.MouseToCell(40, 25, col, row);
    EXPECT_EQ(row, 3);
    grid.SetRow(1);
    EXPECT_EQ(grid.TopRow(), 1);
    // Fixed and missing cells are not selected.
    grid.FocusCell(0, 2);
    grid.FocusCell(1, 9);
    EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(1, 1));
    grid.SetRowCount(3);
    grid.SetRow(2);
    // Row 2 no longer exists after this, so the current row falls back to the last one, 1.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(TDrawGridFixture, OwnerDrawingGetsEachShownCellWithItsState)
{
    // Selecting whole rows marks columns 1 and 2 of row 2, but not the fixed column 0.
    grid.SetOptions(TGridOptions{TGridOption::goRowSelect});
    grid.FocusCell(2, 2);
    std::vector<std::pair<int, int>> selected;
    std::vector<std::pair<int, int>> fixed;
    int cells = 0;
    grid.OnDrawCell = [&](TObject* sender, int col, int row, const TRect& rect, TGridDrawState state) {
        EXPECT_EQ(sender, &grid);
        EXPECT_EQ(rect, grid.CellRect(col, row));
        ++cells;
        if (state.Contains(TGridDrawStateFlag::gdSelected))
            selected.emplace_back(col, row);
        if (state.Contains(TGridDrawStateFlag::gdFixed))
            fixed.emplace_back(col, row);
        // One cell differs in colour, so a single pixel of the image shows that it was painted in
        // its own place.
        grid.Canvas()->Brush()->SetColor(col == 1 && row == 3 ? clRed : clWhite);
        grid.Canvas()->FillRect(rect);
    };
    // Grabbing paints at once, so the handler has run for all shown cells when this returns.
    const QImage image = grid.grab().toImage();
    // Three columns by the header and three scrolled rows.
    EXPECT_EQ(cells, 12);
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // The three header cells and column 0 of the three scrolled rows.
    EXPECT_EQ(fixed.size(), 6u);
    const QColor red = image.pixelColor(CellCentre(1, 3));
    EXPECT_EQ(RGB(red.red(), red.green(), red.blue()), clRed);
}

TEST_F(TDrawGridFixture, KeysAndTheMouseMoveTheCurrentCell)
{
    std::vector<std::pair<int, int>> asked;
    grid.OnSelectCell = [&](TObject*, int col, int row, bool& canSelect) {
        asked.emplace_back(col, row);
        // Refuses row 4 only.
        canSelect = row != 4;
    };
    grid.setFocus();
    SendKey(&grid, Qt::Key_Down);
    SendKey(&grid, Qt::Key_Right);
    // Column 2 is the last one, so the second step to the right changes nothing.
    SendKey(&grid, Qt::Key_Right);
    EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(2, 2));
    SendKey(&grid, Qt::Key_Down);
    // This would enter row 4, which is refused, so the current row stays 3.
    SendKey(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 3);
    // Only the destination is asked about, so End gets past the refused row 4 to row 5.
    SendKey(&grid, Qt::Key_End);
    EXPECT_EQ(grid.Row(), 5);
    SendKey(&grid, Qt::Key_Home);
    // Home goes to the first row below the fixed one, not to row 0.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(asked.front(), std::pair(1, 2));
    SendClick(&grid, CellCentre(2, 3));
    EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(2, 3));
    // Dragging with the button down takes the current cell along.
    SendMouse(&grid, QEvent::MouseButtonPress, CellCentre(1, 1), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseMove, CellCentre(1, 2), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(grid.Row(), 2);
    SendMouse(&grid, QEvent::MouseButtonRelease, CellCentre(1, 2), Qt::LeftButton, Qt::NoButton);
    // With the button up a move is only hovering and leaves the current cell alone.
    SendMouse(&grid, QEvent::MouseMove, CellCentre(1, 3), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(TDrawGridFixture, TheInPlaceEditorGetsAndStoresTheCellText)
{
    texts[{1, 2}] = QStringLiteral("old");
    grid.FocusCell(1, 2);
    grid.setFocus();
    // Without goEditing nothing opens.
    SendKey(&grid, Qt::Key_Return);
    EXPECT_FALSE(grid.EditorMode());

    grid.SetOptions(TGridOptions{TGridOption::goEditing});
    SendKey(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.EditorMode());
    // Fetched once and used for each later opening, as the grid keeps the same editor.
    QLineEdit* editor = grid.InplaceEditor();
    EXPECT_EQ(editor->text(), QStringLiteral("old"));
    const TRect cell = grid.CellRect(1, 2);
    EXPECT_EQ(editor->geometry(), QRect(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top));
    editor->setText(QStringLiteral("new"));
    // Escape closes the editor and drops the new text, so the store count stays 0.
    SendKey(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(stores, 0);

    // A typed character opens the editor with it; Enter stores.
    SendKey(&grid, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    ASSERT_TRUE(grid.EditorMode());
    // The typed character replaces the cell's "old" instead of being added to it.
    EXPECT_EQ(editor->text(), QStringLiteral("x"));
    SendKey(editor, Qt::Key_Return);
    // The extra parentheses are needed: the comma inside the braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ((texts[{1, 2}]), QStringLiteral("x"));

    // Moving on or ending the editor mode stores too.
    SendKey(&grid, Qt::Key_Return);
    editor->setText(QStringLiteral("moved"));
    // Down in the editor stores the text in row 2 first and then goes to row 3.
    SendKey(editor, Qt::Key_Down);
    EXPECT_EQ((texts[{1, 2}]), QStringLiteral("moved"));
    EXPECT_EQ(grid.Row(), 3);
    // Opens on the current cell, now (1, 3), so the text below ends up there.
    grid.SetEditorMode(true);
    editor->setText(QStringLiteral("ended"));
    grid.SetEditorMode(false);
    EXPECT_EQ((texts[{1, 3}]), QStringLiteral("ended"));
    // One store each for Enter, moving on and ending the mode; the Escape added none.
    EXPECT_EQ(stores, 3);
}

TEST_F(TDrawGridFixture, ColumnsSizeByTheirHeaderEdgeAndRowsMoveByTheirFixedCell)
{
    std::vector<std::pair<int, int>> moves;
    grid.OnRowMoved = [&](TObject*, int from, int to) { moves.emplace_back(from, to); };
    const int edge = 30 + 1 + 40; // right edge of column 1
    // Without the options a header edge and a fixed cell do nothing of the kind.
    SendMouse(&grid, QEvent::MouseButtonPress, QPoint(edge, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseMove, QPoint(edge + 20, 10), Qt::NoButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseButtonRelease, QPoint(edge + 20, 10), Qt::LeftButton, Qt::NoButton);
    SendMouse(&grid, QEvent::MouseButtonPress, CellCentre(0, 1), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseButtonRelease, CellCentre(0, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.ColWidths(1), 40);
    EXPECT_TRUE(moves.empty());

    grid.SetOptions({TGridOption::goColSizing, TGridOption::goRowMoving});
    // Pulls the edge from x 71 to 91, so column 1 grows from 40 to 60.
    SendMouse(&grid, QEvent::MouseButtonPress, QPoint(edge, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseMove, QPoint(edge + 20, 10), Qt::NoButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseButtonRelease, QPoint(edge + 20, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.ColWidths(1), 60);
    // Never narrower than a few pixels; an edge below the fixed rows selects instead.
    SendMouse(&grid, QEvent::MouseButtonPress, QPoint(edge + 20, 10), Qt::LeftButton, Qt::LeftButton);
    // Column 1 starts at x 31, so a pull to 0 would make its width negative; it stops at 4.
    SendMouse(&grid, QEvent::MouseMove, QPoint(0, 10), Qt::NoButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseButtonRelease, QPoint(0, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.ColWidths(1), 4);
    // Puts the edge back at x 71 for the click below, which hits the same x in row 2, outside the
    // header.
    grid.SetColWidths(1, 40);
    SendClick(&grid, QPoint(edge, CellCentre(1, 2).y()));
    EXPECT_EQ(grid.ColWidths(1), 40);
    EXPECT_EQ(grid.Row(), 2);

    // The odd height marks the row, so the checks can see that it travels with the row from 1 to
    // 3.
    grid.SetRowHeights(1, 26);
    SendMouse(&grid, QEvent::MouseButtonPress, CellCentre(0, 1), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseButtonRelease, CellCentre(0, 3), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::pair(1, 3));
    EXPECT_EQ(grid.RowHeights(3), 26);
    EXPECT_EQ(grid.RowHeights(1), 20);
    // The current row keeps its number and does not follow the rows that shifted up.
    EXPECT_EQ(grid.Row(), 2);
    // A release on the row it started from, or on the header, moves nothing.
    SendClick(&grid, CellCentre(0, 2));
    SendMouse(&grid, QEvent::MouseButtonPress, CellCentre(0, 2), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&grid, QEvent::MouseButtonRelease, CellCentre(0, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(moves.size(), 1u);
}
