// The resource-file reader: the input is the ".res" file, searched for a few
// resources by numeric and named types.
// max_len: 2048

#include "FuzzSupport.h"

#include "foundation/UResStream.h"

#include "platform/core/Exceptions.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdint>
#include <vector>

namespace {

// The scratch file that holds each input in turn.
QTemporaryFile& ResFile()
{
    static QTemporaryFile file;
    fuzz::Require(file.isOpen() || file.open());
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryFile& file = ResFile();
    fuzz::Require(file.resize(0) && file.seek(0) &&
                  file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size) && file.flush());

    const std::pair<QString, vcl::TResourceId> wanted[] = {
        {QStringLiteral("frame"), vcl::RT_BITMAP},
        {QStringLiteral("Frame"), QStringLiteral("cbm")},
        {QString(), vcl::TResourceId(uint16_t(0))},
    };
    for (const auto& [name, type] : wanted) {
        try {
            TResStream stream(file.fileName(), name, type);
            const int64_t length = stream.Size();
            fuzz::Require(length >= 0 && length <= int64_t(size));
            std::vector<char> bytes(static_cast<size_t>(length));
            stream.ReadBuffer(bytes.data(), static_cast<int32_t>(length));
        } catch (const vcl::Exception&) {
        }
    }
    return 0;
}
