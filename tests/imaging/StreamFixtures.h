#pragma once
// Writing a small component into a component stream and reading it back, and the
// byte forms of the values the tests expect there.

#include "platform/core/Component.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"

#include <QByteArray>

#include <string>

namespace streamfix {

// A short string: its length byte and its bytes.
inline QByteArray Short(const QByteArray& text)
{
    return char(text.size()) + text;
}

// The stream of a root component without children named Name of class ClassName.
inline QByteArray RootStream(const QByteArray& className, const QByteArray& properties)
{
    return "TPF0" + Short(className) + Short(QByteArray()) + properties + '\0' + '\0';
}

inline QByteArray Written(vcl::TComponent& root)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, root);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

inline void ReadInto(const QByteArray& bytes, vcl::TComponent& root)
{
    vcl::TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    vcl::ReadComponent(stream, root);
}

inline std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

} // namespace streamfix
