/*
 * Compares two components by the bytes WriteComponent produces for each, so a difference that is
 * not streamed does not count.
 */
#include "editor/properties/PropertyDesigner.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"

namespace {

QByteArray StoredForm(vcl::TComponent& component)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, component);
    // Copies the bytes, as the stream ends with this function.
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

} // namespace

bool SameStoredForm(vcl::TComponent& a, vcl::TComponent& b)
{
    return StoredForm(a) == StoredForm(b);
}
