#pragma once
// The property dialogs that offer material: the property fixture with a scratch program
// folder the test writes its material into, no disc to search, a disc prompt that records
// what it asks for and gives up, and pictures made for the test.

#include "PropertyFixture.h"

#include "materials/ScratchProgramFolder.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

class MaterialPropertyFixture : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        ASSERT_TRUE(Program.isValid());
        UseScratchProgramFolder(*Frame, Program.path());
        Frame->Macro()->SetValues(QStringLiteral("AppName"), QStringLiteral("ラベル"));
        Frame->OnCDNotFound = [this](const QString& name, bool& retry) {
            Prompts << name;
            retry = false;
        };
    }
    void TearDown() override
    {
        UseLocalVolumes();
        PropertyFixture::TearDown();
    }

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

    QTemporaryDir Program;
    QStringList Prompts;
};
