/*
 * Converts file names between the two separator styles by replacing characters in a by-value copy.
 */
#include "platform/core/NativePath.h"

namespace vcl {

QString ToNativePath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString FromNativePath(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

} // namespace vcl
