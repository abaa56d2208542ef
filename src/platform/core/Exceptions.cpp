/*
 * Keeps each message both as QString and as UTF-8, so what() can return a pointer without
 * converting; SetMessage must renew both.
 */
#include "platform/core/Exceptions.h"

namespace vcl {

Exception::Exception(QString message)
    : FMessage(std::move(message)), FUtf8(FMessage.toUtf8())
{
}

Exception::~Exception() = default;

void Exception::SetMessage(const QString& message)
{
    FMessage = message;
    FUtf8 = message.toUtf8();
}

} // namespace vcl
