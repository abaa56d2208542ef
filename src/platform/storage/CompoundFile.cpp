/*
 * Creates, opens and recognises compound files, on a named file or on an ILockBytes medium
 * supplied by the caller. The create and open functions clear the result, check the mode, obtain
 * or check the medium, then pass it to CreateOn or OpenOn. These two build a TCompoundDocument
 * over the medium and wrap its entry 0 in a TStorageObject, inside cfb::Guarded, whose HRESULT is
 * the answer. The recognising functions read only the leading bytes and build no document.
 */
#include "platform/storage/CompoundFile.h"

#include "platform/storage/internal/CompoundFileDocument.h"
#include "platform/storage/internal/CompoundFileGuard.h"
#include "platform/storage/internal/CompoundFileHeader.h"
#include "platform/storage/internal/CompoundFileLockBytes.h"
#include "platform/storage/internal/CompoundFileModes.h"
#include "platform/storage/internal/CompoundFileStorage.h"

#include <QFile>

namespace vcl {

namespace {

using cfb::TCompoundDocument;
using cfb::TStorageObject;

// Access and sharing of a root storage object, without the creation bits.
uint32_t OpenModeOf(uint32_t mode)
{
    // The creation bits matter only while the file is being made; the root storage keeps just the
    // rest as its mode.
    return mode & ~(STGM_CREATE | STGM_DELETEONRELEASE);
}

HRESULT CreateOn(TIntf<ILockBytes> medium, const QString& name, uint32_t mode, TIntf<IStorage>& storage)
{
    return cfb::Guarded([&] {
        // The assignment comes last, so an exception from Create or the constructor leaves storage
        // as the caller reset it.
        storage = new TStorageObject(TCompoundDocument::Create(std::move(medium), name), 0, OpenModeOf(mode));
    });
}

HRESULT OpenOn(TIntf<ILockBytes> medium, const QString& name, uint32_t mode, TIntf<IStorage>& storage)
{
    return cfb::Guarded([&] {
        storage = new TStorageObject(TCompoundDocument::Open(std::move(medium), name, cfb::ModeWrites(mode)), 0,
                                     OpenModeOf(mode));
    });
}

HRESULT HasSignature(ILockBytes& medium)
{
    uint8_t bytes[8];
    uint32_t read = 0;
    const HRESULT result = medium.ReadAt(0, bytes, sizeof(bytes), &read);
    if (FAILED(result))
        return result;
    // The count actually read goes along, so bytes left unset by a short read are not taken for
    // content.
    return cfb::THeader::HasSignature(bytes, read) ? S_OK : S_FALSE;
}

} // namespace

HRESULT StgCreateDocfile(const QString& fileName, uint32_t mode, TIntf<IStorage>& storage)
{
    storage.Reset();
    // Checked before the file is touched: a refused mode must not replace an existing file, even
    // with STGM_CREATE.
    if (const HRESULT checked = cfb::CheckRootMode(mode, true); FAILED(checked))
        return checked;
    TIntf<ILockBytes> medium;
    // Both creation flags are decoded here, because OpenModeOf drops them before the root storage
    // sees the mode.
    const HRESULT opened = TFileLockBytes::Open(fileName, mode, true, (mode & STGM_CREATE) == 0,
                                                (mode & STGM_DELETEONRELEASE) != 0, medium);
    if (FAILED(opened))
        return opened;
    return CreateOn(std::move(medium), fileName, mode, storage);
}

HRESULT StgOpenStorage(const QString& fileName, uint32_t mode, TIntf<IStorage>& storage)
{
    storage.Reset();
    if (const HRESULT checked = cfb::CheckRootMode(mode, false); FAILED(checked))
        return checked;
    TIntf<ILockBytes> medium;
    const HRESULT opened = TFileLockBytes::Open(fileName, mode, false, false, false, medium);
    if (FAILED(opened))
        return opened;
    return OpenOn(std::move(medium), fileName, mode, storage);
}

HRESULT StgIsStorageFile(const QString& fileName)
{
    // Only the signature is read, so a file that is open elsewhere can be tested too.
    QFile file(fileName);
    if (!file.exists())
        return STG_E_FILENOTFOUND;
    if (!file.open(QIODevice::ReadOnly))
        return STG_E_ACCESSDENIED;
    // A shorter file gives a shorter array, and its real size is what HasSignature receives.
    const QByteArray bytes = file.read(sizeof(cfb::Signature));
    return cfb::THeader::HasSignature(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()))
        ? S_OK
        : S_FALSE;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* medium, uint32_t mode, TIntf<IStorage>& storage)
{
    storage.Reset();
    if (medium == nullptr)
        return STG_E_INVALIDPOINTER;
    if (const HRESULT checked = cfb::CheckRootMode(mode, true); FAILED(checked))
        return checked;
    // The medium is the caller's, not a file opened here, so deletion on release is refused.
    if ((mode & STGM_DELETEONRELEASE) != 0)
        return STG_E_INVALIDFLAG;
    STATSTG stat;
    if (const HRESULT result = medium->Stat(stat, STATFLAG_NONAME); FAILED(result))
        return result;
    // A medium with content counts as an existing file: with cbSize 512 and no STGM_CREATE the
    // call fails, while an empty medium passes either way.
    if (stat.cbSize > 0 && (mode & STGM_CREATE) == 0)
        return STG_E_FILEALREADYEXISTS;
    return CreateOn(TIntf<ILockBytes>(medium), QString(), mode, storage);
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* medium, uint32_t mode, TIntf<IStorage>& storage)
{
    storage.Reset();
    if (medium == nullptr)
        return STG_E_INVALIDPOINTER;
    if (const HRESULT checked = cfb::CheckRootMode(mode, false); FAILED(checked))
        return checked;
    return OpenOn(TIntf<ILockBytes>(medium), QString(), mode, storage);
}

HRESULT StgIsStorageILockBytes(ILockBytes* medium)
{
    if (medium == nullptr)
        return STG_E_INVALIDPOINTER;
    return HasSignature(*medium);
}

HRESULT CreateILockBytesOnMemory(TIntf<ILockBytes>& medium)
{
    medium = new TMemoryLockBytes();
    return S_OK;
}

} // namespace vcl
