/*
 * Shows the images of a pack as thumbnails, or the files behind them with icon, size, type and
 * date. Items refer to images by the index stored in their Data, so selection, dragging and
 * repainting still work after a sort. Drawing takes thumbnails from the cache FThumbnails, which
 * renders them at once or, in threaded mode, asks FLoader and shows a pending picture until
 * TakeLoadedImage stores the real one. PackNotify drains the loader before the pack's data
 * changes. A new view style empties the list, so the caller has to fill it again.
 */
#include "materials/FImageBrowser.h"

#include "materials/FImageBrowserLoader.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UPictureUtil.h"

#include "foundation/UBroadcaster.h"
#include "foundation/UGeometry.h"

#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/Picture.h"
#include "platform/text/DateTime.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DrawEdge.h"
#include "platform/ui/ExFileInfo.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int MinThumbnailSize = 16;
constexpr vcl::TColor ThumbnailBackColor = 0xB4B4B4;
constexpr vcl::TColor SelectionColor = 0x800000;
// The thumbnails of one browser keep at most 10 MiB as 24-bit pixels.
constexpr int ThumbnailCacheBytes = 0xA00000;

template <typename T> int SignOf(T value)
{
    // Gives -1, 0 or 1. A difference of 0.4 yields 1, where a plain conversion to int would yield
    // 0 and make unequal values look equal.
    return (value > 0) - (value < 0);
}

// The number in Text: its digits, "." and blanks; 0 when they make none.
double NumberOf(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (c.isDigit() || c == u'.' || c == u' ')
            kept += c;
    // "1,234KB" has become "1234" and reads as 1234. A blank inside the digits, as in "1 234",
    // survives the trimming, makes the conversion fail and gives 0.
    bool ok = false;
    const double value = kept.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

// The text of a file's size: kilobytes, rounded, with thousands separators.
QString SizeText(qint64 bytes)
{
    // 1536 bytes are 1.5 and give "2KB"; 400 bytes give "0KB". The fixed English locale makes the
    // separator a comma, which NumberOf skips when sizes are sorted.
    return QLocale(QLocale::English).toString(std::round(static_cast<double>(bytes) / 1024.0), 'f', 0) + QStringLiteral("KB");
}

} // namespace

VCL_DEFINE_CLASS(TfrmImageBrowser, "TfrmImageBrowser")

