#pragma once
// TMetafile: a vector picture (class name "TMetafile") in either metafile form, an
// enhanced metafile or a placeable Windows metafile. It keeps the bytes it was given
// and writes exactly those back; it is drawn by our own player, the picture frame
// (or the Windows metafile's bounding box) stretched onto the destination rectangle.
// Its size is kept in 0.01 mm (MMWidth, MMHeight); Width and Height are the same in
// screen pixels. Changing the size rewrites the frame or bounding box in the bytes.

#include "platform/graphics/Graphic.h"
#include "platform/metafile/MetafileHeader.h"

#include <QByteArray>

#include <cstdint>

namespace vcl {

inline constexpr uint16_t CF_ENHMETAFILE = 14;

class TMetafile : public TGraphic {
    VCL_CLASS(TMetafile, TGraphic)

    TMetafile();
    ~TMetafile() override;

    // From a TMetafile: its bytes and size; null clears the metafile.
    void Assign(const TPersistent* source) override;
    void Clear();

    // Whether the bytes are an enhanced metafile (true for an empty metafile).
    bool Enhanced() const { return FLayout.Enhanced; }
    int MMWidth() const { return FMMWidth; }
    void SetMMWidth(int value);
    int MMHeight() const { return FMMHeight; }
    void SetMMHeight(int value);
    // Logical units per inch of a Windows metafile's bounding box (0 for an enhanced
    // metafile until one is set). Setting it keeps the size in 0.01 mm and rescales
    // the bounding box; a Windows metafile refuses 0 and keeps its value.
    uint16_t Inch() const { return FInch; }
    void SetInch(uint16_t value);
    const QByteArray& Data() const { return FData; }

    // Reads one metafile from the stream's position, as many bytes as its header
    // declares; EInvalidGraphic "メタファイルが不正です" for anything but a complete,
    // well-formed enhanced or placeable Windows metafile. A failed load changes nothing.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    // CF_ENHMETAFILE: the enhanced metafile's bytes.
    void LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const HPALETTE& palette) override;
    void SaveToClipboardFormat(uint16_t& format, QByteArray& data, HPALETTE& palette) const override;
    // A 4-byte length that counts itself, then the metafile's bytes (a length of 4
    // for an empty metafile).
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;

protected:
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override { return FData.isEmpty(); }
    int GetWidth() const override;
    int GetHeight() const override;
    void SetWidthValue(int value) override;
    void SetHeightValue(int value) override;

private:
    void Adopt(QByteArray data, const TMetafileLayout& layout);
    void StoreSize();

    QByteArray FData;
    TMetafileLayout FLayout;
    int FMMWidth = 0;
    int FMMHeight = 0;
    uint16_t FInch = 0;
};

} // namespace vcl
