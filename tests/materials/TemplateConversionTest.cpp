// The template dialog's conversion frame: shown in the advanced paper mode only, it turns the
// listed templates' previews into JPEG files named by their material IDs.
#include "materials/MaterialFolderFixture.h"
#include "materials/TemplateCatalogue.h"

#include "materials/FSaveImage.h"
#include "materials/FTemplate2.h"
#include "materials/FTemplateBrowser.h"

#include "printing/AdvancedPaperMode.h"

#include "document/faces/UFaceInfo.h"

#include "platform/core/StringList.h"
#include "platform/ui/SpeedButton.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

class TemplateConversionTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next line already uses Frame.
        MaterialFolderFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("LabelDataHistory"), QStringLiteral("$(SysRegistryKey)\\LabelDataHistory"));
        // These values outlive a dialog, so what an earlier test left in them could open the next
        // dialog on another tab or group.
        LastGroupIndex = 0;
        FTemplate2::LastTab() = 0;
        FTemplate2::LastChoice() = {};
    }
    void TearDown() override
    {
        // The mode is a global. Resetting it here also covers a test that an ASSERT ends early.
        AdvancedPaperMode = false;
        MaterialFolderFixture::TearDown();
    }
    // The face spans 100 to 1300 both ways, so it is 1200 x 1200 and only square CD faces fit it.
    static std::unique_ptr<TfrmTemplate2> Dialog()
    {
        auto dialog = std::make_unique<TfrmTemplate2>(nullptr);
        dialog->AfterConstruction();
        TFaceInfo face;
        face.FacePurpose = QStringLiteral("CD");
        face.FaceRect = {100, 100, 1300, 1300};
        dialog->SetFaceInfo(face);
        return dialog;
    }
};

TEST_F(TemplateConversionTest, TheFrameShowsOnlyInTheAdvancedPaperMode)
{
    for (const bool advanced : {false, true}) {
        AdvancedPaperMode = advanced;
        const auto dialog = Dialog();
        EXPECT_EQ(!dialog->TemplateBrowser->frameSaveImage1->isHidden(), advanced);
    }
}

TEST_F(TemplateConversionTest, ConvertingWritesTheListedPreviewsNamedByTheirIDsWithAnIndex)
{
    WriteTemplateCatalogue(Folder.path());
    AdvancedPaperMode = true;
    const auto dialog = Dialog();
    TframeSaveImage* frame = dialog->TemplateBrowser->frameSaveImage1;
    // Group 0 is the Disc folder. Its empty.vxt is missing from the list because its one face has
    // no objects.
    ASSERT_EQ(TemplateEntries(dialog->TemplateBrowser->Templates()), (QStringList{"a.vxt 0,0", "a.vxt 0,1", "b.vxt 0,0"}));
    // The handler is called directly with the button as sender, so the files can be checked as
    // soon as it returns.
    frame->btnConvert->OnClick(frame->btnConvert);
    const QDir disc(QDir(Folder.path()).filePath(QStringLiteral("Data/Template/Disc")));
    // a's two faces both come from its last entry (T002); b has no ID and keeps its name
    EXPECT_FALSE(QImage(disc.filePath(QStringLiteral("T002.jpg"))).isNull());
    EXPECT_FALSE(QImage(disc.filePath(QStringLiteral("b.jpg"))).isNull());
    EXPECT_FALSE(disc.exists(QStringLiteral("T001.jpg")));
    QFile index(disc.filePath(QStringLiteral("00.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    // The index has one image tag for each listed entry, so a.vxt counts twice although both its
    // entries share T002.jpg.
    EXPECT_EQ(index.readAll().count("<IMG SRC="), 3);
}

} // namespace
