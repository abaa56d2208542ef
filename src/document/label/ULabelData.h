#pragma once
// TLabelData: the label document. A document is a set of sheets, each with its own
// paper, extra paper data, paper images, grid and guides and one design per face,
// and a header (name, dates, product and creator records, the view last used). While
// it is open the whole compound file lives in a working copy (a TTemporaryStorage);
// only the current sheet is held in objects, the other sheets stay in the storage.
// The file layout is described in ULabelDataStreams.h.
//
// Opening and switching sheets are all or nothing: what cannot be read raises and the
// document keeps what it had. Saving replaces the file only once the copy is complete.

#include "document/papers/UExtraPaperInfo.h"
#include "document/draw/UGrid.h"
#include "document/draw/UGuide.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UProductInfo.h"

#include "platform/core/Component.h"
#include "platform/text/DateTime.h"

#include <QString>

#include <functional>
#include <memory>

class TDOList;
class TDocStorage;
class TDocStorageList;
class TDocStream;
class TDocStreamList;
class TLODate;
class TPictureEx;
class TTemporaryStorage;

namespace vcl {
class TStream;
class TStrings;
} // namespace vcl

// Carries the objects of one face through a component stream: written, it hands out
// the objects of its list as children from the last to the first, leaving out blank
// backgrounds; read back, the objects are its owned components in stream order.
class TLDObjects : public vcl::TComponent {
    VCL_CLASS(TLDObjects, vcl::TComponent)

    explicit TLDObjects(vcl::TComponent* owner);

    // The list written; not owned.
    void SetObjects(const TDOList* list) { FObjects = list; }

    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root) override;

private:
    const TDOList* FObjects = nullptr;
};

// The document header as it is stored: the document's values and its three product
// records, handed out as children in the order ProductInfo, CreatorInfoE, CreatorInfoJ.
// Read back, the records are its owned components, found through the three fields.
class TDataInfo : public vcl::TComponent {
    VCL_CLASS(TDataInfo, vcl::TComponent)

    explicit TDataInfo(vcl::TComponent* owner);

    int32_t SheetCount() const { return FSheetCount; }
    void SetSheetCount(int32_t value) { FSheetCount = value; }
    const QString& DataName() const { return FDataName; }
    void SetDataName(const QString& value) { FDataName = value; }
    int32_t CurrentSheetNo() const { return FCurrentSheetNo; }
    void SetCurrentSheetNo(int32_t value) { FCurrentSheetNo = value; }
    vcl::TDateTime LastPrint() const { return FLastPrint; }
    void SetLastPrint(vcl::TDateTime value) { FLastPrint = value; }
    vcl::TDateTime LastSave() const { return FLastSave; }
    void SetLastSave(vcl::TDateTime value) { FLastSave = value; }
    bool SheetMode() const { return FSheetMode; }
    void SetSheetMode(bool value) { FSheetMode = value; }

    // Not owned when written; owned by this header when read.
    TProductInfo* ProductInfo = nullptr;
    TProductInfo* CreatorInfoE = nullptr;
    TProductInfo* CreatorInfoJ = nullptr;

    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root) override;

private:
    int32_t FSheetCount = 0;
    QString FDataName;
    int32_t FCurrentSheetNo = 0;
    vcl::TDateTime FLastPrint = 0;
    vcl::TDateTime FLastSave = 0;
    bool FSheetMode = false;
};

class TLabelData : public vcl::TComponent {
    VCL_CLASS(TLabelData, vcl::TComponent)

    // An empty working copy with one new sheet (no paper until the caller sets one),
    // grid size 50, the product database's first product and its creator records,
    // separate designs, both dates and the open time now; not modified.
    explicit TLabelData(vcl::TComponent* owner);
    ~TLabelData() override;

    // ---- the file ----
    // Copies the file into a new working copy, reads the header and the current sheet
    // (a stored sheet number beyond the sheets counts as 0), and only then takes them
    // over; not modified. Any failure raises and leaves the document as it was; a file
    // without a header or without a sheet raises EOleSysError STG_E_FILENOTFOUND.
    void LoadFromFile(const QString& fileName);
    // Flushes the current sheet and the header; makes every sheet's missing previews
    // and compresses its faces; writes the working copy over the file; not modified. A
    // failure raises, leaves the file as it was and the document modified.
    void SaveToFile(const QString& fileName);

