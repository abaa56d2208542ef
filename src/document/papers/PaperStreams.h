#pragma once
// Reading the components the paper database keeps in its streams.

#include "foundation/UDocFile.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"

#include <memory>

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
