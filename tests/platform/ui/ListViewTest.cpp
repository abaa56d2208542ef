#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/ui/DragDrop.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/graphics/Canvas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QMimeData>
#include <QScopeGuard>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

using namespace vcl;

namespace {

class ListViewTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        View = std::make_unique<TListView>(nullptr);
        View->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
            EXPECT_EQ(sender, View.get());
            Reports << QStringLiteral("%1%2").arg(selected ? '+' : '-').arg(item->Caption());
        };
    }
    void TearDown() override
    {
        View.reset();
        ApplicationFixture::TearDown();
    }
    TListItem* Add(const QString& caption, const QString& subItems = {})
    {
        TListItem* item = View->Items()->Add();
        item->SetCaption(caption);
        item->SubItems()->SetText(subItems);
        return item;
    }
    QString Shown(int row, int column) const
    {
        const QTreeView* report = View->findChild<QTreeView*>();
        return report->model()->index(row, column).data().toString();
    }

    std::unique_ptr<TListView> View;
    QStringList Reports;
};

TEST_F(ListViewTest, AReportShowsTheSubItemsInTheColumnsAfterTheFirst)
{
    View->SetViewStyle(TViewStyle::vsReport);
    for (const char* caption : {"名前", "サイズ"})
        View->AddColumn()->SetCaption(QString::fromUtf8(caption));
    TListItem* b = Add("b.png", "20 KB\r\n余り");
    TListItem* a = View->Items()->Insert(0);
    a->SetCaption("a.png");
    a->SubItems()->Add("10 KB");
    EXPECT_TRUE(View->findChild<QTreeView*>()->isVisibleTo(View.get()));
    EXPECT_FALSE(View->findChild<QListView*>()->isVisibleTo(View.get()));

    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(Shown(0, 0), QStringLiteral("a.png"));
    EXPECT_EQ(Shown(0, 1), QStringLiteral("10 KB"));
    EXPECT_EQ(Shown(1, 1), QStringLiteral("20 KB"));   // a sub-item without a column is not shown
    b->SubItems()->Put(0, "21 KB");
    EXPECT_EQ(Shown(1, 1), QStringLiteral("21 KB"));
    EXPECT_EQ(View->findChild<QTreeView*>()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("サイズ"));

    a->Delete();
    EXPECT_EQ(View->Items()->Count(), 1);
    EXPECT_EQ(Shown(0, 0), QStringLiteral("b.png"));
    EXPECT_EQ(b->Index(), 0);
}

TEST_F(ListViewTest, SelectingReportsEveryItemThatChanges)
{
    TListItem* a = Add("a");
    TListItem* b = Add("b");
    TListItem* c = Add("c");
    a->SetSelected(true);
    b->SetSelected(true);   // a single selection moves
    EXPECT_EQ(Reports, QStringList({"+a", "-a", "+b"}));
    EXPECT_EQ(View->Selected(), b);
    EXPECT_FALSE(a->Selected());

    Reports.clear();
    View->SetMultiSelect(true);
    a->SetSelected(true);
    c->SetSelected(true);
    EXPECT_EQ(View->SelCount(), 3);
    EXPECT_EQ(View->Selected(), a);
    c->SetSelected(false);
    EXPECT_EQ(Reports, QStringList({"+a", "+c", "-c"}));

    // Leaving multiple selection keeps the first selected item.
    Reports.clear();
    View->SetMultiSelect(false);
    EXPECT_EQ(View->SelCount(), 1);
    EXPECT_TRUE(a->Selected());
    EXPECT_EQ(Reports, QStringList({"-b"}));
    View->SetSelected(nullptr);
    EXPECT_EQ(View->Selected(), nullptr);

    // Clearing items that are selected is safe.
    View->SetMultiSelect(true);
    a->SetSelected(true);
    b->SetSelected(true);
    View->Items()->Clear();
    EXPECT_EQ(View->SelCount(), 0);
    EXPECT_EQ(View->Selected(), nullptr);
}

