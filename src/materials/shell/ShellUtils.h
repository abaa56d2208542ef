#pragma once
// Volume names, paths and file times for the shell controls.

#include "platform/text/DateTime.h"

#include <QDateTime>
#include <QString>

// The label of the volume mounted at Root (QStorageInfo), cased by VolumeNameCasing;
// empty when Root is no mount point or the volume has no label.
QString GetVolumeName(const QString& root);
// How the namespace shows a volume: its name, then its mount point in brackets
// ("Music (/media/cd)"; " (/mnt/x)" without a label).
QString VolumeDisplayName(const QString& mountPoint);
// A volume label as the file list shows it: lower-cased in its single-byte letters, and
// its first character upper-cased when it is one of a to z ("DATA_DISK" is "Data_disk";
// a label beginning with a double-byte character keeps it).
QString VolumeNameCasing(const QString& label);
// Whether the block device Device ("/dev/sdb1") is removable: the "removable" flag of
// its entry under SysBlock, or of the disk that holds it for a partition.
bool IsRemovableDevice(const QString& device, const QString& sysBlock = QStringLiteral("/sys/class/block"));
// Path with "/" appended unless it already ends with one.
QString IncludeBackslash(const QString& path);
// A file time as a local date-time; 0 for an invalid (absent) time.
vcl::TDateTime FileTimeToLocalDateTime(const QDateTime& fileTime);