TfrmImageBrowser::TfrmImageBrowser(vcl::TComponent* owner)
    : vcl::TForm(owner), FLoader(std::make_unique<TImageLoadThread>()),
      FPackListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) { PackNotify(id); }))
{
    SetName(QStringLiteral("frmImageBrowser"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(513, 383);
    ListView1 = new TListViewEx(this);
    ListView1->SetName(QStringLiteral("ListView1"));
    ListView1->setParent(this);
    ListView1->SetColor(ThumbnailBackColor);
    ListView1->SetWrapCaptions(false);
    FImageList = new vcl::TImageList(this);
    FImageList->SetSize(150, 150);
    // Thumbnail items all use this blank image 0. It gives them an icon cell of the thumbnail
    // size, and DrawItem paints the picture there.
    FImageList->AddImage(QImage());
    ListView1->SetLargeImages(FImageList);
    FThumbnails = new TCustomImagePack(this);
    FThumbnails->SetCacheLimit(200);
    FThumbnails->OnGetCount = [this](vcl::TObject*, int& count) { count = FSourcePack ? FSourcePack->GetCount() : 0; };
    FThumbnails->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int index) { ImagePackGetImage(picture, index); };

    ListView1->OnCustomDrawItem = [this](vcl::TObject*, vcl::TCanvas& canvas, vcl::TListItem* item, bool selected,
                                         bool& defaultDraw) { DrawItem(canvas, item, selected, defaultDraw); };
    ListView1->OnDblClick = [this](vcl::TObject*) {
        if (DblClickAction)
            DblClickAction->Execute();
    };
    // With multiple selection the action runs from OnSelectItem instead, so one click does not run
    // it from both handlers.
    ListView1->OnClick = [this](vcl::TObject*) {
        if (ClickAction && !ListView1->MultiSelect())
            ClickAction->Execute();
    };
    ListView1->OnSelectItem = [this](vcl::TObject*, vcl::TListItem*, bool) {
        if (ClickAction && ListView1->MultiSelect())
            ClickAction->Execute();
    };
    ListView1->OnColumnClick = [this](vcl::TObject*, vcl::TListColumn* column) {
        for (int i = 0; i < ListView1->ColumnCount(); ++i)
            if (ListView1->Columns(i) == column)
                ColumnClick(i);
    };
    // In the thumbnail views subitem 0 holds the full text and the caption may be shortened, so a
    // tip appears just when the two differ.
    ListView1->OnInfoTip = [](vcl::TObject*, vcl::TListItem* item, QString& tip) {
        const QString full = item->SubItems()->Count() > 0 ? item->SubItems()->Strings(0) : QString();
        tip = full != item->Caption() ? full : QString();
    };
    ListView1->OnResize = [this](vcl::TObject*) { ArrangeThumbnails(); };
    ListView1->OnGetDragFileName = [this](QString& fileName) { fileName = GetDragFileName(); };
    OnActivate = [this](vcl::TObject*) {
        if (window()->isVisible() && window()->isEnabled())
            ListView1->setFocus();
    };
    FLoader->OnResultPosted = [this] { PostTake(); };
}

TfrmImageBrowser::~TfrmImageBrowser()
{
    // The worker reads from the pack, and its callback captures this object, so it has to end
    // before the members are destroyed.
    StopLoader();
}

void TfrmImageBrowser::SetImagePack(TImagePack* pack)
{
    // The worker may be producing an image of the old pack: it finishes first, and no
    // thumbnail of the old pack stays.
    DrainLoader();
    if (FSourcePack)
        FPackListener->Detach(&FSourcePack->Broadcaster());
    FSourcePack = pack;
    if (pack)
        FPackListener->Attach(&pack->Broadcaster());
    // An unthreaded browser keeps the pack from the loader; SetThreaded hands it over if threading
    // is switched on later.
    if (FThreaded)
        FLoader->SetImagePack(pack);
    FThumbnails->Refresh();
}

// Reacts to the source pack's notices. Before a change the loader is drained so that the pack's
// owner can alter its data; after a change the thumbnails go as well, since they show the old
// data.
void TfrmImageBrowser::PackNotify(const vcl::TGUID& id)
{
    if (id == NID_ImagePackChanging) {
        DrainLoader();
    } else if (id == NID_ImagePackChanged) {
        DrainLoader();
        FThumbnails->Refresh();
    } else if (id == NID_Destroyed) {
        // With FSourcePack null the count becomes 0, ImagePackGetImage returns at once, and a
        // later SetImagePack does not try to detach from a pack that is gone.
        DrainLoader();
        FLoader->SetImagePack(nullptr);
        FSourcePack = nullptr;
        FThumbnails->ClearCache();
    }
}

void TfrmImageBrowser::DrainLoader()
{
    // Unthreaded drawing makes no requests, and SetThreaded drains before it leaves threaded mode,
    // so there is nothing to wait for.
    if (FThreaded)
        FLoader->Drain();
}

void TfrmImageBrowser::StopLoader()
{
    FLoader->Stop();
}

// Built on the first call and then shared by every browser of the run; it is never deleted, so
// callers must not free it. A scratch bitmap measures the text, because the real bitmap needs its
// size before anything can be drawn on it.
vcl::TPicture* TfrmImageBrowser::PendingPicture()
{
    static vcl::TPicture* pending = [] {
        const QString text = QStringLiteral("プレビュー作成中...");
        auto* picture = new vcl::TPicture;
        vcl::TBitmap measure;
        const vcl::TSize size = measure.Canvas()->TextExtent(text);
        vcl::TBitmap* bitmap = picture->Bitmap();
        bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
        bitmap->SetSize(std::max(1, size.cx), std::max(1, size.cy));
        bitmap->Canvas()->Brush()->SetColor(vcl::clWhite);
        bitmap->Canvas()->FillRect(vcl::TRect{0, 0, size.cx, size.cy});
        bitmap->Canvas()->Font()->SetColor(vcl::clBlack);
        bitmap->Canvas()->TextOut(0, 0, text);
        return picture;
    }();
    return pending;
}

// Fills a cache entry of FThumbnails. In threaded mode the entry gets the pending picture right
// away and the index goes to the loader, whose result later replaces the entry; otherwise the
// pack's image is fetched within this call.
void TfrmImageBrowser::ImagePackGetImage(TPictureEx* picture, int index)
{
    if (!FSourcePack)
        return;
    TPictureEx scratch;
    if (FThreaded) {
        FLoader->RequestImage(index);
        scratch.Assign(PendingPicture());
    } else {
        FSourcePack->GetImage(scratch, index);
    }
    RenderThumbnail(&scratch, picture);
}

void TfrmImageBrowser::RenderThumbnail(vcl::TPicture* source, vcl::TPicture* dest) const
{
    const int size = GetThumbnailSize();
    // At size 150 the picture is fitted into 148 by 138. The bitmap is kept at least 1 pixel each
    // way below, so a very long, thin picture still gets one.
    const vcl::TRect fitted = AspectFitRect(vcl::TRect{0, 0, source->Width(), source->Height()}, size - 2, size - 12);
    vcl::TBitmap* bitmap = dest->Bitmap();
    bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap->SetSize(std::max(1, fitted.Right - fitted.Left), std::max(1, fitted.Bottom - fitted.Top));
    RenderPictureToBitmap(source, bitmap, TransparentColor, vcl::clWhite, true);
}

void TfrmImageBrowser::PostTake()
{
    // Queued, so the work runs in the thread of this object whichever thread posted the result. Qt
    // drops a call that is still waiting when the browser is destroyed.
    QMetaObject::invokeMethod(this, [this] { TakeLoadedImage(); }, Qt::QueuedConnection);
}

void TfrmImageBrowser::TakeLoadedImage()
{
    // A call queued earlier can arrive after threading was switched off; the cache is then filled
    // directly and the result is not taken.
    if (!FThreaded)
        return;
    vcl::TPicture picture;
    bool failed = false;
    const int index = FLoader->TakeResult(picture, failed);
    if (index >= 0) {
        TPictureEx thumbnail;
        RenderThumbnail(failed ? TImagePack::GetErrorPicture() : &picture, &thumbnail);
        FThumbnails->PutImage(thumbnail, index);
        // Items may have been sorted, so the one to repaint is found by its Data. If none carries
        // the index, only the cache is updated.
        for (int i = 0; i < ListView1->Items()->Count(); ++i) {
            vcl::TListItem* item = ListView1->Items()->Item(i);
            if (reinterpret_cast<intptr_t>(item->Data()) == index) {
                ListView1->UpdateItem(item);
                break;
            }
        }
    }
    // Thumbnails of a list that is not on screen are given up; drawing the list again requests
    // them anew.
    if (!ListShows())
        FThumbnails->ClearCache();
    // Each call takes one result and queues another call for the rest, which lets painting and
    // input have their turn between images.
    if (FLoader->HasResults())
        PostTake();
}

bool TfrmImageBrowser::ListShows() const
{
    // A visible widget can still be fully covered or clipped by its parent; its visible region is
    // then empty, and the list counts as not shown.
    return ListView1->isVisible() && !ListView1->visibleRegion().isEmpty();
}

void TfrmImageBrowser::DrawItem(vcl::TCanvas& canvas, vcl::TListItem* item, bool selected, bool& defaultDraw)
{
    // The file views leave defaultDraw as it came, and nothing is painted here.
    if (!IsThumbnailView())
        return;
    defaultDraw = false;
    vcl::TRect icon = ListView1->DisplayRect(item, vcl::TDisplayCode::drIcon);
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(icon);
    vcl::DrawEdge(canvas, icon, vcl::BDR_RAISEDOUTER | vcl::BDR_RAISEDINNER);
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(item->Data()));
    // The inset of 3 equals the three nested frames that mark a selected item. The picture is
    // centred in the rest: with 144 pixels inside and a width of 100 it starts 22 from the left.
    const vcl::TRect inner{icon.Left + 3, icon.Top + 3, icon.Right - 3, icon.Bottom - 3};
    // An entry without a graphic has not been loaded yet or was dropped from the cache. It is
    // looked up again after loading, and the size is read only then.
    TPictureEx* thumbnail = FThumbnails->GetCachedPicture(index);
    if (thumbnail->Graphic() == nullptr) {
        // Loads the cache entry: the pending picture, or the image itself unthreaded.
        TPictureEx loaded;
        FThumbnails->GetImage(loaded, index);
        thumbnail = FThumbnails->GetCachedPicture(index);
    }
    const int w = thumbnail->Width();
    const int h = thumbnail->Height();
    const int x = inner.Left + (inner.Right - inner.Left - w) / 2;
    const int y = inner.Top + (inner.Bottom - inner.Top - h) / 2;
    if (thumbnail->Graphic())
        canvas.Draw(x, y, thumbnail->Graphic());
    if (selected) {
        canvas.Brush()->SetColor(SelectionColor);
        for (int i = 0; i < 3; ++i)
            canvas.FrameRect(vcl::TRect{icon.Left + i, icon.Top + i, icon.Right - i, icon.Bottom - i});
    }
    const vcl::TRect label = ListView1->DisplayRect(item, vcl::TDisplayCode::drLabel);
    canvas.Brush()->SetColor(selected ? SelectionColor : ListView1->Color());
    canvas.Font()->SetColor(selected ? vcl::clWhite : vcl::clWindowText);
    canvas.TextRect(label, label.Left, label.Top, item->Caption());
}

