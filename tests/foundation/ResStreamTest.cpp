#include "foundation/UResStream.h"

#include "platform/core/Exceptions.h"
#include "support/ModuleResources.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace vcl;

namespace {

QByteArray UInt32(uint32_t value)
{
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return QByteArray(bytes, 4);
}

// A TYPE or NAME field: an ordinal, or a zero-terminated UTF-16 name.
QByteArray Ordinal(uint16_t value)
{
    const char bytes[4] = {'\xFF', '\xFF', char(value), char(value >> 8)};
    return QByteArray(bytes, 4);
}

QByteArray Name(const QString& name)
{
    QByteArray bytes;
    for (QChar c : name + QChar(0)) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray Pad4(QByteArray bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
    return bytes;
}

// One entry as resource compilers write it: the header (sizes, TYPE, NAME, then data
// version, memory flags, language, version and characteristics) and the data, each
// padded to four bytes. HeaderSize may be given to write a malformed entry.
QByteArray Entry(const QByteArray& type, const QByteArray& name, const QByteArray& data,
                 std::optional<uint32_t> headerSize = std::nullopt)
{
    const QByteArray fields = Pad4(type + name) + UInt32(0) + QByteArray("\x30\x10\x11\x04", 4) + UInt32(0) + UInt32(0);
    const uint32_t size = headerSize.value_or(static_cast<uint32_t>(8 + fields.size()));
    return UInt32(static_cast<uint32_t>(data.size())) + UInt32(size) + fields + Pad4(data);
}

QByteArray ReadAll(TStream& stream)
{
    QByteArray bytes(static_cast<qsizetype>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

class ResStreamTest : public ::testing::Test {
protected:
    // Writes a resource file of the customary empty first entry and Entries.
    QString ResFile(const QByteArray& entries) const
    {
        const QString path = Dir.filePath(QStringLiteral("images.res"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Entry(Ordinal(0), Ordinal(0), QByteArray()) + entries);
        return path;
    }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(ResStreamTest, FindsTheEntryByTypeAndNameWithoutRegardToCase)
{
    const QString file = ResFile(Entry(Name("CBM"), Name("FRAME"), "not this type")
                                 + Entry(Ordinal(RT_BITMAP), Name("FRAMES"), "longer name")
                                 + Entry(Ordinal(RT_BITMAP), Name("FRAM"), "shorter name")
                                 + Entry(Ordinal(RT_BITMAP), Name("OTHER"), "odd")
                                 + Entry(Ordinal(RT_BITMAP), Name("FRAME"), "bitmap frame")
                                 + Entry(Ordinal(RT_BITMAP), Name("FRAME"), "second match"));
    TResStream bitmap(file, QStringLiteral("frame"), RT_BITMAP);
    EXPECT_EQ(bitmap.Position(), 0);
    EXPECT_EQ(ReadAll(bitmap), QByteArray("bitmap frame"));

    TResStream named(file, QStringLiteral("Frame"), QStringLiteral("cbm"));
    EXPECT_EQ(ReadAll(named), QByteArray("not this type"));
}

TEST_F(ResStreamTest, EmptyDataGivesAnEmptyStream)
{
    TResStream stream(ResFile(Entry(Name("CBM"), Name("EMPTY"), QByteArray()) + Entry(Name("CBM"), Name("NEXT"), "x")),
                      QStringLiteral("EMPTY"), QStringLiteral("CBM"));
    EXPECT_EQ(stream.Size(), 0);
}

TEST_F(ResStreamTest, MissingResourceRaisesResNotFound)
{
    const QString file = ResFile(Entry(Ordinal(RT_ICON), Name("FRAME"), "icon"));
    try {
        TResStream stream(file, QStringLiteral("frame"), RT_BITMAP);
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("frame リソースが見つかりません"));
    }
}

TEST_F(ResStreamTest, MalformedOrTruncatedFilesRaiseReadError)
{
    const QByteArray cases[] = {
        UInt32(0) + UInt32(0),                                       // zero-length header
        UInt32(4) + UInt32(0) + "data",                              // zero-length header with data
        Entry(Name("CBM"), Name("FRAME"), "data", 8),                // header shorter than its fields
        Entry(Name("CBM"), Name("FRAME"), "data").left(40),          // matching data cut short
        QByteArray("\x10\0\0\0\x20\0", 6),                           // entry header cut short
    };
    for (const QByteArray& entries : cases) {
        SCOPED_TRACE(entries.toHex().toStdString());
        EXPECT_THROW(TResStream(ResFile(entries), QStringLiteral("FRAME"), QStringLiteral("CBM")), EReadError);
    }
}

TEST_F(ResStreamTest, WithoutAResourceFileTheModuleResourcesAreRead)
{
    TModuleResources resources({{QStringLiteral("resources/CBM/FRAME"), QByteArray("module frame")}});
    ASSERT_TRUE(resources.Error().isEmpty()) << resources.Error().toStdString();
    for (const QString& file : {QString(), Dir.filePath(QStringLiteral("missing.res")), Dir.path()}) {
        SCOPED_TRACE(file.toStdString());
        TResStream stream(file, QStringLiteral("frame"), QStringLiteral("cbm"));
        EXPECT_EQ(ReadAll(stream), QByteArray("module frame"));
    }
    try {
        TResStream stream(QString(), QStringLiteral("nothing"), QStringLiteral("CBM"));
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("nothing リソースが見つかりません"));
    }
}
