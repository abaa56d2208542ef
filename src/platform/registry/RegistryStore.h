#pragma once
// The registry's persistent hives: a tree of keys with typed values per hive, kept
// in a readable UTF-8 JSON file. The current-user hive lies in the user's
// configuration folder, the classes root beside the program; the environment
// variable LABELDESIGNER_REGISTRY_DIR moves both into one folder. Every change is
// written at once (atomically, under a lock file shared with other processes), and
// a hive is read again whenever its file differs from what was last loaded, so that
// every TRegistry of this and of other processes sees the others' writes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>
#include <vector>

namespace vcl {

using HKEY = uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

// The stored type codes of values.
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

// A value's data: a string (REG_SZ), a 32-bit integer (REG_DWORD) or bytes (REG_BINARY).
using TRegData = std::variant<QString, uint32_t, QByteArray>;
uint32_t RegTypeOf(const TRegData& data);

// Orders names as the registry compares them: without regard to case.
struct TRegNameLess {
    bool operator()(const QString& a, const QString& b) const;
};

// One key: its name as created, its subkeys (in name order) and its values (in
// the order they were first written). Names are compared without regard to case;
// the default value has the empty name.
class TRegKeyNode {
public:
    explicit TRegKeyNode(QString name = QString()) : FName(std::move(name)) {}
    TRegKeyNode(const TRegKeyNode&) = delete;
    TRegKeyNode& operator=(const TRegKeyNode&) = delete;

    const QString& Name() const { return FName; }

    TRegKeyNode* SubKey(const QString& name) const;
    // The subkey of that name, created when missing.
    TRegKeyNode& AddSubKey(const QString& name);
    bool RemoveSubKey(const QString& name);
    bool HasSubKeys() const { return !FSubKeys.empty(); }
    QStringList SubKeyNames() const;

    // The key at Path (names below this key), null when a part is missing.
    TRegKeyNode* Find(const QStringList& path);
    const TRegKeyNode* Find(const QStringList& path) const;
    // The key at Path, creating every missing part.
    TRegKeyNode& Create(const QStringList& path);

    const TRegData* Value(QStringView name) const;
    // Sets the value; an existing value keeps the name it was created with.
    void SetValue(const QString& name, TRegData data);
    bool RemoveValue(QStringView name);
    QStringList ValueNames() const;
    const std::vector<std::pair<QString, TRegData>>& Values() const { return FValues; }

private:
    QString FName;
    std::map<QString, std::unique_ptr<TRegKeyNode>, TRegNameLess> FSubKeys;
    std::vector<std::pair<QString, TRegData>> FValues;
};

// The process-wide store of both hives; all access is serialised.
class TRegistryStore {
public:
    static TRegistryStore& Instance();

    // Whether Root names one of the hives.
    static bool IsHive(HKEY root);
    // The file that holds the hive Root (empty for an unknown root).
    static QString HiveFileName(HKEY root);

    // Calls Reader with the hive's root key, read again when its file changed.
    // False (without calling Reader) for an unknown root. Reader and Change run
    // under the store's lock and must not call the store again.
    bool Read(HKEY root, const std::function<void(const TRegKeyNode&)>& reader);
    // Applies Change to the hive under the cross-process lock and writes the hive
    // when Change answers True. False when the root is unknown, Change answers
    // False, or the hive cannot be locked or written (the change is then dropped).
    bool Modify(HKEY root, const std::function<bool(TRegKeyNode&)>& change);

private:
    struct THive {
        QString FileName;          // the file the tree was loaded from
        QByteArray LoadedBytes;    // that file's contents when loaded or last written
        bool Loaded = false;
        bool Damaged = false;      // the file could not be parsed; it is kept aside before overwriting
        bool OwnerOnly = false;    // the file (and a damaged one kept aside) is the owner's alone: mode 0600
        std::unique_ptr<TRegKeyNode> Root = std::make_unique<TRegKeyNode>();
    };

    // The user's settings hold secrets: that hive is the owner's alone.
    TRegistryStore() { FCurrentUser.OwnerOnly = true; }
    THive& HiveOf(HKEY root);
    static void Refresh(THive& hive, const QString& fileName);
    static bool Save(THive& hive);

    std::mutex FMutex;
    THive FCurrentUser;
    THive FClassesRoot;
};

} // namespace vcl
