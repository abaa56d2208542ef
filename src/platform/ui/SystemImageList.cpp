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

#include <functional>
#include <memory>
#include <vector>

namespace vcl {

namespace {

constexpr int SmallSize = 16;
constexpr int LargeSize = 32;

// Draws one cell's picture at a size; each cell keeps its source, so that the lists can
// be read again from the theme under the same indexes.
using TIconSource = std::function<QImage(int size)>;

struct TSystemImages {
    TImageList Small{nullptr};
    TImageList Large{nullptr};
    std::vector<TIconSource> Sources; // by index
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

int AddIcon(TSystemImages& images, TIconSource source)
{
    const int index = images.Small.AddImage(source(SmallSize));
    images.Large.AddImage(source(LargeSize));
    images.Sources.push_back(std::move(source));
    return index;
}

// The first of Names the theme has, else the style's Fallback.
TIconSource ThemeIconSource(const QStringList& names, QStyle::StandardPixmap fallback)
{
    return [names, fallback](int size) {
        for (const QString& name : names)
            if (const QIcon icon = QIcon::fromTheme(name); !icon.isNull())
                return icon.pixmap(size, size).toImage();
        return QApplication::style()->standardIcon(fallback).pixmap(size, size).toImage();
    };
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
    const int index = AddIcon(images, ThemeIconSource({iconName}, fallback));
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
        info.IconIndex = AddIcon(images, ThemeIconSource({type.iconName(), type.genericIconName()}, QStyle::SP_FileIcon));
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
        images.LinkOverlay = AddIcon(images, [](int size) {
            const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
            return emblem.isNull() ? DrawnLinkMark(size) : ThemeLinkMark(emblem, size);
        });
    }
    return images.LinkOverlay;
}

void ReloadSystemImages()
{
    TSystemImages& images = Images();
    UseInstalledIconThemes();
    for (size_t index = 0; index < images.Sources.size(); ++index) {
        images.Small.ReplaceImage(static_cast<int>(index), images.Sources[index](SmallSize));
        images.Large.ReplaceImage(static_cast<int>(index), images.Sources[index](LargeSize));
    }
}

void ReloadSystemImagesOnce()
{
    static bool reloaded = false;
    if (reloaded)
        return;
    reloaded = true;
    ReloadSystemImages();
    // Queued after the actions that asked in this turn of the loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { reloaded = false; }, Qt::QueuedConnection);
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
