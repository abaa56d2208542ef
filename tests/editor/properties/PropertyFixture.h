#pragma once
// The property dialogs' tests: the document units, a frame whose message boxes are
// answered from a script (one the script does not expect fails the test), a user data
// folder of the test's own, and a form with a draw site that objects are put on.

#include "support/ApplicationFixture.h"
#include "support/ScriptedMessageBoxes.h"

#include "document/draw/UAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"
#include "document/creator/ULOCreator.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"
#include "foundation/UAppFrame.h"
#include "imaging/UCanvas.h"
#include "imaging/USafetyBitmap.h"
#include "platform/core/NativePath.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Form.h"

#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <utility>

class PropertyFixture : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        ASSERT_TRUE(Folder.isValid());
        InitializeSafetyBitmap();
        InstallCanvasHooks();
        InitializeTextUtil();
        InitializeSimpleText();
        InitializeGhostList();
        InitializeDesignerList();
        InitializeActionHistory();
        RegisterLOCreator();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), RegistryKey);
        Frame->Macro()->SetValues(QStringLiteral("ColorSpecHistory"), HistoryFile());
        Frame->Loaded();
        Frame->OnMessageBox = ScriptedMessageBoxes(Messages, Answers);
        Host = std::make_unique<vcl::TForm>(nullptr);
        Host->resize(600, 400);
        Site = new TDrawSite(Host.get());
        Site->setParent(Host.get());
        Site->SetLogSize(1000, 800);
        Host->show();
        Drain();
    }
    void TearDown() override
    {
        Host.reset();
        Drain();
        EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
        Frame.reset();
        FinalizeActionHistory();
        FinalizeDesignerList();
        FinalizeGhostList();
        FinalizeSimpleText();
        FinalizeTextUtil();
        FinalizeSafetyBitmap();
        ApplicationFixture::TearDown();
    }

    // The next message box is expected to show Text and is answered Result.
    void ExpectMessage(const QString& text, vcl::TModalResult result = vcl::mrOk)
    {
        Answers.emplace_back(text, result);
    }
    // The colour history, in a folder still to be made, in the system's path form.
    QString HistoryFile() const { return vcl::FromNativePath(Folder.filePath(QStringLiteral("user/ColorSpec.hst"))); }

    static inline const QString RegistryKey = QStringLiteral("Software\\PropertyDialogTest");

    QTemporaryDir Folder;
    std::unique_ptr<TAppFrame> Frame;
    std::unique_ptr<vcl::TForm> Host;
    TDrawSite* Site = nullptr;
    QStringList Messages;
    TMessageScript Answers;
};
