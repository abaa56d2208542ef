#pragma once
// TLOText: the text layout object. Its logical rectangle (the frame) holds a multi-line
// text laid out by its own TSimpleText engine, turned by an angle about the frame's
// centre, optionally bent along an arc (bulge) or distorted by a Coons patch, filled
// with any TColorSpec fill, with an outline band and a drop shadow.
//
// The object's work is split by job: ULOText.cpp holds the data, the stored properties,
// the conversions of older stored forms and the capabilities; ULOTextGeometry.cpp the
// auto size, bounds, hit test, outline and the bulge editing of the curve ghost;
// ULOTextPaint.cpp the painting, the coverage mask and the path caches.

#include "document/objects/ULORectBase.h"
#include "document/text/USimpleText.h"

#include "imaging/UColorFill.h"
#include "imaging/UCurveUtil.h"
#include "imaging/UCoonsDistortion.h"
#include "imaging/UStroke.h"
#include "imaging/UTransformer.h"

#include <memory>

// Whether distorted text is painted and masked anti-aliased (the start-up reads it
// from the settings once); it also decides whether a distorted text needs the blend pass.
extern bool AntiAliasDistortionText;

// Which record a linked text takes its content from.
enum class TFieldType { ftProduct, ftCreatorJapanese, ftCreatorEnglish };
const vcl::TEnumInfo& FieldTypeTypeInfo();

