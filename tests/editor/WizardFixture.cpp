/*
 * Sets up the ground for the wizard's tests and walks the wizard's first pages.
 * UseOwnProgramFolder redirects the program folder to the test's files, leaves no disc to search
 * and stores two papers; WriteWizardInfo and WriteTemplate then fill that folder, which has to
 * happen before the wizard reads it. ChoosePaper goes from the genre page through ChooseGenre and
 * SelectRow to the page after the paper page. TearDown puts back the global volume function that
 * UseOwnProgramFolder replaces.
 */
#include "WizardFixture.h"

#include "materials/FWizardPaper.h"
#include "materials/FWizardStart.h"

#include "document/draw/UDOUtil.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UExecuteCheck.h"

#include "controls/UBitmapButton.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

const QString WizardFixture::DiscPaperName = QStringLiteral("試験用紙 2面ディスク");
const QString WizardFixture::CasePaperName = QStringLiteral("CDケース 表紙 + 裏表紙");

namespace {

// A face to be put on a test paper; Rect holds the edges in 0.1 mm, not a position and a size.
struct TTestFace {
    QString Purpose;
    vcl::TRect Rect;
    TFaceShape Shape;
};

// Builds a paper in memory and hands its ownership to the caller; nothing is stored here.
std::unique_ptr<TFreePaperInfo> FreePaperOf(const QString& name, int width, int height,
                                            const std::vector<TTestFace>& faces)
{
    auto paper = std::make_unique<TFreePaperInfo>(nullptr);
    paper->SetPaperName(name);
    paper->SetWidth(width);
    paper->SetHeight(height);
    for (const TTestFace& shape : faces) {
        TFaceItem* face = paper->Faces()->Add();
        face->SetLeft(shape.Rect.Left);
        face->SetTop(shape.Rect.Top);
        // The edges are turned into a size: 50 to 1250 gives a width of 1200, that is 120 mm.
        face->SetWidth(shape.Rect.Right - shape.Rect.Left);
        face->SetHeight(shape.Rect.Bottom - shape.Rect.Top);
        face->SetFaceShape(shape.Shape);
        face->SetFacePurpose(shape.Purpose);
        // Just the doughnut shape gets a centre cut; a rectangular face keeps its default.
        if (shape.Shape == TFaceShape::fsDoughnut)
            face->SetCutCenter(380);
    }
    return paper;
}

} // namespace

void WizardFixture::SetUp()
{
    EditorFixture::SetUp();
    Frame->Macro()->SetValues(QStringLiteral("UsedPaperHistory"), File(QStringLiteral("UsedPaperHistory")));
    // The value refers to another macro, so it is given unexpanded.
    Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"), QStringLiteral("$(SysRegistryKey)\\UserImageHistory"));
}

void WizardFixture::UseOwnProgramFolder()
{
    Frame->Macro()->SetValues(QStringLiteral("ExeDir"), File(QStringLiteral("program\\")));
    Frame->Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QString());
    Frame->SetCDPath(QString());
    // The volume list is a replaceable global function; with an empty list and an empty CD path
    // there is no disc to look on. TearDown has to restore it for the tests that follow.
    MountedVolumes() = [] { return QStringList(); };
    QDir().mkpath(NativeFile(QStringLiteral("program")));
    // Two disc faces of 120 mm, one above the other with a gap of 3 mm (1250 to 1280), inside a
    // sheet of 130 x 250 mm.
    Papers->StorePaper(*FreePaperOf(DiscPaperName, 1300, 2500,
                                    {{QStringLiteral("CD"), {50, 50, 1250, 1250}, TFaceShape::fsDoughnut},
                                     {QStringLiteral("CD"), {50, 1280, 1250, 2480}, TFaceShape::fsDoughnut}}));
    // The cover is 120 mm square, the tray 150 x 118 mm; their order makes the cover face 0 and
    // the tray face 1.
    Papers->StorePaper(*FreePaperOf(CasePaperName, 2100, 2970,
                                    {{QStringLiteral("CDCover"), {100, 100, 1300, 1300}, TFaceShape::fsRect},
                                     {QStringLiteral("CDCaseTray"), {100, 1400, 1600, 2580}, TFaceShape::fsRect}}));
}

