#pragma once
// Files on disk as the storage code needs them: descriptors that close themselves,
// opening with interrupted calls retried, one translation of errno into storage
// errors, and replacing a file durably.

#include "platform/core/Interface.h"

#include <QString>

namespace vcl {

// An open file descriptor, closed with the object (and its locks with it).
class TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor();
    TFileDescriptor(TFileDescriptor&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept;
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return FFd; }
    bool IsOpen() const { return FFd >= 0; }

private:
    int FFd = -1;
};

// What the failed call was doing: it decides the code of an errno the map does not name.
enum class TFileOperation { Open, Read, Write };

// The storage error for Error (an errno value): STG_E_FILENOTFOUND, STG_E_PATHNOTFOUND,
// STG_E_ACCESSDENIED, STG_E_DISKISWRITEPROTECTED, STG_E_FILEALREADYEXISTS,
// STG_E_TOOMANYOPENFILES, STG_E_MEDIUMFULL or STG_E_INSUFFICIENTMEMORY; anything else is
// STG_E_UNKNOWN when opening, STG_E_READFAULT when reading, STG_E_WRITEFAULT when writing.
HRESULT FileErrorCode(int error, TFileOperation operation);

// Opens NativePath with Flags (open(2) flags; O_CLOEXEC is added, new files get mode
// 0666 less the umask), retrying when a signal interrupts the call. S_OK with File open,
// or the mapped error with File closed; with O_CREAT a missing entry is a missing folder
// (STG_E_PATHNOTFOUND).
HRESULT OpenFile(const QString& nativePath, int flags, TFileDescriptor& file);

// Renames Source over Destination in one step, then syncs Destination's folder so that
// the new entry survives a crash (best effort: the rename has happened either way).
// S_OK, or the mapped error of the rename with both files as they were.
HRESULT ReplaceFile(const QString& source, const QString& destination);

} // namespace vcl
