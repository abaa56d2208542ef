#pragma once
// Compound files (OLE structured storage) in place of the platform's: creating and
// opening root storages on files or on other media, and recognising compound files.
//
// Only direct mode is kept (writes go to the medium as they are made; Commit writes the
// tables and Revert has nothing to undo). A file is opened once for writing or any
// number of times for reading with deny-write sharing, in this process and others.
// File names are native paths. Every function answers an HRESULT; OleCheck raises it.

#include "platform/core/OleError.h"
#include "platform/storage/CompoundFileInterfaces.h"

#include <QString>

namespace vcl {

// A new compound file (version 3) with an empty root. Mode needs write access and
// STGM_SHARE_EXCLUSIVE; with STGM_CREATE an existing file is replaced, without it
// STG_E_FILEALREADYEXISTS; STGM_DELETEONRELEASE removes the file when the root goes.
HRESULT StgCreateDocfile(const QString& fileName, uint32_t mode, TIntf<IStorage>& storage);
// The root of an existing compound file (version 3 or 4): STG_E_FILENOTFOUND,
// STG_E_SHAREVIOLATION, STG_E_FILEALREADYEXISTS for a file that is no compound file,
// STG_E_INVALIDHEADER or STG_E_DOCFILECORRUPT for a damaged one.
HRESULT StgOpenStorage(const QString& fileName, uint32_t mode, TIntf<IStorage>& storage);
// S_OK when the file begins with the compound file signature, else S_FALSE;
// STG_E_FILENOTFOUND for a missing file.
HRESULT StgIsStorageFile(const QString& fileName);

// The same on another medium. Share modes are not checked there.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* medium, uint32_t mode, TIntf<IStorage>& storage);
HRESULT StgOpenStorageOnILockBytes(ILockBytes* medium, uint32_t mode, TIntf<IStorage>& storage);
HRESULT StgIsStorageILockBytes(ILockBytes* medium);

// A new, empty medium in memory (TMemoryLockBytes) for working storages.
HRESULT CreateILockBytesOnMemory(TIntf<ILockBytes>& medium);

} // namespace vcl
