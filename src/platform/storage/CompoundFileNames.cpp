/*
 * Checks element names and orders them by length first, then by upper-cased UTF-16 units.
 */
#include "platform/storage/CompoundFileNames.h"

#include "platform/storage/internal/CompoundFileFormat.h"

namespace vcl::cfb {

bool IsValidElementName(const QString& name)
{
    if (name.isEmpty() || name.size() > MaxNameLength)
        return false;
    for (const QChar c : name) {
        if (c == u'\\' || c == u'/' || c == u':' || c == u'!' || c == u'\0')
            return false;
    }
    return true;
}

int CompareElementNames(const QString& a, const QString& b)
{
    // Length decides before any letter: "Z" sorts before "AA". Past this point both sizes are
    // equal, so one index serves both names.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].toUpper().unicode();
        const char16_t y = b[i].toUpper().unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace vcl::cfb
