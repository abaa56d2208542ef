/*
 * Translates between the MIME data of Qt's clipboard and numbered clipboard formats. Writes
 * collect in a pending QMimeData, which Publish hands to Qt when the outermost Open bracket
 * closes. Reads go through Current, which prefers the pending data, so code inside a bracket sees
 * what it has set so far. Assigning to a picture or metafile builds on the same format list and
 * data calls.
 */
#include "platform/ui/Clipboard.h"

#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/Graphic.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/Picture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>

namespace vcl {

VCL_DEFINE_CLASS(TClipboard, "TClipboard")

namespace {

// A BMP file is this header followed by the packed DIB, so cutting it off yields the DIB.
constexpr int BitmapFileHeaderSize = 14;

const QString DibMime = QStringLiteral("image/bmp");
const QString QtImageMime = QStringLiteral("application/x-qt-image");
const QString MetafileMime = QStringLiteral("image/x-emf");
const QString WindowsMetafileMime = QStringLiteral("image/x-wmf");

const QString UnsupportedFormatText = QStringLiteral("サポートされていないクリップボード形式です");

// The clipboard format a MIME type stands for; 0 for none.
uint16_t FormatOfMime(const QString& mime)
{
    if (mime == QStringLiteral("text/plain"))
        return CF_TEXT;
    if (mime == DibMime)
        return CF_DIB;
    if (mime == MetafileMime)
        return CF_ENHMETAFILE;
    if (mime == WindowsMetafileMime)
        return CF_METAFILEPICT;
    // The exact types must be tested first, or "image/bmp" and the metafile types would also fall
    // in here. "image/png", for example, becomes CF_BITMAP.
    if (mime == QtImageMime || mime.startsWith(QStringLiteral("image/")))
        return CF_BITMAP;
    return 0;
}

QByteArray PackedDibOfImage(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP") || file.size() <= BitmapFileHeaderSize)
        return {};
    return file.mid(BitmapFileHeaderSize);
}

} // namespace

TClipboard::TClipboard() = default;

TClipboard::~TClipboard()
{
    // Only data still waiting for the last Close is left here; published data belongs to Qt's
    // clipboard.
    delete FPending;
}

const QMimeData* TClipboard::Current() const
{
    if (FPending)
        return FPending;
    return QGuiApplication::clipboard()->mimeData();
}

void TClipboard::Open()
{
    ++FOpenRefCount;
}

void TClipboard::Close()
{
    // A Close without an Open is ignored, so the count cannot go negative.
    if (FOpenRefCount == 0)
        return;
    if (--FOpenRefCount == 0)
        Publish();
}

void TClipboard::Publish()
{
    // setMimeData takes ownership, so the pointer is cleared in the same step; otherwise the
    // destructor would delete the object a second time.
    if (FPending)
        QGuiApplication::clipboard()->setMimeData(std::exchange(FPending, nullptr));
}

std::vector<uint16_t> TClipboard::Formats() const
{
    std::vector<uint16_t> formats;
    const QMimeData* data = Current();
    if (!data)
        return formats;
    for (const QString& mime : data->formats()) {
        const uint16_t format = FormatOfMime(mime);
        // Several MIME types can map to one format: "image/png" and "image/jpeg" give a single
        // CF_BITMAP, at the place of the first.
        if (format != 0 && std::find(formats.begin(), formats.end(), format) == formats.end())
            formats.push_back(format);
    }
    return formats;
}

bool TClipboard::HasFormat(uint16_t format) const
{
    const std::vector<uint16_t> formats = Formats();
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

QByteArray TClipboard::GetAsData(uint16_t format) const
{
    const QMimeData* data = Current();
    if (!data)
        return {};
    switch (format) {
    case CF_DIB: {
        const QByteArray file = data->data(DibMime);
        return file.size() > BitmapFileHeaderSize ? file.mid(BitmapFileHeaderSize) : QByteArray();
    }
    case CF_BITMAP:
        // Without image data the cast gives a null image, and the result is empty.
        return PackedDibOfImage(qvariant_cast<QImage>(data->imageData()));
    case CF_ENHMETAFILE:
        return data->data(MetafileMime);
    case CF_METAFILEPICT:
        return data->data(WindowsMetafileMime);
    default:
        return {};
    }
}

QString TClipboard::AsText() const
{
    const QMimeData* data = Current();
    return data ? data->text() : QString();
}

void TClipboard::SetAsData(uint16_t format, const QByteArray& data)
{
    // This inner bracket makes a lone call publish at once, as the count goes from 0 to 1 and
    // back. Within a caller's bracket it goes from 1 to 2 and back, and the data stays pending.
    Open();
    if (!FPending)
        FPending = new QMimeData;
    switch (format) {
    case CF_DIB:
        FPending->setData(DibMime, BitmapFileOfPackedDib(data));
        break;
    case CF_BITMAP:
        FPending->setImageData(QImage::fromData(BitmapFileOfPackedDib(data), "BMP"));
        break;
    case CF_ENHMETAFILE:
        FPending->setData(MetafileMime, data);
        break;
    case CF_METAFILEPICT:
        FPending->setData(WindowsMetafileMime, data);
        break;
    default:
        break;
    }
    Close();
}

void TClipboard::Clear()
{
    // Drops pending data too, but leaves the open count alone, so an enclosing bracket still needs
    // its Close.
    delete std::exchange(FPending, nullptr);
    QGuiApplication::clipboard()->clear();
}

void TClipboard::AssignTo(TPersistent* dest) const
{
    if (auto* metafile = dynamic_cast<TMetafile*>(dest)) {
        AssignMetafile(*metafile);
        return;
    }
    auto* picture = dynamic_cast<TPicture*>(dest);
    if (!picture) {
        inherited::AssignTo(dest);
        return;
    }
    // The clipboard's own order decides: the first format that a picture class supports is loaded,
    // and later ones are not tried.
    for (const uint16_t format : Formats()) {
        if (TPicture::SupportsClipboardFormat(format)) {
            picture->LoadFromClipboardFormat(format, GetAsData(format), nullptr);
            return;
        }
    }
    throw EInvalidGraphic(UnsupportedFormatText);
}

void TClipboard::AssignMetafile(TMetafile& metafile) const
{
    if (HasFormat(CF_ENHMETAFILE)) {
        metafile.LoadFromClipboardFormat(CF_ENHMETAFILE, GetAsData(CF_ENHMETAFILE), nullptr);
        return;
    }
    if (!HasFormat(CF_METAFILEPICT))
        throw EInvalidGraphic(UnsupportedFormatText);
    const QByteArray bytes = GetAsData(CF_METAFILEPICT);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end, so it is rewound before the metafile reads.
    stream.SetPosition(0);
    metafile.LoadFromStream(stream);
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace vcl
