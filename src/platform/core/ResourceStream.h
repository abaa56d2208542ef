#pragma once
// The program module's resources and the stream that reads one of them.
// The build embeds the module's resources as Qt resources at
// ":/resources/<type>/<name>": type and name upper-cased, as resource compilers
// store them, or "#" and the decimal number for a numeric identifier ("#2" for a
// bitmap). So names and types are found without regard to case.

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"

#include <QByteArray>
#include <QString>

namespace vcl {

constexpr uint16_t RT_BITMAP = 2;
constexpr uint16_t RT_ICON = 3;

// A resource name or type: a text, or a numeric identifier (below $10000).
class TResourceId {
public:
    TResourceId(const QString& name) : FName(name) {}
    TResourceId(uint16_t identifier) : FIdentifier(identifier), FIsIdentifier(true) {}

    bool IsIdentifier() const { return FIsIdentifier; }
    uint16_t Identifier() const { return FIdentifier; }
    // Empty for an identifier.
    const QString& Name() const { return FName; }
    // The name, or "#" and the identifier.
    QString Text() const;

private:
    QString FName;
    uint16_t FIdentifier = 0;
    bool FIsIdentifier = false;
};

VCL_EXCEPTION_CLASS(EResNotFound, Exception);

// The message of EResNotFound for the resource ResName.
QString ResourceNotFoundMessage(const QString& resName);

// The Qt resource path of a module resource.
QString ModuleResourcePath(const TResourceId& resName, const TResourceId& resType);

// A read-only stream over a copy of one module resource, at position 0.
class TResourceStream : public TMemoryStream {
    VCL_CLASS(TResourceStream, TMemoryStream)

    // EResNotFound when the module has no such resource.
    TResourceStream(const TResourceId& resName, const TResourceId& resType);

    // Always EStreamError: resources cannot be written.
    int32_t Write(const void* buffer, int32_t count) override;
};

} // namespace vcl
