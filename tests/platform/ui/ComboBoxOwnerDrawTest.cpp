/*
 * Tests the owner-drawn styles of a combo box, both in the open list and in the closed field. A
 * helper box fills each rectangle it is asked to draw with red and records it by item. The tests
 * compare those records with the row heights of the inner Qt view and with pixels from grabbed
 * images. A last test has no drawing handler and looks for the default text.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <map>

using namespace vcl;

namespace {

// An owner-drawn box of three items whose drawing calls are recorded by item.
struct OwnerDrawnBox {
    explicit OwnerDrawnBox(TComboBoxStyle style) : Box(nullptr)
    {
        Box.SetStyle(style);
        Box.SetItemHeight(20);
        for (const char* item : {"a", "b", "c"})
            Box.Items()->Add(item);
        // The height arrives holding the set item height, 20, and the handler replaces it: items
        // 0, 1 and 2 get 18, 25 and 32.
        Box.OnMeasureItem = [this](TObject* sender, int index, int& height) {
            EXPECT_EQ(sender, &Box);
            EXPECT_EQ(height, 20);
            height = 18 + 7 * index;
        };
        // The odComboBoxEdit flag tells a drawing of the closed field from one of a list row, so
        // the two go to separate maps. A repeated drawing of an item overwrites its rectangle.
        Box.OnDrawItem = [this](TObject*, int index, const TRect& rect, TOwnerDrawState state) {
            (state.Contains(TOwnerDrawStateFlag::odComboBoxEdit) ? FieldDrawn : ListDrawn)[index] = rect;
            Box.Canvas()->Brush()->SetColor(clRed);
            Box.Canvas()->FillRect(rect);
        };
        Box.resize(120, 24);
        Box.show();
    }

    QComboBox* Combo() { return Box.findChild<QComboBox*>(); }

    TComboBox Box;
    std::map<int, TRect> ListDrawn;
    std::map<int, TRect> FieldDrawn;
};

} // namespace

TEST(ComboBoxOwnerDraw, VariableItemsTakeTheHeightsTheHandlerMeasures)
{
    struct Case {
        TComboBoxStyle Style;
        int Heights[3];
    };
    // The fixed style keeps 20 for every row, although the same measuring handler is attached.
    for (const Case& c : {Case{TComboBoxStyle::csOwnerDrawVariable, {18, 25, 32}},
                          Case{TComboBoxStyle::csOwnerDrawFixed, {20, 20, 20}}}) {
        OwnerDrawnBox box(c.Style);
        QComboBox* combo = box.Combo();
        EXPECT_FALSE(combo->isEditable());
        // The list has to be open while its rows are measured and grabbed; the recorded cells are
        // examined after it closes.
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(view->visualRect(view->model()->index(row, 0)).height(), c.Heights[row]) << row;
        // The list's rows are drawn by the handler, on the canvas at their cells.
        const QImage list = view->viewport()->grab().toImage();
        combo->hidePopup();
        // Stops here on a wrong count, since the lookup by row below would insert an empty
        // rectangle for a missing item.
        ASSERT_EQ(box.ListDrawn.size(), 3u);
        for (int row = 0; row < 3; ++row) {
            const TRect& cell = box.ListDrawn[row];
            EXPECT_EQ(cell.Bottom - cell.Top, c.Heights[row]) << row;
            EXPECT_EQ(list.pixelColor(cell.Left + 3, cell.Top + 3), QColor(Qt::red)) << row;
        }
    }
}

TEST(ComboBoxOwnerDraw, TheFieldShowsTheChosenItemDrawnByTheHandler)
{
    OwnerDrawnBox box(TComboBoxStyle::csOwnerDrawVariable);
    box.Box.SetItemIndex(2);
    const QImage field = box.Combo()->grab().toImage();
    // The first entry is dereferenced next, so an empty map has to end the test.
    ASSERT_EQ(box.FieldDrawn.size(), 1u);
    const TRect& cell = box.FieldDrawn.begin()->second;
    EXPECT_EQ(box.FieldDrawn.begin()->first, 2);
    EXPECT_EQ(field.pixelColor((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2), QColor(Qt::red));
    // The popup was not opened, so no list row may have been drawn.
    EXPECT_TRUE(box.ListDrawn.empty());
}

TEST(ComboBoxOwnerDraw, WithoutHandlerTheItemTextIsDrawnOnTheWindowColour)
{
    TComboBox box(nullptr);
    box.SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    box.Items()->Add("text");
    box.SetItemIndex(0);
    box.resize(120, 24);
    box.show();
    int measured = 0;
    // The fixed style must not ask for measurements, so this counter has to stay at 0.
    box.OnMeasureItem = [&](TObject*, int, int&) { ++measured; };
    QComboBox* combo = box.findChild<QComboBox*>();
    combo->showPopup();
    const QImage list = combo->view()->viewport()->grab().toImage();
    combo->hidePopup();
    EXPECT_EQ(measured, 0);
    const QRect row = combo->view()->visualRect(combo->view()->model()->index(0, 0));
    // No item height was set, so this is the default one.
    EXPECT_EQ(row.height(), 16);
    int inked = 0;
    // Counts dark pixels in the first 40 columns, where the text starts. Text on a light
    // background gives some; an undrawn row or a wholly dark one would not look like this.
    for (int x = row.left(); x < row.left() + 40; ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            inked += list.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(inked, 5);
}
