/*
 * Builds sizing, exact-count transfers and copying on the virtual Read, Write and Seek, so a
 * derived stream gets them by supplying those three.
 */
#include "platform/core/Stream.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <vector>

namespace vcl {

const TClassInfo& TStream::StaticClassInfo()
{
    static const TClassInfo info(QStringLiteral("TStream"), &TObject::StaticClassInfo(), nullptr, nullptr);
    return info;
}

int64_t TStream::Size()
{
    // The size is the position reached by seeking to the end, so the old position is noted first
    // and restored afterwards.
    const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::SetSize(int64_t)
{
}

void TStream::ReadBuffer(void* buffer, int32_t count)
{
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(QStringLiteral("ストリームからの読み込みエラー"));
}

void TStream::WriteBuffer(const void* buffer, int32_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(QStringLiteral("ストリームへの書き込みエラー"));
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // Zero is replaced by the source's full size; an empty source then skips the loop and returns
    // 0.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    const int64_t result = count;
    // At most 61440 bytes travel at once: 100000 bytes go as 61440 and 38560. When a later block
    // fails, the earlier ones are already written.
    std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(count, 0xF000)));
    while (count > 0) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(buffer.size())));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return result;
}

} // namespace vcl
