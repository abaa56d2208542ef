#include "foundation/UDocFile.h"

#include "foundation/Pathutil.h"
#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/CompoundFileNames.h"
#include "platform/storage/CompoundFileShareLock.h"
#include "platform/storage/PosixFile.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>
#include <fcntl.h>

using namespace vcl;

VCL_DEFINE_CLASS(TDocStorage, "TDocStorage")
VCL_DEFINE_CLASS(TRootStorage, "TRootStorage")
VCL_DEFINE_CLASS(TFileStorage, "TFileStorage")
VCL_DEFINE_CLASS(TTemporaryStorage, "TTemporaryStorage")
VCL_DEFINE_CLASS(TDocStream, "TDocStream")
VCL_DEFINE_CLASS(TDocNameList, "TDocNameList")
VCL_DEFINE_CLASS(TDocStreamList, "TDocStreamList")
VCL_DEFINE_CLASS(TDocStorageList, "TDocStorageList")

namespace {

// Sub-storages and streams opened only to look at them: read, exclusive.
constexpr uint32_t ProbeMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// New streams replace one of the same name.
constexpr uint32_t CreateStreamMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// New storages are made only where none of that name is, so that a stream of that
// name is never replaced by an empty storage.
constexpr uint32_t CreateStorageMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

QStringList PathElements(const QString& path)
{
    return path.isEmpty() ? QStringList() : path.split(QLatin1Char('\\'));
}

// Name, a path relative to Node, as element names from the root of the file.
QStringList ResolveElements(const TDocStorage& node, const QString& name)
{
    QStringList elements = PathElements(node.Path());
    ApplyPath(elements, name);
    return elements;
}

// The absolute path of Elements, which resolves to them from any node.
QString AbsolutePath(const QStringList& elements)
{
    return QLatin1Char('\\') + elements.join(QLatin1Char('\\'));
}

// Splits a resolved name into its parent's path and its own element name.
QString TakeLastElement(QStringList& elements)
{
    return elements.isEmpty() ? QString() : elements.takeLast();
}

qsizetype CommonLeadingElements(const QStringList& a, const QStringList& b)
{
    const qsizetype length = std::min(a.size(), b.size());
    qsizetype count = 0;
    while (count < length && cfb::CompareElementNames(a[count], b[count]) == 0)
        ++count;
    return count;
}

// A file time, as the system clock's date and time of day in UTC (whole milliseconds).
// Raises EConvertError for a time beyond the calendar.
TDateTime FileTimeToDateTime(const FILETIME& time)
{
    constexpr qint64 millisecondsFrom1601To1970 = 11644473600000;
    const auto milliseconds = static_cast<qint64>(time.Value() / 10000);
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(milliseconds - millisecondsFrom1601To1970, QTimeZone::utc());
    const QDate date = utc.date();
    const QTime clock = utc.time();
    const TDateTime day = EncodeDate(date.year(), date.month(), date.day());
    const TDateTime timeOfDay = EncodeTime(clock.hour(), clock.minute(), clock.second(), clock.msec());
    // Before 1899-12-30 the day counts back while the time of day still runs forward.
    return day >= 0 ? day + timeOfDay : day - timeOfDay;
}

// An existing file that is about to be replaced, opened for writing with exclusive
// sharing as creating a compound file over it would open it: raises when it may not be
// written or is open elsewhere. The descriptor keeps others out until it is closed; it
// is not open when there is no such file.
TFileDescriptor LockForReplacing(const QString& nativePath)
{
    TFileDescriptor file;
    const HRESULT opened = OpenFile(nativePath, O_RDWR, file);
    if (opened == STG_E_FILENOTFOUND)
        return file;
    OleCheck(opened);
    OleCheck(LockShareMode(file.Get(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE));
    return file;
}

// A new, empty file beside Destination under a name no other file has. When the folder
// refuses new files the name is answered all the same: creating the compound file on it
// then reports why.
QString CreateSiblingFile(const QString& destination)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1.%2.tmp")
                                 .arg(destination)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !file.exists())
            return name;
    }
    throw EOleSysError(STG_E_FILEALREADYEXISTS);
}

} // namespace

uint32_t FileModeToSTGM(uint16_t fileMode)
{
    if (fileMode == fmCreate)
        return STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
    // The access values 0..2 are the STGM access flags; the sharing values 1..4 are the
    // STGM sharing flags shifted down, and the compatibility mode (0) shares exclusively.
    const uint32_t access = fileMode & 3u;
    const uint32_t sharing = (fileMode & 0xF0u) >> 4;
    return access | (sharing == 0 ? STGM_SHARE_EXCLUSIVE : sharing << 4);
}

