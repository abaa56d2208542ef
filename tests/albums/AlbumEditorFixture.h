#pragma once
// The album editor's tests: a frame whose user preference folder is the test's own and
// whose message boxes are answered from a script (one the script does not expect fails the
// test), and helpers that drive modal dialogs.

#include "albums/AlbumFixtures.h"
#include "albums/ModalInput.h"

#include "support/ApplicationFixture.h"
#include "support/ScriptedMessageBoxes.h"

#include "albums/FAlbumData.h"
#include "foundation/UAppFrame.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ActnList.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

class AlbumEditorFixture : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), RegistryKey);
        Frame->Macro()->SetValues(QStringLiteral("UserPreferenceFolder"), Folder.File(QStringLiteral("user")) + '\\');
        Frame->Macro()->SetValues(QStringLiteral("FindAlbumHistory"), QStringLiteral("$(SysRegistryKey)\\FindAlbumHistory"));
        Frame->Loaded();
        Frame->OnMessageBox = ScriptedMessageBoxes(Messages, Answers);
    }
    void TearDown() override
    {
        Editor.reset();
        Drain();
        EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
        Frame.reset();
        ApplicationFixture::TearDown();
    }

    void ExpectMessage(const QString& text, vcl::TModalResult result = vcl::mrOk) { Answers.emplace_back(text, result); }
    QString StoreFile() const { return Folder.File(QStringLiteral("user\\Albums.dat")); }
    // A store file holding the albums.
    void MakeStore(std::initializer_list<const TAlbumInfo*> albums)
    {
        QDir().mkpath(Folder.Native(QStringLiteral("user")));
        TAlbums store(StoreFile(), false);
        for (const TAlbumInfo* album : albums)
            store.StoreAlbum(*album, -1);
    }
    // The editor at album Index (the index the last editor showed for -1).
    TfrmAlbumData& OpenEditor(int index = 0)
    {
        Editor.reset();
        Editor = std::make_unique<TfrmAlbumData>(nullptr);
        Editor->AfterConstruction();
        if (index >= 0)
            Editor->GoToAlbum(index);
        return *Editor;
    }
    // Executes the action once its update enabled it; false when it stayed disabled.
    static bool Run(vcl::TAction* action)
    {
        action->Update();
        return action->Enabled() && action->Execute();
    }
    // The next file dialog chooses the native path, or is cancelled for an empty one.
    static void ChooseFile(const QString& nativePath)
    {
        WhenModalOf<QFileDialog>([nativePath](QFileDialog* dialog) {
            if (nativePath.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(nativePath);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog refused " << nativePath.toStdString();
                dialog->reject();
            }
        });
    }
    // Types Text into the combo box's field as the user would.
    static void TypeInto(QWidget* combo, const QString& text)
    {
        auto* edit = combo->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        emit edit->textEdited(text);
    }
    QStringList StoredTitles()
    {
        Editor.reset();
        TAlbums store(StoreFile(), true);
        return AlbumTitles(store);
    }

    static inline const QString RegistryKey = QStringLiteral("Software\\AlbumEditorTest");

    ScratchFolder Folder;
    std::unique_ptr<TAppFrame> Frame;
    std::unique_ptr<TfrmAlbumData> Editor;
    QStringList Messages;
    TMessageScript Answers;
};