    // ---- sheet settings (published, stored in each sheet's "Info") ----
    TGuide* Guide() const { return FGuide.get(); }
    void SetGuide(const TGuide* value) { FGuide->Assign(value); }
    TGrid* Grid() const { return FGrid.get(); }
    void SetGrid(const TGrid* value) { FGrid->Assign(value); }
    // The face being edited.
    int32_t CurrentLabelNo() const { return FCurrentLabelNo; }
    void SetCurrentLabelNo(int32_t value) { FCurrentLabelNo = value; }
    // Each face has its own design; off, every face shows face 0's design and preview.
    bool SeparatelyDesign() const { return FSeparatelyDesign; }
    void SetSeparatelyDesign(bool value) { FSeparatelyDesign = value; }
    // A different name marks the document modified.
    const QString& SheetName() const { return FSheetName; }
    void SetSheetName(const QString& value);

    // ---- the header ----
    const QString& DataName() const { return FDataName; }
    void SetDataName(const QString& value) { FDataName = value; }
    vcl::TDateTime LastPrint() const { return FLastPrint; }
    void SetLastPrint(vcl::TDateTime value) { FLastPrint = value; }
    vcl::TDateTime LastSave() const { return FLastSave; }
    void SetLastSave(vcl::TDateTime value) { FLastSave = value; }
    // When the document was made or opened; not stored.
    vcl::TDateTime OpenTime() const { return FOpenTime; }
    // The document was last shown in the whole-sheet view.
    bool SheetMode() const { return FSheetMode; }
    void SetSheetMode(bool value) { FSheetMode = value; }
    TProductInfo* ProductInfo() const { return FProductInfo.get(); }
    // Takes a copy.
    void SetProductInfo(const TProductInfo* value) { FProductInfo->Assign(value); }
    TProductInfo* CreatorInfoE() const { return FCreatorInfoE.get(); }
    TProductInfo* CreatorInfoJ() const { return FCreatorInfoJ.get(); }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    // ---- sheets ----
    int GetSheetCount() const;
    // -1 when no sheet is selected.
    int CurrentSheetNo() const { return FSheetNo; }
    // Nothing when N is current; else flushes the current sheet and loads sheet N. A
    // sheet that cannot be read raises and the current sheet stays.
    void SetCurrentSheetNo(int n);
    // The path of the current sheet's storage from the root.
    QString GetSheetStorageName() const;
    // Writes the current sheet's settings, paper, extra data and paper images.
    void SaveSheet();
    // Reads them back; missing "Info" or "PaperInfo" keep what is held, missing extra
    // data and paper images clear them. The modified flag stays as it was.
    void LoadSheet();
    // Appends a sheet and makes it current without loading it (it keeps the settings and
    // paper of the sheet that was current), named MakeUniqueSheetName(Pattern).
    void AddSheet(const QString& pattern);
    void NewSheet();
    // A new sheet with a copy of every element of the current one.
    void CopySheet();
    // Pattern formatted with 1, 2, ... until no sheet bears the name (ignoring case);
    // 1001 is taken untested.
    QString MakeUniqueSheetName(const QString& pattern);
    // Appends the sheets' names in order.
    void GetSheetNames(vcl::TStrings& list);
    // Destroys sheet N; then selects the sheet at the former current index, or the last.
    void DeleteSheet(int n);
    // Moves the current sheet to position N, where it stays current.
    void MoveSheet(int n);

    // ---- paper and extra data of the current sheet ----
    TPaperInfo* GetPaperInfo() const { return FPaperInfo.get(); }
    // Takes a copy; face streams beyond its face count are deleted; modified.
    void SetPaperInfo(const TPaperInfo* paper);
    // SetPaperInfo, then every face preview of the new paper is deleted.
    void ChangePaper(const TPaperInfo* paper);
    TExPaperInfo* GetExPaperInfo() const { return FExPaperInfo.get(); }
    // A copy, or cleared by null; modified.
    void SetExPaperInfo(const TExPaperInfo* info);
    TImagePaperInfo* GetImagePaperInfo() const { return FImagePaperInfo.get(); }
    void SetImagePaperInfo(const TImagePaperInfo* info);

