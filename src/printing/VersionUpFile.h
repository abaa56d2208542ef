#pragma once
// The version-up file of the paper update: three lines (CR LF, LF or CR; a break after the
// third is allowed, an empty fourth line is not): the signature "HALVERINE VERSION UP FILE"
// in any ASCII letter case; the pattern number and the package's date as comma text; the
// package's file name beside the version-up file, a compressed package unless it ends with
// ".ppr". The file is read as CP932 and its body is at most 64 KiB; the name is a plain
// file name (no "/", "\", ":", "?", "#" or "..") of 1 to 255 characters.

#include "platform/text/DateTime.h"

#include <QString>

#include <optional>

inline constexpr int MaxVersionUpBytes = 64 * 1024;
inline constexpr int MaxPackageNameLength = 255;

struct TVersionUpFile {
    int Version = 0;
    vcl::TDateTime Date = 0;
    QString PackageName;
};

// The file's contents; none when the text is not a version-up file or names a package
// that is no plain file name.
std::optional<TVersionUpFile> ParseVersionUpFile(const QString& text);
// Whether Name may name a package: a plain file name of 1 to 255 characters.
bool IsPlainPackageName(const QString& name);
// Whether the package is compressed: its extension is not ".ppr" in any case.
bool IsCompressedPackageName(const QString& name);

// The package's address: UpdaterURL up to its last "/", then "/" and Name.
QString PackageAddress(const QString& updaterURL, const QString& name);

// Year, separator, month, separator, day, hour, separator, minute, separator, second, as
// tokens: a run of ASCII digits, else one character; blanks, control characters and the
// full-width space are skipped. A token that is not a number, or a missing one, counts as
// 0; an impossible date or time gives 0.
vcl::TDateTime ParseUpdateDate(const QString& text);

// The version-up text for a package: CR LF lines, the date as "yyyy/mm/dd hh:nn:ss" in
// double quotes.
QString VersionUpText(int version, vcl::TDateTime date, const QString& packageName);
