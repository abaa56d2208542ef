/*
 * Keeps a bounded list of fills in a compound file, with a preview picture for each. Add turns a
 * fill into bytes and a preview, derives a key from both and stores them under that key; the name
 * list alone gives the order, and an index is looked up there to reach the streams. No storage
 * stays open between calls, and each is opened for exclusive use, so a method must release its own
 * before calling another that opens the file.
 */
#include "editor/properties/UColorSpecHistory.h"

#include "foundation/UDocFile.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pictures/PNGImage.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

const QString NameListPath = QStringLiteral("ColorSpec\\NameList");
// Ends in a separator because the key is appended directly.
const QString EntryStorage = QStringLiteral("ColorSpec\\");
const QString PreviewStorage = QStringLiteral("Preview\\");
constexpr int PreviewSize = 48;

QByteArray StreamBytes(vcl::TStream& stream)
{
    QByteArray bytes(static_cast<qsizetype>(stream.Size()), Qt::Uninitialized);
    // A stream just written stands at its end, so it is rewound before reading.
    stream.Seek(0, vcl::TSeekOrigin::soBeginning);
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void WriteBytes(vcl::TStream& stream, const QByteArray& bytes)
{
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
}

QByteArray PreviewBytes(const TPictureEx& preview)
{
    vcl::TMemoryStream stream;
    preview.SaveToStream(stream);
    return StreamBytes(stream);
}

} // namespace

// ---------------------------------------------------------------------------------------

const vcl::TClassInfo& TColorSpecWrapper::StaticClassInfo()
{
    using T = TColorSpecWrapper;
    static const vcl::TClassInfo info(std::in_place_type<TColorSpecWrapper>, QStringLiteral("TColorSpecWrapper"),
                                      [](auto& p) {
                                          p.template Object<TColorSpec>(QStringLiteral("ColorSpec"), &T::ColorSpec,
                                                                        &T::SetColorSpec);
                                      });
    return info;
}

TColorSpecWrapper::TColorSpecWrapper(vcl::TComponent* owner, TColorSpec* fill) : vcl::TComponent(owner), FFill(fill) {}

void TColorSpecWrapper::SetColorSpec(const TColorSpec* value)
{
    // Copies into the fill referred to, so FFill must not be null when a value is set.
    FFill->Assign(value);
}

QByteArray ColorSpecResource(TColorSpec& fill)
{
    TColorSpecWrapper wrapper(nullptr, &fill);
    vcl::TMemoryStream stream;
    // A memory stream takes the resource, so the same bytes can be hashed, compared and stored.
    vcl::WriteComponentRes(stream, QStringLiteral("TColorSpecWrapper"), wrapper);
    return StreamBytes(stream);
}

std::unique_ptr<TPictureEx> MakeColorSpecPreview(TColorSpec& fill)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(PreviewSize, PreviewSize);
    fill.PaintSample(*bitmap.Canvas(), vcl::TRect{0, 0, PreviewSize, PreviewSize});
    vcl::TPNGImage png;
    // The sample is painted on a bitmap and then converted, so that the preview is saved as PNG.
    png.Assign(&bitmap);
    auto preview = std::make_unique<TPictureEx>();
    preview->SetGraphic(&png);
    return preview;
}

QString ComputeColorSpecKey(TColorSpec& fill, const TPictureEx& preview)
{
    TColorSpec copy;
    // Works on a copy, so that dropping the picture does not touch the caller's fill.
    copy.Assign(&fill);
    copy.ImageData()->Picture()->SetGraphic(nullptr);
    QByteArray bytes = ColorSpecResource(copy) + PreviewBytes(preview);
    // The loop takes whole words only, so the padding keeps the last bytes from being lost. Ten
    // bytes become 14 and give words at 0, 4 and 8, the last made of two real bytes and two zeros;
    // twelve become 16 and gain a word of zeros.
    bytes.append(4, '\0');
    int64_t key = 0;
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        const auto word = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                               uint32_t(p[3]) << 24);
        // The shift is done unsigned, so that high bits drop off without signed overflow. Words 3
        // and 1 give 3, then 6 ^ 1 = 7; a zero word after them gives 14. A negative word is
        // sign-extended and flips the upper half too. Changing this sum would give stored fills
        // new keys, and they would no longer be recognised.
        key = static_cast<int64_t>(static_cast<uint64_t>(key) << 1) ^ static_cast<int64_t>(word);
    }
    return QString::number(key);
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TColorSpecHistory, "TColorSpecHistory")

TColorSpecHistory::TColorSpecHistory(vcl::TComponent* owner) : vcl::TComponent(owner) {}

bool TColorSpecHistory::FileExists() const
{
    // An unset name counts as a missing file.
    return !FFilename.isEmpty() && QFileInfo(vcl::ToNativePath(FFilename)).isFile();
}

std::unique_ptr<TFileStorage> TColorSpecHistory::OpenForWriting() const
{
    if (FileExists())
        return std::make_unique<TFileStorage>(FFilename, vcl::fmOpenReadWrite | vcl::fmShareExclusive);
    // The folder must exist before the file can be created in it.
    QDir().mkpath(QFileInfo(vcl::ToNativePath(FFilename)).absolutePath());
    return std::make_unique<TFileStorage>(FFilename, vcl::fmCreate);
}

std::unique_ptr<TFileStorage> TColorSpecHistory::OpenForReading() const
{
    return std::make_unique<TFileStorage>(FFilename, vcl::fmOpenRead | vcl::fmShareExclusive);
}

