/*
 * Finds the product version of a file by searching its bytes for the fixed version record instead
 * of asking the system. GetProductVersion goes through VersionData, which reads the file on first
 * use and keeps the result until SetFileName discards it.
 */
#include "foundation/Filever.h"

#include "platform/core/NativePath.h"

#include <QFile>
#include <QtEndian>

#include <iterator>

VCL_DEFINE_CLASS(TFileVer, "TFileVer")

namespace {

uint32_t DoubleWordAt(const uchar* data, qint64 offset)
{
    return qFromLittleEndian<quint32>(data + offset);
}

// The fixed version record in the bytes of a file: the first one, at an offset that
// is a multiple of 4, whose signature and structure version match.
std::optional<TFixedFileInfo> FindFixedFileInfo(const uchar* data, qint64 size)
{
    constexpr qint64 recordSize = sizeof(TFixedFileInfo);
    // The bound keeps a whole record inside the data, so the field reads below cannot run past the
    // end.
    for (qint64 offset = 0; offset + recordSize <= size; offset += 4) {
        if (DoubleWordAt(data, offset) != FixedFileInfoSignature)
            continue;
        if (DoubleWordAt(data, offset + 4) != FixedFileInfoStrucVersion)
            continue;
        TFixedFileInfo info;
        // The order must match the record's layout, as field i is read at 4 * i. Reading word by
        // word as little-endian keeps the result independent of the host's byte order.
        uint32_t* fields[] = {
            &info.dwSignature, &info.dwStrucVersion, &info.dwFileVersionMS, &info.dwFileVersionLS,
            &info.dwProductVersionMS, &info.dwProductVersionLS, &info.dwFileFlagsMask, &info.dwFileFlags,
            &info.dwFileOS, &info.dwFileType, &info.dwFileSubtype, &info.dwFileDateMS, &info.dwFileDateLS,
        };
        for (qint64 i = 0; i < qint64(std::size(fields)); ++i)
            *fields[i] = DoubleWordAt(data, offset + 4 * i);
        return info;
    }
    return std::nullopt;
}

std::optional<TFixedFileInfo> ReadFixedFileInfo(const QString& fileName)
{
    QFile file(vcl::ToNativePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Mapping avoids loading the whole file. Where it fails, as for an empty file, the bytes are
    // read instead; no bytes means no record. The record is copied out before the file closes and
    // the mapping ends.
    if (const uchar* mapped = file.map(0, file.size()))
        return FindFixedFileInfo(mapped, file.size());
    const QByteArray bytes = file.readAll();
    return FindFixedFileInfo(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}

} // namespace

TFileVer::TFileVer(const QString& fileName)
    : FFileName(fileName)
{
}

void TFileVer::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    FLoaded = false;
    FVersionData.reset();
}

const std::optional<TFixedFileInfo>& TFileVer::VersionData() const
{
    if (!FLoaded) {
        FVersionData = ReadFixedFileInfo(FFileName);
        // Set after a failed read too, so a file without a record is not searched again until
        // SetFileName is called.
        FLoaded = true;
    }
    return FVersionData;
}

bool TFileVer::GetProductVersion(uint16_t& major, uint16_t& minor, uint16_t& release, uint16_t& build) const
{
    const std::optional<TFixedFileInfo>& info = VersionData();
    if (!info)
        return false;
    // Each double word packs two numbers, high half first: 0x00020005 gives major 2 and minor 5.
    // Without a record the arguments stay untouched.
    major = static_cast<uint16_t>(info->dwProductVersionMS >> 16);
    minor = static_cast<uint16_t>(info->dwProductVersionMS & 0xFFFF);
    release = static_cast<uint16_t>(info->dwProductVersionLS >> 16);
    build = static_cast<uint16_t>(info->dwProductVersionLS & 0xFFFF);
    return true;
}
