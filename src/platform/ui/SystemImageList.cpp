#include "platform/ui/SystemImageList.h"

#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <memory>

namespace vcl {

namespace {

constexpr int SmallSize = 16;
constexpr int LargeSize = 32;

struct TSystemImages {
    TImageList Small{nullptr};
    TImageList Large{nullptr};
    QHash<QString, int> IconIndexes;           // by theme icon name
    QHash<QString, TSystemFileInfo> FileInfos; // by MIME type name
    int LinkOverlay = -1;
};

// Platforms without a desktop theme (offscreen, bare X servers) name no theme and look
// only inside the program's resources; the installed themes are in the data folders.
void UseInstalledIconThemes()
{
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != u"hicolor")
        return;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder))
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

std::unique_ptr<TSystemImages>& ImagesSlot()
{
    static std::unique_ptr<TSystemImages> images;
    return images;
}

TSystemImages& Images()
{
    std::unique_ptr<TSystemImages>& images = ImagesSlot();
    if (!images) {
        images = std::make_unique<TSystemImages>();
        images->Large.SetSize(LargeSize, LargeSize);
        UseInstalledIconThemes();
        qAddPostRoutine([] { ImagesSlot().reset(); });
    }
    return *images;
}

int AddIcon(TSystemImages& images, const QIcon& icon)
{
    const int index = images.Small.AddImage(icon.pixmap(SmallSize, SmallSize).toImage());
    images.Large.AddImage(icon.pixmap(LargeSize, LargeSize).toImage());
    return index;
}

// A small arrow in a white box at the bottom left, where the theme has no link emblem.
QImage DrawnLinkMark(int size)
{
    QImage mark(size, size, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    const int side = size / 2;
    const QRect box(0, size - side, side - 1, side - 1);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(box);
    painter.drawLine(box.left() + 2, box.bottom() - 2, box.right() - 2, box.top() + 2);
    painter.drawLine(box.right() - 2, box.top() + 2, box.right() - 2, box.top() + side / 2);
    painter.drawLine(box.right() - 2, box.top() + 2, box.right() - side / 2, box.top() + 2);
    return mark;
}

// The theme's link emblem at half the size, in the bottom left of a cell of Size, so that
// the icon it is drawn over stays visible.
QImage ThemeLinkMark(const QIcon& emblem, int size)
{
    QImage mark(size, size, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    const int side = size / 2;
    painter.drawPixmap(0, size - side, emblem.pixmap(side, side));
    return mark;
}

} // namespace

TImageList* SystemSmallImages()
{
    return &Images().Small;
}

TImageList* SystemLargeImages()
{
    return &Images().Large;
}

int SystemIconIndex(const QString& iconName, QStyle::StandardPixmap fallback)
{
    TSystemImages& images = Images();
    const auto known = images.IconIndexes.constFind(iconName);
    if (known != images.IconIndexes.constEnd())
        return *known;
    QIcon icon = QIcon::fromTheme(iconName);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(fallback);
    const int index = AddIcon(images, icon);
    images.IconIndexes.insert(iconName, index);
    return index;
}

TSystemFileInfo SystemFileInfo(const QString& fileName, bool folder)
{
    const QMimeDatabase mimes;
    const QMimeType type = folder ? mimes.mimeTypeForName(QStringLiteral("inode/directory")) : mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    TSystemImages& images = Images();
    const auto known = images.FileInfos.constFind(type.name());
    if (known != images.FileInfos.constEnd())
        return *known;
    TSystemFileInfo info;
    if (folder) {
        info.IconIndex = SystemIconIndex(QStringLiteral("folder"), QStyle::SP_DirClosedIcon);
        info.OpenIconIndex = SystemIconIndex(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon);
    } else {
        QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (icon.isNull())
            icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        info.IconIndex = AddIcon(images, icon);
        info.OpenIconIndex = info.IconIndex;
    }
    info.TypeName = MimeTypeComment(type);
    images.FileInfos.insert(type.name(), info);
    return info;
}

int SystemLinkOverlayIndex()
{
    TSystemImages& images = Images();
    if (images.LinkOverlay < 0) {
        const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
        const auto mark = [&emblem](int size) { return emblem.isNull() ? DrawnLinkMark(size) : ThemeLinkMark(emblem, size); };
        images.LinkOverlay = images.Small.AddImage(mark(SmallSize));
        images.Large.AddImage(mark(LargeSize));
    }
    return images.LinkOverlay;
}

void UseSystemLinkOverlay()
{
    TSystemImages& images = Images();
    if (images.Small.OverlayImage(SystemLinkOverlay) < 0) {
        const int mark = SystemLinkOverlayIndex();
        images.Small.Overlay(mark, SystemLinkOverlay);
        images.Large.Overlay(mark, SystemLinkOverlay);
    }
}

QString MimeTypeComment(const QMimeType& type)
{
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime/") + type.name() + QStringLiteral(".xml"));
    QFile source(file);
    if (!file.isEmpty() && source.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&source);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"comment" && xml.attributes().value(QStringLiteral("xml:lang")) == u"ja")
                return xml.readElementText().trimmed();
        }
    }
    return type.comment();
}

} // namespace vcl