// Cuts characters from the end until the text and the dots fit the width. If not even the dots
// fit, the result is the dots alone.
QString TfrmImageBrowser::ElideText(vcl::TCanvas& canvas, const QString& text, int width)
{
    if (canvas.TextWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString prefix = text;
    while (!prefix.isEmpty() && canvas.TextWidth(prefix + dots) > width) {
        prefix.chop(1);
        // Removing one unit can split a surrogate pair; the half left at the end is removed too,
        // or a broken character would be drawn.
        if (!prefix.isEmpty() && prefix.back().isHighSurrogate())
            prefix.chop(1);
    }
    return prefix + dots;
}

// Works from the full text in subitem 0 and not from the caption, so a name cut at a small
// thumbnail size gets its characters back at a larger one.
void TfrmImageBrowser::ElideCaptions()
{
    vcl::TBitmap measure;
    const int width = GetThumbnailSize();
    for (int i = 0; i < ListView1->Items()->Count(); ++i) {
        vcl::TListItem* item = ListView1->Items()->Item(i);
        if (item->SubItems()->Count() > 0)
            item->SetCaption(ElideText(*measure.Canvas(), item->SubItems()->Strings(0), width));
    }
}

void TfrmImageBrowser::ArrangeThumbnails()
{
    vcl::TListItems* items = ListView1->Items();
    // The list's OnResize also leads here. FArranging stops a nested run if moving the items
    // resizes the list.
    if (!IsThumbnailView() || FArranging || items->Count() == 0)
        return;
    FArranging = true;
    ListView1->BeginUpdate();
    int cellWidth = INT_MIN + 1;
    int cellHeight = INT_MIN + 1;
    for (int i = 0; i < items->Count(); ++i) {
        const vcl::TRect bounds = ListView1->DisplayRect(items->Item(i), vcl::TDisplayCode::drBounds);
        cellWidth = std::max(cellWidth, bounds.Right - bounds.Left);
        cellHeight = std::max(cellHeight, bounds.Bottom - bounds.Top);
    }
    // A gap of 10 is part of each cell; cells take the size of the largest item, so no item
    // overlaps its neighbour.
    cellWidth += 10;
    cellHeight += 10;
    const vcl::TRect view = ListView1->ViewRect();
    const int width = view.Right - view.Left;
    // The last column needs no gap, hence the 10 taken off the margin's sum. A view 500 wide with
    // cells of 160 gets 3 columns and a margin of (500 - 470) / 2 = 15; item 4 then sits in the
    // second row at 160 + 15 = 175. A view narrower than one cell gets a single column without a
    // margin.
    int columns = width / cellWidth;
    int margin = 0;
    if (columns >= 1)
        margin = (width - (columns * cellWidth - 10)) / 2;
    else
        columns = 1;
    for (int i = 0; i < items->Count(); ++i)
        ListView1->SetItemPosition(items->Item(i), vcl::TPoint{i % columns * cellWidth + margin, i / columns * cellHeight});
    ListView1->EndUpdate();
    // Moving the items can carry the selected one out of view.
    if (vcl::TListItem* selected = ListView1->Selected())
        selected->MakeVisible();
    FArranging = false;
}

void TfrmImageBrowser::FillItems()
{
    // Without a pack the count is 0, which empties the list.
    const int count = FSourcePack ? FSourcePack->GetCount() : 0;
    if (IsThumbnailView())
        FillThumbnailItems(count, nullptr);
    else
        FillFileItems(count);
}

// The strings become the texts of the thumbnail items. The file views use only their number and
// get the names from OnGetFileName.
void TfrmImageBrowser::FillItemsFromStrings(const vcl::TStrings* strings)
{
    if (IsThumbnailView())
        FillThumbnailItems(strings->Count(), strings);
    else
        FillFileItems(strings->Count());
}

void TfrmImageBrowser::FillThumbnailItems(int count, const vcl::TStrings* strings)
{
    ListView1->BeginUpdate();
    ListView1->Items()->Clear();
    for (int i = 0; i < count; ++i) {
        vcl::TListItem* item = ListView1->Items()->Add();
        item->SetData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        item->SetImageIndex(0);
        // The caption is still empty here; ElideCaptions makes it from this subitem. Without
        // strings, index 0 reads "No.1".
        item->SubItems()->Add(strings ? strings->Strings(i) : QStringLiteral("No.%1").arg(i + 1));
    }
    ElideCaptions();
    ListView1->EndUpdate();
    ArrangeThumbnails();
}

void TfrmImageBrowser::FillFileItems(int count)
{
    ListView1->Items()->Clear();
    // Dates are kept by image index, 0 where none is known, so that Compare can sort by value and
    // not by the text shown.
    FFileDates.assign(static_cast<size_t>(std::max(0, count)), 0);
    // Without a source of file names the list stays empty.
    if (!OnGetFileName)
        return;
    if (!FFileInfo)
        FFileInfo = std::make_unique<vcl::TExFileInfo>();
    for (int i = 0; i < count; ++i) {
        QString fileName;
        OnGetFileName(i, fileName);
        const QFileInfo file(vcl::ToNativePath(fileName));
        vcl::TListItem* item = ListView1->Items()->Add();
        item->SetCaption(file.fileName());
        if (!file.exists())
            continue;
        item->SetData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        const vcl::TFileTypeInfo info = FFileInfo->GetFileInfo(fileName);
        item->SetImageIndex(info.IconIndex);
        // The subitems follow the report columns: size, type, date. A folder has an empty size,
        // and a file without a valid date gets no third subitem.
        item->SubItems()->Add(file.isDir() ? QString() : SizeText(file.size()));
        item->SubItems()->Add(info.TypeName);
        const QDateTime modified = file.lastModified();
        if (modified.isValid()) {
            FFileDates[static_cast<size_t>(i)] = vcl::FileDateToDateTime(modified);
            item->SubItems()->Add(vcl::DateTimeToStr(FFileDates[static_cast<size_t>(i)]));
        }
    }
    if (FViewStyle == TImageBrowserViewStyle::ibvLargeIcon)
        FFileInfo->AttachLargeIcons(*ListView1);
    else
        FFileInfo->AttachSmallIcons(*ListView1);
    if (FViewStyle == TImageBrowserViewStyle::ibvReport) {
        AddReportColumns();
        // Forgetting the last sort column makes ColumnClick sort by name in ascending order;
        // otherwise a refill after a name sort would reverse it.
        FSortColumn = -1;
        ColumnClick(0);
    }
}

void TfrmImageBrowser::AddReportColumns()
{
    // Every fill in report view comes here, and columns already made are kept.
    if (ListView1->ColumnCount() > 0)
        return;
    for (const char* caption : {"名前", "サイズ", "種類", "更新日時"}) {
        vcl::TListColumn* column = ListView1->AddColumn();
        column->SetCaption(QString::fromUtf8(caption));
        // Wrapping the text in a string_view compares characters, not addresses. The name column
        // gets 160, the others 90.
        column->SetWidth(caption == std::string_view("名前") ? 160 : 90);
    }
}

void TfrmImageBrowser::SortByColumn(int column)
{
    // Drops bit 7, so 0x82 means column 2. Thumbnail items have a single subitem, so columns above
    // 1 have nothing to sort by there.
    column &= 0x7F;
    if (IsThumbnailView() && column > 1)
        return;
    ColumnClick(column);
}

// Sorts by a column and reverses on the second click in a row. For column 2 the first click passes
// 3, the second -3 and forgets the column, the third 3 again. The 1 is added because column 0
// could not carry a sign.
void TfrmImageBrowser::ColumnClick(int column)
{
    int sortData = column + 1;
    if (column == FSortColumn) {
        sortData = -sortData;
        FSortColumn = -1;
    } else {
        FSortColumn = column;
    }
    ListView1->CustomSort([this, sortData](vcl::TListItem* a, vcl::TListItem* b) { return Compare(a, b, sortData); });
}

int TfrmImageBrowser::Compare(vcl::TListItem* a, vcl::TListItem* b, int sortData) const
{
    // Key 1 is the caption and a higher key is subitem key - 2, so key 4 reads subitem 2, the
    // date. A missing subitem counts as empty text.
    const int key = std::abs(sortData);
    const auto textOf = [key](vcl::TListItem* item) {
        if (key == 1)
            return item->Caption();
        return key - 2 < item->SubItems()->Count() ? item->SubItems()->Strings(key - 2) : QString();
    };
    const QString textA = textOf(a);
    const QString textB = textOf(b);
    int result = 0;
    // If either text is empty there is no number or date to compare, so the texts decide and the
    // empty one comes first in ascending order.
    if (textA.isEmpty() || textB.isEmpty() || key == 1 || key == 3 || key > 4) {
        result = SignOf(QString::localeAwareCompare(textA.toUpper(), textB.toUpper()));
    } else if (key == 2) {
        // Compared as numbers, "1,234KB" comes after "98KB"; as text it would come before it.
        result = SignOf(NumberOf(textA) - NumberOf(textB));
    } else {
        const auto dateOf = [this](vcl::TListItem* item) {
            const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(item->Data()));
            return index < FFileDates.size() ? FFileDates[index] : 0.0;
        };
        // Uses the stored date values, because the order of date texts depends on their format.
        result = SignOf(dateOf(a) - dateOf(b));
    }
    return sortData < 0 ? -result : result;
}

