/*
 * Prepares a wizard on a program folder of its own for the label wizard tests. SetUp writes a
 * catalogue and three disc templates into that folder and only then opens the wizard on its first
 * page, so that it finds them. The helpers lead to the design page, list the templates it offers,
 * query actions and write test pictures.
 */
#include "LabelWizardFixture.h"

#include "materials/UTemplateList.h"

#include "document/objects/ULORect.h"
#include "document/objects/ULOWizardText.h"

#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Two templates share genre number 1 and one has number 2, so filtering by genre gives lists of
// different length.
const QString Catalogue = QStringLiteral(
    "[ジャンル]\nラベル=\n"
    "[ラベル]\n標準=CD,Disc,CDCover,Cover,CDCaseTray,Tray\n"
    "[Design.Genre]\nシンプル=\nカラフル=\n"
    "[File.Genre]\nsimple.vxt=1\nplain.vxt=1\ncolour.vxt=2\n");

} // namespace

// The object is created without an owner, so the caller has to pass it on or free it.
TLOWizardText* WizardText(const QString& caption, const QString& text, const vcl::TRect& rect)
{
    auto* obj = new TLOWizardText(nullptr);
    obj->SetLogRect(rect);
    obj->SetwizInputEnable(true);
    obj->SetwizInputCaption(caption);
    vcl::TStringList lines;
    // Splits the text at line breaks, so a track column such as the first one below becomes two
    // lines.
    lines.SetText(text);
    obj->SetText(&lines);
    return obj;
}

TLORect* Box(const vcl::TRect& rect)
{
    auto* box = new TLORect(nullptr);
    box->SetLogRect(rect);
    return box;
}

void LabelWizardFixture::SetUp()
{
    WizardFixture::SetUp();
    // Comes before any file is written, so that the catalogue and the templates go into the test's
    // folder.
    UseOwnProgramFolder();
    WriteWizardInfo(Catalogue);
    // A disc template of 118 mm: a box, a title and two track columns.
    WriteTemplate(QStringLiteral("Data\\Template\\Disc\\simple.vxt"), QStringLiteral("CD"), 1180, 1180, [] {
        // Sizes are tenths of a millimetre. The two track columns meet at x = 600 and have the
        // same height, with two lines of text each.
        return std::vector<TDrawObject*>{Box({100, 100, 590, 590}),
                                         WizardText(QStringLiteral("タイトル"), QStringLiteral("題名"), {200, 200, 900, 300}),
                                         WizardText(QStringLiteral("曲名1"), QStringLiteral("一\n二"), {200, 400, 600, 700}),
                                         WizardText(QStringLiteral("曲名2"), QStringLiteral("三\n四"), {600, 400, 1000, 700})};
    });
    WriteTemplate(QStringLiteral("Data\\Template\\Disc\\plain.vxt"), QStringLiteral("CD"), 1180, 1180,
                  [] { return std::vector<TDrawObject*>{Box({0, 0, 100, 100})}; });
    WriteTemplate(QStringLiteral("Data\\Template\\Disc\\colour.vxt"), QStringLiteral("CD"), 1180, 1180,
                  [] { return std::vector<TDrawObject*>{Box({0, 0, 200, 200})}; });
    StartWizard();
}

void LabelWizardFixture::TearDown()
{
    // The wizard was given a plain pointer to the papers, so it goes before the base class frees
    // them.
    Wizard.reset();
    WizardFixture::TearDown();
}

// Can be called again to start afresh; the previous wizard is then destroyed and its pages with
// it.
void LabelWizardFixture::StartWizard()
{
    Wizard = std::make_unique<TfrmWizardBase>(nullptr, Papers.get());
    Wizard->AfterConstruction();
    Wizard->show();
    Wizard->ShowPage(0);
}

// Answers null if the disc paper cannot be chosen, so callers have to check before they use the
// page.
TfrmWizardDesign* LabelWizardFixture::DesignPage()
{
    if (!ChoosePaper(*Wizard, DiscPaperName, false))
        return nullptr;
    return PageOf<TfrmWizardDesign>(*Wizard);
}

QStringList LabelWizardFixture::TemplateNames(const TfrmWizardDesign& page) const
{
    QStringList names;
    // The filter yields positions in the full template list, not templates. Only the file name is
    // kept, so the path written for simple.vxt comes back as simple.vxt.
    for (int index : page.FilteredTemplates())
        names << vcl::ExtractFileName(page.Templates().GetItem(index)->FileName);
    return names;
}

bool LabelWizardFixture::Enabled(vcl::TAction* action)
{
    action->Update();
    return action->Enabled();
}

QString LabelWizardFixture::WritePicture(const QString& name, int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // Qt picks the image format from the suffix of the name, so the name needs one that Qt can
    // write.
    EXPECT_TRUE(image.save(NativeFile(name)));
    return File(name);
}
