/*
 * Writes and reads a container of signature, size and zlib stream, working through buffers of at
 * most 64 KB so that memory does not grow with the payload. A reader calls ReadCompressedHeader
 * first, which leaves the stream at the zlib data, and hands the size it got to DecompressStream.
 * That size is checked against the data left before inflating and against the bytes produced while
 * inflating. The zlib state lives in small owner objects, so an exception from a stream or a check
 * still releases it.
 */
#include "foundation/UZLIB.h"

#include "platform/core/FileStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

using namespace vcl;

namespace {

// Exactly 13 characters with no terminating null, so sizeof gives the length to compare and to
// write.
constexpr char Signature[13] = {'Z', 'L', 'I', 'B', 'C', 'o', 'm', 'p', 'r', 'e', 's', 's', '\x1A'};
constexpr int64_t BufferSize = 65536;
// Deflate never expands more than 1032 to 1 (a 258-byte match in two bits).
constexpr int64_t MaxInflateRatio = 1032;

QString ReadErrorMessage()
{
    return QStringLiteral("ストリームからの読み込みエラー");
}

int ZlibLevel(TCompressionLevel level)
{
    switch (level) {
    case TCompressionLevel::clNone:
        return Z_NO_COMPRESSION;
    case TCompressionLevel::clFastest:
        return Z_BEST_SPEED;
    case TCompressionLevel::clDefault:
        return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax:
        return Z_BEST_COMPRESSION;
    }
    // Reached when a stored code outside 0 to 3 was cast to the enum.
    throw ECompressionError(QStringLiteral("圧縮レベル %1 は使えません").arg(static_cast<int>(level)));
}

void PutInt32(unsigned char* bytes, int32_t value)
{
    // Shifting the unsigned value gives the same byte order on any machine: 300 becomes 2C 01 00
    // 00.
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(u >> (8 * i));
}

int32_t GetInt32(const unsigned char* bytes)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(bytes[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// Ends a zlib stream on every path.
class TDeflater {
public:
    explicit TDeflater(int level)
    {
        if (deflateInit(&Z, level) != Z_OK)
            throw ECompressionError(QStringLiteral("圧縮を開始できません"));
    }
    ~TDeflater() { deflateEnd(&Z); }
    // Zeroed before the constructor body runs, since deflateInit reads the allocator fields and
    // takes null as its default allocator.
    z_stream Z{};
};

class TInflater {
public:
    TInflater()
    {
        if (inflateInit(&Z) != Z_OK)
            throw EDecompressionError(QStringLiteral("展開を開始できません"));
    }
    ~TInflater() { inflateEnd(&Z); }
    z_stream Z{};
};

} // namespace

bool ReadCompressedHeader(TStream& stream, int32_t& size)
{
    const int64_t start = stream.Position();
    // Stays at the start until the size field has been read, so a mismatch, a short signature or
    // an exception in either read rewinds fully.
    int64_t resume = start;
    bool found = false;
    try {
        char signature[sizeof(Signature)];
        if (stream.Read(signature, sizeof(signature)) == static_cast<int32_t>(sizeof(signature))
            && std::memcmp(signature, Signature, sizeof(Signature)) == 0) {
            unsigned char bytes[4];
            // Preloading the caller's size lets a short read replace only the low bytes: with size
            // 0 and just 10 27 left, the result is 10000.
            PutInt32(bytes, size);
            stream.Read(bytes, sizeof(bytes));
            size = GetInt32(bytes);
            resume = stream.Position();
            found = true;
        }
    } catch (...) {
        stream.SetPosition(resume);
        throw;
    }
    stream.SetPosition(resume);
    return found;
}

void CompressStream(TStream& source, TStream& dest, TCompressionLevel level)
{
    const int64_t count = std::max<int64_t>(source.Size() - source.Position(), 0);
    // The size field is a signed 32-bit number, so a larger count is refused before anything is
    // written.
    if (count > std::numeric_limits<int32_t>::max())
        throw ECompressionError(QStringLiteral("圧縮するデータが大きすぎます"));
    // Made ahead of the header, so an unusable level leaves Dest untouched.
    TDeflater deflater(ZlibLevel(level));
    z_stream& z = deflater.Z;

    unsigned char header[CompressedHeaderSize];
    std::memcpy(header, Signature, sizeof(Signature));
    PutInt32(header + sizeof(Signature), static_cast<int32_t>(count));
    dest.WriteBuffer(header, sizeof(header));

    std::vector<unsigned char> input(static_cast<size_t>(std::min(count, BufferSize)));
    std::vector<unsigned char> output(static_cast<size_t>(BufferSize));
    int64_t remaining = count;
    int result;
    do {
        // Input is refilled only once deflate has used it up; a full output buffer can end a turn
        // with input still pending.
        if (z.avail_in == 0 && remaining > 0) {
            const auto n = static_cast<int32_t>(std::min(remaining, BufferSize));
            source.ReadBuffer(input.data(), n);
            remaining -= n;
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = output.data();
        z.avail_out = static_cast<uInt>(output.size());
        // Z_FINISH starts with the turn that reads the last block and then stays, as zlib
        // requires. For 100000 bytes the first block of 65536 goes in with Z_NO_FLUSH, the
        // remaining 34464 with Z_FINISH. An empty source finishes at once.
        result = deflate(&z, remaining == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR)
            throw ECompressionError(QStringLiteral("データを圧縮できません"));
        dest.WriteBuffer(output.data(), static_cast<int32_t>(output.size() - z.avail_out));
    } while (result != Z_STREAM_END);
}

void DecompressStream(TStream& source, TStream& dest, int32_t size)
{
    if (size == 0)
        return;
    if (size < 0)
        throw EDecompressionError(QStringLiteral("圧縮データのサイズ %1 が正しくありません").arg(size));
    const int64_t available = std::max<int64_t>(source.Size() - source.Position(), 0);
    // Rejects an impossible size before inflating: with 10 bytes left, anything above 11 x 1032 =
    // 11352 fails. The arithmetic is 64-bit, so it cannot overflow.
    if (size > (available + 1) * MaxInflateRatio)
        throw EReadError(ReadErrorMessage());

    TInflater inflater;
    z_stream& z = inflater.Z;
    // At least one byte, so that an empty source is asked for data and reported as truncated.
    std::vector<unsigned char> input(static_cast<size_t>(std::clamp<int64_t>(available, 1, BufferSize)));
    // One byte more than is wanted, so that a longer payload shows.
    std::vector<unsigned char> output(static_cast<size_t>(std::min<int64_t>(int64_t(size) + 1, BufferSize)));
    int64_t remaining = size;
    int result;
    do {
        if (z.avail_in == 0) {
            const int32_t n = source.Read(input.data(), static_cast<int32_t>(input.size()));
            if (n <= 0)
                throw EDecompressionError(QStringLiteral("圧縮データが途中で終わっています"));
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(n);
        }
        // The spare byte also keeps the output space above zero once all wanted bytes are out, so
        // inflate can go on to the stream's end and its checksum.
        const int64_t room = std::min<int64_t>(static_cast<int64_t>(output.size()), remaining + 1);
        z.next_out = output.data();
        z.avail_out = static_cast<uInt>(room);
        result = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only means that no progress was possible this turn; the loop goes on with
        // more input or a fresh output buffer.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw EDecompressionError(QStringLiteral("圧縮データが壊れています"));
        const int64_t produced = room - z.avail_out;
        // Tested before writing, so Dest never receives more than Size bytes.
        if (produced > remaining)
            throw EDecompressionError(QStringLiteral("圧縮データが宣言されたサイズ %1 より長くなっています").arg(size));
        dest.WriteBuffer(output.data(), static_cast<int32_t>(produced));
        remaining -= produced;
    } while (result != Z_STREAM_END);
    // Gives back input read beyond the zlib stream: if 500 bytes were read and the stream ended
    // after 480, Source moves back 20. This precedes the length check, so Source is placed
    // correctly even when that raises.
    source.Seek(-static_cast<int64_t>(z.avail_in), TSeekOrigin::soCurrent);
    if (remaining > 0)
        throw EReadError(ReadErrorMessage());
}

bool IsCompressedFile(const QString& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareCompat);
    int32_t size = 0;
    return ReadCompressedHeader(file, size);
}

void DecompressFile(const QString& sourceName, const QString& destName)
{
    TFileStream source(sourceName, fmOpenRead | fmShareCompat);
    int32_t size = 0;
    // Tested before Dest is opened, because fmCreate would replace an existing file.
    if (!ReadCompressedHeader(source, size))
        return;
    TFileStream dest(destName, fmCreate);
    DecompressStream(source, dest, size);
}