void TfrmImageBrowser::SetThumbnailSize(int size)
{
    // RenderThumbnail takes 12 off the height, so a size of 10 would leave -2; the minimum of 16
    // still leaves 14 by 4.
    size = std::max(size, MinThumbnailSize);
    FImageList->SetSize(size, size);
    FImageList->AddImage(QImage());
    // The cached thumbnails have the old size. The loader finishes first, then they are dropped
    // and rendered anew when drawn.
    DrainLoader();
    FThumbnails->Refresh();
    if (FViewStyle == TImageBrowserViewStyle::ibvReport)
        AddReportColumns();
    else
        ElideCaptions();
    ArrangeThumbnails();
    // Larger thumbnails mean fewer kept: at 150 one takes 67500 bytes and 155 fit, at 16 one takes
    // 768 and 13653 fit.
    FThumbnails->SetCacheLimit(ThumbnailCacheBytes / (size * size * 3));
}

int TfrmImageBrowser::GetThumbnailSize() const
{
    // The image list's width is the only record of the thumbnail size.
    return FImageList->Width();
}

bool TfrmImageBrowser::IsThumbnailView() const
{
    return FViewStyle == TImageBrowserViewStyle::ibvThumbnail || FViewStyle == TImageBrowserViewStyle::ibvThumbnailInfo;
}

