#pragma once
// Papers: one kind of label sheet with its size, orientation, name, group, the
// purposes it serves and the geometry of every face on it. A matrix paper's faces
// form a regular grid of equal faces; a free paper lists its faces one by one. Face
// rectangles are kept in portrait sheet coordinates; a landscape paper turns them
// when it hands them out. Lengths are logical units (0.1 mm).

#include "document/faces/UFaceInfo.h"
#include "document/faces/UPurpose.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"

#include <memory>

namespace vcl {
class TFiler;
}

class TPaperInfo : public vcl::TComponent {
    VCL_CLASS(TPaperInfo, vcl::TComponent)

    explicit TPaperInfo(vcl::TComponent* owner);
    ~TPaperInfo() override;

    // From another paper: stored size, names, ReadOnly, Landscape and a copy of the
    // purposes (not the store-purposes flag).
    void Assign(const vcl::TPersistent* source) override;

    // The sheet is used turned a quarter turn.
    bool Landscape() const { return FLandscape; }
    void SetLandscape(bool value) { FLandscape = value; }
    // The size as used: the stored height and width exchanged while Landscape holds.
    int32_t GetWidth() const { return FLandscape ? FStoredHeight : FStoredWidth; }
    void SetWidth(int32_t value);
    int32_t GetHeight() const { return FLandscape ? FStoredWidth : FStoredHeight; }
    void SetHeight(int32_t value);
    // The portrait size, as stored.
    int32_t StoredWidth() const { return FStoredWidth; }
    int32_t StoredHeight() const { return FStoredHeight; }
    // The name unique in the paper database, and the catalogue section.
    const QString& PaperName() const { return FPaperName; }
    void SetPaperName(const QString& value) { FPaperName = value; }
    const QString& GroupName() const { return FGroupName; }
    void SetGroupName(const QString& value) { FGroupName = value; }
    // True for shipped papers, false for those the user made.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    TPurposeList* PurposeList() const { return FPurposeList.get(); }
    // Assigns a copy.
    void SetPurposeList(TPurposeList* value) { FPurposeList->Assign(value); }
    // Whether the purposes are written with the paper (the paper database sets it while
    // it writes a paper); false after creation.
    bool StorePurposes() const { return FStorePurposes; }
    void SetStorePurposes(bool value) { FStorePurposes = value; }

    // The faces, numbered from 0. Rectangles are without margin, in portrait sheet
    // coordinates; purposes are translated by TranslatePurposeID.
    virtual int GetFaceCount() const = 0;
    virtual TFaceShape GetFaceShape(int n) const = 0;
    virtual void GetFacePurpose(int n, QString& id) const = 0;
    virtual void GetFaceRect(int n, vcl::TRect& rect) const = 0;
    virtual int32_t GetFaceMargin(int n) const = 0;
    virtual void GetCutCenter(int n, int32_t& width, int32_t& height) const = 0;
    virtual int32_t GetRoundSize(int n) const = 0;
    virtual TCenterShape GetCenterShape(int n) const = 0;

    // Face N's rectangle grown by its margin, in the orientation used.
    void GetFaceBounds(int n, vcl::TRect& rect) const;
    // Face N's shape, in the orientation used (a landscape paper exchanges the hole's
    // width and height).
    void GetFaceInfo(int n, TFaceInfo& info) const;
    // The first face whose bounds do not lie wholly on the sheet, -1 when all fit.
    int FindFaceOutsidePaper() const;
    // The first face whose shape over its margin rectangle meets a face before it, -1
    // when no two faces overlap.
    int FindOverlappingFace() const;

    // The paper streams the components it owns as its children, and owns those read with it.
    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root) override;
    vcl::TComponent* GetChildOwner() override { return this; }

private:
    // The portrait rectangle R in the orientation used.
    vcl::TRect Turned(const vcl::TRect& r) const;

    bool FLandscape = false;
    int32_t FStoredWidth = 0;
    int32_t FStoredHeight = 0;
    QString FPaperName;
    QString FGroupName;
    bool FReadOnly = false;
    std::unique_ptr<TPurposeList> FPurposeList;
    bool FStorePurposes = false;
};

