#pragma once
// Image packs: non-visual components that hand out a numbered series of images.
// Controls hold a pack and an index, listen to the pack's notifications and ask it for
// image N when they paint.
//   TImagePack        the contract: count, rectangles, images, drawing, notifications;
//   TMatrixImagePack  one picture cut into CountCol x CountRow cells, row by row;
//   TCachedImagePack  pictures made on demand, the most recently used ones kept;
//   TCustomImagePack  a cached pack whose count and images come from two events.

#include "foundation/UBroadcaster.h"

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vcl {
class TCanvas;
class TPicture;
} // namespace vcl

class TPictureEx;
class TResourceImageLoader;

VCL_EXCEPTION_CLASS(EImagePack, vcl::Exception);

// The images changed; listeners repaint.
inline constexpr vcl::TGUID NID_ImagePackChanged = vcl::Guid("{FF0E0942-2D29-11D3-ACCC-00500463098A}");
// The images are about to change; listeners stop pending image loads.
inline constexpr vcl::TGUID NID_ImagePackChanging = vcl::Guid("{A916FC40-6C6C-11D3-9551-00500463098A}");

class TImagePack : public vcl::TComponent {
    VCL_CLASS(TImagePack, vcl::TComponent)

    explicit TImagePack(vcl::TComponent* owner);
    ~TImagePack() override;

    // Answers IBroadcaster with the broadcaster, which announces the pack's destruction.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    TBroadcaster& Broadcaster() { return FBroadcaster; }

    // Broadcasts NID_ImagePackChanged, then calls OnChange.
    virtual void Changed();
    // Broadcasts NID_ImagePackChanging.
    virtual void Changing();
    virtual int GetCount() = 0;
    // EImagePack: the packs have a count of their own making.
    virtual void SetCount(int value);
    // Empty for an index outside the pack.
    virtual vcl::TRect GetImageRect(int index) = 0;
    // EImagePack: the packs have rectangles of their own making.
    virtual void SetImageRect(int index, const vcl::TRect& rect);
    // The parts of GetImageRect; the setters change that part and call SetImageRect.
    virtual int GetImageLeft(int index);
    virtual void SetImageLeft(int index, int value);
    virtual int GetImageTop(int index);
    virtual void SetImageTop(int index, int value);
    virtual int GetImageWidth(int index);
    virtual void SetImageWidth(int index, int value);
    virtual int GetImageHeight(int index);
    virtual void SetImageHeight(int index, int value);
    // Puts image Index into Picture.
    virtual void DoGetImage(vcl::TPicture& picture, int index) = 0;
    // The image at its own size with its top left at (X, Y).
    virtual void Draw(vcl::TCanvas& canvas, int x, int y, int index);
    // The image scaled into Rect.
    virtual void StretchDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index);
    // The image tiled over Rect at its own size, rows and cells from Rect's top left, the
    // last ones drawn whole; cells the canvas's clip leaves out are skipped. Nothing when
    // the image has no width or no height.
    virtual void TileDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index);
    virtual bool InvalidIndex(int index);

    // DoGetImage; true. When it raises, Picture takes the error picture and the answer
    // is false; the exception goes no further.
    bool GetImage(vcl::TPicture& picture, int index);
    // The shared picture that stands in for an image that could not be made: two red
    // lines on white, made on first use and freed when the application object goes.
    static vcl::TPicture* GetErrorPicture();

    vcl::TNotifyEvent OnChange;

private:
    TBroadcaster FBroadcaster;
};

class TMatrixImagePack : public TImagePack {
    VCL_CLASS(TMatrixImagePack, TImagePack)

    explicit TMatrixImagePack(vcl::TComponent* owner);
    // Frees the loader, then the image.
    ~TMatrixImagePack() override;

