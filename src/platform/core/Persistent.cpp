/*
 * Supplies the default copying and naming of assignable objects. Assign passes the work to the
 * source's AssignTo, and that default ends in an exception, so a descendant has to override one of
 * the two for a copy to succeed.
 */
#include "platform/core/Persistent.h"

#include "platform/core/Exceptions.h"

namespace vcl {

VCL_DEFINE_CLASS(TPersistent, "TPersistent")

void TPersistent::Assign(const TPersistent* source)
{
    if (source) {
        source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const
{
    // Called on the destination so that the message names this object as the source and dest as
    // the target.
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const
{
    const QString sourceName = source ? source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("%1 を %2 に代入できません").arg(sourceName, ClassName()));
}

QString TPersistent::GetNamePath() const
{
    QString result = ClassName();
    if (const TPersistent* owner = GetOwner()) {
        const QString ownerPath = owner->GetNamePath();
        if (!ownerPath.isEmpty())
            result = ownerPath + QLatin1Char('.') + result;
    }
    return result;
}

void TPersistent::DefineProperties(TFiler&)
{
}

TPersistent* TPersistent::GetOwner() const
{
    return nullptr;
}

} // namespace vcl
