#include "foundation/UResStream.h"

#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"

#include <QFileInfo>

#include <limits>
#include <vector>

using namespace vcl;

namespace {

// An entry header holds at least its two sizes and the shortest TYPE and NAME
// (empty zero-terminated names); anything shorter would never move the scan on.
constexpr uint32_t MinimumHeaderSize = 12;

int64_t Round4(int64_t value)
{
    return (value + 3) & ~int64_t(3);
}

uint32_t ReadUInt32(TStream& stream)
{
    unsigned char bytes[4];
    stream.ReadBuffer(bytes, sizeof(bytes));
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Reads a TYPE or NAME field at the stream's position and tells whether it is Wanted.
bool FieldMatches(TStream& stream, const TResourceId& wanted)
{
    if (wanted.IsIdentifier()) {
        unsigned char bytes[4];
        if (stream.Read(bytes, sizeof(bytes)) != int32_t(sizeof(bytes)))
            return false;
        const unsigned marker = bytes[0] | bytes[1] << 8;
        const unsigned identifier = bytes[2] | bytes[3] << 8;
        return marker == 0xFFFF && identifier == wanted.Identifier();
    }
    // The wanted name and its terminator.
    const int64_t byteCount = (int64_t(wanted.Name().size()) + 1) * 2;
    if (byteCount > std::numeric_limits<int32_t>::max())
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(byteCount));
    if (stream.Read(bytes.data(), static_cast<int32_t>(byteCount)) != byteCount)
        return false;
    QString stored;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0)
            break;
        stored.append(QChar(unit));
    }
    return QString::compare(stored, wanted.Name(), Qt::CaseInsensitive) == 0;
}

// The data of the first entry of the resource file whose TYPE and NAME match.
std::unique_ptr<TStream> ReadFromResourceFile(const QString& resFile, const QString& resName,
                                              const TResourceId& resType)
{
    TFileStream file(resFile, fmOpenRead | fmShareDenyWrite);
    const int64_t fileSize = file.Size();
    int64_t entryStart = 0;
    while (entryStart < fileSize) {
        file.SetPosition(entryStart);
        const uint32_t dataSize = ReadUInt32(file);
        const uint32_t headerSize = ReadUInt32(file);
        if (headerSize < MinimumHeaderSize)
            throw EReadError(QStringLiteral("リソース ファイル %1 の %2 バイト目のヘッダが正しくありません")
                                 .arg(resFile)
                                 .arg(entryStart));
        const int64_t dataStart = entryStart + Round4(headerSize);
        if (FieldMatches(file, resType) && FieldMatches(file, TResourceId(resName))) {
            if (dataStart + dataSize > fileSize)
                throw EReadError(QStringLiteral("ストリームからの読み込みエラー"));
            auto data = std::make_unique<TMemoryStream>();
            if (dataSize > 0) {
                file.SetPosition(dataStart);
                data->CopyFrom(file, dataSize);
                data->SetPosition(0);
            }
            return data;
        }
        entryStart = dataStart + Round4(dataSize);
    }
    throw EResNotFound(ResourceNotFoundMessage(resName));
}

} // namespace

VCL_DEFINE_CLASS(TResStream, "TResStream")

TResStream::TResStream(const QString& resFile, const QString& resName, const TResourceId& resType)
{
    if (!resFile.isEmpty() && QFileInfo(ToNativePath(resFile)).isFile())
        FStream = ReadFromResourceFile(resFile, resName, resType);
    else
        FStream = std::make_unique<TResourceStream>(TResourceId(resName), resType);
}

TResStream::~TResStream() = default;

int32_t TResStream::Read(void* buffer, int32_t count)
{
    return FStream->Read(buffer, count);
}

int32_t TResStream::Write(const void* buffer, int32_t count)
{
    return FStream->Write(buffer, count);
}

int64_t TResStream::Seek(int64_t offset, TSeekOrigin origin)
{
    return FStream->Seek(offset, origin);
}
