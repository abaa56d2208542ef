/*
 * Keeps each hive as a tree of keys in memory and as a JSON file on disk. Read and Modify take the
 * mutex, let Refresh reload the tree if the file's bytes have changed, and then run the caller's
 * function on it. Modify also holds a lock file from before the reload until Save has written the
 * whole tree, so that a change builds on what other processes wrote last. KeyToJson and
 * KeyFromJson convert between tree and file. A file that cannot be read or parsed gives an empty
 * tree marked as damaged, which makes Save copy that file aside before replacing it.
 */
#include "platform/registry/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace vcl {

namespace {

constexpr int LockTimeoutMs = 10000;
constexpr QFileDevice::Permissions OwnerOnlyPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QString KeysMember = QStringLiteral("keys");
const QString ValuesMember = QStringLiteral("values");
const QString NameMember = QStringLiteral("name");
const QString TypeMember = QStringLiteral("type");
const QString DataMember = QStringLiteral("data");
const QString StringType = QStringLiteral("string");
const QString DwordType = QStringLiteral("dword");
const QString BinaryType = QStringLiteral("binary");

bool SameName(QStringView a, QStringView b)
{
    // Must compare as TRegNameLess does, so that value names and key names follow the same rule.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The hive file format: a key is an object with an optional "keys" object (subkey
// name to key) and an optional "values" array of {"name", "type", "data"}, where
// the type is "string" (data a string), "dword" (data a number) or "binary" (data
// the bytes in hexadecimal). The document's root object is the hive's root key.
QJsonObject KeyToJson(const TRegKeyNode& key)
{
    // The key's own name is not part of its object; the parent writes it as the member name.
    QJsonObject object;
    QJsonArray values;
    // Values go into an array because a JSON object in Qt sorts its members, which would lose the
    // order in which they were first written.
    for (const auto& [name, data] : key.Values()) {
        QJsonObject value;
        value.insert(NameMember, name);
        if (const auto* text = std::get_if<QString>(&data)) {
            value.insert(TypeMember, StringType);
            value.insert(DataMember, *text);
        } else if (const auto* number = std::get_if<uint32_t>(&data)) {
            value.insert(TypeMember, DwordType);
            // Widened to 64 bits, since numbers above 2147483647 do not fit a signed 32-bit
            // integer.
            value.insert(DataMember, static_cast<qint64>(*number));
        } else {
            value.insert(TypeMember, BinaryType);
            value.insert(DataMember, QString::fromLatin1(std::get<QByteArray>(data).toHex()));
        }
        values.append(value);
    }
    // Empty members are left out, so a key without values and subkeys becomes an empty object and
    // still exists after loading.
    if (!values.isEmpty())
        object.insert(ValuesMember, values);
    QJsonObject subKeys;
    for (const QString& name : key.SubKeyNames())
        subKeys.insert(name, KeyToJson(*key.SubKey(name)));
    if (!subKeys.isEmpty())
        object.insert(KeysMember, subKeys);
    return object;
}

bool IsHexText(const QString& text)
{
    // QByteArray::fromHex skips characters that are not hexadecimal instead of failing, so the
    // text is checked beforehand. "0aF" is refused for its odd length; an empty text passes and
    // gives an empty binary value.
    return text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
           });
}

bool ValueFromJson(const QJsonValue& entry, TRegKeyNode& key)
{
    if (!entry.isObject())
        return false;
    const QJsonObject value = entry.toObject();
    const QJsonValue name = value.value(NameMember);
    const QString type = value.value(TypeMember).toString();
    const QJsonValue data = value.value(DataMember);
    if (!name.isString())
        return false;
    // The type name and the JSON kind of the data must agree; a mismatch, an unknown type or
    // missing data falls through to false. When a name occurs twice, the later entry replaces the
    // data of the earlier one.
    if (type == StringType && data.isString()) {
        key.SetValue(name.toString(), data.toString());
    } else if (type == DwordType && data.isDouble()) {
        const double number = data.toDouble();
        // Converting a double outside the range of uint32_t is undefined, so the range is checked
        // before the cast. 4294967295 is the largest accepted number; 1.5 is refused because its
        // floor is 1.
        if (number < 0 || number > 4294967295.0 || number != std::floor(number))
            return false;
        key.SetValue(name.toString(), static_cast<uint32_t>(number));
    } else if (type == BinaryType && data.isString() && IsHexText(data.toString())) {
        key.SetValue(name.toString(), QByteArray::fromHex(data.toString().toLatin1()));
    } else {
        return false;
    }
    return true;
}

