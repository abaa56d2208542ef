// The faces of the label document's current sheet, their previews, and the previews
// read straight from a file.

#include "document/label/ULabelData.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/objects/ULOBackImage.h"
#include "document/objects/ULOField.h"
#include "document/label/ULabelDataStreams.h"

#include "foundation/UZLIB.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "platform/core/MemoryStream.h"
#include "platform/pictures/PNGImage.h"

#include <QDebug>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace {

// False for null and for any object that is not a background, as the cast then gives null.
bool IsBlankBackground(const TDrawObject* obj)
{
    const auto* back = dynamic_cast<const TLOBackImage*>(obj);
    return back && back->IsBlank();
}

// The entry's stream of List, for writing (the list grows to the entry and the stream
// is made empty) or for reading (null when missing).
std::unique_ptr<TDocStream> OpenListStream(TDocStreamList& list, int index, bool forWrite)
{
    // Opening entry 3 of a list with 1 entry adds three new ones, so that indexes 0 to 3 exist.
    if (forWrite) {
        while (list.Count() <= index)
            list.AddNew();
        return list.OpenStream(index, vcl::fmCreate);
    }
    // A missing stream gives null, while one that exists but is empty is returned; callers test
    // for both.
    if (!list.StreamExists(index))
        return nullptr;
    return list.OpenStream(index, vcl::fmOpenRead);
}

void DeleteListStream(TDocStreamList& list, int index)
{
    // An index beyond the end is ignored, so deleting a preview that was never made does nothing.
    if (index < list.Count())
        list.DeleteElement(index);
}

} // namespace

// ---- TLDObjects ----

void TLDObjects::GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent*)
{
    if (!FObjects)
        return;
    // A list of three objects, topmost first, is written as items 2, 1, 0, so the bottom-most
    // object leads the stream.
    for (int i = FObjects->Count() - 1; i >= 0; --i)
        if (!IsBlankBackground(FObjects->Items(i)))
            proc(FObjects->Items(i));
}

// ---- faces ----

std::unique_ptr<vcl::TStream> TLabelData::OpenFaceStream(int n, bool forWrite, bool expand)
{
    if (!FSheet)
        return nullptr;
    std::unique_ptr<TDocStream> stream = OpenListStream(*FSheet->Faces, FaceIndex(n), forWrite);
    // Writers and callers that want the bytes as stored get the stream itself; the rest of the
    // method serves expanding readers.
    if (!stream || forWrite || !expand)
        return stream;
    // The data is taken out in one piece: readers of components ask for a few bytes at a
    // time, each of which would be a walk along the stream's chain in the file.
    auto data = std::make_unique<vcl::TMemoryStream>();
    int32_t size = 0;
    // The header supplies the size that DecompressStream needs. For plain data, CopyFrom with a
    // count of 0 copies the whole stream from its start, so the bytes read while probing are not
    // lost.
    if (ReadCompressedHeader(*stream, size))
        DecompressStream(*stream, *data, size);
    else
        data->CopyFrom(*stream, 0);
    // Filling the memory stream leaves its position at the end, and readers start from the current
    // position.
    data->SetPosition(0);
    return data;
}

void TLabelData::RefreshDate(TLODate& date) const
{
    // Only the object in memory changes, at the time the face is read; with dufNo it keeps its
    // stored date.
    switch (date.UpdateFlag()) {
    case TDateUpdateFlag::dufOpen:
        date.SetDate(FOpenTime);
        break;
    case TDateUpdateFlag::dufPrint:
        date.SetDate(FLastPrint);
        break;
    case TDateUpdateFlag::dufSave:
        date.SetDate(FLastSave);
        break;
    case TDateUpdateFlag::dufNo:
        break;
    }
}

bool TLabelData::FaceHasData(int n)
{
    // Opened without expanding, as the stored size alone answers the question. Without separate
    // designs every N gives the answer for face 0.
    const std::unique_ptr<vcl::TStream> stream = OpenFaceStream(n, false, false);
    return stream && stream->Size() > 0;
}

