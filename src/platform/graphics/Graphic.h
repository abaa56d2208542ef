#pragma once
// TGraphic: the class library's abstract picture (bitmaps, JPEG images, ...). A
// graphic draws itself into a rectangle of a canvas, loads and saves its own stream
// format, and reports changes through OnChange. Picture streams record its class
// name (its class info's name, which descendants may share with the class library's
// own classes).

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/core/Types.h"
#include "platform/graphics/Palette.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vcl {

class TCanvas;
class TStream;

// Clipboard formats.
inline constexpr uint16_t CF_BITMAP = 2;
inline constexpr uint16_t CF_DIB = 8;

class TGraphic : public TPersistent {
    VCL_CLASS(TGraphic, TPersistent)

    bool Empty() const { return GetEmpty(); }
    int Width() const { return GetWidth(); }
    void SetWidth(int value) { SetWidthValue(value); }
    int Height() const { return GetHeight(); }
    void SetHeight(int value) { SetHeightValue(value); }
    bool Transparent() const { return GetTransparent(); }
    void SetTransparent(bool value) { SetTransparentValue(value); }
    virtual HPALETTE Palette() const { return nullptr; }
    virtual void SetPalette(const HPALETTE&) {}
    bool Modified() const { return FModified; }
    void SetModified(bool value);

    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) const = 0;
    // Through a file stream; a graphic may read its file another way.
    virtual void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    // Clipboard data in Qt's byte form (for CF_DIB a BITMAPINFO and the pixel rows);
    // EInvalidGraphic for a format the class does not read.
    virtual void LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const HPALETTE& palette);
    virtual void SaveToClipboardFormat(uint16_t& format, QByteArray& data, HPALETTE& palette) const;
    // Same class and the same stream contents.
    virtual bool Equals(const TGraphic* graphic) const;

    // The stream form of a graphic inside component and picture streams.
    virtual void ReadData(TStream& stream);
    virtual void WriteData(TStream& stream) const;

    TNotifyEvent OnChange;

protected:
    friend class TCanvas;

    // Draws the whole graphic into Rect of the canvas.
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
    // Sets Modified and fires OnChange.
    virtual void Changed();
    virtual bool GetEmpty() const = 0;
    virtual int GetWidth() const = 0;
    virtual void SetWidthValue(int value) = 0;
    virtual int GetHeight() const = 0;
    virtual void SetHeightValue(int value) = 0;
    virtual bool GetTransparent() const { return FTransparent; }
    virtual void SetTransparentValue(bool value);

private:
    bool FModified = false;
    bool FTransparent = false;
};

} // namespace vcl
