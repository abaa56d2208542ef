/*
 * Finds published handlers by name and names by handler, walking FEntries in the order of
 * publication; the first match wins, and no match gives an empty result.
 */
#include "platform/core/PublishedMethods.h"

namespace vcl {

TPublishedMethods::~TPublishedMethods() = default;

std::any TPublishedMethods::MethodAddress(QStringView name) const
{
    for (const TEntry& entry : FEntries)
        if (name.compare(entry.Name, Qt::CaseInsensitive) == 0)
            return entry.Address();
    return {};
}

QString TPublishedMethods::MethodName(const std::any& method) const
{
    for (const TEntry& entry : FEntries)
        if (entry.Matches(method))
            return entry.Name;
    return QString();
}

} // namespace vcl
