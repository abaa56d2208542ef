#pragma once
// Points a frame's material locator at a scratch program folder: "$(ExeDir)" is the folder,
// and there is no disc path, no install folder and no volume to scan. UseLocalVolumes puts
// the volume scan back.

#include "foundation/UAppFrame.h"
#include "foundation/UExecuteCheck.h"

#include "platform/core/NativePath.h"

#include <QString>
#include <QStringList>

inline void UseScratchProgramFolder(TAppFrame& frame, const QString& systemPath)
{
    frame.Macro()->SetValues(QStringLiteral("ExeDir"), vcl::FromNativePath(systemPath) + QLatin1Char('\\'));
    frame.Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QString());
    frame.SetCDPath(QString());
    MountedVolumes() = [] { return QStringList(); };
}

inline void UseLocalVolumes()
{
    MountedVolumes() = LocalVolumeRoots;
}
