#pragma once
// The program folder of the user-image browsers' tests: the image extensions and the folder
// history's key defined, the history empty and the report view off.

#include "materials/MaterialFolderFixture.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

class UserImageFolderFixture : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"),
                                  QStringLiteral(".bmp;.jpg;.jpeg;.pcd;.wmf;.emf;.cbm;.gif;.png"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\MaterialTest\\UserImageHistory"));
        THistoryManager history(nullptr);
        history.SetRegistryKey(QStringLiteral("$(UserImageHistory)"));
        history.ClearHistory();
        WriteSettingBool(QStringLiteral("ImageFileViewStyle"), false);
    }
};