    // ---- faces of the current sheet (face N is face 0 without separate designs) ----
    // For writing, the face list grows to entry N and the stream is made empty. For
    // reading null when missing; with Expand the data comes back in memory, expanded
    // when it is compressed.
    std::unique_ptr<vcl::TStream> OpenFaceStream(int n, bool forWrite, bool expand);
    bool FaceHasData(int n);
    // Appends new objects of face N (the caller owns them), bottom-most first: names
    // cleared, dates set from the document, backgrounds shaped to the face, all kept
    // inside the face. A damaged face raises and leaves List as it was.
    void ReadFace(int n, TDOList& list);
    // Stores List's objects (topmost first) as face N; a list of one blank background
    // stores an empty face. Modified; the face's preview is deleted.
    void WriteFace(int n, const TDOList& list);
    void ClearFace(int n);
    // Rewrites a face stream with data as a compressed container (maximum compression).
    void CompressFace(int n);
    void CompressFaces();
    // Deletes the face streams beyond the paper's face count, from the end.
    void DeleteExtraFaces();

    // ---- previews ----
    std::unique_ptr<TDocStream> OpenPreviewStream(int n, bool forWrite);
    bool HasPreview(int n);
    void DeletePreview(int n);
    // Renders a face with data that has no preview.
    void MakePreview(int n);
    void MakeMissingPreviews();
    // Renders face N into a PNG within 200 x 200 pixels and stores it.
    void WritePreview(int n);
    // When the face has data: its preview (made when missing) into Picture.
    void GetPreview(int n, TPictureEx& picture);

private:
    struct TSheetNodes;

    // A document without storage or sheet; LoadFromFile reads into one of these.
    struct TBare {};
    TLabelData(vcl::TComponent* owner, TBare);

    // The header "DataInfo": read takes its values (and the stored current sheet
    // number, unchecked), the stored product record but not the creator records.
    void ReadDataInfo();
    void WriteDataInfo();

    int FaceIndex(int n) const { return FSeparatelyDesign ? n : 0; }
    // A date object read from a face shows the document's time its flag names.
    void RefreshDate(TLODate& date) const;
    // The paper's face count, 0 without a paper.
    int FaceCount() const;
    // The faces that may have an entry in List, a face or preview list of the current
    // sheet: the paper's faces up to the list's entries, face 0 alone without separate
    // designs. The loops over stored faces go no further, whatever face count a paper claims.
    int ListedFaceCount(const TDocStreamList& list) const;
    // Opens (or closes, for -1) the current sheet's storage and its two lists.
    void OpenSheet(int n);
    // Reads sheet From into a copy of the current sheet state; only then runs Change
    // (when given) and makes sheet To current with that state, without flushing. The
    // modified flag stays.
    void SwitchSheet(int from, int to, const std::function<void()>& change);
    void SelectSheet(int n);
    // Sheet N's stored state read into Target, whose state is kept where N stores none.
    void ReadSheetInto(int n, TLabelData& target);
    void CopySheetStateTo(TLabelData& target) const;
    void SwapSheetState(TLabelData& other);
    void SwapDocument(TLabelData& other);

    std::unique_ptr<TTemporaryStorage> FStorage;
    std::unique_ptr<TDocStorageList> FSheetList;
    std::unique_ptr<TSheetNodes> FSheet;
    int FSheetNo = -1;

    std::unique_ptr<TGuide> FGuide;
    std::unique_ptr<TGrid> FGrid;
    int32_t FCurrentLabelNo = 0;
    bool FSeparatelyDesign = true;
    QString FSheetName;
    std::unique_ptr<TPaperInfo> FPaperInfo;
    std::unique_ptr<TExPaperInfo> FExPaperInfo;
    std::unique_ptr<TImagePaperInfo> FImagePaperInfo;

    QString FDataName;
    vcl::TDateTime FLastPrint = 0;
    vcl::TDateTime FLastSave = 0;
    vcl::TDateTime FOpenTime = 0;
    bool FSheetMode = false;
    std::unique_ptr<TProductInfo> FProductInfo;
    std::unique_ptr<TProductInfo> FCreatorInfoE;
    std::unique_ptr<TProductInfo> FCreatorInfoJ;
    bool FModified = false;
};

// A preview stream into Picture: a plain BMP file when it begins with "BM", else the
// picture stream form; the probe leaves the position where it was.
void LoadPreviewPicture(vcl::TStream& stream, TPictureEx& picture);
// Face FaceNo's preview of sheet SheetNo, read from the file without opening the
// document (no face-number mapping); false when the preview is missing.
bool LoadPreviewFromFile(const QString& fileName, int sheetNo, int faceNo, TPictureEx& picture);

// Enters TLabelData, TLDObjects and TDataInfo in the class registry. Calling it again
// changes nothing.
void RegisterLabelDataClasses();
