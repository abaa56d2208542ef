/*
 * Keeps a most-recently-used list in a registry subkey and mirrors it as menu items placed behind
 * a hidden placeholder. Add, Remove and ClearHistory read the list with Reload, change FItems and
 * call Save, which rewrites the subkey and rebuilds the menu. FItems is thus only a working copy,
 * replaced by each Reload. A click on an entry runs Add again, so the chosen text moves to the top
 * before OnMenuClick is called.
 */
#include "foundation/UHistoryManager.h"

#include "foundation/UAppFrame.h"

#include "platform/core/ClassRegistry.h"
#include "platform/registry/RegIniFile.h"
#include "platform/ui/Menus.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The position an "Item" value name stands for; none for any other name.
std::optional<int> ItemPosition(const QString& name)
{
    static const QString prefix = QStringLiteral("Item");
    if (!name.startsWith(prefix, Qt::CaseInsensitive) || name.size() == prefix.size())
        return std::nullopt;
    // The digits are checked one by one because toInt alone would also accept a sign, as in
    // "Item-1".
    const QStringView digits = QStringView(name).mid(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // A number too large for int fails here, so such a value is no entry either.
    bool ok = false;
    const int position = digits.toInt(&ok);
    return ok ? std::optional<int>(position) : std::nullopt;
}

QString ItemName(int position)
{
    return QStringLiteral("Item%1").arg(position);
}

// "&0 ".."&9 ", then "&A " onward.
QString AcceleratorPrefix(int index)
{
    // Index 9 gives "&9 ", index 10 gives "&A " and index 11 "&B ".
    const QChar key = index <= 9 ? QChar(u'0' + index) : QChar(u'A' + (index - 10));
    return QStringLiteral("&") + key + QStringLiteral(" ");
}

// The entry as Qt shows it: an ampersand of the text is no accelerator.
QString MenuText(const QString& text)
{
    // "R&D" becomes "R&&D", which the menu shows as "R&D".
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace

const vcl::TClassInfo& THistoryManager::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<THistoryManager>, QStringLiteral("THistoryManager"),
                                      [](auto& p) {
        p.String(QStringLiteral("RegistryKey"), &THistoryManager::RegistryKey, &THistoryManager::SetRegistryKey);
        // The default has to match the initial value of FLimit: streaming leaves out a property
        // that equals its default.
        p.Integer(QStringLiteral("Limit"), &THistoryManager::Limit, &THistoryManager::SetLimit).Default(10);
        p.template Component<vcl::TMenuItem>(QStringLiteral("MenuItem"), &THistoryManager::MenuItem,
                                             &THistoryManager::SetMenuItem);
        p.Event(QStringLiteral("OnMenuClick"), &THistoryManager::OnMenuClick);
        p.Boolean(QStringLiteral("UseAccelerator"), &THistoryManager::UseAccelerator,
                  &THistoryManager::SetUseAccelerator);
        p.String(QStringLiteral("ClearHistoryCaption"), &THistoryManager::ClearHistoryCaption,
                 &THistoryManager::SetClearHistoryCaption);
    });
    return info;
}

namespace {

// Forms read history managers from their streams.
[[maybe_unused]] const bool HistoryManagerRegistered = [] {
    vcl::RegisterClass(THistoryManager::StaticClassInfo());
    return true;
}();

} // namespace

THistoryManager::THistoryManager(vcl::TComponent* owner) : vcl::TComponent(owner) {}

void THistoryManager::Loaded()
{
    // The inherited call ends the loading state and must come first, since RebuildMenu returns at
    // once while csLoading is set. For the same reason the setters called during streaming build
    // nothing, and the menu is built once here.
    inherited::Loaded();
    RebuildMenu();
}

void THistoryManager::SetRegistryKey(const QString& value)
{
    if (value == FRegistryKey)
        return;
    FRegistryKey = value;
    RebuildMenu();
}

void THistoryManager::SetLimit(int value)
{
    if (value == FLimit)
        return;
    FLimit = value;
    RebuildMenu();
}

void THistoryManager::SetMenuItem(vcl::TMenuItem* value)
{
    if (value == FMenuItem)
        return;
    // The manager asks to be told when the item is destroyed, so that Notification can clear
    // FMenuItem. The old item is released from this first.
    if (FMenuItem)
        FMenuItem->RemoveFreeNotification(this);
    FMenuItem = value;
    if (FMenuItem)
        FMenuItem->FreeNotification(this);
    RebuildMenu();
}

void THistoryManager::SetUseAccelerator(bool value)
{
    if (value == FUseAccelerator)
        return;
    FUseAccelerator = value;
    RebuildMenu();
}

void THistoryManager::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    inherited::Notification(component, operation);
    // Without this FMenuItem would dangle after the menu item is freed, and the next RebuildMenu
    // would use it.
    if (operation == vcl::TOperation::opRemove && component == FMenuItem)
        FMenuItem = nullptr;
}

THistoryManager::TKey THistoryManager::SplitKey() const
{
    const QString key = ExpandMacroString(FRegistryKey);
    // "Software\App\History" splits into the parent "Software\App" and the subkey "History". A key
    // without a backslash, or with nothing before or after the last one, leaves a part empty and
    // raises the exception below.
    const int split = static_cast<int>(key.lastIndexOf(u'\\'));
    TKey result;
    if (split >= 0) {
        result.Parent = key.left(split);
        result.Subkey = key.mid(split + 1);
    }
    if (result.Parent.isEmpty() || result.Subkey.isEmpty())
        throw EHistoryManager(QStringLiteral("History用のキーがセットされていません"));
    return result;
}

