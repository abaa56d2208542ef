// The shell list view's drawing: the attributes' pictures and the drawing events.
#include "materials/shell/ShellListFixture.h"

#include "platform/ui/ImageList.h"

#include <QFile>
#include <QListView>

#include <map>

namespace {

const QColor ReadOnlyColor(255, 0, 255);
const QColor HiddenColor(0, 255, 0);
constexpr int PictureSize = 8;

// The home folder holds a read-only file and a hidden one; the attribute pictures are
// squares of one colour each.
class ShellListDrawTest : public ShellListFixture {
protected:
    void SetUp() override
    {
        ShellListFixture::SetUp();
        const QString readOnly = Namespace.MakeFile("home/ro.txt", "r");
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser);
        Namespace.MakeFile("home/.hid", "h");
        QFile::setPermissions(Namespace.MakeFile("home/.both", "b"), QFile::ReadOwner | QFile::ReadUser);
        Pictures = std::make_unique<vcl::TImageList>(nullptr);
        Pictures->SetSize(PictureSize, PictureSize);
        Image.Images = Pictures.get();
        Image.ReadOnly = Square(ReadOnlyColor);
        Image.Hidden = Square(HiddenColor);
        ShowHome();
        View->show();
    }
    void TearDown() override
    {
        QFile::setPermissions(Namespace.Path("home/ro.txt"), QFile::ReadOwner | QFile::WriteOwner);
        ShellListFixture::TearDown();
    }
    int Square(const QColor& color)
    {
        QImage square(PictureSize, PictureSize, QImage::Format_ARGB32);
        square.fill(color);
        return Pictures->AddImage(square);
    }
    int RowOf(const QString& name) const { return static_cast<int>(Rows().indexOf(name)); }
    // The cell of a row's column in the list view's coordinates.
    QRect Cell(const QString& name, int column) const
    {
        const QRect r = Report()->visualRect(Report()->model()->index(RowOf(name), column));
        return QRect(Report()->viewport()->mapTo(View.get(), r.topLeft()), r.size());
    }
    // The right edge of a row's icon area in the icon view, as wide as a picture and five
    // pixels in, in the list view's coordinates.
    QRect IconEdge(const QString& name) const
    {
        auto* icons = View->findChild<QListView*>();
        const vcl::TRect r = View->DisplayRect(View->Items()->Item(RowOf(name)), vcl::TDisplayCode::drBounds);
        const QPoint topRight = icons->viewport()->mapTo(View.get(), QPoint(r.Right, r.Top));
        return QRect(topRight.x() - 5 - PictureSize, topRight.y(), PictureSize, View->LargeImages()->Height() + 2);
    }
    static int Count(const QImage& shot, const QRect& area, const QColor& color)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += shot.pixelColor(x, y) == color;
        return count;
    }
    QImage Shot() const { return View->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    std::unique_ptr<vcl::TImageList> Pictures;
    TAttributesImage Image;
};