// The face fields that a matrix paper keeps for all its faces and a face item for
// its own: shape, purpose, margin, corner rounding and centre hole, with the stream
// properties of the old forms: "FaceType" (read only) and "CutCenter" (the hole
// size when the hole is square and not 410 x 410).
class TFaceFields {
public:
    TFaceShape FaceShape() const { return FFace.FaceShape; }
    void SetFaceShape(TFaceShape value) { FFace.FaceShape = value; }
    const QString& FacePurpose() const { return FFace.FacePurpose; }
    void SetFacePurpose(const QString& value) { FFace.FacePurpose = value; }
    int32_t FaceMargin() const { return FFace.FaceMargin; }
    void SetFaceMargin(int32_t value) { FFace.FaceMargin = value; }
    int32_t RoundSize() const { return FFace.RoundSize; }
    void SetRoundSize(int32_t value) { FFace.RoundSize = value; }
    TCenterShape CenterShape() const { return FFace.CenterShape; }
    void SetCenterShape(TCenterShape value) { FFace.CenterShape = value; }
    int32_t CutCenterWidth() const { return FFace.CutCenterWidth; }
    void SetCutCenterWidth(int32_t value) { FFace.CutCenterWidth = value; }
    int32_t CutCenterHeight() const { return FFace.CutCenterHeight; }
    void SetCutCenterHeight(int32_t value) { FFace.CutCenterHeight = value; }
    // Hole width and height both N.
    void SetCutCenter(int32_t n) { FFace.SetHoleSize(n); }
    // Whether the hole's width and height are stored one by one.
    bool HoleNotSquare() const { return FFace.CutCenterWidth != FFace.CutCenterHeight; }

protected:
    TFaceFields() = default;
    ~TFaceFields() = default;
    void DefineFaceProperties(vcl::TFiler& filer);
    // The published properties both kinds end with: RoundSize, CenterShape and the
    // hole's width and height, these only while the hole is not square.
    template <class T>
    static void DeclareFaceTail(vcl::TPropertyBuilder<T>& p);

    TFaceInfo FFace;
};

template <class T>
void TFaceFields::DeclareFaceTail(vcl::TPropertyBuilder<T>& p)
{
    const auto holeNotSquare = [](const vcl::TObject& o) { return static_cast<const T&>(o).HoleNotSquare(); };
    p.Integer(QStringLiteral("RoundSize"), &T::RoundSize, &T::SetRoundSize).Default(DefaultRoundSize);
    p.Enumeration(QStringLiteral("CenterShape"), CenterShapeTypeInfo(), &T::CenterShape, &T::SetCenterShape)
        .Default(static_cast<int64_t>(TCenterShape::csEllipse));
    p.Integer(QStringLiteral("CutCenterWidth"), &T::CutCenterWidth, &T::SetCutCenterWidth)
        .Default(DefaultCutCenter)
        .Info()
        .StoredFn = holeNotSquare;
    p.Integer(QStringLiteral("CutCenterHeight"), &T::CutCenterHeight, &T::SetCutCenterHeight)
        .Default(DefaultCutCenter)
        .Info()
        .StoredFn = holeNotSquare;
}

class TMatrixPaperInfo : public TPaperInfo, public TFaceFields {
    VCL_CLASS(TMatrixPaperInfo, TPaperInfo)

    // Hole 410 x 410 and RoundSize 100; everything else 0, empty or the first value.
    explicit TMatrixPaperInfo(vcl::TComponent* owner);

    // A paper's copy, and from a matrix paper also the grid and the face fields.
    void Assign(const vcl::TPersistent* source) override;

    int32_t TopOffset() const { return FTopOffset; }
    void SetTopOffset(int32_t value) { FTopOffset = value; }
    int32_t LeftOffset() const { return FLeftOffset; }
    void SetLeftOffset(int32_t value) { FLeftOffset = value; }
    // The vertical gap between rows and the horizontal gap between columns.
    int32_t BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int32_t value) { FBottomMargin = value; }
    int32_t RightMargin() const { return FRightMargin; }
    void SetRightMargin(int32_t value) { FRightMargin = value; }
    int32_t FaceWidth() const { return FFaceWidth; }
    void SetFaceWidth(int32_t value) { FFaceWidth = value; }
    int32_t FaceHeight() const { return FFaceHeight; }
    void SetFaceHeight(int32_t value) { FFaceHeight = value; }
    int32_t FaceCountX() const { return FFaceCountX; }
    void SetFaceCountX(int32_t value) { FFaceCountX = value; }
    int32_t FaceCountY() const { return FFaceCountY; }
    void SetFaceCountY(int32_t value) { FFaceCountY = value; }

    // Columns times rows (a negative count counts as none), at most the largest int.
    int GetFaceCount() const override;
    TFaceShape GetFaceShape(int n) const override;
    void GetFacePurpose(int n, QString& id) const override;
    // Face N in column N mod FaceCountX and row N div FaceCountX.
    void GetFaceRect(int n, vcl::TRect& rect) const override;
    int32_t GetFaceMargin(int n) const override;
    void GetCutCenter(int n, int32_t& width, int32_t& height) const override;
    int32_t GetRoundSize(int n) const override;
    TCenterShape GetCenterShape(int n) const override;

    void DefineProperties(vcl::TFiler& filer) override;