TEST_F(ListViewTest, ClickingAnItemSelectsItInEveryStyle)
{
    for (TViewStyle style : {TViewStyle::vsReport, TViewStyle::vsIcon, TViewStyle::vsList}) {
        View->Items()->Clear();
        View->SetViewStyle(style);
        View->show();
        Add("一");
        TListItem* second = Add("二");
        Drain();
        QAbstractItemView* shown = style == TViewStyle::vsReport ? static_cast<QAbstractItemView*>(View->findChild<QTreeView*>())
                                                                  : View->findChild<QListView*>();
        const QRect cell = shown->visualRect(shown->model()->index(1, 0));
        const QPoint inView = shown->viewport()->mapTo(View.get(), cell.center());
        EXPECT_EQ(View->GetItemAt(inView.x(), inView.y()), second);
        int clicks = 0;
        View->OnClick = [&](TObject*) { ++clicks; };
        SendClick(shown->viewport(), cell.center());
        EXPECT_EQ(View->Selected(), second) << int(style);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(View->GetItemAt(1000, 1000), nullptr);
    }
}

TEST_F(ListViewTest, PullingAnItemBeginsADragOfTheListViewWithDragModeAutomatic)
{
    std::vector<TCustomControl*> sources;
    SetDragRunner([&](TCustomControl* source, std::unique_ptr<QMimeData>) { sources.push_back(source); });
    const auto restore = qScopeGuard([] { SetDragRunner(nullptr); });
    View->SetViewStyle(TViewStyle::vsReport);
    View->show();
    Add("一");
    TListItem* second = Add("二");
    Drain();
    auto* report = View->findChild<QTreeView*>();
    const QPoint at = report->visualRect(report->model()->index(1, 0)).center();
    const auto pull = [&](int distance) {
        SendMouse(report->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(report->viewport(), QEvent::MouseMove, at + QPoint(distance, 0), Qt::NoButton, Qt::LeftButton);
        SendMouse(report->viewport(), QEvent::MouseButtonRelease, at + QPoint(distance, 0), Qt::LeftButton, Qt::NoButton);
    };

    pull(10);   // dmManual: no drag
    View->SetDragMode(TDragMode::dmAutomatic);
    pull(DefaultDragThreshold);   // not beyond the threshold
    EXPECT_TRUE(sources.empty());
    pull(DefaultDragThreshold + 1);
    EXPECT_EQ(sources, std::vector<TCustomControl*>({View.get()}));
    EXPECT_EQ(View->Selected(), second);
}

} // namespace

