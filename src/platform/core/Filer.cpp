/*
 * Supplies TFiler's class description, built on first use and linked to TObject's.
 */
#include "platform/core/Filer.h"

namespace vcl {

const TClassInfo& TFiler::StaticClassInfo()
{
    static const TClassInfo info(QStringLiteral("TFiler"), &TObject::StaticClassInfo(), nullptr, nullptr);
    return info;
}

} // namespace vcl
