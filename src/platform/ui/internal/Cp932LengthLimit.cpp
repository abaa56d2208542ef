#include "platform/ui/internal/Cp932LengthLimit.h"

#include "platform/core/Cp932.h"

#include <QLineEdit>

namespace vcl {

QValidator::State TCp932LengthLimit::validate(QString& input, int&) const
{
    return Cp932Length(input) <= FMaxBytes ? Acceptable : Invalid;
}

void TCp932LengthLimit::fixup(QString& input) const
{
    input = TruncateToCp932Bytes(input, FMaxBytes);
}

void SetCp932Limit(QLineEdit& edit, int maxBytes)
{
    const QValidator* old = edit.validator();
    edit.setValidator(maxBytes > 0 ? new TCp932LengthLimit(maxBytes, &edit) : nullptr);
    delete old;
}

} // namespace vcl