    TResourceImageLoader* ImageLoader() const { return FImageLoader.get(); }
    void SetImageLoader(const TResourceImageLoader* value);
    TPictureEx* Image() const { return FImage.get(); }
    void SetImage(const TPictureEx* value);
    int CountCol() const { return FCountCol; }
    // Changed when the value differs.
    void SetCountCol(int value);
    int CountRow() const { return FCountRow; }
    void SetCountRow(int value);

    // CountCol x CountRow; none while either is below 1.
    int GetCount() override;
    // Cell Index of the image, the cells tiling it without gaps.
    vcl::TRect GetImageRect(int index) override;
    // The image itself with one cell, else a bitmap of the cell.
    void DoGetImage(vcl::TPicture& picture, int index) override;
    // A bitmap image's cell is stretched straight from the image.
    void StretchDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index) override;
    // A 24- or 32-bit bitmap image's cell is drawn as a strip of cells, once per row.
    void TileDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index) override;
    // Also every index while the image is empty.
    bool InvalidIndex(int index) override;
    // Loads the image while designing or with the loader's AutoLoad, then marks the
    // loader's owner loaded.
    void Loaded() override;

private:
    std::unique_ptr<TPictureEx> FImage;
    std::unique_ptr<TResourceImageLoader> FImageLoader;
    int FCountCol = 1;
    int FCountRow = 1;
};

class TCachedImagePack : public TImagePack {
    VCL_CLASS(TCachedImagePack, TImagePack)

    explicit TCachedImagePack(vcl::TComponent* owner);
    ~TCachedImagePack() override;

    // Frees every entry, the most recent first; a picture being loaded goes when its
    // load ends.
    virtual void ClearCache();
    // The cache picture of Index, now the most recently used one; a new empty entry
    // when Index has none.
    virtual TPictureEx* GetCachedPicture(int index);
    // Produces image Index into the cache picture.
    virtual void LoadImage(TPictureEx& picture, int index) = 0;
    // The size of the image, fetched for it; empty for an index outside the pack.
    vcl::TRect GetImageRect(int index) override;

    // The cache picture of Index takes Picture: stores a picture produced elsewhere.
    void PutImage(const vcl::TPicture& picture, int index);
    // ClearCache, then Changed.
    void Refresh();
    int CacheLimit() const { return FCacheLimit; }
    // Kept within 1..65535; when it changes, the cache is trimmed.
    void SetCacheLimit(int value);
    // Frees the least recently used entries while there are more than CacheLimit,
    // never the most recent one nor one whose picture is being loaded.
    void TrimCache();

    // An empty picture for an index outside the pack; otherwise a copy of the cache
    // picture, loaded first when it is empty. A failed load caches the error picture.
    void DoGetImage(vcl::TPicture& picture, int index) override;

private:
    struct TEntry {
        int Index = 0;
        std::unique_ptr<TPictureEx> Picture;
        bool Loading = false;
        bool Dropped = false; // cleared while being loaded
    };
    std::vector<TEntry>::iterator EntryOf(const TPictureEx* picture);
    void LoadCachedPicture(TPictureEx& picture, int index);
    void FinishLoading(const TPictureEx* picture);

    std::vector<TEntry> FCache; // the least recently used first
    uint16_t FCacheLimit = 1;
};

using TIPOnGetCount = std::function<void(vcl::TObject* sender, int& count)>;
using TIPOnGetImage = std::function<void(vcl::TObject* sender, TPictureEx* picture, int no)>;

class TCustomImagePack : public TCachedImagePack {
    VCL_CLASS(TCustomImagePack, TCachedImagePack)

    explicit TCustomImagePack(vcl::TComponent* owner);

    // What OnGetCount answers, 0 without it.
    int GetCount() override;
    // OnGetImage on the cache picture; nothing without it.
    void LoadImage(TPictureEx& picture, int index) override;
    // For forms about to change what their events answer.
    void NotifyChanging() { Changing(); }

    TIPOnGetCount OnGetCount;
    TIPOnGetImage OnGetImage;
};