private:
    int32_t FTopOffset = 0;
    int32_t FLeftOffset = 0;
    int32_t FBottomMargin = 0;
    int32_t FRightMargin = 0;
    int32_t FFaceWidth = 0;
    int32_t FFaceHeight = 0;
    int32_t FFaceCountX = 0;
    int32_t FFaceCountY = 0;
};

// One face of a free paper.
class TFaceItem : public vcl::TCollectionItem, public TFaceFields {
    VCL_CLASS(TFaceItem, vcl::TCollectionItem)

    // Hole 410 x 410 and RoundSize 100.
    using TCollectionItem::TCollectionItem;

    // The rectangle and every face field of another face item.
    void Assign(const vcl::TPersistent* source) override;
    // Margin, rectangle, shape, purpose, centre shape, hole size and round size.
    void AssignFaceInfo(const TFaceInfo& info) { FFace.Assign(&info); }

    const vcl::TRect& FaceRect() const { return FFace.FaceRect; }
    int32_t Left() const { return FFace.FaceRect.Left; }
    int32_t Top() const { return FFace.FaceRect.Top; }
    int32_t Width() const { return FFace.FaceRect.Right - FFace.FaceRect.Left; }
    int32_t Height() const { return FFace.FaceRect.Bottom - FFace.FaceRect.Top; }
    // Moves the rectangle, its size kept.
    void SetLeft(int32_t value);
    void SetTop(int32_t value);
    // Right := Left + Value (Bottom := Top + Value).
    void SetWidth(int32_t value) { FFace.FaceRect.Right = FFace.FaceRect.Left + value; }
    void SetHeight(int32_t value) { FFace.FaceRect.Bottom = FFace.FaceRect.Top + value; }

    void DefineProperties(vcl::TFiler& filer) override;
};

class TFaces : public vcl::TCollection {
    VCL_CLASS(TFaces, vcl::TCollection)

    explicit TFaces(vcl::TPersistent* owner = nullptr);

    TFaceItem* GetItem(int n) const { return static_cast<TFaceItem*>(Items(n)); }
    TFaceItem* Add() { return static_cast<TFaceItem*>(TCollection::Add()); }
};

class TFreePaperInfo : public TPaperInfo {
    VCL_CLASS(TFreePaperInfo, TPaperInfo)

    explicit TFreePaperInfo(vcl::TComponent* owner);
    ~TFreePaperInfo() override;

    // A paper's copy, and from a free paper also a copy of its faces.
    void Assign(const vcl::TPersistent* source) override;

    TFaces* Faces() const { return FFaces.get(); }
    void SetFaces(TFaces* value) { FFaces->Assign(value); }

    // The face items' values.
    int GetFaceCount() const override { return FFaces->Count(); }
    TFaceShape GetFaceShape(int n) const override { return FFaces->GetItem(n)->FaceShape(); }
    void GetFacePurpose(int n, QString& id) const override;
    void GetFaceRect(int n, vcl::TRect& rect) const override { rect = FFaces->GetItem(n)->FaceRect(); }
    int32_t GetFaceMargin(int n) const override { return FFaces->GetItem(n)->FaceMargin(); }
    void GetCutCenter(int n, int32_t& width, int32_t& height) const override;
    int32_t GetRoundSize(int n) const override { return FFaces->GetItem(n)->RoundSize(); }
    TCenterShape GetCenterShape(int n) const override { return FFaces->GetItem(n)->CenterShape(); }

private:
    std::unique_ptr<TFaces> FFaces;
};

// Enters the stored paper classes (with their ancestors), the purpose-list streamer,
// the paper database's version record and the paper extra information in the class
// registry, so that streams naming them read without an instance. Calling it again changes nothing.
void RegisterPaperClasses();