void WizardFixture::TearDown()
{
    MountedVolumes() = LocalVolumeRoots;
    EditorFixture::TearDown();
}

QString WizardFixture::ProgramFile(const QString& relativePath) const
{
    return File(QStringLiteral("program\\") + relativePath);
}

void WizardFixture::WriteWizardInfo(const QString& text) const
{
    const QString path = vcl::ToNativePath(ProgramFile(QStringLiteral("Data\\Template\\Wizard.dat")));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text must come with plain "\n": each one gets a "\r" in front, so a text that already
    // has "\r\n" would end up with two.
    file.write(vcl::ToCp932(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
}

QString WizardFixture::WriteTemplate(const QString& relativePath, const QString& purpose, int width, int height,
                                     const std::function<std::vector<TDrawObject*>()>& make) const
{
    TLabelData document(nullptr);
    // The purpose decides the shape: "CD" makes a disc, any other purpose a rectangle.
    const TFaceShape shape = purpose == QStringLiteral("CD") ? TFaceShape::fsDoughnut : TFaceShape::fsRect;
    // The paper leaves 10 mm around the face on each side, hence 200 more in both directions. It
    // is a temporary that lives until the end of this statement.
    document.SetPaperInfo(
        FreePaperOf(QStringLiteral("型紙"), width + 200, height + 200, {{purpose, {100, 100, 100 + width, 100 + height}, shape}})
            .get());
    TDOList list;
    for (TDrawObject* obj : make())
        list.Add(obj);
    // Make returns the bottom-most object first, and the face is written from the reversed list:
    // a, b, c goes in as c, b, a.
    ReverseObjectList(list);
    document.WriteFace(0, list);
    // The objects Make created are freed here once they are written, so a caller must not keep
    // pointers to them.
    list.FreeObjects();
    const QString fileName = ProgramFile(relativePath);
    // The folder is made through the native path, while the document is saved and answered under
    // the "\" form.
    QDir().mkpath(QFileInfo(vcl::ToNativePath(fileName)).path());
    document.SaveToFile(fileName);
    return fileName;
}

TfrmWizardPaper* WizardFixture::ChooseGenre(TfrmWizardBase& wizard, size_t index)
{
    // Works from the genre page alone; on another page the answer is null and nothing is clicked.
    TfrmWizardStart* start = PageOf<TfrmWizardStart>(wizard);
    if (!start)
        return nullptr;
    start->GenreButtons.at(index)->Click();
    return WaitForPage<TfrmWizardPaper>(wizard);
}

QStringList WizardFixture::Rows(const TfrmWizardPaper& page)
{
    QStringList rows;
    for (int i = 0; i < page.ListView1->Items()->Count(); ++i)
        rows << page.ListView1->Items()->Item(i)->Caption();
    return rows;
}

// When no row has the caption the selection stays as it was, so a wrong paper name shows up later
// and not here.
void WizardFixture::SelectRow(TfrmWizardPaper& page, const QString& caption)
{
    for (int i = 0; i < page.ListView1->Items()->Count(); ++i)
        if (page.ListView1->Items()->Item(i)->Caption() == caption)
            page.ListView1->SetSelected(page.ListView1->Items()->Item(i));
}

bool WizardFixture::ChoosePaper(TfrmWizardBase& wizard, const QString& paperName, bool sheetWizard)
{
    TfrmWizardPaper* page = ChooseGenre(wizard, 10);
    if (!page)
        return false;
    SelectRow(*page, paperName);
    vcl::TAction* action = sheetWizard ? page->actSheetWizard : page->actLabelWizard;
    // Update refreshes the action from the selected row; without a usable selection it stays
    // disabled and the answer is false.
    action->Update();
    if (!action->Enabled())
        return false;
    action->Execute();
    // The index is read after Execute, so this relies on the page changing later, from the event
    // loop. If it has not moved on by one within RunUntil's time, the answer is false.
    const int pageIndex = wizard.PageIndex();
    return RunUntil([&] { return wizard.PageIndex() == pageIndex + 1; });
}
