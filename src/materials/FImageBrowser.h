#pragma once
// TfrmImageBrowser: the thumbnail browser that material pickers embed. A host hands it an
// image pack; the browser shows one item per image, as thumbnails (produced by its loader
// thread, or on the GUI thread with Threaded off) or, in the file views, as file items with
// icon, size, type and date (the host names the files through OnGetFileName).
//
// The thumbnails live in a cache pack of the browser's own, which asks for an image when
// an item is drawn: the item first shows the pending picture, and the real one replaces it
// when the loader's result is collected (one per posted event, on the GUI thread). A new
// pack, a pack's "changing" and "changed" and a new size first drain the loader, so that
// no old picture lands in the cache; a pack that announces its end is forgotten. The list
// takes the focus when the window holding the browser is activated, and names the file of
// the selected item to whoever a thumbnail is dragged onto.

#include "controls/UListViewEx.h"

#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"

#include <functional>
#include <memory>
#include <vector>

class TCustomImagePack;
class TImageLoadThread;
class TImagePack;
class TListener;
class TPictureEx;

namespace vcl {
class TBasicAction;
class TCanvas;
class TExFileInfo;
class TImageList;
class TListItem;
class TListView;
class TPicture;
class TStrings;
} // namespace vcl

enum class TImageBrowserViewStyle { ibvThumbnail, ibvThumbnailInfo, ibvLargeIcon, ibvList, ibvReport, ibvSmallIcon };

using TGetFileNameEvent = std::function<void(int index, QString& fileName)>;

class TfrmImageBrowser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmImageBrowser, vcl::TForm)

    explicit TfrmImageBrowser(vcl::TComponent* owner);
    ~TfrmImageBrowser() override;

    // Not owned. Null shows nothing.
    void SetImagePack(TImagePack* pack);
    TImagePack* SourcePack() const { return FSourcePack; }
    // One item per image ("No.1"...), or per line of Strings.
    void FillItems();
    void FillItemsFromStrings(const vcl::TStrings* strings);
    // Sizes below 16 count as 16.
    void SetThumbnailSize(int size);
    int GetThumbnailSize() const;
    void SetViewStyle(TImageBrowserViewStyle style);
    TImageBrowserViewStyle ViewStyle() const { return FViewStyle; }
    bool IsThumbnailView() const;
    void SetReportView(bool report);
    // The image index of the selected item; -1 for none.
    int GetSelectedIndex() const;
    // Selects the item of image Index and scrolls to it; negative: nothing selected; an
    // unknown index changes nothing.
    void SetSelectedIndex(int index);
    // As a click on the header of Column (its low 7 bits); the thumbnail views sort by
    // columns 0 and 1 only.
    void SortByColumn(int column);
    void SetDragEnabled(bool enabled);
    bool Threaded() const { return FThreaded; }
    void SetThreaded(bool threaded);
    // For good; hosts call it before they free the pack.
    void StopLoader();
    // The file of the selected image; empty without OnGetFileName or a selection.
    QString GetDragFileName() const;

    TListViewEx* ListView1 = nullptr;
    TImageLoadThread& Loader() const { return *FLoader; }
    // The thumbnails, by image index.
    TCustomImagePack& Thumbnails() const { return *FThumbnails; }
    int SortColumn() const { return FSortColumn; }

    // Colour of the source pictures treated as transparent.
    vcl::TColor TransparentColor = vcl::clNone;
    TGetFileNameEvent OnGetFileName;
    vcl::TBasicAction* DblClickAction = nullptr;
    vcl::TBasicAction* ClickAction = nullptr;

    // The picture a thumbnail shows until its image arrives.
    static vcl::TPicture* PendingPicture();
    // Text shortened with "..." to fit Width on Canvas.
    static QString ElideText(vcl::TCanvas& canvas, const QString& text, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Lays the thumbnails out again: a browser filled while its window was hidden laid them
    // out for a list the window had not yet sized.
    void showEvent(QShowEvent* event) override;

private:
    void PackNotify(const vcl::TGUID& id);
    void ImagePackGetImage(TPictureEx* picture, int index);
    void RenderThumbnail(vcl::TPicture* source, vcl::TPicture* dest) const;
    // Takes one result of the loader; posts itself again while more wait.
    void TakeLoadedImage();
    void PostTake();
    void DrawItem(vcl::TCanvas& canvas, vcl::TListItem* item, bool selected, bool& defaultDraw);
    void ArrangeThumbnails();
    void ElideCaptions();
    void FillThumbnailItems(int count, const vcl::TStrings* strings);
    void FillFileItems(int count);
    void AddReportColumns();
    void ColumnClick(int column);
    int Compare(vcl::TListItem* a, vcl::TListItem* b, int sortData) const;
    // Drains the loader when it works.
    void DrainLoader();
    // Whether some part of the list view shows.
    bool ListShows() const;

    std::unique_ptr<TImageLoadThread> FLoader;
    std::unique_ptr<TListener> FPackListener;
    std::unique_ptr<vcl::TExFileInfo> FFileInfo;
    TCustomImagePack* FThumbnails = nullptr;
    vcl::TImageList* FImageList = nullptr;
    TImagePack* FSourcePack = nullptr;
    std::vector<double> FFileDates; // by image index, 0 for none
    TImageBrowserViewStyle FViewStyle = TImageBrowserViewStyle::ibvThumbnail;
    int FSortColumn = -1;
    bool FThreaded = true;
    bool FArranging = false;
};
