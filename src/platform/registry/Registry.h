#pragma once
// TRegistry: access to the registry hives through one current key at a time.
// Key names are separated by "\"; a name that begins with "\" counts from the hive's
// root, any other from the current key (from the root when no key is open).

#include "platform/core/Object.h"
#include "platform/registry/RegistryStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vcl {

enum class TRegDataType { rdUnknown, rdString, rdInteger, rdBinary };

class TRegistry : public TObject {
    VCL_CLASS(TRegistry, TObject)

    TRegistry() = default;

    HKEY RootKey() const { return FRootKey; }
    // Closes the current key when the root changes.
    void SetRootKey(HKEY value);
    // The open key's path below the root, without a leading "\"; empty when none is open.
    const QString& CurrentPath() const { return FCurrentPath; }

    // Makes Key the current key; creates it (and its missing parents) when CanCreate.
    bool OpenKey(const QString& key, bool canCreate);
    // Makes an existing Key the current key for reading only; never creates it.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    // Creates Key without opening it; True when it exists afterwards.
    // Fails with ERegistryException "キー %s を作成できません" when it cannot be stored.
    bool CreateKey(const QString& key);
    // Deletes Key with all its subkeys and values; False when it does not exist.
    bool DeleteKey(const QString& key);
    bool KeyExists(const QString& key) const;

    // Of the current key (nothing when no key is open):
    bool HasSubKeys() const;
    QStringList GetKeyNames() const;
    QStringList GetValueNames() const;
    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);
    TRegDataType GetDataType(const QString& name) const;

    // Reads fail with ERegistryException "%s のデータ型が不正です" when the value
    // has another type; a missing value reads as an empty string or empty bytes,
    // and fails for the other types. Writes fail with ERegistryException
    // "%s の値を書き込めません" when no key is open, the key was opened read-only
    // or no longer exists, or the hive cannot be written.
    QString ReadString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    int32_t ReadInteger(const QString& name) const;
    void WriteInteger(const QString& name, int32_t value);
    // Stored as an integer, 1 or 0; any non-zero integer reads as True.
    bool ReadBool(const QString& name) const;
    void WriteBool(const QString& name, bool value);
    // Stored as 8 bytes of binary data, the double in little-endian order.
    double ReadFloat(const QString& name) const;
    void WriteFloat(const QString& name, double value);
    QByteArray ReadBinaryData(const QString& name) const;
    void WriteBinaryData(const QString& name, const QByteArray& value);

protected:
    // The names from the root to Key, resolved as the class header describes.
    QStringList KeyPath(const QString& key) const;
    // The value Name of the key at Path, nothing when it or the key is missing.
    std::optional<TRegData> ReadData(const QStringList& path, const QString& name) const;
    // Stores the value; the key is created when CreateKey, otherwise it must exist.
    // Fails with ERegistryException "%s の値を書き込めません".
    void WriteData(const QStringList& path, const QString& name, TRegData data, bool createKey);
    bool DeleteData(const QStringList& path, const QString& name);
    QStringList KeyNamesAt(const QStringList& path) const;
    QStringList ValueNamesAt(const QStringList& path) const;
    [[noreturn]] static void ReadError(const QString& name);

private:
    bool KeyExistsAt(const QStringList& path) const;
    bool CreateKeyAt(const QStringList& path);
    std::optional<QStringList> OpenPath() const;
    std::optional<TRegData> CurrentData(const QString& name) const;
    void ChangeKey(const QStringList& path, bool readOnly);
    void WriteCurrent(const QString& name, TRegData data);

    HKEY FRootKey = HKEY_CURRENT_USER;
    QString FCurrentPath;
    bool FKeyOpen = false;
    bool FReadOnly = false;
};

} // namespace vcl
