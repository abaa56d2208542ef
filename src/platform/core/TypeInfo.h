#pragma once
// Published-property tables. Every streamable class declares, in code, the table
// that the original class library generated from its published section: each
// property's name, kind, type information, accessors, declared default and stored
// condition, in declaration order. The component stream reader and writer, the
// macro expansion over components and the property copiers work only through them.

#include <QString>
#include <QStringView>

#include <any>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vcl {

class TObject;
class TComponent;
class TClassInfo;

enum class TPropKind {
    Integer,
    Int64,
    Char,
    Enumeration,
    Set,
    Float,
    DateTime,
    String,
    Boolean,
    Object,     // an embedded persistent object, streamed through its own properties
    Component,  // a reference to a component, streamed by name
    Method,     // an event
};

// The value names of an enumeration type; a value's ordinal is its index.
struct TEnumInfo {
    QString TypeName;
    std::vector<QString> Names;

    QString NameOf(int64_t ordinal) const;
    // The ordinal of Name compared without regard to case, -1 when it is no value name.
    int64_t ValueOf(QStringView name) const;
};

// The type information of Boolean ("False", "True").
const TEnumInfo& BooleanTypeInfo();

// An identifier table of an integer type (colour names, cursor names, charset names).
class TIdentMap {
public:
    struct Entry {
        int32_t Value;
        QString Name;
    };
    TIdentMap(QString typeName, std::vector<Entry> entries);

    const QString& TypeName() const { return FTypeName; }
    const std::vector<Entry>& Entries() const { return FEntries; }
    // The first identifier of Value.
    bool IntToIdent(int32_t value, QString& ident) const;
    // The value of Ident compared without regard to case.
    bool IdentToInt(QStringView ident, int32_t& value) const;

private:
    QString FTypeName;
    std::vector<Entry> FEntries;
};

class TPropInfo {
public:
    QString Name;
    TPropKind Kind = TPropKind::Integer;
    const TEnumInfo* EnumType = nullptr;              // Enumeration, Set (member names), Boolean
    const TIdentMap* IdentMap = nullptr;              // Integer
    const TClassInfo& (*PropClass)() = nullptr;       // Object, Component: the declared class
    std::optional<int64_t> Default;                   // ordinal kinds only; none means "nodefault"
    bool StoredConst = true;
    std::function<bool(const TObject&)> StoredFn;     // a flag or predicate; overrides StoredConst

    std::function<int64_t(const TObject&)> GetOrd;    // Integer, Int64, Char, Enumeration, Set, Boolean
    std::function<void(TObject&, int64_t)> SetOrd;
    std::function<double(const TObject&)> GetFloat;   // Float, DateTime
    std::function<void(TObject&, double)> SetFloat;
    std::function<QString(const TObject&)> GetStr;    // String
    std::function<void(TObject&, const QString&)> SetStr;
    std::function<TObject*(const TObject&)> GetObj;   // Object, Component
    std::function<void(TObject&, TObject*)> SetObj;
    std::function<std::any(const TObject&)> GetMethod; // Method: the std::function held
    std::function<void(TObject&, const std::any&)> SetMethod;
    std::function<bool(const TObject&)> MethodAssigned;

    bool IsOrdinal() const;
    bool HasGetter() const;
    bool HasSetter() const;
    bool IsStored(const TObject& instance) const;
};

// A published field: a member that the component stream sets to the child of that name.
struct TFieldInfo {
    QString Name;
    const TClassInfo& (*FieldClass)() = nullptr;
    std::function<void(TObject&, TObject*)> Set;
};

template <class T>
class TPropertyBuilder;

// The run-time class of a TObject descendant: its stored class name, parent,
// factory and published tables.
class TClassInfo {
public:
    using TFactory = TObject* (*)(TObject* owner);

    template <class T, class Declare>
    TClassInfo(std::in_place_type_t<T>, QString className, Declare declare);
    TClassInfo(QString className, const TClassInfo* parent, TFactory factory,
               std::function<void(std::vector<TPropInfo>&, std::vector<TFieldInfo>&)> declare);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const QString& ClassName() const { return FClassName; }
    const TClassInfo* ClassParent() const { return FParent; }
    bool InheritsFrom(const TClassInfo& ancestor) const;
    bool CanCreate() const { return FFactory != nullptr; }
    // A new instance, after its AfterConstruction step; components receive Owner
    // (a TComponent or null), other classes ignore it.
    TObject* CreateInstance(TObject* owner = nullptr) const;

    // Every published property, ancestors first; a re-published property keeps its ancestor's place.
    const std::vector<const TPropInfo*>& Properties() const;
    const TPropInfo* FindProperty(QStringView name) const;
    // Published fields of this class and its ancestors, this class's first.
    const std::vector<const TFieldInfo*>& Fields() const;

private:
    void Build() const;