void TfrmImageBrowser::SetViewStyle(TImageBrowserViewStyle style)
{
    if (style == FViewStyle)
        return;
    FViewStyle = style;
    // Thumbnail and file items fill their subitems differently, so none are carried over; the
    // caller fills the list again.
    ListView1->Items()->Clear();
    switch (style) {
    case TImageBrowserViewStyle::ibvLargeIcon: ListView1->SetViewStyle(vcl::TViewStyle::vsIcon); break;
    case TImageBrowserViewStyle::ibvList: ListView1->SetViewStyle(vcl::TViewStyle::vsList); break;
    case TImageBrowserViewStyle::ibvReport: ListView1->SetViewStyle(vcl::TViewStyle::vsReport); break;
    case TImageBrowserViewStyle::ibvSmallIcon: ListView1->SetViewStyle(vcl::TViewStyle::vsSmallIcon); break;
    default: ListView1->SetViewStyle(vcl::TViewStyle::vsIcon); break;
    }
    const bool thumbnails = IsThumbnailView();
    ListView1->SetWrapCaptions(!thumbnails);
    // The file views attach their own icons to the list, so the thumbnail image list has to be put
    // back.
    if (thumbnails)
        ListView1->SetLargeImages(FImageList);
    ListView1->SetColor(thumbnails ? ThumbnailBackColor : vcl::clWhite);
    // The margins depend on the view style, so the list is laid out again without a real resize.
    resizeEvent(nullptr);
}

