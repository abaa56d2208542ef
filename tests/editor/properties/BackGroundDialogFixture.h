#pragma once
// The background dialog's tests: the picture fixture with the background catalogue in the
// program folder, the background designer registered, a background of a 120 x 60 mm CD
// face on the site, and the dialog opened on a background.

#include "PicturePageFixture.h"

#include "materials/BackGroundCatalogue.h"

#include "editor/properties/FBackGround2002.h"
#include "editor/properties/FBackImageBrowser.h"
#include "editor/properties/FBackImageEditor.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FImageBrowser.h"

#include "document/objects/ULOBackImage.h"
#include "document/papers/UPaperInfo.h"
#include "platform/core/NativePath.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/SpeedButton.h"

#include <memory>

class BackGroundDialogFixture : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.jpg;.png"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"), QStringLiteral("$(SysRegistryKey)\\UserImageHistory"));
        WriteBackGroundCatalogue(vcl::ToNativePath(ProgramFile(QString())));
        BackGroundDialogValues() = {};
        BackImageEditorValues() = {};
        BackEntryIndex = BackSubGenreIndex = 0;
        RegisterBackgroundEditor();
        TFaceInfo face;
        face.FaceRect = {0, 0, 1200, 600};
        face.FacePurpose = QStringLiteral("CD");
        Back = new TLOBackImage2004(Site);
        Back->SetFaceInfo(&face);
        Back->SetLogRect({0, 0, 1200, 600});
        Site->AddObject(Back);
    }
    void TearDown() override
    {
        Dialog.reset();
        BackGroundDialogValues() = {};
        BackImageEditorValues() = {};
        PicturePageFixture::TearDown();
    }
    TfrmBackGround2002& Open(TLOBackImage2004& image)
    {
        Dialog = std::make_unique<TfrmBackGround2002>(nullptr);
        Dialog->AfterConstruction();
        Dialog->SetBackImage(&image);
        return *Dialog;
    }
    static void Press(vcl::TSpeedButton* button)
    {
        button->SetDown(true);
        button->OnClick(button);
    }
    // The collection picture Index of the shown kind, as a click in the browser applies it.
    void PickCollection(TfrmBackGround2002& dialog, int index)
    {
        dialog.BackBrowser->Pane->Browser->SetSelectedIndex(index);
        dialog.actSingleClick->Execute();
    }
    QString Collection(const QString& name) const { return ProgramFile(QStringLiteral("Data\\BackGrnd\\") + name); }

    TLOBackImage2004* Back = nullptr;
    std::unique_ptr<TfrmBackGround2002> Dialog;
};
