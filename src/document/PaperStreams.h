#pragma once
// Reading the components the paper database keeps in its streams, and new objects of
// a stored object's own class.

#include "foundation/UDocFile.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"

#include <memory>

// A new object of Source's class without owner, not yet assigned.
template <class T>
std::unique_ptr<T> NewObjectLike(const T& source)
{
    std::unique_ptr<vcl::TObject> instance(source.ClassType().CreateInstance(nullptr));
    auto* result = dynamic_cast<T*>(instance.get());
    if (!result)
        throw vcl::EInvalidOperation(QStringLiteral("cannot copy a %1").arg(source.ClassName()));
    instance.release();
    return std::unique_ptr<T>(result);
}

// The component the stream Name of Storage holds, its class taken from the stream; a
// component of another kind than T fails with EReadError.
template <class T>
std::unique_ptr<T> ReadStoredComponent(TDocStorage& storage, const QString& name)
{
    TDocStream stream(storage, name, vcl::fmOpenRead);
    std::unique_ptr<vcl::TComponent> component = vcl::ReadComponent(stream);
    auto* result = dynamic_cast<T*>(component.get());
    if (!result)
        throw vcl::EReadError(QStringLiteral("unexpected %1 in %2").arg(component->ClassName(), name));
    component.release();
    return std::unique_ptr<T>(result);
}