void TfrmImageBrowser::SetReportView(bool report)
{
    SetViewStyle(report ? TImageBrowserViewStyle::ibvReport : TImageBrowserViewStyle::ibvThumbnail);
}

int TfrmImageBrowser::GetSelectedIndex() const
{
    const vcl::TListItem* item = ListView1->Selected();
    return item ? static_cast<int>(reinterpret_cast<intptr_t>(item->Data())) : -1;
}

void TfrmImageBrowser::SetSelectedIndex(int index)
{
    if (index < 0) {
        ListView1->SetSelected(nullptr);
        return;
    }
    // Looks for the index in Data, since a sort changes the positions. An index that no item
    // carries leaves the selection as it is.
    for (int i = 0; i < ListView1->Items()->Count(); ++i) {
        vcl::TListItem* item = ListView1->Items()->Item(i);
        if (reinterpret_cast<intptr_t>(item->Data()) == index) {
            ListView1->SetSelected(item);
            item->MakeVisible();
            return;
        }
    }
}

void TfrmImageBrowser::SetDragEnabled(bool enabled)
{
    ListView1->SetDragMode(enabled ? vcl::TDragMode::dmAutomatic : vcl::TDragMode::dmManual);
}

void TfrmImageBrowser::SetThreaded(bool threaded)
{
    if (threaded == FThreaded)
        return;
    // The worker finishes while the loader still has the pack, which is taken away below.
    if (!threaded)
        FLoader->Drain();
    FThreaded = threaded;
    FLoader->SetImagePack(threaded ? FSourcePack : nullptr);
    // Drops pending pictures along with finished thumbnails: once unthreaded, TakeLoadedImage
    // takes no more results, so a pending picture would never be replaced.
    FThumbnails->Refresh();
}

