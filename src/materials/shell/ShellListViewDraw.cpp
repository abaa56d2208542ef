// TShellListView: the drawing events and the pictures of the objects' attributes.
#include "materials/shell/ShellListView.h"

#include "materials/shell/ShellFileItem.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/ImageList.h"

#include <QPainter>

namespace {

constexpr int AttributeColumn = 4;
// The attributes' pictures keep this far from the right edge of a row's icon area.
constexpr int IconInset = 5;
// The gap above the icon view's icons (as the list view lays them out).
constexpr int IconGap = 2;
// The attribute column's pictures keep this far from its right edge, as its letters did.
constexpr int CellMargin = 3;

vcl::TRect RectOf(const QRect& r)
{
    return vcl::TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

QSize CanvasSize(const QPainter& painter, const QRect& rect)
{
    const QPaintDevice* device = painter.device();
    return device ? QSize(device->width(), device->height()) : rect.size();
}

} // namespace

void TShellListView::SetAttributesImage(const TAttributesImage& image)
{
    if (image == FAttributesImage)
        return;
    if (FAttributesImage.Images && FAttributesImage.Images != image.Images)
        FAttributesImage.Images->RemoveFreeNotification(this);
    if (image.Images)
        image.Images->FreeNotification(this);
    FAttributesImage = image;
    UpdateItems(0, FFiles.Count() - 1);
}

std::vector<int> TShellListView::AttributePictures(int row) const
{
    std::vector<int> pictures;
    if (!FAttributesImage.Images || row >= FFiles.Count())
        return pictures;
    const TShellFindData& data = FFiles.Item(row)->FindData();
    if (!data.Valid)
        return pictures;
    if (data.ReadOnly && FAttributesImage.ReadOnly >= 0)
        pictures.push_back(FAttributesImage.ReadOnly);
    if (data.Hidden && FAttributesImage.Hidden >= 0)
        pictures.push_back(FAttributesImage.Hidden);
    return pictures;
}

bool TShellListView::CustomDrawCell(QPainter& painter, vcl::TListItem* item, int column, const QRect& rect,
                                    vcl::TCustomDrawState state)
{
    if (item->Index() != FDrawnRow) {
        FDrawnRow = item->Index();
        FRowDefaultDraw = true;
        FRowSubItemDraw = true;
        if (OnCustomDrawItem) {
            vcl::TPainterCanvas canvas(painter, CanvasSize(painter, rect));
            OnCustomDrawItem(this, canvas, item, state, FRowDefaultDraw, FRowSubItemDraw);
        }
    }
    if (!FRowDefaultDraw)
        return false;
    bool defaultDraw = true;
    if (column > 0 && FRowSubItemDraw && OnCustomDrawSubItem) {
        vcl::TPainterCanvas canvas(painter, CanvasSize(painter, rect));
        OnCustomDrawSubItem(this, canvas, item, column, RectOf(rect), state, defaultDraw);
    }
    return defaultDraw;
}

void TShellListView::CellDrawn(QPainter& painter, vcl::TListItem* item, int column, const QRect& rect,
                               vcl::TCustomDrawState /*state*/)
{
    const bool attributeCell = ViewStyle() == vcl::TViewStyle::vsReport && column == AttributeColumn;
    const bool iconCell = ViewStyle() == vcl::TViewStyle::vsIcon && column == 0;
    if (!attributeCell && !iconCell)
        return;
    const std::vector<int> pictures = AttributePictures(item->Index());
    if (pictures.empty())
        return;
    const vcl::TImageList& images = *FAttributesImage.Images;
    if (attributeCell) {
        // Side by side over the row's background (its selection's colour when selected), to
        // the right as the column's text.
        int x = rect.right() + 1 - CellMargin - static_cast<int>(pictures.size()) * images.Width();
        for (const int picture : pictures) {
            painter.drawImage(x, rect.top() + (rect.height() - images.Height()) / 2, images.Image(picture));
            x += images.Width();
        }
        return;
    }
    // One below the other at the right edge of the icon area.
    int y = rect.top() + IconGap;
    for (const int picture : pictures) {
        painter.drawImage(rect.right() + 1 - IconInset - images.Width(), y, images.Image(picture));
        y += images.Height();
    }
}