HRESULT StgIsStorageFile(const QString& fileName)
{
    return vcl::StgIsStorageFile(ToNativePath(fileName));
}

// ---- TDocStorage ----

TDocStorage::TDocStorage(TDocStorage& parent, const QString& path, bool mayCreate) : FRoot(parent.FRoot)
{
    Open(ResolveElements(parent, path), mayCreate);
}

TDocStorage::~TDocStorage()
{
    if (FRoot) {
        auto& storages = FRoot->FStorages;
        storages.erase(std::find(storages.begin(), storages.end(), this));
    }
    FStorage.Reset();
    while (!FChain.empty())
        FChain.pop_back();
}

HRESULT TDocStorage::OpenChain(const QStringList& elements, uint32_t mode, TChain& chain, qsizetype& opened) const
{
    chain.clear();
    opened = 0;
    if (FRoot == nullptr)
        return STG_E_REVERTED;
    chain.push_back(FRoot->FStorage);
    // The open node that shares the longest leading part of the path; the earliest of equals.
    const TDocStorage* shared = nullptr;
    for (const TDocStorage* node : FRoot->FStorages) {
        const qsizetype common = CommonLeadingElements(PathElements(node->FPath), elements);
        if (common > opened) {
            shared = node;
            opened = common;
        }
    }
    if (shared)
        chain.insert(chain.end(), shared->FChain.begin() + 1, shared->FChain.begin() + 1 + opened);
    for (; opened < elements.size(); ++opened) {
        TIntf<IStorage> next;
        const HRESULT result = chain.back()->OpenStorage(elements[opened], mode, next);
        if (FAILED(result))
            return result;
        chain.push_back(std::move(next));
    }
    return S_OK;
}

void TDocStorage::Open(const QStringList& elements, bool mayCreate)
{
    FPath = elements.join(QLatin1Char('\\'));
    qsizetype opened = 0;
    HRESULT result = OpenChain(elements, FRoot ? FRoot->FMode : 0, FChain, opened);
    if (mayCreate && result == STG_E_FILENOTFOUND) {
        for (; opened < elements.size(); ++opened) {
            TIntf<IStorage> created;
            OleCheck(FChain.back()->CreateStorage(elements[opened], CreateStorageMode, created));
            FChain.push_back(std::move(created));
        }
        result = S_OK;
    }
    OleCheck(result);
    FStorage = FChain.back();
    FRoot->FStorages.push_back(this);
}

void TDocStorage::CopyTo(TDocStorage& dest)
{
    OleCheck(FStorage->CopyTo(dest.Storage()));
}

bool TDocStorage::DeleteElement(const QString& name)
{
    QStringList elements = ResolveElements(*this, name);
    const QString element = TakeLastElement(elements);
    TDocStorage parent(*this, AbsolutePath(elements), false);
    const HRESULT result = parent.Storage()->DestroyElement(element);
    if (result == STG_E_FILENOTFOUND)
        return false;
    OleCheck(result);
    return true;
}

bool TDocStorage::StreamExists(const QString& name)
{
    QStringList elements = ResolveElements(*this, name);
    const QString element = TakeLastElement(elements);
    TChain chain;
    qsizetype opened = 0;
    if (FAILED(OpenChain(elements, ProbeMode, chain, opened)))
        return false;
    TIntf<IStream> stream;
    chain.back()->OpenStream(element, ProbeMode, stream);
    return bool(stream);
}

bool TDocStorage::StorageExists(const QString& name)
{
    TChain chain;
    qsizetype opened = 0;
    return SUCCEEDED(OpenChain(ResolveElements(*this, name), ProbeMode, chain, opened));
}

void TDocStorage::GetStorageNames(TStrings& list)
{
    GetElementNames(list, STGTY_STORAGE);
}

void TDocStorage::GetStreamNames(TStrings& list)
{
    GetElementNames(list, STGTY_STREAM);
}

void TDocStorage::GetElementNames(TStrings& list, uint32_t type)
{
    TIntf<IEnumSTATSTG> elements;
    OleCheck(FStorage->EnumElements(elements));
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        if (stat.type == type)
            list.Add(stat.pwcsName);
    }
}

void TDocStorage::MoveElement(const QString& oldName, const QString& newName)
{
    QStringList oldElements = ResolveElements(*this, oldName);
    const QString oldElement = TakeLastElement(oldElements);
    QStringList newElements = ResolveElements(*this, newName);
    const QString newElement = TakeLastElement(newElements);
    TDocStorage oldParent(*this, AbsolutePath(oldElements), false);
    TDocStorage newParent(*this, AbsolutePath(newElements), false);
    OleCheck(oldParent.Storage()->MoveElementTo(oldElement, newParent.Storage(), newElement, STGMOVE_MOVE));
}

