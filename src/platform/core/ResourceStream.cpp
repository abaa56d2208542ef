/*
 * Turns a resource type and name into a Qt resource path and loads the bytes found there into
 * memory, so later reads work on that copy.
 */
#include "platform/core/ResourceStream.h"

#include <QFile>
#include <QFileInfo>


namespace vcl {

QString TResourceId::Text() const
{
    return FIsIdentifier ? QStringLiteral("#%1").arg(FIdentifier) : FName;
}

QString ResourceNotFoundMessage(const QString& resName)
{
    return QStringLiteral("%1 リソースが見つかりません").arg(resName);
}

QString ModuleResourcePath(const TResourceId& resName, const TResourceId& resType)
{
    // Type 2 with the name "logo" gives ":/resources/#2/LOGO".
    return QStringLiteral(":/resources/%1/%2").arg(resType.Text().toUpper(), resName.Text().toUpper());
}

VCL_DEFINE_CLASS(TResourceStream, "TResourceStream")

TResourceStream::TResourceStream(const TResourceId& resName, const TResourceId& resType)
{
    const QString path = ModuleResourcePath(resName, resType);
    QFile resource(path);
    if (!QFileInfo(path).isFile() || !resource.open(QIODevice::ReadOnly))
        throw EResNotFound(ResourceNotFoundMessage(resName.Text()));
    const QByteArray data = resource.readAll();
    // The qualified call is needed because this class's own Write raises. Writing moves the
    // position to the end, hence the reset to 0 afterwards.
    TMemoryStream::Write(data.constData(), static_cast<int32_t>(data.size()));
    SetPosition(0);
}

int32_t TResourceStream::Write(const void*, int32_t)
{
    throw EStreamError(QStringLiteral("リソース ストリームには書き込めません"));
}

} // namespace vcl
