#pragma once
// The music-disc set-up of the tests of windows that open the music-disc dialogs: test
// plug-ins in a program folder's "Plugins", a disc image as the only drive and the host
// object, all undone when the scene goes.

#include "foundation/UVQAppFrameClient.h"
#include "platform/optical/OpticalDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

class TMusicDiscScene {
public:
    // ProgramFolder and the built Plugins are native paths; each plug-in keeps its file name.
    TMusicDiscScene(const QString& programFolder, const QStringList& plugins)
        : FImage(QDir(programFolder).filePath(QStringLiteral("disc.cue")))
    {
        const QDir folder(QDir(programFolder).filePath(QStringLiteral("Plugins")));
        EXPECT_TRUE(QDir().mkpath(folder.path()));
        for (const QString& plugin : plugins)
            EXPECT_TRUE(QFile::link(plugin, folder.filePath(QFileInfo(plugin).fileName())));
        QFile image(FImage);
        EXPECT_TRUE(image.open(QIODevice::WriteOnly));
        image.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
        qputenv(vcl::OpticalDrivesVariable, FImage.toLocal8Bit());
        AppFrameClient() = new TVQAppFrameClient;
    }
    ~TMusicDiscScene()
    {
        AppFrameClient().Reset();
        qunsetenv(vcl::OpticalDrivesVariable);
    }
    TMusicDiscScene(const TMusicDiscScene&) = delete;
    TMusicDiscScene& operator=(const TMusicDiscScene&) = delete;

private:
    QString FImage;
};