bool KeyFromJson(const QJsonObject& object, TRegKeyNode& key)
{
    const QJsonValue values = object.value(ValuesMember);
    // An absent member is allowed, but one of the wrong kind makes the whole document invalid.
    if (!values.isUndefined()) {
        if (!values.isArray())
            return false;
        for (const QJsonValue& entry : values.toArray())
            if (!ValueFromJson(entry, key))
                return false;
    }
    const QJsonValue subKeys = object.value(KeysMember);
    if (!subKeys.isUndefined()) {
        if (!subKeys.isObject())
            return false;
        const QJsonObject children = subKeys.toObject();
        for (auto it = children.begin(); it != children.end(); ++it) {
            // Such names could not be reached from TRegistry, whose paths are split at the
            // separator and lose their empty parts.
            if (it.key().isEmpty() || it.key().contains(u'\\') || !it.value().isObject())
                return false;
            // Members that differ only in case are merged into one key. On failure the tree stays
            // partly filled; Refresh then discards it.
            if (!KeyFromJson(it.value().toObject(), key.AddSubKey(it.key())))
                return false;
        }
    }
    return true;
}

QString RegistryFolderOverride()
{
    return qEnvironmentVariable("LABELDESIGNER_REGISTRY_DIR");
}

} // namespace

uint32_t RegTypeOf(const TRegData& data)
{
    if (std::holds_alternative<QString>(data))
        return REG_SZ;
    if (std::holds_alternative<uint32_t>(data))
        return REG_DWORD;
    return REG_BINARY;
}

bool TRegNameLess::operator()(const QString& a, const QString& b) const
{
    // Two names of which neither is less count as the same map key, so "Fonts" and "FONTS" find
    // one subkey.
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// ---- TRegKeyNode ----

TRegKeyNode* TRegKeyNode::SubKey(const QString& name) const
{
    const auto it = FSubKeys.find(name);
    return it == FSubKeys.end() ? nullptr : it->second.get();
}

TRegKeyNode& TRegKeyNode::AddSubKey(const QString& name)
{
    // The index operator inserts an empty pointer for a new name, which is filled at once. An
    // existing subkey is returned as it is, with the spelling it was created with.
    auto& slot = FSubKeys[name];
    if (!slot)
        slot = std::make_unique<TRegKeyNode>(name);
    return *slot;
}

bool TRegKeyNode::RemoveSubKey(const QString& name)
{
    // The map owns the node, so erasing it destroys everything below it; pointers into that branch
    // become invalid.
    return FSubKeys.erase(name) > 0;
}

QStringList TRegKeyNode::SubKeyNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(FSubKeys.size()));
    for (const auto& entry : FSubKeys)
        names.append(entry.second->Name());
    return names;
}

TRegKeyNode* TRegKeyNode::Find(const QStringList& path)
{
    // An empty path returns this key itself, which is how the root is addressed.
    TRegKeyNode* key = this;
    for (const QString& part : path) {
        key = key->SubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

const TRegKeyNode* TRegKeyNode::Find(const QStringList& path) const
{
    // The cast only shares the search: the other overload changes nothing, and the result is const
    // again.
    return const_cast<TRegKeyNode*>(this)->Find(path);
}

TRegKeyNode& TRegKeyNode::Create(const QStringList& path)
{
    TRegKeyNode* key = this;
    for (const QString& part : path)
        key = &key->AddSubKey(part);
    return *key;
}

// The pointer is valid only until the key's values change, as adding or removing one can move the
// others.
const TRegData* TRegKeyNode::Value(QStringView name) const
{
    for (const auto& entry : FValues)
        if (SameName(entry.first, name))
            return &entry.second;
    return nullptr;
}

void TRegKeyNode::SetValue(const QString& name, TRegData data)
{
    // A replaced value keeps its place in the list as well as its name.
    for (auto& entry : FValues) {
        if (SameName(entry.first, name)) {
            entry.second = std::move(data);
            return;
        }
    }
    FValues.emplace_back(name, std::move(data));
}

bool TRegKeyNode::RemoveValue(QStringView name)
{
    const auto it = std::find_if(FValues.begin(), FValues.end(),
                                 [name](const auto& entry) { return SameName(entry.first, name); });
    if (it == FValues.end())
        return false;
    FValues.erase(it);
    return true;
}

QStringList TRegKeyNode::ValueNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(FValues.size()));
    for (const auto& entry : FValues)
        names.append(entry.first);
    return names;
}

// ---- TRegistryStore ----

TRegistryStore& TRegistryStore::Instance()
{
    // Built on first use; C++ guarantees that this happens once even when several threads arrive
    // together.
    static TRegistryStore store;
    return store;
}

bool TRegistryStore::IsHive(HKEY root)
{
    return root == HKEY_CURRENT_USER || root == HKEY_CLASSES_ROOT;
}