QString TfrmImageBrowser::GetDragFileName() const
{
    QString fileName;
    const int index = GetSelectedIndex();
    // Without a handler or a selection the name stays empty.
    if (OnGetFileName && ListView1->Selected())
        OnGetFileName(index, fileName);
    return fileName;
}

void TfrmImageBrowser::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    // Items filled while the form was hidden are placed again for the list as it is now shown.
    ArrangeThumbnails();
}

void TfrmImageBrowser::resizeEvent(QResizeEvent* event)
{
    // SetViewStyle passes null to lay out the list without an event for the base class.
    if (event)
        vcl::TForm::resizeEvent(event);
    // The thumbnail views leave a margin of the list's colour; the file views a line.
    const QRect margins = IsThumbnailView() ? QRect(8, 8, 1, 8) : QRect(1, 1, 1, 1);
    // The rectangle serves as four margins, its width and height being the right and bottom ones.
    // A form of 513 by 383 in a thumbnail view gives the list 513 - 8 - 1 = 504 by 383 - 8 - 8 =
    // 367; a form smaller than its margins gives 0, not a negative size.
    ListView1->setGeometry(margins.x(), margins.y(), std::max(0, width() - margins.x() - margins.width()),
                           std::max(0, height() - margins.y() - margins.height()));
}
