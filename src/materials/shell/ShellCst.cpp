/*
 * Maps column numbers to titles, empty outside 0 to 4, and clipboard formats to MIME types.
 */
#include "materials/shell/ShellCst.h"

#include "platform/ui/ClipboardFormats.h"

QString ShellColumnTitle(int column)
{
    switch (column) {
    case 0: return QStringLiteral("名前");
    case 1: return QStringLiteral("サイズ");
    case 2: return QStringLiteral("ファイルの種類");
    case 3: return QStringLiteral("更新日時");
    case 4: return QStringLiteral("属性");
    default: return QString();
    }
}

QString ShellClipboardMimeType(const QString& formatName)
{
    if (formatName.compare(QLatin1String(CFSTR_SHELLIDLIST), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(ShellObjectsMimeType);
    return vcl::ClipboardFormatMimeType(vcl::RegisterClipboardFormat(formatName));
}

QString ShellClipboardMimeType(uint16_t format)
{
    // CF_HDROP is matched by number; other numbers go through their registered name, so the one
    // for the item-ID list array gives text/uri-list too.
    if (format == CF_HDROP)
        return QString::fromLatin1(ShellObjectsMimeType);
    return ShellClipboardMimeType(vcl::GetClipboardFormatName(format));
}
