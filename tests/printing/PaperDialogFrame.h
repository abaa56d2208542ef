#pragma once
// The application frame the paper selection dialog's tests need: settings under a key of the
// test's own (emptied first) and the two paper histories below it.

#include "foundation/UAppFrame.h"

#include "platform/registry/Registry.h"

#include <memory>

inline std::unique_ptr<TAppFrame> PaperDialogFrame(const QString& registryKey)
{
    vcl::TRegistry().DeleteKey(QStringLiteral("\\") + registryKey);
    auto frame = std::make_unique<TAppFrame>(nullptr);
    TMacroString* macro = frame->Macro();
    macro->SetValues(QStringLiteral("SysRegistryKey"), registryKey);
    macro->SetValues(QStringLiteral("UsedPaperHistory"), QStringLiteral("$(SysRegistryKey)\\UsedPaperHistory"));
    macro->SetValues(QStringLiteral("FindPaperHistory"), QStringLiteral("$(SysRegistryKey)\\FindPaperHistory"));
    frame->Loaded();
    return frame;
}
