#pragma once
// TClipboard: the system clipboard (Qt's) seen through Windows clipboard formats.
// CF_DIB is a BMP image ("image/bmp"), CF_BITMAP an image in Qt's own form (any
// image another program offers counts as one), CF_ENHMETAFILE an enhanced metafile
// ("image/x-emf") and CF_METAFILEPICT a placeable Windows metafile ("image/x-wmf"). Bitmap data goes in and out as a packed DIB (BITMAPINFO and rows),
// the form TGraphic::LoadFromClipboardFormat reads. Plain text ("text/plain") is listed as
// CF_TEXT.

#include "platform/core/Persistent.h"
#include "platform/metafile/Metafile.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class QMimeData;

namespace vcl {

inline constexpr uint16_t CF_TEXT = 1;
inline constexpr uint16_t CF_METAFILEPICT = 3;
inline constexpr uint16_t CF_PALETTE = 9;

class TClipboard : public TPersistent {
    VCL_CLASS(TClipboard, TPersistent)

    TClipboard();
    ~TClipboard() override;

    // Open and Close nest; data set while open reaches the clipboard at the last Close.
    void Open();
    void Close();

    // The formats on the clipboard in the order it lists them, each once.
    std::vector<uint16_t> Formats() const;
    bool HasFormat(uint16_t format) const;
    // The data of Format; empty when the clipboard does not hold it.
    QByteArray GetAsData(uint16_t format) const;
    // The plain text on the clipboard; empty when it holds none.
    QString AsText() const;
    // Inside an Open bracket the formats set accumulate (the first empties the
    // clipboard); outside one, each call replaces the clipboard's contents.
    void SetAsData(uint16_t format, const QByteArray& data);
    void Clear();

protected:
    // Into a TPicture: the first format on the clipboard that a picture class reads;
    // into a TMetafile: the enhanced metafile, else the Windows metafile. EInvalidGraphic
    // "サポートされていないクリップボード形式です" when there is none.
    void AssignTo(TPersistent* dest) const override;

private:
    void AssignMetafile(TMetafile& metafile) const;
    const QMimeData* Current() const;
    void Publish();

    int FOpenRefCount = 0;
    QMimeData* FPending = nullptr; // owned until it is handed to Qt's clipboard
};

// The program's one clipboard object.
TClipboard* Clipboard();

} // namespace vcl
