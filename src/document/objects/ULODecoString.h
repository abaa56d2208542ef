#pragma once
// TLODecoString: the decorated string layout object. A short line of Latin letters,
// digits, "!" and "?" drawn with the glyph pictures of an image font, aligned in the
// logical rectangle (the frame), whose height is the glyph height, and turned by a
// whole-degree angle about the frame's centre. A turned string is rendered once into a
// cache picture, which every turned paint stretches into the enclosing bounds.

#include "document/text/UImageFont.h"
#include "document/objects/ULORectBase.h"

#include "imaging/UPictureEx.h"
#include "imaging/UTransformer.h"

#include <memory>

class TLODecoString : public TLORectBase, public IDORotate, public IDOAlign {
    VCL_CLASS(TLODecoString, TLORectBase)

    // No text, font number 1, aligned 0, angle 0.
    explicit TLODecoString(vcl::TComponent* owner);
    ~TLODecoString() override;

    // IDORotate and IDOAlign, then the rectangle base's.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    // ---- stored properties ----
    QString Text() const { return FText; }
    // When it differs: stored, the cache dropped, a change notified, repainted.
    void SetText(const QString& value);
    int FontNo() const { return FImageFont->FontNo(); }
    // Passed to the image font, whose change drops the cache and repaints.
    void SetFontNo(int value) { FImageFont->SetFontNo(value); }
    int Align() const { return FAlign; }
    void SetAlign(int value) override;
    int GetAlign() override { return FAlign; }
    int Angle() const { return FRotator->Angle(); }
    int GetAngle() override { return Angle(); }
    // When Value differs from the angle, as the text object: (Value + 360) mod 360 stored,
    // the cache dropped, a change notified, repainted and the bounds updated.
    void SetAngle(int value) override;

    TImageFont* ImageFont() const { return FImageFont.get(); }
    // The turned rendering; empty until a turned paint rebuilds it.
    TPictureEx* CachePicture() const { return FCache.get(); }

    // ---- geometry ----
    // The bounds of the turned frame.
    void GetEncloseBounds(vcl::TRect& rect) override;
    // The point turned back about the frame's centre lies in the frame (right and bottom
    // edges excluded).
    bool HitTest(const vcl::TPoint& logPoint) override;
    void DrawOutline(vcl::TCanvas& canvas) override;
    void SetEncloseSize(int width, int height) override;
    // The frame's height becomes the glyph height; the cache is dropped.
    void SetLogRect(const vcl::TRect& r) override;

    // ---- drawing ----
    // The characters aligned across R's width, their tops at R's top; a character
    // without a glyph leaves a gap of a third of the glyph height.
    void DrawText(vcl::TCanvas& canvas, const vcl::TRect& r);
    // Rebuilds the cache when it is empty: the text drawn over the colour $F0F0F0 at the
    // frame's size, that colour transparent, turned by the angle.
    void Render();
    void DropCache();
    // Glyph height 100; the frame becomes (0, 0) and the text's natural extent.
    void AdjustSizeToText();

protected:
    // The rectangle base's copy; onto a decorated string the text, the font, the angle
    // and the alignment, in that order.
    void AssignTo(vcl::TPersistent* dest) const override;
    // Loads the glyph pictures once the object is read.
    void Loaded() override;
    // A change of the image font drops the cache and repaints.
    void HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id) override;
    void Paint() override;

private:
    void Changed();

    QString FText;
    int FAlign = 0;
    std::unique_ptr<TImageFont> FImageFont;
    std::unique_ptr<TPictureEx> FCache;
    std::unique_ptr<TRotator> FRotator;
};
