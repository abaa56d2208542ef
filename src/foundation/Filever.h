#pragma once
// The fixed version information of a file: the record that Windows resource
// compilers write into a program's version resource, which our own program embeds
// too. It is found by scanning the file for the record's signature at offsets that
// are multiples of 4, so it is read from Windows programs and ours alike.

#include "platform/core/Object.h"

#include <QString>

#include <cstdint>
#include <optional>

// The fixed version record, as it lies in a file (little-endian double words).
struct TFixedFileInfo {
    uint32_t dwSignature = 0;
    uint32_t dwStrucVersion = 0;
    uint32_t dwFileVersionMS = 0;
    uint32_t dwFileVersionLS = 0;
    uint32_t dwProductVersionMS = 0;
    uint32_t dwProductVersionLS = 0;
    uint32_t dwFileFlagsMask = 0;
    uint32_t dwFileFlags = 0;
    uint32_t dwFileOS = 0;
    uint32_t dwFileType = 0;
    uint32_t dwFileSubtype = 0;
    uint32_t dwFileDateMS = 0;
    uint32_t dwFileDateLS = 0;
};
static_assert(sizeof(TFixedFileInfo) == 52);

inline constexpr uint32_t FixedFileInfoSignature = 0xFEEF04BD;
inline constexpr uint32_t FixedFileInfoStrucVersion = 0x00010000;

class TFileVer : public vcl::TObject {
    VCL_CLASS(TFileVer, vcl::TObject)

    // FileName is in the system's path form.
    explicit TFileVer(const QString& fileName);

    const QString& FileName() const { return FFileName; }
    // Drops the version information read so far.
    void SetFileName(const QString& fileName);
    // The file's fixed version record, read on first use; none when the file has none
    // or cannot be read.
    const std::optional<TFixedFileInfo>& VersionData() const;
    // The high and low words of the product version's most significant double word,
    // then those of its least significant one; false when the file has no version record.
    bool GetProductVersion(uint16_t& major, uint16_t& minor, uint16_t& release, uint16_t& build) const;

private:
    QString FFileName;
    mutable bool FLoaded = false;
    mutable std::optional<TFixedFileInfo> FVersionData;
};