    QString FClassName;
    const TClassInfo* FParent;
    TFactory FFactory;
    std::function<void(std::vector<TPropInfo>&, std::vector<TFieldInfo>&)> FDeclare;
    mutable std::once_flag FBuilt;
    mutable std::vector<TPropInfo> FOwnProps;
    mutable std::vector<TFieldInfo> FOwnFields;
    mutable std::vector<const TPropInfo*> FProps;
    mutable std::vector<const TFieldInfo*> FFields;
};

// The fluent declaration of one property.
class TPropDecl {
public:
    explicit TPropDecl(TPropInfo& p) : FProp(p) {}
    TPropDecl& Default(int64_t value) { FProp.Default = value; return *this; }
    TPropDecl& NoDefault() { FProp.Default.reset(); return *this; }
    TPropDecl& Stored(bool value) { FProp.StoredConst = value; FProp.StoredFn = nullptr; return *this; }
    template <class T>
    TPropDecl& Stored(bool T::*flag)
    {
        FProp.StoredFn = [flag](const TObject& o) { return static_cast<const T&>(o).*flag; };
        return *this;
    }
    template <class T>
    TPropDecl& Stored(bool (T::*predicate)() const)
    {
        FProp.StoredFn = [predicate](const TObject& o) { return (static_cast<const T&>(o).*predicate)(); };
        return *this;
    }
    TPropInfo& Info() { return FProp; }

private:
    TPropInfo& FProp;
};

// Declares the published properties and fields of class T in declaration order.
// Getters are member functions (or any callable on const T&); setters are member
// functions (or any callable on T&, value), or nullptr for a read-only property.
template <class T>
class TPropertyBuilder {
public:
    TPropertyBuilder(std::vector<TPropInfo>& props, std::vector<TFieldInfo>& fields)
        : FProps(props), FFields(fields)
    {
    }