void TLabelData::ReadFace(int n, TDOList& list)
{
    std::unique_ptr<TLDObjects> root;
    {
        // The stream is closed at the end of this block, before the objects are worked on. A
        // missing or empty face adds nothing to List.
        const std::unique_ptr<vcl::TStream> stream = OpenFaceStream(n, false, true);
        if (!stream || stream->Size() == 0)
            return;
        root = CheckedComponent<TLDObjects>(vcl::ReadComponentRes(*stream));
    }
    // The objects read are taken from the root in stream order; they join List only
    // once every step is done.
    std::vector<std::unique_ptr<TDrawObject>> objects;
    while (root->ComponentCount() > 0) {
        // Each component is taken out of the root, which would otherwise free it on destruction.
        // Components that are not draw objects are freed here at the end of the pass.
        std::unique_ptr<vcl::TComponent> component(root->Components(0));
        root->RemoveComponent(component.get());
        if (auto* obj = dynamic_cast<TDrawObject*>(component.get())) {
            component.release();
            objects.emplace_back(obj);
        }
    }
    // This list only borrows the pointers so that the objects can be fitted together. The vector
    // owns them until the end, so an exception frees them and List stays untouched.
    TDOList read;
    for (const auto& obj : objects) {
        obj->SetName(QString());
        if (auto* date = dynamic_cast<TLODate*>(obj.get()))
            RefreshDate(*date);
        read.Add(obj.get());
    }
    // N is used unmapped here: with a shared design, the objects of face 0 are fitted to the shape
    // of face N. Off the paper's range they are passed on unfitted.
    if (FPaperInfo && n >= 0 && n < FaceCount()) {
        vcl::TRect bounds;
        FPaperInfo->GetFaceBounds(n, bounds);
        // Objects use coordinates from the face's own corner, so bounds of (30, 40)-(130, 90)
        // become (0, 0)-(100, 50).
        const vcl::TRect face{0, 0, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top};
        for (TDrawObject* obj : read)
            if (auto* back = dynamic_cast<TLOBackImage*>(obj)) {
                TFaceInfo info;
                FPaperInfo->GetFaceInfo(n, info);
                back->SetFaceInfo(&info);
                back->SetEncloseSize(face.Right, face.Bottom);
            }
        KeepObjectsInside(read, face);
    }
    for (auto& obj : objects)
        list.Add(obj.release());
}

void TLabelData::WriteFace(int n, const TDOList& list)
{
    {
        // Opening for writing already empties the stream, so when nothing is written below, the
        // face is stored as empty.
        const std::unique_ptr<vcl::TStream> stream = OpenFaceStream(n, true, false);
        // A blank background next to other objects does not count here; GetChildren then leaves it
        // out and the others are written.
        const bool onlyBlank = list.Count() == 1 && IsBlankBackground(list.Items(0));
        if (list.Count() > 0 && !onlyBlank) {
            TLDObjects root(nullptr);
            root.SetObjects(&list);
            // Written in memory first and stored in one piece, as faces are read.
            vcl::TMemoryStream data;
            vcl::WriteComponentRes(data, FaceResourceName, root);
            stream->CopyFrom(data, 0);
        }
    }
    FModified = true;
    // The old preview shows the former design. Once it is gone, MakePreview renders a new one on
    // demand or at the next save.
    DeletePreview(n);
}

void TLabelData::ClearFace(int n)
{
    // Without separate designs, clearing any face clears the one design that all of them share.
    if (FSheet)
        DeleteListStream(*FSheet->Faces, FaceIndex(n));
    DeletePreview(n);
    FModified = true;
}

void TLabelData::CompressFace(int n)
{
    // Kept outside the block, because the reading stream has to be closed before the same entry is
    // opened for writing, which empties it.
    vcl::TMemoryStream compressed;
    {
        const std::unique_ptr<vcl::TStream> stream = OpenFaceStream(n, false, false);
        int32_t size = 0;
        // A face that already has the compressed header is left alone, so repeated saves do not
        // compress it twice.
        if (!stream || stream->Size() == 0 || ReadCompressedHeader(*stream, size))
            return;
        vcl::TMemoryStream data;
        data.CopyFrom(*stream, 0);
        data.SetPosition(0);
        CompressStream(data, compressed, TCompressionLevel::clMax);
    }
    const std::unique_ptr<vcl::TStream> stream = OpenFaceStream(n, true, false);
    stream->CopyFrom(compressed, 0);
}

int TLabelData::ListedFaceCount(const TDocStreamList& list) const
{
    const int listed = FSeparatelyDesign ? list.Count() : std::min(list.Count(), 1);
    // With 6 entries and a paper of 4 faces the result is 4, with a shared design 1, and without a
    // paper 0.
    return std::min(FaceCount(), listed);
}

void TLabelData::CompressFaces()
{
    const int count = FSheet ? ListedFaceCount(*FSheet->Faces) : 0;
    for (int i = 0; i < count; ++i)
        CompressFace(i);
}

