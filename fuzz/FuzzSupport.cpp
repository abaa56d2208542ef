/*
 * Hands one fuzz input to readers as a byte array, a memory stream or a scratch file, and aborts
 * on a broken property so that the fuzzer records a crash. The scratch folder and the applications
 * are function-local statics, made on first call and shared by later runs in the process.
 */
#include "FuzzSupport.h"

#include "platform/core/NativePath.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

// Font matching keeps blocks in the system font library's caches that it frees only
// at exit; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace fuzz {

QByteArray InputBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void LoadInput(vcl::TMemoryStream& stream, const uint8_t* data, size_t size)
{
    stream.WriteBuffer(data, static_cast<int32_t>(size));
    // Writing leaves the position at the end, where a reader would find nothing.
    stream.SetPosition(0);
}

void LoadInput(vcl::TMemoryStream& stream, const QByteArray& bytes)
{
    LoadInput(stream, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

QByteArray BytesOf(vcl::TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

QString ScratchFolder()
{
    static const QTemporaryDir folder;
    return vcl::FromNativePath(folder.path()) + u'\\';
}

QString WriteInputFile(const uint8_t* data, size_t size, const QString& name)
{
    const QString path = ScratchFolder() + name;
    // Opening creates the file but not its parents, so folders within the name must already exist
    // or the run aborts.
    QFile file(vcl::ToNativePath(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    return path;
}

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

bool IsHugePicture(uint64_t width, uint64_t height)
{
    // The limit itself passes: 1024 x 1024 is not huge, 1025 x 1024 is.
    return width * height > (uint64_t(1) << 20);
}

bool DeclaresHugeBitmap(const uint8_t* data, size_t size, size_t offset)
{
    if (size < offset + 12)
        return false;
    int32_t width, height;
    std::memcpy(&width, data + offset + 4, 4);
    std::memcpy(&height, data + offset + 8, 4);
    // Widened before abs because -2147483648 has no positive int32_t; each magnitude is at most
    // 2^31, so the product fits 64 bits.
    return IsHugePicture(uint64_t(std::abs(int64_t(width))), uint64_t(std::abs(int64_t(height))));
}

void StartGuiApplication(int* argc, char*** argv)
{
    // Qt picks its platform when the application is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    (void)application;
}

void StartWidgetApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(*argc, *argv);
    (void)application;
}

} // namespace fuzz
