#include "platform/core/ClassRegistry.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace vcl {

namespace {

struct TAlias {
    QString Name;
    const TClassInfo* Class;
};

struct TRegistry {
    std::recursive_mutex Lock;
    std::vector<const TClassInfo*> Classes;
    std::vector<TAlias> Aliases;

    const TClassInfo* Registered(QStringView name) const
    {
        for (const TClassInfo* c : Classes)
            if (name.compare(c->ClassName(), Qt::CaseInsensitive) == 0)
                return c;
        return nullptr;
    }
    // Whether the class's name is an alias of one of its descendants.
    bool HandedDown(const TClassInfo& cls) const
    {
        return std::any_of(Aliases.begin(), Aliases.end(), [&cls](const TAlias& a) {
            return a.Class != &cls && a.Class->InheritsFrom(cls)
                && a.Name.compare(cls.ClassName(), Qt::CaseInsensitive) == 0;
        });
    }
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

} // namespace

void RegisterClass(const TClassInfo& cls)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    for (const TClassInfo* c = &cls; c; c = c->ClassParent()) {
        if (std::find(r.Classes.begin(), r.Classes.end(), c) != r.Classes.end() || r.HandedDown(*c))
            break;
        if (r.Registered(c->ClassName()))
            throw EFilerError(QStringLiteral("クラス名 %1 はすでに使われています").arg(c->ClassName()));
        r.Classes.push_back(c);
        if (c == &TPersistent::StaticClassInfo())
            break;
    }
}

void RegisterClasses(std::initializer_list<const TClassInfo*> classes)
{
    for (const TClassInfo* c : classes)
        RegisterClass(*c);
}

void UnRegisterClass(const TClassInfo& cls)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    r.Classes.erase(std::remove(r.Classes.begin(), r.Classes.end(), &cls), r.Classes.end());
    r.Aliases.erase(std::remove_if(r.Aliases.begin(), r.Aliases.end(),
                                   [&cls](const TAlias& a) { return a.Class == &cls; }),
                    r.Aliases.end());
}

void RegisterClassAlias(const TClassInfo& cls, const QString& alias)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    RegisterClass(cls);
    r.Aliases.push_back({alias, &cls});
}

const TClassInfo* GetClass(QStringView name)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    if (const TClassInfo* c = r.Registered(name))
        return c;
    for (const TAlias& a : r.Aliases)
        if (name.compare(a.Name, Qt::CaseInsensitive) == 0)
            return a.Class;
    return nullptr;
}

const TClassInfo& FindClass(QStringView name)
{
    if (const TClassInfo* c = GetClass(name))
        return *c;
    throw EClassNotFound(QStringLiteral("クラス %1 が見つかりません").arg(name.toString()));
}

} // namespace vcl
