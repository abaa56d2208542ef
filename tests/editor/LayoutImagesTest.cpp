// The layout editor's image command "イメージファイル(&F)...".

#include "LayoutFixture.h"

#include "editor/properties/FIllust2.h"
#include "editor/properties/FIllustProperty.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"

namespace {

// Runs the image file command against a modal handler that is armed beforehand, and checks that
// cancelling adds neither an object nor an undo step. SetUp opens the fixture first, then
// registers the image editor and gives the macros an extension list and a history key of the
// test's own. It clears the undo history last, so the later count of 0 is about the command alone.
class LayoutImages : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        RegisterImageEditor();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.png;.jpg"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\LayoutImagesTest\\UserImageHistory"));
        ActionHistory->Clear();
    }
};

} // namespace

TEST_F(LayoutImages, TheImageFileCommandStartsWithThePickerWhoseCancelAddsNothing)
{
    EXPECT_EQ(Layout()->actImageFile->Caption(), QStringLiteral("イメージファイル(&F)..."));
    Layout()->actImageFile->Update();
    ASSERT_TRUE(Layout()->actImageFile->Enabled());
    bool picker = false;
    // Armed before Execute, which does not return while the modal picker is open.
    WhenModal([&picker](QWidget* modal) {
        auto* shown = dynamic_cast<TfrmIllust2*>(modal);
        picker = shown != nullptr;
        if (shown)
            shown->btnCancel->click();
    });
    Layout()->actImageFile->Execute();
    Drain();
    EXPECT_TRUE(picker);
    EXPECT_TRUE(Site()->DrawObjects().empty());
    EXPECT_EQ(ActionHistory->Count(), 0);
}
