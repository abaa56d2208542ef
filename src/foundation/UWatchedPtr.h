#pragma once
// TWatchedPtr: a pointer to an object it does not own that clears itself when the
// object announces its destruction (NID_Destroyed with the object as sender), so a
// record kept for a long time never reaches a freed object:
//     TWatchedPtr<TDrawObject> target(obj);
//     ...
//     if (target)             // false once obj was destroyed
//         target->Assign(image);
//
// The object must answer IBroadcaster with a broadcaster of its own (UBroadcaster.h).
// Assigning another object moves the listening to it; a copy is a watch of its own on
// the same object; the watch stops listening when it is destroyed.

#include "foundation/UBroadcaster.h"

#include <memory>

// The untyped part: one listener on the broadcaster of the watched object.
class TObjectWatch {
public:
    TObjectWatch() = default;
    // Raises EInvalidOperation when Obj answers no IBroadcaster.
    explicit TObjectWatch(vcl::TObject* obj);
    TObjectWatch(const TObjectWatch& other);
    TObjectWatch& operator=(const TObjectWatch& other);
    ~TObjectWatch();

    // Stops watching the current object and starts on Obj (null watches nothing).
    // Raises EInvalidOperation when Obj answers no IBroadcaster; the watch is empty then.
    void Watch(vcl::TObject* obj);
    vcl::TObject* Object() const { return FObject; }

private:
    void Forget();
    void HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id);

    vcl::TObject* FObject = nullptr;
    IBroadcaster* FBroadcaster = nullptr;
    std::unique_ptr<TListener> FListener;
};

template <class T>
class TWatchedPtr {
public:
    TWatchedPtr() = default;
    explicit TWatchedPtr(T* obj) : FWatch(obj) {}
    TWatchedPtr& operator=(T* obj)
    {
        FWatch.Watch(obj);
        return *this;
    }

    // Null once the object announced its destruction.
    T* Get() const { return static_cast<T*>(FWatch.Object()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return FWatch.Object() != nullptr; }

private:
    TObjectWatch FWatch;
};
