#pragma once
// Material written by a test into a scratch program folder of its own: files, pictures, the
// decorated-line patterns, image fonts and the shade catalogue.

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

class TScratchMaterials {
public:
    // The system path of a file of the program folder ("\" separated).
    QString ProgramPath(const QString& relativePath) const
    {
        return QDir(Program.path()).filePath(QString(relativePath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
    // The path as the program names it.
    QString ProgramFile(const QString& relativePath) const { return vcl::FromNativePath(ProgramPath(relativePath)); }
    void MakeFile(const QString& relativePath, const QByteArray& bytes = {}) const
    {
        const QString path = ProgramPath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A 24-bit BMP of Width x Height: a band of Color on $F0F0F0 (Color on black when Mask).
    void MakePicture(const QString& relativePath, int width, int height, QColor color, bool mask = false) const
    {
        const QString path = ProgramPath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(mask ? QColor(Qt::black) : QColor(0xF0, 0xF0, 0xF0));
        QPainter painter(&image);
        painter.fillRect(width / 4, height / 4, width / 2, height / 2, color);
        painter.end();
        ASSERT_TRUE(image.save(path, "BMP"));
    }

    // The decorated-line patterns "Illust\DecoLine\a.bmp" to "c.bmp": 96 x 24 bands of
    // PatternColors.
    void MakePatterns() const
    {
        for (int i = 0; i < 3; ++i)
            MakePicture(QStringLiteral("Illust\\DecoLine\\%1.bmp").arg(QChar(u'a' + i)), 96, 24, PatternColors[i]);
    }
    // The image fonts 1, 2 and 10 of "Data\Font", each of two glyph pictures of its own
    // width, beside entries that are no fonts.
    void MakeFonts() const
    {
        for (const auto& [font, width] : {std::pair{"1", 10}, {"2", 14}, {"10", 18}})
            for (const char* glyph : {"00", "01"})
                MakePicture(QStringLiteral("Data\\Font\\%1\\%2.bmp").arg(QLatin1String(font), QLatin1String(glyph)),
                            width, 20, Qt::darkBlue);
        MakeFile(QStringLiteral("Data\\Font\\readme.txt"), "fonts");
        MakeFile(QStringLiteral("Data\\Font\\0\\x.bmp"));
        MakeFile(QStringLiteral("Data\\Font\\abc\\x.bmp"));
    }
    // The shade catalogue: genre 図形 (heart with both variants, star without a soft one,
    // drop without a frame picture) and 自然 (leaf), figures 60 x 60 white on black, and,
    // WithIDs, the ID list S001 to S004.
    void MakeShades(bool withIDs) const
    {
        MakeFile(QStringLiteral("Data\\Shade\\Shade.dat"),
                 vcl::ToCp932(QStringLiteral("[図形]\r\nFolder=Data\\Shade\\Figure\r\n"
                                             "File1=heart.bmp,heartm.bmp,hearts.bmp\r\nFile2=star.bmp,starm.bmp\r\n"
                                             "File3=drop.bmp,,drops.bmp\r\n"
                                             "[自然]\r\nFolder=Data\\Shade\\Nature\r\n"
                                             "File1=leaf.bmp,leafm.bmp,leafs.bmp\r\n")));
        for (const char* name : {"heart", "heartm", "hearts", "star", "starm", "drop", "drops"})
            MakePicture(QStringLiteral("Data\\Shade\\Figure\\%1.bmp").arg(QLatin1String(name)), 60, 60, Qt::white,
                        true);
        for (const char* name : {"leaf", "leafm", "leafs"})
            MakePicture(QStringLiteral("Data\\Shade\\Nature\\%1.bmp").arg(QLatin1String(name)), 60, 60, Qt::white,
                        true);
        if (withIDs)
            MakeFile(QStringLiteral("Data\\Shade\\Shade.ids"),
                     "[Data\\Shade\\Figure]\r\nheart=S001\r\nstar=S002\r\ndrop=S003\r\n"
                     "[Data\\Shade\\Nature]\r\nleaf=S004\r\n");
    }

    static inline const QColor PatternColors[] = {Qt::red, Qt::green, Qt::blue};

    QTemporaryDir Program;
};
