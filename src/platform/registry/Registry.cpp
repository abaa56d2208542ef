/*
 * Works on one hive through a current key that is held only as a path string with an open flag and
 * a read-only flag, not as a handle. Public methods resolve a key name, or the current path, to a
 * list of names below the root and pass a lambda to the store's Read or Modify, which runs it on
 * the hive's tree. The path is looked up again on each call, so a current key deleted in the
 * meantime makes reads find nothing and writes fail. The helpers that take a path do not look at
 * the open and read-only flags; WriteCurrent and DeleteValue check them first.
 */
#include "platform/registry/Registry.h"

#include "platform/core/Exceptions.h"

#include <bit>

namespace vcl {

namespace {

constexpr qsizetype FloatSize = sizeof(double);

TRegistryStore& Store()
{
    return TRegistryStore::Instance();
}

QStringList SplitKey(const QString& key)
{
    // Skipping empty parts makes leading, trailing and doubled separators harmless: "\A\\B\" gives
    // A, B. A name of separators alone gives an empty list, which stands for the root.
    return key.split(u'\\', Qt::SkipEmptyParts);
}

[[noreturn]] void WriteError(const QString& name)
{
    throw ERegistryException(QStringLiteral("%1 の値を書き込めません").arg(name));
}

} // namespace

VCL_DEFINE_CLASS(TRegistry, "TRegistry")

void TRegistry::SetRootKey(HKEY value)
{
    if (value == FRootKey)
        return;
    // The current path belongs to the old root; kept open, it would point at an unrelated key of
    // the new hive.
    CloseKey();
    FRootKey = value;
}

QStringList TRegistry::KeyPath(const QString& key) const
{
    // With "Software\App" open, "Fonts" resolves to Software, App, Fonts, while "\Fonts" resolves
    // to Fonts alone.
    if (key.startsWith(u'\\') || !FKeyOpen)
        return SplitKey(key);
    return SplitKey(FCurrentPath) + SplitKey(key);
}

std::optional<QStringList> TRegistry::OpenPath() const
{
    // An open root key has an empty path too, so the flag, not the path, tells it from no open
    // key.
    if (!FKeyOpen)
        return std::nullopt;
    return SplitKey(FCurrentPath);
}

std::optional<TRegData> TRegistry::CurrentData(const QString& name) const
{
    const auto path = OpenPath();
    return path ? ReadData(*path, name) : std::nullopt;
}

void TRegistry::ChangeKey(const QStringList& path, bool readOnly)
{
    // No part is empty or holds a separator, so SplitKey later gets the same list back from the
    // joined text.
    FCurrentPath = path.join(u'\\');
    FKeyOpen = true;
    FReadOnly = readOnly;
}

bool TRegistry::KeyExistsAt(const QStringList& path) const
{
    bool exists = false;
    // For an unknown root the store does not run the lambda, and the answer stays false.
    Store().Read(FRootKey, [&](const TRegKeyNode& root) { exists = root.Find(path) != nullptr; });
    return exists;
}

bool TRegistry::CreateKeyAt(const QStringList& path)
{
    // Modify rewrites the hive file whenever its lambda answers true, so a key that exists is
    // answered from a read alone. This also lets OpenKey with canCreate succeed on an existing key
    // when the hive cannot be written.
    if (KeyExistsAt(path))
        return true;
    return Store().Modify(FRootKey, [&](TRegKeyNode& root) {
        root.Create(path);
        return true;
    });
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    const QStringList path = KeyPath(key);
    const bool opened = canCreate ? CreateKeyAt(path) : KeyExistsAt(path);
    // On failure the key that was current before stays current, with its read-only state.
    if (opened)
        ChangeKey(path, false);
    return opened;
}

bool TRegistry::OpenKeyReadOnly(const QString& key)
{
    const QStringList path = KeyPath(key);
    const bool opened = KeyExistsAt(path);
    if (opened)
        ChangeKey(path, true);
    return opened;
}

void TRegistry::CloseKey()
{
    FCurrentPath.clear();
    FKeyOpen = false;
    FReadOnly = false;
}

bool TRegistry::CreateKey(const QString& key)
{
    if (!CreateKeyAt(KeyPath(key)))
        throw ERegistryException(QStringLiteral("キー %1 を作成できません").arg(key));
    return true;
}

bool TRegistry::DeleteKey(const QString& key)
{
    const QStringList path = KeyPath(key);
    // An empty path is the root, which has no parent to be removed from; last() also needs a list
    // that is not empty.
    if (path.isEmpty())
        return false;
    return Store().Modify(FRootKey, [&](TRegKeyNode& root) {
        // For A\B\C this finds A\B and removes C from it. A missing parent or subkey answers
        // false, so the file is not written.
        TRegKeyNode* parent = root.Find(path.first(path.size() - 1));
        return parent && parent->RemoveSubKey(path.last());
    });
}

bool TRegistry::KeyExists(const QString& key) const
{
    return KeyExistsAt(KeyPath(key));
}

QStringList TRegistry::KeyNamesAt(const QStringList& path) const
{
    QStringList names;
    Store().Read(FRootKey, [&](const TRegKeyNode& root) {
        if (const TRegKeyNode* key = root.Find(path))
            names = key->SubKeyNames();
    });
    return names;
}

QStringList TRegistry::ValueNamesAt(const QStringList& path) const
{
    QStringList names;
    Store().Read(FRootKey, [&](const TRegKeyNode& root) {
        if (const TRegKeyNode* key = root.Find(path))
            names = key->ValueNames();
    });
    return names;
}

std::optional<TRegData> TRegistry::ReadData(const QStringList& path, const QString& name) const
{
    // The data is copied out because pointers into the tree hold only while the store's lock is
    // held; a later reload replaces the whole tree.
    std::optional<TRegData> data;
    Store().Read(FRootKey, [&](const TRegKeyNode& root) {
        if (const TRegKeyNode* key = root.Find(path))
            if (const TRegData* value = key->Value(name))
                data = *value;
    });
    return data;
}

void TRegistry::WriteData(const QStringList& path, const QString& name, TRegData data, bool createKey)
{
    // An unknown root, a missing key, a lock that is not obtained and a failed save all come back
    // as false and end in the same exception. The data may be moved because the lambda runs at
    // most once.
    const bool written = Store().Modify(FRootKey, [&](TRegKeyNode& root) {
        TRegKeyNode* key = createKey ? &root.Create(path) : root.Find(path);
        if (!key)
            return false;
        key->SetValue(name, std::move(data));
        return true;
    });
    if (!written)
        WriteError(name);
}

bool TRegistry::DeleteData(const QStringList& path, const QString& name)
{
    return Store().Modify(FRootKey, [&](TRegKeyNode& root) {
        TRegKeyNode* key = root.Find(path);
        return key && key->RemoveValue(name);
    });
}

void TRegistry::ReadError(const QString& name)
{
    throw ERegistryException(QStringLiteral("%1 のデータ型が不正です").arg(name));
}

void TRegistry::WriteCurrent(const QString& name, TRegData data)
{
    const auto path = OpenPath();
    // WriteError does not return, so the path is known to be present below.
    if (!path || FReadOnly)
        WriteError(name);
    // Passing false keeps a key that was deleted after it was opened from being created again by a
    // write.
    WriteData(*path, name, std::move(data), false);
}

bool TRegistry::HasSubKeys() const
{
    return !GetKeyNames().isEmpty();
}

QStringList TRegistry::GetKeyNames() const
{
    const auto path = OpenPath();
    return path ? KeyNamesAt(*path) : QStringList();
}

QStringList TRegistry::GetValueNames() const
{
    const auto path = OpenPath();
    return path ? ValueNamesAt(*path) : QStringList();
}

bool TRegistry::ValueExists(const QString& name) const
{
    return CurrentData(name).has_value();
}

bool TRegistry::DeleteValue(const QString& name)
{
    const auto path = OpenPath();
    // False covers no open key, a read-only key, a missing value and a failed save alike.
    return path && !FReadOnly && DeleteData(*path, name);
}

TRegDataType TRegistry::GetDataType(const QString& name) const
{
    const auto data = CurrentData(name);
    if (!data)
        return TRegDataType::rdUnknown;
    switch (RegTypeOf(*data)) {
    case REG_SZ:
        return TRegDataType::rdString;
    case REG_DWORD:
        return TRegDataType::rdInteger;
    default:
        return TRegDataType::rdBinary;
    }
}

QString TRegistry::ReadString(const QString& name) const
{
    const auto data = CurrentData(name);
    if (!data)
        return QString();
    if (const auto* text = std::get_if<QString>(&*data))
        return *text;
    ReadError(name);
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    WriteCurrent(name, value);
}

int32_t TRegistry::ReadInteger(const QString& name) const
{
    const auto data = CurrentData(name);
    // A missing value leaves the pointer null as well and so ends in ReadError, unlike in
    // ReadString.
    if (const auto* number = data ? std::get_if<uint32_t>(&*data) : nullptr)
        return static_cast<int32_t>(*number);
    ReadError(name);
}

void TRegistry::WriteInteger(const QString& name, int32_t value)
{
    // The stored form is unsigned: -1 is kept as 4294967295, and the cast in ReadInteger turns it
    // back into -1.
    WriteCurrent(name, static_cast<uint32_t>(value));
}

bool TRegistry::ReadBool(const QString& name) const
{
    return ReadInteger(name) != 0;
}

void TRegistry::WriteBool(const QString& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

double TRegistry::ReadFloat(const QString& name) const
{
    const auto data = CurrentData(name);
    const auto* bytes = data ? std::get_if<QByteArray>(&*data) : nullptr;
    // This check also keeps the loop below within the bytes: it reads exactly FloatSize of them.
    if (!bytes || bytes->size() != FloatSize)
        ReadError(name);
    quint64 bits = 0;
    // Goes from the last byte to the first, so that byte 0 ends up lowest. The cast to uchar
    // matters: a negative char such as 0xF0 would be sign-extended and overwrite the higher bits.
    for (qsizetype i = FloatSize; i-- > 0;)
        bits = (bits << 8) | static_cast<uchar>(bytes->at(i));
    return std::bit_cast<double>(bits);
}

void TRegistry::WriteFloat(const QString& name, double value)
{
    QByteArray bytes;
    // Takes the lowest byte first, whatever the machine's byte order. 1.0 has the bits
    // 0x3FF0000000000000 and is stored as six zero bytes, then F0 and 3F.
    for (quint64 bits = std::bit_cast<quint64>(value); bytes.size() < FloatSize; bits >>= 8)
        bytes.append(static_cast<char>(bits & 0xFF));
    WriteCurrent(name, bytes);
}

QByteArray TRegistry::ReadBinaryData(const QString& name) const
{
    const auto data = CurrentData(name);
    if (!data)
        return QByteArray();
    if (const auto* bytes = std::get_if<QByteArray>(&*data))
        return *bytes;
    ReadError(name);
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value)
{
    WriteCurrent(name, value);
}

} // namespace vcl
