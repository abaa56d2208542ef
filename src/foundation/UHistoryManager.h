#pragma once
// THistoryManager: a most-recently-used list of texts kept in the registry and shown as
// numbered items of a menu. The registry is the list's only store: every operation reads
// the list afresh and every change writes it back whole, so managers on the same key see
// each other's changes.

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vcl {
class TMenuItem;
}

VCL_EXCEPTION_CLASS(EHistoryManager, vcl::Exception);

using TOnMenuClick = std::function<void(vcl::TObject* sender, const QString& inString)>;

class THistoryManager : public vcl::TComponent {
    VCL_CLASS(THistoryManager, vcl::TComponent)

    explicit THistoryManager(vcl::TComponent* owner);

    void Loaded() override;

    // Moves Text to the top (an entry equal but for letter case goes), trims the list to Limit.
    void Add(const QString& text);
    // Deletes the first entry equal to Text (letter case ignored); its position, -1 when none.
    int Remove(const QString& text);
    // The list, most recent first.
    QStringList GetItems();
    void ClearHistory();

    // Everything up to the last backslash of the expanded key is the parent key under the
    // current user's hive, the last component the subkey of the items ("Item0", "Item1", ...).
    const QString& RegistryKey() const { return FRegistryKey; }
    void SetRegistryKey(const QString& value);
    int Limit() const { return FLimit; }
    void SetLimit(int value);
    // The placeholder after which the entries appear in its menu; it is hidden.
    vcl::TMenuItem* MenuItem() const { return FMenuItem; }
    void SetMenuItem(vcl::TMenuItem* value);
    bool UseAccelerator() const { return FUseAccelerator; }
    void SetUseAccelerator(bool value);
    // The caption of a last item that clears the list; none when empty.
    const QString& ClearHistoryCaption() const { return FClearHistoryCaption; }
    void SetClearHistoryCaption(const QString& value) { FClearHistoryCaption = value; }

    TOnMenuClick OnMenuClick;

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    struct TKey {
        QString Parent;
        QString Subkey;
    };
    TKey SplitKey() const;
    void Reload();
    void Save();
    void RebuildMenu();
    void AddMenuItem(int index, const QString& caption, int tag, std::function<void()> click);
    // The menu's entry holding Text was chosen: Text moves to the top and is reported.
    void MenuClick(QString text);

    QString FRegistryKey;
    int FLimit = 10;
    vcl::TMenuItem* FMenuItem = nullptr;
    bool FUseAccelerator = false;
    QString FClearHistoryCaption;
    QStringList FItems;
};
