#pragma once
// TImageList: a row of pictures of one size (Width x Height) that menus and tool bars
// show by index. Add and AddMasked cut a strip into cells from the left; each cell keeps
// its transparency (from a mask, or from one colour) as an alpha channel. Draw paints a
// cell over what the canvas shows; disabled, it paints the cell's shape embossed in the
// button highlight and shadow colours, as disabled commands look.
//
// Clients that show the pictures register a TChangeLink; its OnChange runs after every
// change of the list, and its Sender is cleared when the list is freed.

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/graphics/Color.h"

#include <QImage>

#include <array>
#include <vector>

namespace vcl {

class TBitmap;
class TCanvas;
class TImageList;

class TChangeLink {
public:
    TChangeLink() = default;
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;
    // Leaves the list it is registered with.
    ~TChangeLink();

    TImageList* Sender() const { return FSender; }

    TNotifyEvent OnChange;

private:
    friend class TImageList;

    TImageList* FSender = nullptr;
};

class TImageList : public TComponent {
    VCL_CLASS(TImageList, TComponent)

    // 16 x 16, empty.
    explicit TImageList(TComponent* owner);
    // Clears the Sender of every registered link.
    ~TImageList() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size clears the list; sizes below 1 are taken as 1.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    int Count() const { return static_cast<int>(FImages.size()); }

    // Cuts Bitmap into cells of Width from the left (a narrower rest is dropped; rows
    // beyond Height are cut off, a lower bitmap leaves the cell's bottom empty) and
    // appends them; the white pixels of Mask (null: none) are transparent. Answers the
    // index of the first new cell, -1 when Bitmap is narrower than one cell.
    int Add(const TBitmap* bitmap, const TBitmap* mask);
    // The same with the pixels of TransparentColor made transparent.
    int AddMasked(const TBitmap* bitmap, TColor transparentColor);
    // Appends Image as one cell, scaled to the cell size; answers its index.
    int AddImage(const QImage& image);
    // Cell Index becomes Image, scaled to the cell size; nothing for an index out of range.
    void ReplaceImage(int index, const QImage& image);
    void Delete(int index);
    void Clear();

    // Paints cell Index with its top-left at (x, y); nothing for an index out of range.
    void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true);
    // Bitmap becomes Width x Height, white, with cell Index drawn on it.
    void GetBitmap(int index, TBitmap* bitmap);
    // Cell Index with its alpha channel; a null image for an index out of range.
    QImage Image(int index) const;
    // The disabled look of cell Index (the embossed shape).
    QImage DisabledImage(int index) const;
    // Makes cell ImageIndex overlay number Overlay (0 to 15), which views draw over a
    // picture of an item whose overlay index it is; false for an index out of range.
    bool Overlay(int imageIndex, int overlay);
    // The cell of overlay Overlay, -1 when none was set.
    int OverlayImage(int overlay) const;

    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);

    TNotifyEvent OnChange;

private:
    // Reports a change to OnChange and every link.
    void Change();
    // Image scaled to one cell.
    QImage CellOf(const QImage& image) const;
    // Cuts Strip (ARGB) into cells and appends them.
    int AddCells(const QImage& strip);

    int FWidth = 16;
    int FHeight = 16;
    std::vector<QImage> FImages;
    std::array<int, 16> FOverlays;
    std::vector<TChangeLink*> FLinks;
};

// Points Field, a client's reference, at Images: Link and Client's freeing notification
// leave the old list and join the new one. False when Field is Images already.
bool ChangeImageList(TComponent& client, TChangeLink& link, TImageList*& field, TImageList* images);

} // namespace vcl
