#include "platform/ui/ImageList.h"

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/AlphaDrawing.h"
#include "platform/graphics/Bitmap.h"

#include <QPainter>

#include <algorithm>

namespace vcl {

TChangeLink::~TChangeLink()
{
    if (FSender)
        FSender->UnRegisterChanges(this);
}

const TClassInfo& TImageList::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TImageList>, QStringLiteral("TImageList"), [](auto& p) {
        p.Integer(QStringLiteral("Height"), &TImageList::Height, &TImageList::SetHeight).Default(16);
        p.Integer(QStringLiteral("Width"), &TImageList::Width, &TImageList::SetWidth).Default(16);
        p.Event(QStringLiteral("OnChange"), &TImageList::OnChange);
    });
    return info;
}

TImageList::TImageList(TComponent* owner) : TComponent(owner)
{
    FOverlays.fill(-1);
}

TImageList::~TImageList()
{
    for (TChangeLink* link : FLinks)
        link->FSender = nullptr;
}

void TImageList::SetWidth(int width)
{
    SetSize(width, FHeight);
}

void TImageList::SetHeight(int height)
{
    SetSize(FWidth, height);
}

void TImageList::SetSize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    FImages.clear();
    Change();
}

namespace {

QImage StripOf(const TBitmap* bitmap)
{
    return bitmap->Image().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int TImageList::Add(const TBitmap* bitmap, const TBitmap* mask)
{
    if (!bitmap || bitmap->Empty())
        return -1;
    QImage strip = StripOf(bitmap);
    if (mask && !mask->Empty()) {
        const QImage bits = mask->Image().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < std::min(strip.height(), bits.height()); ++y) {
            auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
            const auto* maskRow = reinterpret_cast<const QRgb*>(bits.constScanLine(y));
            for (int x = 0; x < std::min(strip.width(), bits.width()); ++x)
                if (qGray(maskRow[x]) >= 128)
                    row[x] = 0;
        }
    }
    return AddCells(strip);
}

int TImageList::AddMasked(const TBitmap* bitmap, TColor transparentColor)
{
    if (!bitmap || bitmap->Empty())
        return -1;
    QImage strip = StripOf(bitmap);
    const QRgb transparent = ColorToQColor(transparentColor).rgb();
    for (int y = 0; y < strip.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if (row[x] == transparent)
                row[x] = 0;
    }
    return AddCells(strip);
}

QImage TImageList::CellOf(const QImage& image) const
{
    QImage cell(FWidth, FHeight, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&cell);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, FWidth, FHeight), image);
    }
    return cell;
}

int TImageList::AddImage(const QImage& image)
{
    FImages.push_back(CellOf(image));
    Change();
    return Count() - 1;
}

void TImageList::ReplaceImage(int index, const QImage& image)
{
    if (index < 0 || index >= Count())
        return;
    FImages[index] = CellOf(image);
    Change();
}

int TImageList::AddCells(const QImage& strip)
{
    const int cells = strip.width() / FWidth;
    if (cells == 0)
        return -1;
    const int first = Count();
    for (int i = 0; i < cells; ++i) {
        QImage cell(FWidth, FHeight, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        QPainter painter(&cell);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, strip, i * FWidth, 0, FWidth, std::min(FHeight, strip.height()));
        painter.end();
        FImages.push_back(cell);
    }
    Change();
    return first;
}

void TImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FImages.erase(FImages.begin() + index);
    Change();
}

void TImageList::Clear()
{
    if (FImages.empty())
        return;
    FImages.clear();
    Change();
}

QImage TImageList::Image(int index) const
{
    return index >= 0 && index < Count() ? FImages[static_cast<size_t>(index)] : QImage();
}

QImage TImageList::DisabledImage(int index) const
{
    const QImage image = Image(index);
    if (image.isNull())
        return image;
    // The shape is every pixel that is more opaque than not.
    QImage shape(image.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) >= 128)
                out[x] = 0xFF000000;
    }
    QImage result(image.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    for (const auto& [offset, color] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}}) {
        QImage tinted = shape;
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), ColorToQColor(color));
        tint.end();
        painter.drawImage(offset, offset, tinted);
    }
    return result;
}

bool TImageList::Overlay(int imageIndex, int overlay)
{
    if (imageIndex < 0 || imageIndex >= Count() || overlay < 0 || overlay >= static_cast<int>(FOverlays.size()))
        return false;
    FOverlays[static_cast<size_t>(overlay)] = imageIndex;
    Change();
    return true;
}

int TImageList::OverlayImage(int overlay) const
{
    return overlay >= 0 && overlay < static_cast<int>(FOverlays.size()) ? FOverlays[static_cast<size_t>(overlay)] : -1;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled)
{
    const QImage image = enabled ? Image(index) : DisabledImage(index);
    if (image.isNull())
        return;
    canvas.Handle(); // announces the change
    DrawBlended(canvas, TRect{x, y, x + FWidth, y + FHeight}, image);
}

void TImageList::GetBitmap(int index, TBitmap* bitmap)
{
    if (!bitmap)
        return;
    bitmap->SetSize(0, 0);
    bitmap->SetSize(FWidth, FHeight);
    Draw(*bitmap->Canvas(), 0, 0, index);
}

void TImageList::RegisterChanges(TChangeLink* link)
{
    if (link->FSender)
        link->FSender->UnRegisterChanges(link);
    link->FSender = this;
    FLinks.push_back(link);
}

void TImageList::UnRegisterChanges(TChangeLink* link)
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
    if (link->FSender == this)
        link->FSender = nullptr;
}

void TImageList::Change()
{
    if (OnChange)
        OnChange(this);
    // A client may leave while it takes the change.
    const std::vector<TChangeLink*> links = FLinks;
    for (TChangeLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end() && link->OnChange)
            link->OnChange(this);
}

bool ChangeImageList(TComponent& client, TChangeLink& link, TImageList*& field, TImageList* images)
{
    if (images == field)
        return false;
    if (field) {
        field->UnRegisterChanges(&link);
        field->RemoveFreeNotification(&client);
    }
    field = images;
    if (field) {
        field->RegisterChanges(&link);
        field->FreeNotification(&client);
    }
    return true;
}

namespace {

[[maybe_unused]] const bool ImageListRegistered = [] {
    RegisterClass(TImageList::StaticClassInfo());
    return true;
}();

} // namespace

} // namespace vcl
