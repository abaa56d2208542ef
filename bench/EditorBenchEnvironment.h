#pragma once
// What the benchmarks of the main window's views stand on: a settings folder of their
// own, the application object, the program's units, a frame with the macros the window
// reads, and a paper database holding one paper, which the printing services offer.
// Freed in reverse order.

#include "app/ProgramUnits.h"

#include "editor/MainWindowServices.h"
#include "printing/PrintingServices.h"

#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"
#include "foundation/UAppFrame.h"
#include "platform/core/NativePath.h"
#include "platform/ui/Application.h"

#include <QTemporaryDir>

#include <memory>
#include <utility>

class TEditorBenchEnvironment {
public:
    // RegistryKey names the benchmark's settings key.
    TEditorBenchEnvironment(const QString& registryKey, TPaperInfo& paper)
    {
        qputenv("LABELDESIGNER_REGISTRY_DIR", FFolder.path().toUtf8());
        FApplication = std::make_unique<vcl::TApplication>(nullptr);
        FUnits = std::make_unique<TProgramUnits>();
        FFrame = std::make_unique<TAppFrame>(nullptr);
        const std::pair<QString, QString> macros[] = {
            {QStringLiteral("AppName"), QStringLiteral("ラベル")},
            {QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\") + registryKey},
            {QStringLiteral("TitleBarFormat"), QStringLiteral("$(AppName) - %s")},
            {QStringLiteral("OpenDataFilter"), QStringLiteral("%sデータ(*.%s)|*.%s|すべてのファイル(*.*)|*.*")},
            {QStringLiteral("OpenFileHistory"), QStringLiteral("$(SysRegistryKey)\\OpenFileHistory")},
            {QStringLiteral("LabelDataHistory"), QStringLiteral("$(SysRegistryKey)\\LabelDataHistory")},
        };
        for (const auto& [name, value] : macros)
            FFrame->Macro()->SetValues(name, value);
        FPapers = std::make_unique<TPapersV2>(File(QStringLiteral("papers.ppr")), false, true);
        FPapers->StorePaper(paper);
        PrintingServices().Papers = FPapers.get();
    }
    ~TEditorBenchEnvironment()
    {
        MainWindowServices() = TMainWindowServices();
        PrintingServices() = TPrintingServices();
        FPapers.reset();
        FFrame.reset();
        FUnits.reset();
        FApplication.reset();
    }
    TEditorBenchEnvironment(const TEditorBenchEnvironment&) = delete;
    TEditorBenchEnvironment& operator=(const TEditorBenchEnvironment&) = delete;

    // A file of the benchmark's folder, in the system's path form.
    QString File(const QString& name) const { return vcl::FromNativePath(FFolder.filePath(name)); }

private:
    QTemporaryDir FFolder;
    std::unique_ptr<vcl::TApplication> FApplication;
    std::unique_ptr<TProgramUnits> FUnits;
    std::unique_ptr<TAppFrame> FFrame;
    std::unique_ptr<TPapersV2> FPapers;
};
