#pragma once
// Two icon themes in a temporary folder, "GreenIcons" and "MagentaIcons", whose folder
// icons ("folder", "folder-open") are squares of one plain colour. Use makes one the
// icon theme; the theme and search paths in use before come back at the end, and the
// system image lists are read again from them.

#include "platform/ui/SystemImageList.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

class TTestIconThemes {
public:
    static inline const QColor Green{0, 255, 0};
    static inline const QColor Magenta{255, 0, 255};

    TTestIconThemes() : FOldName(QIcon::themeName()), FOldPaths(QIcon::themeSearchPaths())
    {
        MakeTheme(QStringLiteral("GreenIcons"), Green);
        MakeTheme(QStringLiteral("MagentaIcons"), Magenta);
        QIcon::setThemeSearchPaths(QStringList(FFolder.path()) + FOldPaths);
    }
    ~TTestIconThemes()
    {
        QIcon::setThemeSearchPaths(FOldPaths);
        QIcon::setThemeName(FOldName);
        vcl::ReloadSystemImages();
    }
    TTestIconThemes(const TTestIconThemes&) = delete;
    TTestIconThemes& operator=(const TTestIconThemes&) = delete;

    static void Use(const QString& theme) { QIcon::setThemeName(theme); }

    // How many pixels of Image have Color.
    static int CountPixels(const QImage& image, const QColor& color)
    {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        int count = 0;
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                count += argb.pixelColor(x, y) == color ? 1 : 0;
        return count;
    }

private:
    void MakeTheme(const QString& name, const QColor& color) const
    {
        const QDir theme(FFolder.path() + u'/' + name);
        QString index = QStringLiteral("[Icon Theme]\nName=%1\nDirectories=16x16/places,32x32/places\n").arg(name);
        for (const int size : {16, 32}) {
            const QString folder = QStringLiteral("%1x%1/places").arg(size);
            index += QStringLiteral("\n[%1]\nSize=%2\nType=Fixed\n").arg(folder).arg(size);
            theme.mkpath(folder);
            QImage square(size, size, QImage::Format_ARGB32);
            square.fill(color);
            for (const char* icon : {"folder", "folder-open"})
                square.save(theme.filePath(folder + u'/' + QLatin1String(icon) + QStringLiteral(".png")));
        }
        QFile file(theme.filePath(QStringLiteral("index.theme")));
        if (file.open(QIODevice::WriteOnly))
            file.write(index.toUtf8());
    }

    QTemporaryDir FFolder;
    QString FOldName;
    QStringList FOldPaths;
};