class TLOText : public TLORectBase,
                public IDOFeedAngle,
                public IDOLineColor,
                public IDOCurve,
                public IDOAlign,
                public IDOFont,
                public IDOVertical,
                public IDOAutoSize,
                public IDORotate,
                public IDORotateTo,
                public IDOBulgeSnap {
    VCL_CLASS(TLOText, TLORectBase)

    // A 24-point text without lines, unturned, straight and undistorted, at full
    // distortion ratio; no outline, no shadow, no auto size, not linked.
    explicit TLOText(vcl::TComponent* owner);
    ~TLOText() override;

    // The capabilities above; IDOCurve only while the text is bulged or undistorted.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    // ---- stored properties ----
    TSimpleText* Engine() const { return FEngine.get(); }
    int StoredVersion() const { return FStoredVersion; }
    void SetStoredVersion(int value) { FStoredVersion = value; }
    vcl::TStrings* Text() const { return FEngine->Text(); }
    void SetText(const vcl::TStrings* value) { FEngine->SetText(value); }
    vcl::TFont* Font() const { return FEngine->Font(); }
    void SetFont(vcl::TFont* value) override { FEngine->SetFont(value); }
    int Align() const { return FEngine->Align(); }
    void SetAlign(int value) override { FEngine->SetAlign(value); }
    bool Vertical() const { return FEngine->Vertical(); }
    // Outside assigning and reading, the frame is first mirrored about the diagonal
    // through the rotation centre, so the text turns its run by a quarter.
    void SetVertical(bool value) override;
    int CharSpacing() const { return FEngine->CharSpacing(); }
    void SetCharSpacing(int value) { FEngine->SetCharSpacing(value); }
    int LineSpacing() const { return FEngine->LineSpacing(); }
    void SetLineSpacing(int value) { FEngine->SetLineSpacing(value); }
    int Angle() const { return FRotator->Angle(); }
    // A different value is kept as (Value + 360) mod 360 and passed to the engine.
    void SetAngle(int value) override;
    TCoonsDistortion* CoonsDistortion() const { return FCoonsDistortion.get(); }
    void SetCoonsDistortion(const TCoonsDistortion* value);
    int DistortionRatio() const { return FDistortionRatio; }
    void SetDistortionRatio(int value);
    TColorSpec* TextColor() const { return FTextColor.get(); }
    void SetTextColor(const TColorSpec* value) { FTextColor->Assign(value); }
    bool Outline() const { return FOutline; }
    void SetOutline(bool value);
    TColorSpec* OutlineColor() const { return FOutlineColor.get(); }
    void SetOutlineColor(const TColorSpec* value) { FOutlineColor->Assign(value); }
    int OutLineWidth() const { return FOutLineWidth; }
    void SetOutLineWidth(int value);
    // The index of the first shadow table pair equal to the offsets, else 9.
    int Shadow() const;
    // 0..8 set both offsets from the table; other values keep them.
    void SetShadow(int value);
    // Percent of the line height, in page directions.
    int ShadowOffsetX() const { return FShadowOffsetX; }
    void SetShadowOffsetX(int value);
    int ShadowOffsetY() const { return FShadowOffsetY; }
    void SetShadowOffsetY(int value);
    TColorSpec* ShadowColor() const { return FShadowColor.get(); }
    void SetShadowColor(const TColorSpec* value) { FShadowColor->Assign(value); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) override { FAutoSize = value; }
    int Bulge() const { return FEngine->Bulge(); }
    // While the curve ghost snaps, -49..49 becomes 0 and an edited text is centred again.
    void SetBulge(int value);
    int FieldNo() const { return FFieldNo; }
    void SetFieldNo(int value) { FFieldNo = value; }
    TFieldType FieldType() const { return FFieldType; }
    void SetFieldType(TFieldType value) { FFieldType = value; }
    bool HanToZen() const { return FEngine->HanToZen(); }
    void SetHanToZen(bool value) { FEngine->SetHanToZen(value); }
    bool NumToKnj() const { return FEngine->NumToKnj(); }
    void SetNumToKnj(bool value) { FEngine->SetNumToKnj(value); }
    bool MinusExc() const { return FEngine->MinusExc(); }
    void SetMinusExc(bool value) { FEngine->SetMinusExc(value); }
    int FeedAngle() const { return FEngine->FeedAngle(); }
    void SetFeedAngle(int value) override { FEngine->SetFeedAngle(value); }
    // The line-feed angle of older files: 1 and 4 are 45 degrees, 2 and 3 -45.
    void SetDiagonalAlign(int value);
    bool Assigning() const { return FAssigning; }

    // The rectangle the text occupies in the frame.
    void GetTextBounds(vcl::TRect& r);

    // ---- geometry (ULOTextGeometry.cpp) ----
    // With AutoSize on a draw site and no bulge: the frame fitted to the text, at least
    // 20 x 20, its alignment anchor kept on the page.
    void AdjustSize();
    // The frame's middle line along the run of the text, both ends turned.
    void GetChord(vcl::TPoint& p1, vcl::TPoint& p2) const;
    // The shadow offset in logical units.
    vcl::TPoint ShadowPixels();
    // The frame grown by the outline width, united with the shadow's frame, turned.
    void GetOutlineStroke(TStroke& stroke);
    void GetEncloseBounds(vcl::TRect& rect) override;
    bool HitTest(const vcl::TPoint& logPoint) override;
    void SetEncloseSize(int width, int height) override;
    void DrawOutline(vcl::TCanvas& canvas) override;
    // Inherited, then the rotation centre follows the frame's centre.
    void SetLogRect(const vcl::TRect& r) override;
    // A bulged text turns about the centre of its enclosing bounds.
    void RotateTo(int newAngle) override;
    // Whether the text is laid through its distortion: not bulged, distortion not empty.
    bool UsesDistortion() const;

    // IDOCurve: the chord ends, or the edited points while a bulge edit runs.
    void GetStartPoint(vcl::TPoint& p) override;
    void SetStartPoint(const vcl::TPoint& p) override;
    void GetEndPoint(vcl::TPoint& p) override;
    void SetEndPoint(const vcl::TPoint& p) override;
    void BeginBulgeEdit() override;
    // Sets the frame and the angle from the edited chord.
    void EndBulgeEdit() override;
    void GetBulgePoint(vcl::TPoint& p) override;
    void SetBulgePoint(const vcl::TPoint& p) override;
    void SetBulgeSnap(bool value) override { FBulgeSnap = value; }

    // ---- painting (ULOTextPaint.cpp) ----
    bool NeedsBlend() override;
    void DrawMask(vcl::TBitmap& mask) override;
    std::unique_ptr<vcl::TBitmap> CreateImage() override;
    // The outline of the text in the frame, with its bars; built once.
    TStroke& GetTextPath();
    // The path filled for distorted or outlined text; built once.
    TStroke& GetRenderPath();

    // ---- capabilities answered by the accessors ----
    int GetFeedAngle() override { return FeedAngle(); }
    TColorSpec* GetColor() override { return TextColor(); }
    void SetColor(TColorSpec* value) override { SetTextColor(value); }
    int GetAlign() override { return Align(); }
    vcl::TFont* GetFont() override { return Font(); }
    bool GetVertical() override { return Vertical(); }
    bool GetAutoSize() override { return AutoSize(); }
    int GetAngle() override { return Angle(); }

protected:
    // The rectangle base's copy, then every property of the text (Version excepted).
    void AssignTo(vcl::TPersistent* dest) const override;
    // Converts older stored forms.
    void Loaded() override;
    // Fits the size on the new site, however the object got there.
    void ParentChanged() override;
    void Paint() override;

private:
    // Invalidate, then NotifyChange.
    void Changed();
    // The engine's change: drops the text path, fits the size and updates the bounds.
    void EngineChanged();
    // The older arc alignments 4 and 5 become a bulge in a square frame.
    void ConvertArcAlign();
    // An arc text of an older version: one centred line without spacing.
    void ConvertOldArcText();

    // Geometry helpers.
    // The chord ends, or the edited points while a bulge edit runs.
    void CurrentChord(vcl::TPoint& start, vcl::TPoint& end) const;
    int BlockThickness();
    // The arc of a bulged text through the middle of its block; false when the chord is
    // too short for one.
    bool TextArc(TArcInfo& arc, int& thickness);
    vcl::TRect FittedFrame();
    // The band outline of the arc drawn with a pen of Width; the canvas's pen keeps its width.
    void DrawArcBand(vcl::TCanvas& canvas, const TArcInfo& arc, int width);

    // Painting helpers.
    void PaintOn(vcl::TCanvas& canvas);
    void PaintText(vcl::TCanvas& canvas, TColorSpec& fill, TColorSpec* outlineFill);
    void PaintGlyphsBlended(vcl::TCanvas& canvas, TColorSpec& fill, const vcl::TRect& bounds);
    // Confines the clip to the frame grown by the outline (or to the arc band); false
    // when that area cannot be selected.
    bool ClipToTextArea(vcl::TCanvas& canvas, bool withOutline);
    // The text as the canvas's path: the render path, or the engine's drawing.
    void MakeTextPath(vcl::TCanvas& canvas, bool fromRenderPath);
    void FillThroughRenderPath(vcl::TCanvas& canvas, TColorSpec& fill, const vcl::TRect& bounds);
    void DrawMaskShapes(vcl::TCanvas& canvas, vcl::TBitmap* antialiasTarget, bool textInWhite);
    void DrawMaskFill(vcl::TCanvas& canvas, vcl::TBitmap* antialiasTarget, bool textInWhite);
    bool HasOutlineBand() const { return FOutline && FOutLineWidth > 0; }
    void DropPaths();

    int FStoredVersion = 0;
    std::unique_ptr<TSimpleText> FEngine;
    std::unique_ptr<TColorSpec> FTextColor;
    std::unique_ptr<TColorSpec> FOutlineColor;
    bool FOutline = false;
    int FOutLineWidth = 0;
    int FShadowOffsetX = 0;
    int FShadowOffsetY = 0;
    std::unique_ptr<TColorSpec> FShadowColor;
    bool FAutoSize = false;
    int FFieldNo = 0;
    TFieldType FFieldType = TFieldType::ftProduct;
    bool FEditing = false;
    vcl::TPoint FEditStart;
    vcl::TPoint FEditEnd;
    vcl::TPoint FSavedStart;
    vcl::TPoint FSavedBulgePoint;
    std::unique_ptr<TRotator> FRotator;
    std::unique_ptr<TStroke> FTextPath;
    std::unique_ptr<TStroke> FRenderPath;
    int FDistortionRatio = 100;
    std::unique_ptr<TCoonsDistortion> FCoonsDistortion;
    bool FAssigning = false;
    bool FBulgeSnap = false;
};
