#include "platform/ui/Label.h"

#include <QImage>
#include <QShortcut>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TColor PixelOf(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// The first and last rows holding a black pixel, or -1.
std::pair<int, int> InkRows(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) == clBlack) {
                if (first < 0)
                    first = y;
                last = y;
            }
    return {first, last};
}

} // namespace

TEST(Label, AutoSizeFitsTheTextWithoutTheAcceleratorMark)
{
    TLabel marked(nullptr);
    marked.SetCaption(QStringLiteral("&File"));
    TLabel plain(nullptr);
    plain.SetCaption(QStringLiteral("File"));
    TLabel literal(nullptr);
    literal.SetShowAccelChar(false);
    literal.SetCaption(QStringLiteral("&File"));
    EXPECT_EQ(marked.size(), plain.size());
    EXPECT_GT(literal.width(), plain.width());

    TLabel wrapped(nullptr);
    wrapped.SetWordWrap(true);
    wrapped.resize(40, 17);
    wrapped.SetCaption(QStringLiteral("one two three four"));
    EXPECT_EQ(wrapped.width(), 40);
    EXPECT_GT(wrapped.height(), plain.height());
}

TEST(Label, TheAcceleratorFocusesTheFocusControl)
{
    QWidget window;
    TLabel label(nullptr);
    label.setParent(&window);
    TCustomControl edit(nullptr);
    edit.setParent(&window);
    label.SetFocusControl(&edit);
    label.SetCaption(QStringLiteral("名前(&N)"));
    window.show();
    auto* accelerator = label.findChild<QShortcut*>();
    ASSERT_NE(accelerator, nullptr);
    EXPECT_EQ(accelerator->key(), QKeySequence(Qt::ALT | Qt::Key_N));
    emit accelerator->activated();
    EXPECT_EQ(window.focusWidget(), &edit);

    label.SetShowAccelChar(false);
    EXPECT_EQ(label.findChild<QShortcut*>(), nullptr);
    edit.setParent(nullptr);
    label.setParent(nullptr);
}

TEST(Label, LayoutPlacesTheTextVertically)
{
    std::vector<std::pair<int, int>> rows;
    for (TTextLayout layout : {TTextLayout::tlTop, TTextLayout::tlCenter, TTextLayout::tlBottom}) {
        TLabel label(nullptr);
        label.SetAutoSize(false);
        label.resize(40, 60);
        label.SetColor(clWhite);
        label.SetLayout(layout);
        label.SetCaption(QStringLiteral("W"));
        rows.push_back(InkRows(label.grab().toImage()));
    }
    ASSERT_GE(rows[0].first, 0);
    EXPECT_LT(rows[0].first, 10);
    EXPECT_NEAR(rows[1].first + rows[1].second, 60, 12);
    EXPECT_GT(rows[2].first, rows[1].first);
    EXPECT_GT(rows[2].second, 40);
}

TEST(Label, ATransparentLabelShowsItsParent)
{
    QWidget parent;
    parent.resize(80, 30);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::green);
    parent.setPalette(palette);
    TLabel label(nullptr);
    label.setParent(&parent);
    label.SetColor(clRed);
    label.SetCaption(QStringLiteral("x"));
    EXPECT_EQ(PixelOf(parent.grab().toImage(), label.width() - 1, 1), clRed);
    label.SetTransparent(true);
    EXPECT_EQ(PixelOf(parent.grab().toImage(), label.width() - 1, 1), clLime);
    label.setParent(nullptr);
}
