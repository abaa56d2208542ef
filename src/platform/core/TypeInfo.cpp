/*
 * Answers questions about classes and their published members at run time, and translates between
 * names and numbers for enumerations and identifiers. A class's tables are built on the first call
 * of Properties or Fields, which first has the parent build its own, and stay fixed afterwards.
 * Name lookups ignore case and scan linearly.
 */
#include "platform/core/TypeInfo.h"

#include "platform/core/Object.h"

#include <algorithm>

namespace vcl {

QString TEnumInfo::NameOf(int64_t ordinal) const
{
    // Out-of-range ordinals give an empty string: for Boolean, 1 gives "True" and 2 gives "".
    if (ordinal < 0 || ordinal >= static_cast<int64_t>(Names.size()))
        return QString();
    return Names[static_cast<size_t>(ordinal)];
}

int64_t TEnumInfo::ValueOf(QStringView name) const
{
    for (size_t i = 0; i < Names.size(); ++i)
        if (name.compare(Names[i], Qt::CaseInsensitive) == 0)
            return static_cast<int64_t>(i);
    return -1;
}

const TEnumInfo& BooleanTypeInfo()
{
    // Static because property declarations keep the address of this object.
    static const TEnumInfo info{QStringLiteral("Boolean"), {QStringLiteral("False"), QStringLiteral("True")}};
    return info;
}

TIdentMap::TIdentMap(QString typeName, std::vector<Entry> entries)
    : FTypeName(std::move(typeName)), FEntries(std::move(entries))
{
}

bool TIdentMap::IntToIdent(int32_t value, QString& ident) const
{
    for (const Entry& e : FEntries) {
        if (e.Value == value) {
            ident = e.Name;
            return true;
        }
    }
    // Ident is left untouched on failure, so callers must check the result.
    return false;
}

bool TIdentMap::IdentToInt(QStringView ident, int32_t& value) const
{
    for (const Entry& e : FEntries) {
        if (ident.compare(e.Name, Qt::CaseInsensitive) == 0) {
            value = e.Value;
            return true;
        }
    }
    return false;
}

bool TPropInfo::IsOrdinal() const
{
    // These are the kinds whose values travel through GetOrd and SetOrd as an int64_t.
    switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Char:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
        return true;
    default:
        return false;
    }
}

bool TPropInfo::HasGetter() const
{
    return GetOrd || GetFloat || GetStr || GetObj || GetMethod;
}

bool TPropInfo::HasSetter() const
{
    // A property declared with a null setter leaves all of these empty and so counts as read-only.
    return SetOrd || SetFloat || SetStr || SetObj || SetMethod;
}

bool TPropInfo::IsStored(const TObject& instance) const
{
    return StoredFn ? StoredFn(instance) : StoredConst;
}

TClassInfo::TClassInfo(QString className, const TClassInfo* parent, TFactory factory,
                       std::function<void(std::vector<TPropInfo>&, std::vector<TFieldInfo>&)> declare)
    : FClassName(std::move(className)), FParent(parent), FFactory(factory), FDeclare(std::move(declare))
{
}

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &ancestor)
            return true;
    return false;
}

TObject* TClassInfo::CreateInstance(TObject* owner) const
{
    return FFactory ? FFactory(owner) : nullptr;
}

void TClassInfo::Build() const
{
    // Concurrent first callers wait until one has finished. FDeclare must not ask for this class's
    // own tables, since that would re-enter the same once_flag.
    std::call_once(FBuilt, [this] {
        if (FDeclare)
            FDeclare(FOwnProps, FOwnFields);
        if (FParent) {
            FProps = FParent->Properties();
            FFields = FParent->Fields();
        }
        // FOwnProps must be complete by now: the merged list points into it, and growth would move
        // the elements. With parent properties A, B and own B, C the result is A, own B, C.
        for (const TPropInfo& p : FOwnProps) {
            auto same = [&p](const TPropInfo* q) { return q->Name.compare(p.Name, Qt::CaseInsensitive) == 0; };
            auto it = std::find_if(FProps.begin(), FProps.end(), same);
            if (it != FProps.end())
                *it = &p;
            else
                FProps.push_back(&p);
        }
        std::vector<const TFieldInfo*> own;
        for (const TFieldInfo& f : FOwnFields)
            own.push_back(&f);
        // Own fields go in front as a block, keeping their declaration order; a same-named
        // ancestor field stays further back.
        FFields.insert(FFields.begin(), own.begin(), own.end());
    });
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const
{
    Build();
    return FProps;
}

const TPropInfo* TClassInfo::FindProperty(QStringView name) const
{
    for (const TPropInfo* p : Properties())
        if (name.compare(p->Name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

const std::vector<const TFieldInfo*>& TClassInfo::Fields() const
{
    Build();
    return FFields;
}

TObject::~TObject() = default;

const TClassInfo& TObject::StaticClassInfo()
{
    // The null parent ends the ancestor walk, and the null factory means TObject itself cannot be
    // created by class.
    static const TClassInfo info(QStringLiteral("TObject"), nullptr, nullptr, nullptr);
    return info;
}

} // namespace vcl