// ---- TRootStorage ----

TRootStorage::TRootStorage(TIntf<IStorage> storage, uint16_t fileMode)
{
    FRoot = this;
    FStorage = std::move(storage);
    if ((fileMode & 3u) == fmOpenWrite)
        fileMode = (fileMode & ~3u) | fmOpenReadWrite;
    FMode = FileModeToSTGM(fileMode);
}

TRootStorage::~TRootStorage()
{
    // Nodes still open would later unregister from a root that is gone: they are cut
    // loose, keep what they have open, and can open nothing more.
    if (!FStorages.empty())
        qCritical() << "compound file root freed while" << FStorages.size() << "nodes below it are open";
    for (TDocStorage* node : FStorages)
        node->FRoot = nullptr;
    FStorages.clear();
    FRoot = nullptr;
}

TDateTime TRootStorage::CurrentTimeStamp()
{
    if (!FStorage)
        return 0;
    FStorage->Commit(STGC_DEFAULT);
    STATSTG stat;
    OleCheck(FStorage->Stat(stat, STATFLAG_NONAME));
    return FileTimeToDateTime(stat.mtime);
}

bool TRootStorage::IsModified()
{
    return CurrentTimeStamp() != FTimeStamp;
}

void TRootStorage::SaveTimeStamp(bool reset)
{
    FTimeStamp = reset ? 0 : CurrentTimeStamp();
}

// ---- TFileStorage ----

TFileStorage::TFileStorage(const QString& fileName, uint16_t fileMode) : TRootStorage(nullptr, fileMode)
{
    if (fileMode == fmCreate) {
        OleCheck(StgCreateDocfile(ToNativePath(fileName), FileModeToSTGM(fmCreate), FStorage));
        FMode = FileModeToSTGM(fmOpenReadWrite);
    } else {
        OleCheck(StgOpenStorage(ToNativePath(fileName), FileModeToSTGM(fileMode), FStorage));
    }
    SaveTimeStamp(false);
}

// ---- TTemporaryStorage ----

TTemporaryStorage::TTemporaryStorage() : TRootStorage(nullptr, fmOpenReadWrite)
{
    UseScratchFile(CreateScratchFile());
}

TIntf<IStorage> TTemporaryStorage::CreateScratchFile()
{
    const QString fileName = ToNativePath(MakeTempFileName(QStringLiteral("kzt")));
    TIntf<IStorage> scratch;
    const HRESULT result =
        vcl::StgCreateDocfile(fileName, FileModeToSTGM(fmCreate) | STGM_DELETEONRELEASE, scratch);
    if (FAILED(result)) {
        if (!fileName.isEmpty())
            QFile::remove(fileName);
        OleCheck(result);
    }
    return scratch;
}

void TTemporaryStorage::UseScratchFile(TIntf<IStorage> scratch)
{
    FStorage = std::move(scratch);
    SaveTimeStamp(false);
}

void TTemporaryStorage::LoadFromFile(const QString& fileName)
{
    // The copy goes into a scratch file of its own, which replaces the contents only
    // once it is complete. Reading it shares the file with other readers (a thumbnail
    // loader, another window) and keeps writers out.
    TFileStorage file(fileName, fmOpenRead | fmShareDenyWrite);
    TIntf<IStorage> scratch = CreateScratchFile();
    OleCheck(file.Storage()->CopyTo(scratch.Get()));
    UseScratchFile(std::move(scratch));
}

void TTemporaryStorage::SaveToFile(const QString& fileName)
{
    QString destination = ToNativePath(fileName);
    if (const QFileInfo info(destination); info.isSymLink() && info.exists())
        destination = info.canonicalFilePath();
    const TFileDescriptor replaced = LockForReplacing(destination);
    const QString copyName = CreateSiblingFile(destination);
    auto removeCopy = qScopeGuard([&] { QFile::remove(copyName); });
    {
        TFileStorage copy(FromNativePath(copyName), fmCreate);
        OleCheck(FStorage->CopyTo(copy.Storage()));
        // Writes the tables and waits for the disk, so that only a complete copy is renamed.
        OleCheck(copy.Storage()->Commit(STGC_DEFAULT));
    }
    if (replaced.IsOpen())
        QFile::setPermissions(copyName, QFile::permissions(destination));
    OleCheck(ReplaceFile(copyName, destination));
    removeCopy.dismiss();
    SaveTimeStamp(false);
}

// ---- TDocStream ----

