#pragma once
// The material the program ships, read from beside the test program as the program
// reads it: the application frame's material locator over the program folder, with no
// disc (a request for one fails the test).

#include "document/creator/ULOCreator.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/UExecuteCheck.h"

#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

#include "platform/core/NativePath.h"
#include "platform/text/StrUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

inline QString ProgramFolder()
{
    return AddBackslash(vcl::FromNativePath(QCoreApplication::applicationDirPath()));
}

class ShippedMaterialFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeSafetyBitmap();
        InitializeSafetyJPEGImage();
        InitializeTextUtil();
        InitializeSimpleText();
        RegisterPaperClasses();
        RegisterLabelDataClasses();
        RegisterLayoutObjectClasses();
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("SysKeyFile"), QStringLiteral("DISC.KEY"));
        Frame->Macro()->SetValues(QStringLiteral("ExeDir"), ProgramFolder());
        Frame->OnCDNotFound = [](const QString& name, bool& retry) {
            ADD_FAILURE() << "asked for the disc for " << name.toStdString();
            retry = false;
        };
        MountedVolumes() = [] { return QStringList(); };
    }
    void TearDown() override
    {
        MountedVolumes() = LocalVolumeRoots;
        Frame.reset();
        FinalizeSimpleText();
        FinalizeTextUtil();
        FinalizeSafetyJPEGImage();
        FinalizeSafetyBitmap();
    }

    // The located material file (a system path), empty when it is nowhere.
    QString Locate(const QString& name) const
    {
        QString found;
        Frame->FindCDFile(name, QString(), found);
        return found;
    }
    // The located folder's picture files (system paths), in name order.
    QStringList PicturesIn(const QString& folder) const
    {
        const QString mask = Locate(CombinePath(folder, QStringLiteral("*.*")));
        if (mask.isEmpty())
            return {};
        const QString located = vcl::ExtractFilePath(mask);
        QStringList files;
        for (const QString& name : QDir(vcl::ToNativePath(located)).entryList(QDir::Files, QDir::Name))
            files << located + name;
        return files;
    }

    std::unique_ptr<TAppFrame> Frame;
};