int TColorSpecHistory::GetCount()
{
    if (!FileExists())
        return 0;
    try {
        auto storage = OpenForReading();
        // The list is a temporary and is gone before the storage it reads from.
        return TDocStreamList(*storage, NameListPath).Count();
    } catch (const std::exception&) {
        return 0;
    }
}

void TColorSpecHistory::Add(TColorSpec& fill)
{
    {
        // This block ends before the trimming below because GetCount and Delete open the file
        // again, and the exclusive storage must be closed by then.
        auto storage = OpenForWriting();
        TDocStreamList list(*storage, NameListPath);
        const std::unique_ptr<TPictureEx> preview = MakeColorSpecPreview(fill);
        const QByteArray stored = ColorSpecResource(fill);
        // The key, or the next one that is free or holds this very fill.
        int64_t key = ComputeColorSpecKey(fill, *preview).toLongLong();
        // If 40 holds another fill and 41 is not listed, the new entry becomes 41. If 41 holds the
        // same bytes, that entry moves to the top instead.
        for (;; ++key) {
            const int index = list.IndexOf(QString::number(key));
            if (index < 0)
                break;
            TDocStream existing(*storage, EntryStorage + QString::number(key), vcl::fmOpenRead | vcl::fmShareExclusive);
            if (StreamBytes(existing) == stored) {
                list.Move(index, 0);
                break;
            }
        }
        const QString name = QString::number(key);
        // True only when the search ended at a free key; an entry that was moved is still listed.
        if (list.IndexOf(name) < 0) {
            {
                // Both streams are written and closed before the list names them, so a failed
                // write leaves no listed entry without its data.
                TDocStream entryStream(*storage, EntryStorage + name, vcl::fmCreate);
                WriteBytes(entryStream, stored);
                TDocStream previewStream(*storage, PreviewStorage + name, vcl::fmCreate);
                preview->SaveToStream(previewStream);
            }
            list.Insert(0, name);
        }
    }
    // The last entry is the oldest: with a limit of 10 and 11 entries, index 10 goes. Should the
    // count fail it reads as 0, which ends the loop.
    while (GetCount() > FLimit)
        Delete(GetCount() - 1);
}

void TColorSpecHistory::AddQuietly(TColorSpec& fill)
{
    try {
        Add(fill);
        return;
    } catch (const std::exception& e) {
        qWarning("The colour history could not record the fill: %s", e.what());
    }
    if (!FileExists())
        return;
    try {
        // Tells a failed addition from a damaged file: if storage and list still open, the trouble
        // lay elsewhere and the history is kept.
        auto storage = OpenForReading();
        TDocStreamList list(*storage, NameListPath);
        return;
    } catch (const std::exception&) {
        // not readable as a history: set aside below
    }
    const QString native = vcl::ToNativePath(FFilename);
    const QString aside = native + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an earlier set-aside file has to go first.
    QFile::remove(aside);
    if (!QFile::rename(native, aside))
        qWarning("The damaged colour history could not be set aside");
}

void TColorSpecHistory::GetFill(int index, TColorSpec& fill)
{
    auto storage = OpenForReading();
    TDocStreamList list(*storage, NameListPath);
    // The index is only a place in the list; the stream is found by the key listed there.
    TDocStream stream(*storage, EntryStorage + list.Strings(index), vcl::fmOpenRead | vcl::fmShareExclusive);
    TColorSpecWrapper wrapper(nullptr, &fill);
    vcl::ReadComponentRes(stream, wrapper);
}

void TColorSpecHistory::GetPreview(int index, TPictureEx& picture)
{
    picture.SetGraphic(nullptr);
    try {
        auto storage = OpenForReading();
        TDocStreamList list(*storage, NameListPath);
        TDocStream stream(*storage, PreviewStorage + list.Strings(index), vcl::fmOpenRead | vcl::fmShareExclusive);
        picture.LoadFromStream(stream);
    } catch (const std::exception&) {
        // Clears again, as a load that failed midway may have left something in the picture.
        picture.SetGraphic(nullptr);
    }
}

std::vector<std::unique_ptr<TPictureEx>> TColorSpecHistory::GetPreviews()
{
    std::vector<std::unique_ptr<TPictureEx>> previews;
    if (!FileExists())
        return previews;
    try {
        auto storage = OpenForReading();
        TDocStreamList list(*storage, NameListPath);
        for (int index = 0; index < list.Count(); ++index) {
            auto preview = std::make_unique<TPictureEx>();
            try {
                TDocStream stream(*storage, PreviewStorage + list.Strings(index),
                                  vcl::fmOpenRead | vcl::fmShareExclusive);
                preview->LoadFromStream(stream);
            } catch (const std::exception&) {
                // One bad entry still takes its place in the result, so that positions keep
                // matching the indexes GetFill and Delete expect.
                preview->SetGraphic(nullptr);
            }
            previews.push_back(std::move(preview));
        }
    } catch (const std::exception&) {
        // A failure outside a single preview drops those already read, so a caller never gets a
        // shortened list.
        previews.clear();
    }
    return previews;
}

void TColorSpecHistory::Delete(int index)
{
    auto storage = OpenForWriting();
    TDocStreamList list(*storage, NameListPath);
    // The name is fetched before the list entry goes, since both streams are found by it.
    const QString name = list.Strings(index);
    storage->DeleteElement(PreviewStorage + name);
    storage->DeleteElement(EntryStorage + name);
    list.Delete(index);
}

void TColorSpecHistory::Clear()
{
    if (FileExists())
        QFile::remove(vcl::ToNativePath(FFilename));
}
