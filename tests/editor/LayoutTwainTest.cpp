// The layout editor's "TWAIN取り込み(&T)...": a scan from SANE's test device becomes a new
// image whose property dialog follows; a cancelled selection adds nothing.

#include "LayoutFixture.h"

#include "editor/properties/FIllustProperty.h"

#include "materials/UTwain.h"

#include "document/objects/ULOImage.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"

#include "support/SourceWindowDriver.h"
#include "support/WhenModalOf.h"

namespace {

// Scans through the layout editor's command with the dialogs answered by handlers, and checks both
// ends: a cancelled selection and a finished scan. SetUp starts the TWAIN manager once the fixture
// is up, and TearDown finishes it before the fixture goes. The dialogs follow one another, so
// their handlers are nested, each one arming the next before the click that leads to it.
class LayoutTwain : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        InitializeTwainManager();
        RegisterImageEditor();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\LayoutTwainTest\\UserImageHistory"));
        ActionHistory->Clear();
    }
    void TearDown() override
    {
        FinalizeTwainManager();
        LayoutFixture::TearDown();
    }
    // The source selection picks the first device (or is cancelled).
    static void WhenSelection(bool pick, std::function<void()> then = {})
    {
        // Captured by value, because the handler runs after WhenSelection has returned.
        WhenModal([pick, then](QWidget* selection) {
            ASSERT_EQ(selection->objectName(), QStringLiteral("SourceSelection")) << "no picker comes first";
            // Runs before the click: choosing a source brings up its window, whose handler must be
            // waiting by then.
            if (then)
                then();
            selection->findChild<QAbstractButton*>(pick ? QStringLiteral("Select") : QStringLiteral("Cancel"))->click();
        });
    }
};

} // namespace

TEST_F(LayoutTwain, TheTwainCommandScansIntoANewImage)
{
    WhenSelection(false);
    Layout()->actTwain->Execute();
    Drain();
    EXPECT_TRUE(Site()->DrawObjects().empty());
    EXPECT_EQ(ActionHistory->Count(), 0);

    WhenSelection(true, [] {
        WhenSourceWindow([] {
            // Armed before "Scan" is pressed, since the property dialog follows the finished scan.
            WhenModalOf<TfrmIllustProperty>([](TfrmIllustProperty& dialog) { dialog.btnOk->Click(); });
            ClickSourceButton("Scan");
        });
    });
    Layout()->actTwain->Execute();
    Drain();
    ASSERT_EQ(Site()->DrawObjects().size(), 1u);
    auto* image = dynamic_cast<TLOImage*>(Site()->DrawObjects().front());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ImageSource(), TImageSource::isTwain);
    EXPECT_GT(image->ImageData()->Picture()->Width(), 0);
    // The scan and the property dialog together make a single undo step.
    EXPECT_EQ(ActionHistory->Count(), 1);
}
