#pragma once
// A new object of another object's own class (its run-time class, which may be a
// descendant of T), made without owner and not yet assigned: the first step of a copy.

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

#include <memory>

namespace vcl {

// EInvalidOperation when the class makes no instances or none of kind T.
template <class T>
std::unique_ptr<T> NewInstanceLike(const T& source)
{
    std::unique_ptr<TObject> instance(source.ClassType().CreateInstance(nullptr));
    auto* result = dynamic_cast<T*>(instance.get());
    if (!result)
        throw EInvalidOperation(QStringLiteral("cannot copy a %1").arg(source.ClassName()));
    instance.release();
    return std::unique_ptr<T>(result);
}

} // namespace vcl
