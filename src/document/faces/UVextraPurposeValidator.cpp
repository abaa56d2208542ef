/*
 * Maps retired purpose identifiers to their successors and deletes items that still carry them;
 * ValidateList does not rename.
 */
#include "document/faces/UVextraPurposeValidator.h"

bool TVextraPurposeValidator::IsObsolete(const QString& id)
{
    return id == QLatin1String("MO") || id == QLatin1String("FD") || id == QLatin1String("CDCase");
}

void TVextraPurposeValidator::TranslateID(const QString& id, QString& result)
{
    if (id == QLatin1String("MO") || id == QLatin1String("FD"))
        result = QStringLiteral("MOSquare");
    else if (id == QLatin1String("CDCase"))
        result = QStringLiteral("CDCaseTray");
    else
        result = id;
}

void TVextraPurposeValidator::ValidateList(TPurposeList& list)
{
    // Going backwards keeps the remaining indexes valid after a deletion.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (IsObsolete(list.GetItem(i)->ID()))
            list.Delete(i);
}
