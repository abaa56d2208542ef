#pragma once
// TObject: the root of the class library. Every class that takes part in streams,
// class registries or published-property walks declares its run-time class with
// VCL_CLASS and defines StaticClassInfo() with its published table.

#include "platform/core/Guid.h"
#include "platform/core/TypeInfo.h"

// Inside a class body: declares the run-time class of Class, whose parent is Parent.
// Members that follow are public until another access specifier appears.
#define VCL_CLASS(Class, Parent)                                               \
public:                                                                        \
    using inherited = Parent;                                                  \
    static const ::vcl::TClassInfo& StaticClassInfo();                         \
    const ::vcl::TClassInfo& ClassType() const override { return StaticClassInfo(); }

// Defines Class::StaticClassInfo() with the stored class name and no published members.
#define VCL_DEFINE_CLASS(Class, Name)                                          \
    const ::vcl::TClassInfo& Class::StaticClassInfo()                          \
    {                                                                          \
        static const ::vcl::TClassInfo info(std::in_place_type<Class>, QStringLiteral(Name), [](auto&) {}); \
        return info;                                                           \
    }

namespace vcl {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo& ClassType() const { return StaticClassInfo(); }
    // The class name that registries and streams record.
    QString ClassName() const { return ClassType().ClassName(); }
    bool InheritsFrom(const TClassInfo& ancestor) const { return ClassType().InheritsFrom(ancestor); }
    // Runs once the most derived constructor has finished (class factories and
    // Application.CreateForm call it); forms and data modules finish loading here.
    virtual void AfterConstruction() {}
    // Searches the class's interface table: when the class answers interface IID,
    // stores it with a reference added in *Out (which must not be null).
    virtual bool GetInterface(const TGUID& /*iid*/, void** /*out*/) { return false; }
};

} // namespace vcl
