/*
 * Holds a picture as raw bytes plus the layout parsed from them, and keeps its size in three
 * places that must agree: the 0.01 mm fields, the layout's rectangle and the rectangle inside the
 * bytes. Loading, clipboard input and ReadData all end in LoadFromStream, which parses first and
 * hands over to Adopt last. Adopt derives the size from the rectangle, and StoreSize goes the
 * other way after a setter. Draw picks the player by the layout's Enhanced flag.
 */
#include "platform/metafile/Metafile.h"

#include "platform/core/MemoryStream.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/metafile/MetafileEmfPlayer.h"
#include "platform/metafile/MetafileWmfPlayer.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <limits>

namespace vcl {

VCL_DEFINE_CLASS(TMetafile, "TMetafile")

namespace {

constexpr int HundredthsOfMmPerInch = 2540;

// A placeable Windows metafile keeps its box in 16-bit fields, so a larger result saturates at
// 32767 or -32768 instead of wrapping.
int16_t ClampedInt16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

} // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

// Layout must have been read from these same bytes, since Draw and StoreSize later use the two
// together.
void TMetafile::Adopt(QByteArray data, const TMetafileLayout& layout)
{
    FData = std::move(data);
    FLayout = layout;
    if (layout.Enhanced) {
        FMMWidth = WrapSub(layout.Emf.Frame.Right, layout.Emf.Frame.Left);
        FMMHeight = WrapSub(layout.Emf.Frame.Bottom, layout.Emf.Frame.Top);
        FInch = 0;
    } else {
        const TRect& box = layout.Wmf.BoundingBox;
        FInch = layout.Wmf.Inch;
        // A box 2880 units wide at 1440 units per inch gives 5080, which is 50.8 mm.
        FMMWidth = MulDiv(box.Right - box.Left, HundredthsOfMmPerInch, FInch);
        FMMHeight = MulDiv(box.Bottom - box.Top, HundredthsOfMmPerInch, FInch);
    }
    Changed();
}

void TMetafile::Clear()
{
    FData.clear();
    FLayout = TMetafileLayout{};
    FMMWidth = FMMHeight = 0;
    FInch = 0;
    Changed();
}

void TMetafile::Assign(const TPersistent* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (const auto* metafile = dynamic_cast<const TMetafile*>(source)) {
        if (metafile == this)
            return;
        // QByteArray shares its storage on assignment, so the bytes are not duplicated here.
        FData = metafile->FData;
        FLayout = metafile->FLayout;
        FMMWidth = metafile->FMMWidth;
        FMMHeight = metafile->FMMHeight;
        FInch = metafile->FInch;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

// Left and top stay fixed and only right and bottom move. An empty metafile has no bytes to
// rewrite, so its size lives in the fields alone.
void TMetafile::StoreSize()
{
    if (FData.isEmpty())
        return;
    if (FLayout.Enhanced) {
        TRect& frame = FLayout.Emf.Frame;
        // WrapAdd undoes the WrapSub of Adopt, so the frame and the size agree even where the
        // difference overflowed.
        frame.Right = WrapAdd(frame.Left, FMMWidth);
        frame.Bottom = WrapAdd(frame.Top, FMMHeight);
        StoreEnhancedFrame(FData, frame);
        return;
    }
    TRect& box = FLayout.Wmf.BoundingBox;
    FLayout.Wmf.Inch = FInch;
    // The product is taken in 64 bits before dividing: 5080 at 1440 units per inch gives 2880
    // units.
    box.Right = ClampedInt16(box.Left + static_cast<int64_t>(FMMWidth) * FInch / HundredthsOfMmPerInch);
    box.Bottom = ClampedInt16(box.Top + static_cast<int64_t>(FMMHeight) * FInch / HundredthsOfMmPerInch);
    StorePlaceableBox(FData, box, FInch);
}

void TMetafile::SetMMWidth(int value)
{
    if (FMMWidth == value)
        return;
    FMMWidth = value;
    StoreSize();
    Changed();
}

void TMetafile::SetMMHeight(int value)
{
    if (FMMHeight == value)
        return;
    FMMHeight = value;
    StoreSize();
    Changed();
}

void TMetafile::SetInch(uint16_t value)
{
    // Zero is refused for a Windows metafile because Adopt divides by this value. Going from 1440
    // to 720 turns a 2880-unit box into 1440 units, at an unchanged 5080.
    if (FInch == value || (value == 0 && !FData.isEmpty() && !FLayout.Enhanced))
        return;
    FInch = value;
    if (!FLayout.Enhanced)
        StoreSize();
    Changed();
}

int TMetafile::GetWidth() const
{
    return MulDiv(FMMWidth, ScreenLogPixels(), HundredthsOfMmPerInch);
}

int TMetafile::GetHeight() const
{
    return MulDiv(FMMHeight, ScreenLogPixels(), HundredthsOfMmPerInch);
}

void TMetafile::SetWidthValue(int value)
{
    SetMMWidth(MulDiv(value, HundredthsOfMmPerInch, ScreenLogPixels()));
}

void TMetafile::SetHeightValue(int value)
{
    SetMMHeight(MulDiv(value, HundredthsOfMmPerInch, ScreenLogPixels()));
}

// Everything that can fail happens on local data, and Adopt comes last, so an exception leaves the
// old picture in place.
void TMetafile::LoadFromStream(TStream& stream)
{
    const int64_t size = DeclaredMetafileSize(stream);
    QByteArray data(static_cast<qsizetype>(size), '\0');
    stream.ReadBuffer(data.data(), static_cast<int32_t>(size));
    const TMetafileLayout layout = ReadMetafileLayout(data);
    Adopt(std::move(data), layout);
}

void TMetafile::SaveToStream(TStream& stream) const
{
    if (!FData.isEmpty())
        stream.WriteBuffer(FData.constData(), static_cast<int32_t>(FData.size()));
}

void TMetafile::LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const HPALETTE& palette)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    if (format != CF_ENHMETAFILE || !LooksEnhanced(bytes, static_cast<size_t>(data.size()))) {
        TGraphic::LoadFromClipboardFormat(format, data, palette);
        return;
    }
    TMemoryStream stream;
    stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    // Writing left the position at the end, and LoadFromStream reads from the current position.
    stream.SetPosition(0);
    LoadFromStream(stream);
}

void TMetafile::SaveToClipboardFormat(uint16_t& format, QByteArray& data, HPALETTE& palette) const
{
    if (FData.isEmpty() || !FLayout.Enhanced) {
        TGraphic::SaveToClipboardFormat(format, data, palette);
        return;
    }
    format = CF_ENHMETAFILE;
    data = FData;
    palette = nullptr;
}

void TMetafile::ReadData(TStream& stream)
{
    int32_t length = 0;
    stream.ReadBuffer(&length, 4);
    // A length of 4 is an empty metafile, and smaller or negative values are treated the same way.
    if (length <= 4) {
        Clear();
        return;
    }
    const int64_t size = static_cast<int64_t>(length) - 4;
    if (size > stream.Size() - stream.Position())
        throw EInvalidGraphic(QStringLiteral("メタファイルが不正です"));
    // Loading from a copy moves the outer stream past the whole chunk, even when the metafile's
    // header declares fewer bytes than the chunk holds.
    TMemoryStream chunk;
    chunk.CopyFrom(stream, size);
    chunk.SetPosition(0);
    LoadFromStream(chunk);
}

void TMetafile::WriteData(TStream& stream) const
{
    const int32_t length = static_cast<int32_t>(FData.size()) + 4;
    stream.WriteBuffer(&length, 4);
    SaveToStream(stream);
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect)
{
    if (FData.isEmpty())
        return;
    HDC dc = canvas.Handle();
    const QPointF topLeft = dc->ToDevice(rect.Left, rect.Top);
    const QPointF bottomRight = dc->ToDevice(rect.Right, rect.Bottom);
    // With reversed corners the width or height is negative, which gives the enhanced player a
    // negative scale and so a mirrored picture.
    const QRectF deviceRect(topLeft, bottomRight);
    if (FLayout.Enhanced)
        PlayEnhancedMetafile(dc, FData, FLayout, deviceRect);
    else
        PlayWindowsMetafile(dc, FData, FLayout, deviceRect);
}

} // namespace vcl