    template <class G, class S>
    TPropDecl Integer(const QString& name, G get, S set, const TIdentMap* idents = nullptr)
    {
        TPropInfo& p = AddOrdinal(name, TPropKind::Integer, get, set);
        p.IdentMap = idents;
        return TPropDecl(p);
    }
    template <class G, class S>
    TPropDecl Int64(const QString& name, G get, S set) { return TPropDecl(AddOrdinal(name, TPropKind::Int64, get, set)); }
    template <class G, class S>
    TPropDecl Char(const QString& name, G get, S set) { return TPropDecl(AddOrdinal(name, TPropKind::Char, get, set)); }
    template <class G, class S>
    TPropDecl Boolean(const QString& name, G get, S set)
    {
        TPropInfo& p = AddOrdinal(name, TPropKind::Boolean, get, set);
        p.EnumType = &BooleanTypeInfo();
        return TPropDecl(p);
    }
    template <class G, class S>
    TPropDecl Enumeration(const QString& name, const TEnumInfo& type, G get, S set)
    {
        TPropInfo& p = AddOrdinal(name, TPropKind::Enumeration, get, set);
        p.EnumType = &type;
        return TPropDecl(p);
    }
    // A set property over an enumeration; its value type offers Bits() and FromBits().
    template <class G, class S>
    TPropDecl Set(const QString& name, const TEnumInfo& members, G get, S set)
    {
        TPropInfo& p = Add(name, TPropKind::Set);
        p.EnumType = &members;
        p.GetOrd = [get](const TObject& o) -> int64_t {
            return std::invoke(get, static_cast<const T&>(o)).Bits();
        };
        if constexpr (!std::is_null_pointer_v<S>) {
            p.SetOrd = [set](TObject& o, int64_t v) {
                using V = std::decay_t<decltype(std::invoke(std::declval<G>(), std::declval<const T&>()))>;
                std::invoke(set, static_cast<T&>(o), V::FromBits(static_cast<uint32_t>(v)));
            };
        }
        return TPropDecl(p);
    }
    template <class G, class S>
    TPropDecl Float(const QString& name, G get, S set) { return TPropDecl(AddFloat(name, TPropKind::Float, get, set)); }
    template <class G, class S>
    TPropDecl DateTime(const QString& name, G get, S set) { return TPropDecl(AddFloat(name, TPropKind::DateTime, get, set)); }
    template <class G, class S>
    TPropDecl String(const QString& name, G get, S set)
    {
        TPropInfo& p = Add(name, TPropKind::String);
        p.GetStr = [get](const TObject& o) -> QString { return std::invoke(get, static_cast<const T&>(o)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetStr = [set](TObject& o, const QString& v) { std::invoke(set, static_cast<T&>(o), v); };
        return TPropDecl(p);
    }
    // An embedded persistent object of class C (the setter usually assigns into it).
    template <class C, class G, class S>
    TPropDecl Object(const QString& name, G get, S set)
    {
        return TPropDecl(AddObject<C>(name, TPropKind::Object, get, set));
    }
    // A reference to a component of class C.
    template <class C, class G, class S>
    TPropDecl Component(const QString& name, G get, S set)
    {
        return TPropDecl(AddObject<C>(name, TPropKind::Component, get, set));
    }
    // An event: a std::function member of T or of one of its bases.
    template <class F, class U>
    TPropDecl Event(const QString& name, F U::*field)
    {
        static_assert(std::is_base_of_v<U, T>);
        TPropInfo& p = Add(name, TPropKind::Method);
        p.GetMethod = [field](const TObject& o) -> std::any { return static_cast<const T&>(o).*field; };
        p.SetMethod = [field](TObject& o, const std::any& v) {
            static_cast<T&>(o).*field = v.has_value() ? std::any_cast<F>(v) : F();
        };
        p.MethodAssigned = [field](const TObject& o) { return bool(static_cast<const T&>(o).*field); };
        return TPropDecl(p);
    }
    // A published field of class C.
    template <class C, class U>
    void Field(const QString& name, C* U::*field)
    {
        static_assert(std::is_base_of_v<U, T>);
        TFieldInfo f;
        f.Name = name;
        f.FieldClass = &C::StaticClassInfo;
        f.Set = [field](TObject& o, TObject* v) { static_cast<T&>(o).*field = dynamic_cast<C*>(v); };
        FFields.push_back(std::move(f));
    }

private:
    TPropInfo& Add(const QString& name, TPropKind kind)
    {
        TPropInfo p;
        p.Name = name;
        p.Kind = kind;
        FProps.push_back(std::move(p));
        return FProps.back();
    }
    template <class G, class S>
    TPropInfo& AddOrdinal(const QString& name, TPropKind kind, G get, S set)
    {
        TPropInfo& p = Add(name, kind);
        p.GetOrd = [get](const TObject& o) -> int64_t {
            return static_cast<int64_t>(std::invoke(get, static_cast<const T&>(o)));
        };
        if constexpr (!std::is_null_pointer_v<S>) {
            p.SetOrd = [set](TObject& o, int64_t v) {
                using V = std::decay_t<decltype(std::invoke(std::declval<G>(), std::declval<const T&>()))>;
                std::invoke(set, static_cast<T&>(o), static_cast<V>(v));
            };
        }
        return p;
    }
    template <class G, class S>
    TPropInfo& AddFloat(const QString& name, TPropKind kind, G get, S set)
    {
        TPropInfo& p = Add(name, kind);
        p.GetFloat = [get](const TObject& o) -> double { return std::invoke(get, static_cast<const T&>(o)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetFloat = [set](TObject& o, double v) { std::invoke(set, static_cast<T&>(o), v); };
        return p;
    }
    template <class C, class G, class S>
    TPropInfo& AddObject(const QString& name, TPropKind kind, G get, S set)
    {
        TPropInfo& p = Add(name, kind);
        p.PropClass = &C::StaticClassInfo;
        p.GetObj = [get](const TObject& o) -> TObject* { return std::invoke(get, static_cast<const T&>(o)); };
        if constexpr (!std::is_null_pointer_v<S>) {
            p.SetObj = [set](TObject& o, TObject* v) {
                std::invoke(set, static_cast<T&>(o), dynamic_cast<C*>(v));
            };
        }
        return p;
    }

    std::vector<TPropInfo>& FProps;
    std::vector<TFieldInfo>& FFields;
};

namespace detail {
// The factory of class T: components are created with their owner, other
// persistent classes with their default constructor; abstract classes have none.
template <class T, class TOwner = TComponent>
TObject* CreateInstanceOf(TObject* owner)
{
    T* instance;
    if constexpr (std::is_constructible_v<T, TOwner*>)
        instance = new T(static_cast<TOwner*>(owner));
    else
        instance = new T();
    instance->AfterConstruction();
    return instance;
}

template <class T, class TOwner = TComponent>
constexpr TClassInfo::TFactory FactoryOf()
{
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else if constexpr (std::is_constructible_v<T, TOwner*> || std::is_default_constructible_v<T>)
        return &CreateInstanceOf<T, TOwner>;
    else
        return nullptr;
}
} // namespace detail

template <class T, class Declare>
TClassInfo::TClassInfo(std::in_place_type_t<T>, QString className, Declare declare)
    : TClassInfo(std::move(className), &T::inherited::StaticClassInfo(), detail::FactoryOf<T>(),
                 [declare](std::vector<TPropInfo>& props, std::vector<TFieldInfo>& fields) {
                     TPropertyBuilder<T> builder(props, fields);
                     declare(builder);
                 })
{
}

} // namespace vcl