TDocStream::TDocStream(TDocStorage& node, const QString& name, uint16_t fileMode)
{
    QStringList elements = ResolveElements(node, name);
    const QString element = TakeLastElement(elements);
    FStorage = std::make_unique<TDocStorage>(node, AbsolutePath(elements), fileMode == fmCreate);
    if (fileMode == fmCreate)
        OleCheck(FStorage->Storage()->CreateStream(element, CreateStreamMode, FStream));
    else
        OleCheck(FStorage->Storage()->OpenStream(element, FileModeToSTGM(fileMode), FStream));
}

TDocStream::~TDocStream()
{
    FStorage.reset();
    FStream.Reset();
}

int32_t TDocStream::Read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    uint32_t read = 0;
    OleCheck(FStream->Read(buffer, static_cast<uint32_t>(count), &read));
    return static_cast<int32_t>(read);
}

int32_t TDocStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    uint32_t written = 0;
    OleCheck(FStream->Write(buffer, static_cast<uint32_t>(count), &written));
    return static_cast<int32_t>(written);
}

int64_t TDocStream::Seek(int64_t offset, TSeekOrigin origin)
{
    uint64_t position = 0;
    OleCheck(FStream->Seek(offset, static_cast<uint32_t>(origin), &position));
    return static_cast<int64_t>(position);
}

void TDocStream::SetSize(int64_t size)
{
    SetPosition(size);
    OleCheck(FStream->SetSize(static_cast<uint64_t>(size)));
}

// ---- TDocNameList ----

TDocNameList::TDocNameList(TDocStorage& node, const QString& listName)
{
    QStringList elements = ResolveElements(node, listName);
    FPrefix = TakeLastElement(elements);
    uint16_t fileMode = fmOpenRead;
    if (node.Root() && (node.Root()->Mode() & (STGM_WRITE | STGM_READWRITE)) != 0)
        fileMode = node.StreamExists(listName) ? fmOpenReadWrite : fmCreate;
    FStream = std::make_unique<TDocStream>(node, listName, fileMode);
    if (FStream->Size() > 0)
        LoadFromStream(*FStream);
}

TDocNameList::~TDocNameList()
{
    FStream.reset();
}

void TDocNameList::LoadFromStream(TStream& stream)
{
    FLoading = true;
    const auto loaded = qScopeGuard([this] { FLoading = false; });
    // A short counter keeps the bytes that were not there.
    uint8_t counter[4];
    qToLittleEndian(FNextNumber, counter);
    stream.Read(counter, sizeof(counter));
    FNextNumber = qFromLittleEndian<int32_t>(counter);
    inherited::LoadFromStream(stream);
}

void TDocNameList::SaveToStream(TStream& stream)
{
    uint8_t counter[4];
    qToLittleEndian(FNextNumber, counter);
    stream.WriteBuffer(counter, sizeof(counter));
    inherited::SaveToStream(stream);
}

void TDocNameList::Changed()
{
    if (FLoading)
        return;
    FStream->SetSize(0);
    SaveToStream(*FStream);
}

int TDocNameList::AddNew()
{
    const auto scope = UpdateScope(*this);
    const int index = Add(FPrefix + QString::number(FNextNumber));
    ++FNextNumber;
    return index;
}

bool TDocNameList::NamesElement(int index) const
{
    const QString entry = Strings(index);
    return !entry.isEmpty() && entry != u"." && entry != u".." && !entry.contains(u'\\');
}

QString TDocNameList::ElementName(int index) const
{
    if (!NamesElement(index))
        throw EOleSysError(STG_E_INVALIDNAME);
    return Strings(index);
}

QString TDocNameList::GetPath(int index) const
{
    const QString& folder = EntryStorage().Path();
    return folder.isEmpty() ? Strings(index) : folder + QLatin1Char('\\') + Strings(index);
}

void TDocNameList::DeleteElement(int index)
{
    if (NamesElement(index))
        EntryStorage().DeleteElement(Strings(index));
}

// ---- TDocStreamList ----

std::unique_ptr<TDocStream> TDocStreamList::OpenStream(int index, uint16_t fileMode)
{
    return std::make_unique<TDocStream>(EntryStorage(), ElementName(index), fileMode);
}

bool TDocStreamList::StreamExists(int index)
{
    if (index >= Count() || !NamesElement(index))
        return false;
    return EntryStorage().StreamExists(Strings(index));
}

void TDocStreamList::DeleteStream(int index)
{
    DeleteElement(index);
    Delete(index);
}

// ---- TDocStorageList ----

std::unique_ptr<TDocStorage> TDocStorageList::OpenStorage(int index, bool mayCreate)
{
    return std::make_unique<TDocStorage>(EntryStorage(), ElementName(index), mayCreate);
}

void TDocStorageList::DeleteStorage(int index)
{
    DeleteElement(index);
    Delete(index);
}