QString TRegistryStore::HiveFileName(HKEY root)
{
    if (!IsHive(root))
        return QString();
    const QString fileName = root == HKEY_CURRENT_USER ? QStringLiteral("current-user.json")
                                                       : QStringLiteral("classes-root.json");
    // An unset variable and an empty one are treated alike: the default places below apply.
    const QString folder = RegistryFolderOverride();
    if (!folder.isEmpty())
        return QDir(folder).filePath(fileName);
    if (root == HKEY_CURRENT_USER)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/labeldesigner/registry/") + fileName;
    return QCoreApplication::applicationDirPath() + u'/' + fileName;
}

TRegistryStore::THive& TRegistryStore::HiveOf(HKEY root)
{
    // Each root other than HKEY_CURRENT_USER lands on the classes root, so callers must check
    // IsHive first.
    return root == HKEY_CURRENT_USER ? FCurrentUser : FClassesRoot;
}

void TRegistryStore::Refresh(THive& hive, const QString& fileName)
{
    // The file is read in full on each access and compared by content, so a change is noticed
    // whatever its time stamp says. A missing file and an empty one both count as no bytes.
    QFile file(fileName);
    const bool exists = file.exists();
    const bool readable = exists && file.open(QIODevice::ReadOnly);
    const QByteArray bytes = readable ? file.readAll() : QByteArray();
    // A file that exists but cannot be read is loaded again each time, as damaged.
    if (hive.Loaded && hive.FileName == fileName && hive.LoadedBytes == bytes && readable == exists)
        return;
    hive.FileName = fileName;
    hive.LoadedBytes = bytes;
    hive.Loaded = true;
    // Replaces the whole tree, which is why callbacks must not keep pointers to nodes after they
    // return.
    hive.Root = std::make_unique<TRegKeyNode>();
    hive.Damaged = exists && !readable;
    // A missing or empty file is a valid empty hive; an unreadable one also stops here, but
    // already marked as damaged.
    if (bytes.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !KeyFromJson(document.object(), *hive.Root)) {
        // KeyFromJson may have filled part of the tree before it failed; starting afresh keeps
        // that part from being shown or saved.
        hive.Root = std::make_unique<TRegKeyNode>();
        hive.Damaged = true;
    }
}

bool TRegistryStore::Save(THive& hive)
{
    if (hive.Damaged && QFile::exists(hive.FileName)) {
        // Keep the file that could not be read rather than overwrite it.
        const QString keptName = hive.FileName + QStringLiteral(".damaged");
        // QFile::copy does not overwrite, so an earlier kept file has to go first; only the latest
        // damaged file is kept.
        QFile::remove(keptName);
        // Without a copy the save is given up while the original is still in place.
        if (!QFile::copy(hive.FileName, keptName))
            return false;
        if (hive.OwnerOnly && !QFile::setPermissions(keptName, OwnerOnlyPermissions))
            return false;
    }
    const QByteArray bytes = QJsonDocument(KeyToJson(*hive.Root)).toJson(QJsonDocument::Indented);
    // QSaveFile writes to a temporary file and renames it on commit, so each return before that
    // leaves the old file as it was.
    QSaveFile file(hive.FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The new file takes the mode of the temporary file it is renamed from.
    if (hive.OwnerOnly && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
        return false;
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // With the written bytes recorded, the next Refresh finds the file unchanged and keeps this
    // tree instead of parsing it again.
    hive.LoadedBytes = bytes;
    hive.Damaged = false;
    return true;
}

bool TRegistryStore::Read(HKEY root, const std::function<void(const TRegKeyNode&)>& reader)
{
    if (!IsHive(root))
        return false;
    std::lock_guard guard(FMutex);
    THive& hive = HiveOf(root);
    // No lock file is needed for reading: because saves replace the file by renaming, a reader
    // gets either the old contents or the new.
    Refresh(hive, HiveFileName(root));
    reader(*hive.Root);
    return true;
}

bool TRegistryStore::Modify(HKEY root, const std::function<bool(TRegKeyNode&)>& change)
{
    if (!IsHive(root))
        return false;
    std::lock_guard guard(FMutex);
    THive& hive = HiveOf(root);
    const QString fileName = HiveFileName(root);
    // The folder must exist before the lock file can be created in it.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    QLockFile lock(fileName + QStringLiteral(".lock"));
    // The mutex is held during this wait, so other threads using either hive may wait up to
    // LockTimeoutMs too. The destructor of the lock releases it on each return.
    if (!lock.tryLock(LockTimeoutMs))
        return false;
    // Must come after the lock is taken: a tree loaded earlier could lack another process's
    // change, and saving it would undo that change.
    Refresh(hive, fileName);
    // A function that answers false must not have altered the tree. Nothing is rolled back here,
    // and the altered tree would be taken as current while the file stays the same.
    if (!change(*hive.Root))
        return false;
    if (!Save(hive)) {
        // Drop the unsaved change: the next access loads the file again.
        hive.Loaded = false;
        return false;
    }
    return true;
}

} // namespace vcl