void THistoryManager::Reload()
{
    const TKey key = SplitKey();
    const vcl::TRegIniFile ini(key.Parent);
    // Values named otherwise than "Item" and a number are no entries of the list.
    std::multimap<int, QString> byPosition;
    // The map orders by number, so "Item10" comes after "Item2", whatever order the registry
    // returns. "Item1" and "Item01" share position 1, and the multimap keeps both.
    for (const QString& name : ini.ReadSection(key.Subkey))
        if (const std::optional<int> position = ItemPosition(name))
            byPosition.emplace(*position, name);
    FItems.clear();
    for (const auto& [position, name] : byPosition) {
        // Entries beyond Limit are not read; the next Save drops them from the registry as well.
        if (FItems.size() >= FLimit)
            break;
        FItems << ini.ReadString(key.Subkey, name, QString());
    }
}

void THistoryManager::Save()
{
    const TKey key = SplitKey();
    vcl::TRegIniFile ini(key.Parent);
    // The subkey is emptied first, or a shortened list would leave its old higher-numbered values
    // behind. Values with other names in the subkey go too, and the entries are renumbered from
    // Item0 without gaps.
    ini.EraseSection(key.Subkey);
    for (int i = 0; i < FItems.size(); ++i)
        ini.WriteString(key.Subkey, ItemName(i), FItems[i]);
    RebuildMenu();
}

void THistoryManager::Add(const QString& text)
{
    Reload();
    // With Limit 3 and the list a, b, c, adding "B" gives B, a, c: the new spelling replaces the
    // old one. Adding "d" next gives d, B, a, and c falls off the end.
    const auto equal = std::find_if(FItems.begin(), FItems.end(), [&](const QString& item) {
        return item.compare(text, Qt::CaseInsensitive) == 0;
    });
    if (equal != FItems.end())
        FItems.erase(equal);
    FItems.prepend(text);
    while (FItems.size() > FLimit)
        FItems.removeLast();
    Save();
}

int THistoryManager::Remove(const QString& text)
{
    Reload();
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems[i].compare(text, Qt::CaseInsensitive) == 0) {
            // The index i is the position before removal. The loop must not go on after Save,
            // because rebuilding the menu reads FItems afresh.
            FItems.removeAt(i);
            Save();
            return i;
        }
    }
    return -1;
}

QStringList THistoryManager::GetItems()
{
    Reload();
    return FItems;
}

void THistoryManager::ClearHistory()
{
    Reload();
    FItems.clear();
    Save();
}

void THistoryManager::RebuildMenu()
{
    if (!FMenuItem || ComponentState().Contains(vcl::TComponentStateFlag::csDesigning)
        || ComponentState().Contains(vcl::TComponentStateFlag::csLoading))
        return;
    // The manager owns the menu items it creates, so freeing its components clears the previous
    // menu. The loop runs backwards because each deletion shortens the component list. Other
    // components owned by the manager would be freed here as well.
    for (int i = ComponentCount() - 1; i >= 0; --i)
        delete Components(i);
    Reload();
    // The placeholder is hidden even when the list is empty or the item has no parent menu.
    FMenuItem->SetVisible(false);
    vcl::TMenuItem* menu = FMenuItem->Parent();
    if (FItems.isEmpty() || menu == nullptr)
        return;
    // Entries start right behind the placeholder. With the placeholder at position 3, the
    // separator goes to 4 and the first entry to 5; at position 0 nothing precedes the entries, so
    // no separator is added.
    int index = menu->IndexOf(FMenuItem) + 1;
    if (index > 1)
        AddMenuItem(index++, QStringLiteral("-"), 0, nullptr);
    for (int j = 0; j < FItems.size(); ++j) {
        // The click handler captures its own copy of the text, since FItems is replaced by the
        // next Reload.
        const QString text = FItems[j];
        const QString caption = (FUseAccelerator ? AcceleratorPrefix(j) : QString()) + MenuText(text);
        AddMenuItem(index++, caption, j, [this, text] { MenuClick(text); });
    }
    if (!FClearHistoryCaption.isEmpty()) {
        AddMenuItem(index++, QStringLiteral("-"), 0, nullptr);
        AddMenuItem(index++, FClearHistoryCaption, 0, [this] { ClearHistory(); });
    }
}

void THistoryManager::AddMenuItem(int index, const QString& caption, int tag, std::function<void()> click)
{
    // Ownership by the manager is what lets the next RebuildMenu find and free the item.
    auto* item = new vcl::TMenuItem(this);
    item->SetCaption(caption);
    item->SetTag(tag);
    // Separators pass no click function and stay without a handler.
    if (click)
        item->OnClick = [click = std::move(click)](vcl::TObject*) { click(); };
    FMenuItem->Parent()->Insert(index, item);
}

void THistoryManager::MenuClick(QString text)
{
    // The entry the item showed, whatever another manager made of the list since. Text is
    // a copy: the rebuilt menu frees the item that held it.
    Add(text);
    // By now the registry and the menu already show the new order, so the handler can call
    // GetItems and find the text at the top.
    if (OnMenuClick)
        OnMenuClick(this, text);
}
