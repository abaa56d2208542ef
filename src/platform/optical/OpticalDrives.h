#pragma once
// The optical drives of the machine and whether a disc is in one. A drive is named by its
// device path (/dev/sr0); an image file that libcdio reads as a disc (a cue sheet) may
// stand for one.

#include <QString>
#include <QStringList>

namespace vcl {

// The variable that replaces the drive list: paths separated by ':'.
inline constexpr const char* OpticalDrivesVariable = "LABELDESIGNER_CD_DRIVES";

// Exactly the paths of LABELDESIGNER_CD_DRIVES when it is set (empty parts left out);
// otherwise libcdio's devices, one entry per real device (links resolved), in its order.
QStringList OpticalDrives();

// A device whose drive reports a disc in it (opened without waiting for the medium), or a
// readable file. Nothing is read from the disc.
bool IsDriveReady(const QString& path);

} // namespace vcl
