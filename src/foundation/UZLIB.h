#pragma once
// The compressed container: 13 signature bytes ("ZLIBCompress" and $1A), the
// payload's uncompressed size (signed 32-bit, little-endian) and the payload as a
// zlib stream. Label faces, compressed bitmaps and paper-update packages use it;
// readers test for the header and take data without it as it stands.

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

#include <QString>

#include <cstdint>

// The compression level codes, stored as such by callers.
enum class TCompressionLevel { clNone = 0, clFastest = 1, clDefault = 2, clMax = 3 };

VCL_EXCEPTION_CLASS(EZlibError, vcl::Exception);
VCL_EXCEPTION_CLASS(ECompressionError, EZlibError);
VCL_EXCEPTION_CLASS(EDecompressionError, EZlibError);

// Signature and size.
inline constexpr int CompressedHeaderSize = 17;

// Whether the stream holds the container header at its position. When it does, Size
// takes the bytes of the size field that could be read (a short field replaces only
// its first bytes) and the stream is left behind them; otherwise Size is untouched
// and the position is restored. Never raises for short or foreign data.
bool ReadCompressedHeader(vcl::TStream& stream, int32_t& size);

// Writes a container holding Source from its position to its end, at Dest's
// position. An empty rest gives a container of size 0 (callers skip writing it).
void CompressStream(vcl::TStream& source, vcl::TStream& dest, TCompressionLevel level);

// Inflates the zlib stream at Source's position and writes its Size bytes to Dest,
// leaving Source just behind the zlib stream; Size 0 reads and writes nothing.
// The zlib stream must hold exactly Size bytes: fewer (or Size beyond what the data
// left in Source could possibly hold) raise EReadError; more, a negative Size, or a
// damaged or truncated zlib stream raise EDecompressionError. Output is written as
// it is inflated, so memory grows only with what the data really produces.
void DecompressStream(vcl::TStream& source, vcl::TStream& dest, int32_t size);

// Whether the file begins with the container header (EFOpenError when it cannot be opened).
bool IsCompressedFile(const QString& fileName);

// When Source begins with the container header, writes its payload to Dest (created
// or replaced); otherwise does nothing and creates no Dest.
void DecompressFile(const QString& sourceName, const QString& destName);