TEST_F(ShellListDrawTest, AnAttributesImageListShowsPicturesInsteadOfTheLetters)
{
    const auto attributeText = [this](const QString& name) {
        return View->Items()->Item(RowOf(name))->SubItems()->Strings(3);
    };
    ASSERT_EQ(attributeText("ro.txt"), QStringLiteral("R"));
    EXPECT_EQ(Count(Shot(), Cell("ro.txt", 4), ReadOnlyColor), 0);

    View->SetAttributesImage(Image);
    EXPECT_EQ(View->AttributesImage(), Image);
    EXPECT_EQ(attributeText("ro.txt"), QString());
    QImage shot = Shot();
    const int square = PictureSize * PictureSize;
    EXPECT_EQ(Count(shot, Cell("ro.txt", 4), ReadOnlyColor), square);
    EXPECT_EQ(Count(shot, Cell(".hid", 4), HiddenColor), square);
    EXPECT_EQ(Count(shot, Cell(".hid", 4), ReadOnlyColor), 0);
    EXPECT_EQ(Count(shot, Cell("a.txt", 4), ReadOnlyColor) + Count(shot, Cell("a.txt", 4), HiddenColor), 0);
    // Both: read-only first, hidden beside it.
    const QRect both = Cell(".both", 4);
    int hiddenLeft = both.right();
    for (int x = both.right(); x >= both.left(); --x)
        if (Count(shot, QRect(x, both.top(), 1, both.height()), HiddenColor) > 0)
            hiddenLeft = x;
    EXPECT_EQ(Count(shot, both, HiddenColor), square);
    EXPECT_EQ(Count(shot, QRect(both.topLeft(), QPoint(hiddenLeft - 1, both.bottom())), ReadOnlyColor), square);

    // In the icon view the pictures stand at the right edge of the icon area.
    View->SetViewStyle(vcl::TViewStyle::vsIcon);
    shot = Shot();
    EXPECT_EQ(Count(shot, IconEdge("ro.txt"), ReadOnlyColor), square);
    EXPECT_EQ(Count(shot, IconEdge(".hid"), HiddenColor), square);
    EXPECT_EQ(Count(shot, IconEdge("a.txt"), ReadOnlyColor) + Count(shot, IconEdge("a.txt"), HiddenColor), 0);

    // The image list goes: the letters come back.
    View->SetViewStyle(vcl::TViewStyle::vsReport);
    Pictures.reset();
    EXPECT_EQ(View->AttributesImage().Images, nullptr);
    EXPECT_EQ(attributeText("ro.txt"), QStringLiteral("R"));
    EXPECT_EQ(Count(Shot(), Cell("ro.txt", 4), ReadOnlyColor), 0);
}

// The item event is asked once for each row painted, before the sub-item event of each of
// its sub-items; either may leave out the default drawing, pictures included.
TEST_F(ShellListDrawTest, TheDrawingEventsComeFirstAndMayLeaveOutTheDefaultDrawing)
{
    View->SetAttributesImage(Image);
    std::map<QString, int> itemCalls;
    std::map<QString, std::vector<int>> subItemCalls;
    View->OnCustomDrawItem = [&](vcl::TObject* sender, vcl::TCanvas&, vcl::TListItem* item, vcl::TCustomDrawState,
                                 bool& defaultDraw, bool& subItemDraw) {
        EXPECT_EQ(sender, View.get());
        ++itemCalls[item->Caption()];
        if (item->Caption() == "ro.txt")
            defaultDraw = false;
        if (item->Caption() == "a.txt")
            subItemDraw = false;
    };
    View->OnCustomDrawSubItem = [&](vcl::TObject*, vcl::TCanvas&, vcl::TListItem* item, int subItem, const vcl::TRect&,
                                    vcl::TCustomDrawState, bool& defaultDraw) {
        subItemCalls[item->Caption()].push_back(subItem);
        if (item->Caption() == ".hid" && subItem == 4)
            defaultDraw = false;
    };
    const QImage shot = Shot();
    for (const QString& name : Rows())
        EXPECT_EQ(itemCalls[name], 1) << name.toStdString();
    EXPECT_EQ(subItemCalls[".hid"], (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(subItemCalls["a.txt"].empty());
    EXPECT_TRUE(subItemCalls["ro.txt"].empty());
    EXPECT_EQ(Count(shot, Cell("ro.txt", 4), ReadOnlyColor), 0);
    EXPECT_EQ(Count(shot, Cell(".hid", 4), HiddenColor), 0);
    // Nothing of the row left out is drawn: its name cell is one colour throughout.
    const QRect name = Cell("ro.txt", 0);
    EXPECT_EQ(Count(shot, name, shot.pixelColor(name.topLeft())), name.width() * name.height());
    const QRect shown = Cell("a.txt", 0);
    EXPECT_LT(Count(shot, shown, shot.pixelColor(shown.topLeft())), shown.width() * shown.height());

    // Each painting asks again, also of the row painted alone twice.
    itemCalls.clear();
    QWidget* viewport = Report()->viewport();
    const QRect row = Report()->visualRect(Report()->model()->index(RowOf("ro.txt"), 0));
    viewport->grab(QRect(0, row.top(), viewport->width(), row.height()));
    viewport->grab(QRect(0, row.top(), viewport->width(), row.height()));
    EXPECT_EQ(itemCalls["ro.txt"], 2);
}

} // namespace