TEST_F(ListViewTest, ASortKeepsTheSelectionWithItsItemAndReportsNothing)
{
    View->SetViewStyle(TViewStyle::vsReport);
    View->AddColumn()->SetCaption("名前");
    View->AddColumn()->SetCaption("サイズ");
    for (const char* row : {"c|3", "a|1", "b|1"}) {
        const QStringList fields = QString::fromUtf8(row).split(u'|');
        Add(fields[0], fields[1]);
    }
    View->SetSelected(View->Items()->Item(0));
    Reports.clear();
    // By the size, equal ones keeping their order; then by the name, descending.
    View->CustomSort([](TListItem* a, TListItem* b) {
        return a->SubItems()->Strings(0).compare(b->SubItems()->Strings(0));
    });
    EXPECT_EQ(QStringList({Shown(0, 0), Shown(1, 0), Shown(2, 0)}), QStringList({"a", "b", "c"}));
    EXPECT_EQ(View->Selected()->Caption(), QStringLiteral("c"));
    EXPECT_EQ(View->Items()->Item(2)->Caption(), QStringLiteral("c"));
    View->CustomSort([](TListItem* a, TListItem* b) { return b->Caption().compare(a->Caption()); });
    EXPECT_EQ(QStringList({Shown(0, 0), Shown(1, 0), Shown(2, 0)}), QStringList({"c", "b", "a"}));
    EXPECT_TRUE(View->Items()->Item(0)->Selected());
    EXPECT_EQ(View->SelCount(), 1);
    EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(ListViewTest, AClickOnAColumnHeaderReportsTheColumn)
{
    View->SetViewStyle(TViewStyle::vsReport);
    TListColumn* name = View->AddColumn();
    TListColumn* size = View->AddColumn();
    std::vector<TListColumn*> clicked;
    View->OnColumnClick = [&](TObject*, TListColumn* column) { clicked.push_back(column); };
    auto* header = View->findChild<QTreeView*>()->header();
    for (int section : {1, 0})
        emit header->sectionClicked(section);
    EXPECT_EQ(clicked, (std::vector<TListColumn*>{size, name}));
}

namespace {

QImage Filled(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The picture the view shows for row Row.
QImage Decoration(const TListView& view, int row)
{
    const QAbstractItemModel* model = view.findChild<QListView*>()->model();
    return model->index(row, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
}

} // namespace

TEST_F(ListViewTest, TheIconViewShowsTheLargePictureAndTheOthersTheSmallOne)
{
    auto large = std::make_unique<TImageList>(nullptr);
    large->SetSize(40, 30);
    large->AddImage(Filled(Qt::red));
    TImageList small(nullptr);
    small.AddImage(Filled(Qt::blue));
    View->SetLargeImages(large.get());
    View->SetSmallImages(&small);
    TListItem* item = Add("a");
    item->SetImageIndex(0);
    EXPECT_EQ(Decoration(*View, 0).size(), QSize(40, 30));
    EXPECT_EQ(Decoration(*View, 0).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(View->findChild<QListView*>()->iconSize(), QSize(40, 30));

    View->SetViewStyle(TViewStyle::vsReport);
    EXPECT_EQ(Decoration(*View, 0).pixelColor(5, 5), QColor(Qt::blue));
    item->SetImageIndex(-1);
    EXPECT_TRUE(Decoration(*View, 0).isNull());

    View->SetViewStyle(TViewStyle::vsIcon);
    item->SetImageIndex(0);
    large.reset(); // a freed list is dropped, not used
    EXPECT_EQ(View->LargeImages(), nullptr);
    View->SetViewStyle(TViewStyle::vsIcon);
    EXPECT_TRUE(Decoration(*View, 0).isNull());
}

TEST_F(ListViewTest, CustomDrawPaintsTheItemInsteadOfTheDefaultOrBeforeIt)
{
    View->resize(200, 100);
    TImageList pictures(nullptr);
    pictures.AddImage(Filled(Qt::red));
    View->SetLargeImages(&pictures);
    TListItem* item = Add("caption");
    item->SetImageIndex(0);
    View->SetSelected(item);
    View->show();
    QApplication::processEvents();
    for (const bool keepDefault : {false, true}) {
        QStringList drawn;
        View->OnCustomDrawItem = [&](TObject* sender, TCanvas& canvas, TListItem* drawnItem, bool selected, bool& defaultDraw) {
            EXPECT_EQ(sender, View.get());
            drawn << QStringLiteral("%1%2").arg(drawnItem->Caption()).arg(selected ? "+" : "");
            const TRect icon = View->DisplayRect(drawnItem, TDisplayCode::drIcon);
            const TRect label = View->DisplayRect(drawnItem, TDisplayCode::drLabel);
            EXPECT_EQ(icon.Right - icon.Left, 16);
            EXPECT_GE(label.Top, icon.Bottom);
            canvas.Brush()->SetColor(clLime);
            canvas.FillRect(View->DisplayRect(drawnItem, TDisplayCode::drBounds));
            defaultDraw = keepDefault;
        };
        const QImage shot = View->findChild<QListView*>()->viewport()->grab().toImage();
        EXPECT_EQ(drawn, QStringList{QStringLiteral("caption+")});
        const TRect label = View->DisplayRect(item, TDisplayCode::drLabel);
        // The default drawing paints the selected caption over the handler's green.
        bool allGreen = true;
        for (int x = label.Left; x < label.Right; ++x)
            for (int y = label.Top; y < label.Bottom; ++y)
                allGreen = allGreen && shot.pixelColor(x, y) == QColor(0, 255, 0);
        EXPECT_EQ(allGreen, !keepDefault) << keepDefault;
    }
}

TEST_F(ListViewTest, ItemsGoWhereTheyArePlacedAndGiveTheirTips)
{
    View->resize(300, 200);
    View->show();
    TListItem* a = Add("a");
    TListItem* b = Add("b");
    View->SetItemPosition(b, TPoint{150, 90});
    View->SetItemPosition(a, TPoint{10, 20});
    EXPECT_EQ(View->ItemPosition(a), (TPoint{10, 20}));
    EXPECT_EQ(View->ItemPosition(b), (TPoint{150, 90}));
    EXPECT_EQ(View->GetItemAt(155, 95), b);

    View->OnInfoTip = [](TObject*, TListItem* item, QString& tip) {
        if (item->Caption() == "b")
            tip = QStringLiteral("the whole b");
    };
    QWidget* viewport = View->findChild<QListView*>()->viewport();
    const auto tipAt = [&](QPoint p) {
        QHelpEvent help(QEvent::ToolTip, p, viewport->mapToGlobal(p));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(QPoint(15, 25)), QString());   // a handler that leaves it empty: no tip
    EXPECT_EQ(tipAt(QPoint(290, 5)), QString());   // no item there
    EXPECT_EQ(tipAt(QPoint(155, 95)), QStringLiteral("the whole b"));
}
