/*
 * Numbers clipboard formats by name in a table shared by the whole process, and moves bytes
 * between global memory blocks and Qt's clipboard under MIME types built from those names. A name
 * has to be registered before its number is of use: the other functions look the number up, and an
 * unknown one gives an empty MIME type, which they turn into false, null or an exception. The
 * mutex guards only the table, not the clipboard.
 */
#include "platform/ui/ClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>
#include <vector>

namespace vcl {

namespace {

constexpr uint16_t FirstRegisteredFormat = 0xC000;

struct TFormatTable {
    QMutex Lock;
    // Names are only appended, never removed or reordered, so a number stays valid while the
    // program runs.
    std::vector<QString> Names; // index i: format FirstRegisteredFormat + i
};

TFormatTable& Formats()
{
    static TFormatTable table;
    return table;
}

} // namespace

uint16_t RegisterClipboardFormat(const QString& name)
{
    if (name.isEmpty())
        return 0;
    TFormatTable& table = Formats();
    QMutexLocker lock(&table.Lock);
    for (size_t i = 0; i < table.Names.size(); ++i)
        if (table.Names[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<uint16_t>(FirstRegisteredFormat + i);
    // 0x4000 names fill the numbers 0xC000 to 0xFFFF; one more would wrap round in uint16_t.
    if (table.Names.size() >= 0x4000)
        throw EClipboardError(QStringLiteral("too many clipboard formats"));
    table.Names.push_back(name);
    return static_cast<uint16_t>(FirstRegisteredFormat + table.Names.size() - 1);
}

QString GetClipboardFormatName(uint16_t format)
{
    // Must precede the subtraction below, which would turn a smaller number into a huge index.
    // 0xC002 gives index 2.
    if (format < FirstRegisteredFormat)
        return QString();
    TFormatTable& table = Formats();
    QMutexLocker lock(&table.Lock);
    const size_t index = format - FirstRegisteredFormat;
    return index < table.Names.size() ? table.Names[index] : QString();
}

QString ClipboardFormatMimeType(uint16_t format)
{
    const QString name = GetClipboardFormatName(format);
    if (name.isEmpty())
        return QString();
    // X11 names clipboard targets by Latin-1 atoms: a name beyond ASCII (the application's
    // Japanese title) travels percent-encoded as UTF-8, the same in every instance.
    bool ascii = true;
    // A single character beyond ASCII has the whole name encoded: "é" becomes "%C3%A9".
    for (QChar c : name)
        ascii = ascii && c.unicode() < 0x80;
    const QString value = ascii ? name : QString::fromLatin1(QUrl::toPercentEncoding(name));
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(value);
}

bool IsClipboardFormatAvailable(uint16_t format)
{
    const QString mime = ClipboardFormatMimeType(format);
    if (mime.isEmpty())
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(mime);
}

void SetClipboardData(uint16_t format, HGLOBAL data)
{
    const QString mime = ClipboardFormatMimeType(format);
    if (mime.isEmpty())
        throw EClipboardError(QStringLiteral("clipboard format %1 is not registered").arg(format));
    if (data == nullptr)
        throw EClipboardError(QStringLiteral("invalid clipboard data handle"));
    // An empty block is not locked; the format is then set with no bytes.
    const size_t size = GlobalSize(data);
    QByteArray bytes;
    if (size > 0) {
        const void* memory = GlobalLock(data);
        if (memory == nullptr)
            throw EClipboardError(QStringLiteral("invalid clipboard data handle"));
        bytes = QByteArray(static_cast<const char*>(memory), static_cast<qsizetype>(size));
        GlobalUnlock(data);
    }
    // GlobalFree returns null on success. The bytes were copied and the block unlocked beforehand,
    // since the memory is gone after this.
    if (GlobalFree(data) != nullptr)
        throw EClipboardError(QStringLiteral("invalid clipboard data handle"));
    auto* mimeData = new QMimeData();
    mimeData->setData(mime, bytes);
    // Qt's clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mimeData);
}

HGLOBAL GetClipboardData(uint16_t format)
{
    const QString mime = ClipboardFormatMimeType(format);
    if (mime.isEmpty())
        return nullptr;
    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData();
    if (!mimeData || !mimeData->hasFormat(mime))
        return nullptr;
    const QByteArray bytes = mimeData->data(mime);
    // Data that is present but empty still gets a block, which sets it apart from a format that is
    // absent.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(bytes.size()));
    if (block == nullptr)
        return nullptr;
    if (!bytes.isEmpty()) {
        void* memory = GlobalLock(block);
        std::memcpy(memory, bytes.constData(), static_cast<size_t>(bytes.size()));
        GlobalUnlock(block);
    }
    return block;
}

} // namespace vcl