void TLabelData::DeleteExtraFaces()
{
    // Without a paper nothing tells how many faces the sheet has.
    if (!FSheet || !FPaperInfo)
        return;
    TDocStreamList& faces = *FSheet->Faces;
    // Removing from the end keeps the numbers of the remaining faces; the loop relies on each
    // deletion shortening the list.
    while (faces.Count() > FaceCount())
        faces.DeleteStream(faces.Count() - 1);
}

// ---- previews ----

std::unique_ptr<TDocStream> TLabelData::OpenPreviewStream(int n, bool forWrite)
{
    return FSheet ? OpenListStream(*FSheet->Previews, FaceIndex(n), forWrite) : nullptr;
}

bool TLabelData::HasPreview(int n)
{
    const std::unique_ptr<TDocStream> stream = OpenPreviewStream(n, false);
    return stream && stream->Size() > 0;
}

void TLabelData::DeletePreview(int n)
{
    if (FSheet)
        DeleteListStream(*FSheet->Previews, FaceIndex(n));
}

void TLabelData::MakePreview(int n)
{
    if (FaceHasData(n) && !HasPreview(n))
        WritePreview(n);
}

void TLabelData::MakeMissingPreviews()
{
    // Counted from the face list, as the preview list may be shorter when previews are missing.
    const int count = FSheet ? ListedFaceCount(*FSheet->Faces) : 0;
    for (int i = 0; i < count; ++i) {
        try {
            // Caught for each face, so one damaged face does not keep the others from getting
            // previews or stop the save.
            MakePreview(i);
        } catch (const vcl::Exception& e) {
            // The face stays as stored; its preview is made when it can be read.
            qWarning("No preview for face %d: %s", i, e.what());
        }
    }
}

void TLabelData::WritePreview(int n)
{
    TDOList objects;
    // ReadFace hands over ownership of the objects, so they are freed here on every way out,
    // including a failed rendering.
    const auto freeObjects = qScopeGuard([&] { objects.FreeObjects(); });
    ReadFace(n, objects);
    if (objects.Count() == 0 || !FPaperInfo)
        return;
    TFaceInfo face;
    FPaperInfo->GetFaceInfo(n, face);
    vcl::TPNGImage png;
    MakeFaceThumbnail(face, objects, png, PreviewSize, PreviewSize, -1);
    TPictureEx picture;
    picture.SetGraphic(&png);
    // Opened only now because opening empties the entry: if reading or rendering fails, an earlier
    // preview is still there.
    const std::unique_ptr<TDocStream> stream = OpenPreviewStream(n, true);
    picture.SaveToStream(*stream);
}

void TLabelData::GetPreview(int n, TPictureEx& picture)
{
    // Picture is left as it was when the face has no data, and also when no preview could be made,
    // as without a paper.
    if (!FaceHasData(n))
        return;
    MakePreview(n);
    if (const std::unique_ptr<TDocStream> stream = OpenPreviewStream(n, false))
        LoadPreviewPicture(*stream, picture);
}

void LoadPreviewPicture(vcl::TStream& stream, TPictureEx& picture)
{
    // The stream may not start at 0, so the probe returns to this position rather than to the
    // beginning.
    const int64_t start = stream.Position();
    char magic[2] = {};
    const int32_t probed = stream.Read(magic, sizeof magic);
    stream.SetPosition(start);
    // A stream shorter than two bytes fails the first test and goes to the picture stream form.
    if (probed == 2 && magic[0] == 'B' && magic[1] == 'M') {
        TSafetyBitmap bitmap;
        bitmap.LoadFromStream(stream);
        picture.SetGraphic(&bitmap);
        return;
    }
    picture.LoadFromStream(stream);
}

bool LoadPreviewFromFile(const QString& fileName, int sheetNo, int faceNo, TPictureEx& picture)
{
    // Reads the file in place, without a working copy, and keeps others from writing to it
    // meanwhile. The sheet, its list and the stream below each build on the one before and are
    // released in reverse order.
    TFileStorage file(fileName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
    TDocStorageList sheets(file, SheetListPath);
    if (sheetNo < 0 || sheetNo >= sheets.Count() || faceNo < 0)
        return false;
    const std::unique_ptr<TDocStorage> sheet = sheets.OpenStorage(sheetNo, false);
    if (!sheet->StreamExists(PreviewListName))
        return false;
    TDocStreamList previews(*sheet, PreviewListName);
    if (!previews.StreamExists(faceNo))
        return false;
    const std::unique_ptr<TDocStream> stream = previews.OpenStream(faceNo, vcl::fmOpenRead);
    // An entry without content counts as a missing preview, as in HasPreview.
    if (stream->Size() == 0)
        return false;
    LoadPreviewPicture(*stream, picture);
    return true;
}
