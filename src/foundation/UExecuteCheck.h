#pragma once
// The machine the program runs on: the conditions checked at start-up (colours, the
// right to write the program folder, a usable printer, no other instance running) and
// the material-file locator, which looks for the program's files beside the executable,
// in the configured folder and on the program disc wherever it is mounted.

#include "foundation/UAppFrame.h"
#include "foundation/USupportUtil.h"

#include <QString>
#include <QStringList>

#include <functional>

// Whether the user may write the folder (system path form): access(2) with W_OK.
bool MayWriteFolder(const QString& folder);
// Whether the user may write the program folder (the rights of a power user).
bool IsPowerUser();
// Selects a printer that can be opened (the frame's slot; until the printing subsystem
// fills it, the built-in PDF printer always is one). A failure inside answers False.
bool TrySelectUsablePrinter();
// Whether another instance holds the lock named MutexName. When this call takes it, the
// process holds it until it ends; then the answer is False. Any failure answers True.
bool IsAlreadyRunning(const QString& mutexName);
// The lock file of MutexName (native path) in the user's runtime folder: the folder
// LABELDESIGNER_RUNTIME_DIR names, else $XDG_RUNTIME_DIR, else the temporary folder.
QString InstanceLockPath(const QString& mutexName);

// The tests CheckExecuteConditions makes, in its order; the machine's own by default.
struct TExecuteProbes {
    std::function<bool()> IsPaletteDisplay = ::IsPaletteDisplay;
    std::function<bool()> IsPowerUser = ::IsPowerUser;
    std::function<bool()> TrySelectUsablePrinter = ::TrySelectUsablePrinter;
    std::function<bool(const QString& mutexName)> IsAlreadyRunning = ::IsAlreadyRunning;
};

// Whether the program may start under Conditions, checked in a fixed order: palette
// display (a question; only No refuses), power user, printer, another instance running
// (the lock "$(SysMutexID)"). A refusal is shown through AppMessageBox.
bool CheckExecuteConditions(TExecuteCondition conditions, const TExecuteProbes& probes = TExecuteProbes());

// The roots of the volumes the disc scan visits (system path form), in the order it
// visits them; LocalVolumeRoots unless replaced.
std::function<QStringList()>& MountedVolumes();
// The mount points of the ready volumes on local block devices, in name order. Network
// volumes are never touched: a server that does not answer would hang the scan.
QStringList LocalVolumeRoots();
// A field of /proc/self/mounts: blanks, tabs, new lines and backslashes are written as
// three octal digits after a backslash.
QString DecodeMountField(const QByteArray& field);

// Where FileName (wildcards allowed: the first match in name order) lies: beside the
// executable ("$(ExeDir)"), in the "CDPath" folder, in the frame's LastCDPath, in the
// install source or on a mounted volume; the last three only where the key file
// "$(SysKeyFile)" marks the program disc. Names are compared ignoring case. Updates
// LastCDPath when the disc is searched for; empty when the file is nowhere.
QString SearchCDFile(TAppFrame& frame, const QString& fileName);
