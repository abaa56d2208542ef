/*
 * Builds the surroundings the editor's tests run in and takes them down again. SetUp initializes
 * the program's units, then creates a frame with its macros, then a paper database in a scratch
 * folder, which it publishes through the printing services. Tests queue the messages they expect,
 * create the main window and write input files with the helpers. TearDown removes the window
 * first, then the services, the papers and the frame, and finalizes the units last.
 */
#include "EditorFixture.h"

#include "document/creator/TestLabelDocuments.h"

#include "document/draw/UAction.h"
#include "document/draw/UCurveGhost.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDSAStandardSet.h"
#include "document/draw/UDesigner.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/draw/UGhost.h"
#include "document/text/UImageFont.h"
#include "document/creator/ULOCreator.h"
#include "document/objects/ULORect.h"
#include "document/label/ULabelData.h"
#include "document/draw/ULineGhost.h"
#include "document/draw/UMoveGhost.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"
#include "document/draw/URectGhost.h"
#include "document/text/USimpleText.h"
#include "document/draw/UTextGhost.h"
#include "document/text/UTextUtil.h"

#include "editor/EditorViewState.h"
#include "editor/properties/FDateProperty.h"
#include "editor/properties/FJANCodeProperty.h"
#include "editor/properties/FLineProperty.h"
#include "editor/properties/FOLEProperty.h"
#include "editor/properties/FRectProperty.h"
#include "editor/properties/FTextProperty.h"
#include "editor/MainWindowServices.h"
#include "printing/AdvancedPaperMode.h"
#include "printing/PrintingServices.h"

#include "foundation/UAppFrame.h"

#include "imaging/UCanvas.h"
#include "imaging/USafetyBitmap.h"

#include "platform/core/NativePath.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

const QString EditorFixture::MatrixPaperName = QStringLiteral("試験用紙 2x1");
const QString EditorFixture::FreePaperName = QStringLiteral("試験用紙 ディスク");

namespace {

const QString RegistryKey = QStringLiteral("Software\\EditorTest");

// A disc and a card on a sheet of 128 x 182 mm.
std::unique_ptr<TFreePaperInfo> FreePaper()
{
    auto paper = std::make_unique<TFreePaperInfo>(nullptr);
    paper->SetPaperName(EditorFixture::FreePaperName);
    // Lengths are in tenths of a millimetre, so 1280 is 128 mm.
    paper->SetWidth(1280);
    paper->SetHeight(1820);
    TFaceItem* disc = paper->Faces()->Add();
    disc->SetLeft(40);
    disc->SetTop(20);
    disc->SetWidth(1200);
    disc->SetHeight(1200);
    disc->SetFaceShape(TFaceShape::fsDoughnut);
    disc->SetCutCenter(380);
    // The card starts at 1250, 3 mm below the disc's lower edge at 20 + 1200 = 1220, and ends at
    // 1800, still on the sheet of 1820.
    TFaceItem* card = paper->Faces()->Add();
    card->SetLeft(180);
    card->SetTop(1250);
    card->SetWidth(910);
    card->SetHeight(550);
    return paper;
}

} // namespace

std::unique_ptr<TMatrixPaperInfo> EditorFixture::MatrixPaper(const QString& name, int columns, int rows,
                                                            int faceMargin)
{
    // The leading colons select the free function. Without them the name would find this member,
    // which takes other arguments, and the call would not compile.
    auto paper = ::MatrixPaper(columns, rows);
    paper->SetPaperName(name);
    paper->SetFaceMargin(faceMargin);
    return paper;
}

void EditorFixture::SetUp()
{
    ApplicationFixture::SetUp();
    // A failure here leaves SetUp early. The test body is then skipped but TearDown still runs, so
    // it has to cope with a window, papers and a frame that were never created.
    ASSERT_TRUE(Folder.isValid());
    InitializeSafetyBitmap();
    InstallCanvasHooks();
    InitializeTextUtil();
    InitializeSimpleText();
    InitializeGhostList();
    // Set up before the four designer registrations below. TearDown finalizes these units in the
    // reverse order.
    InitializeDesignerList();
    RegisterLineGhostDesigner();
    RegisterRectGhostDesigner();
    RegisterCurveGhostDesigner();
    RegisterTextGhostDesigner();
    InitializeActionHistory();
    RegisterPaperClasses();
    RegisterLOCreator();
    RegisterLineEditor();
    RegisterRectEditor();
    RegisterTextEditor();
    RegisterJANCodeEditor();
    RegisterDateEditor();
    RegisterOLEEditor();
    RegisterDrawSiteActionClasses();
    RegisterLabelDataClasses();

    // Removes settings left by an earlier run before the frame exists. The leading backslash makes
    // the path start at the root key.
    vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
    Frame = std::make_unique<TAppFrame>(nullptr);
    TMacroString* macro = Frame->Macro();
    macro->SetValues(QStringLiteral("AppName"), QStringLiteral("ラベル試験"));
    macro->SetValues(QStringLiteral("SysRegistryKey"), RegistryKey);
    // Refers to the macro set just above, so the history lands under
    // Software\EditorTest\OpenFileHistory, inside the key that SetUp deletes.
    macro->SetValues(QStringLiteral("OpenFileHistory"), QStringLiteral("$(SysRegistryKey)\\OpenFileHistory"));
    macro->SetValues(QStringLiteral("LabelDataHistory"), QStringLiteral("$(SysRegistryKey)\\LabelDataHistory"));
    macro->SetValues(QStringLiteral("CDPathHistory"), QStringLiteral("$(SysRegistryKey)\\CDPathHistory"));
    macro->SetValues(QStringLiteral("TitleBarFormat"), QStringLiteral("$(AppName) - %s"));
    macro->SetValues(QStringLiteral("OpenDataFilter"), QStringLiteral("%sデータ(*.%s)|*.%s|すべてのファイル(*.*)|*.*"));
    macro->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.jpg;.jpeg;.png"));
    macro->SetValues(QStringLiteral("ColorSpecHistory"), File(QStringLiteral("ColorSpec.hst")));
    // Taken from beside the test program, unlike the colour history, which lives in the scratch
    // folder.
    macro->SetValues(QStringLiteral("CoonsDistortionData"),
                     vcl::FromNativePath(QCoreApplication::applicationDirPath() + QStringLiteral("/labeldesigner.cdd")));
    Frame->Loaded(); // the built-in macros, the application's title
    // Comes after Loaded, which sets a title itself and would replace this one.
    FApplication->SetTitle(QStringLiteral("ラベル試験"));
    // The handler works on the fixture's own lists, so a test can add expected messages at any
    // time before they appear.
    Frame->OnMessageBox = ScriptedMessageBoxes(Messages, Answers);

    Papers = std::make_unique<TPapersV2>(File(QStringLiteral("papers.ppr")), false, true);
    Papers->AddExtraInfo(std::make_unique<TExInfoBase>(QStringLiteral("ExtraInfos")));
    Papers->AddExtraInfo(std::make_unique<TImageInfoBase>(QStringLiteral("PaperImages")));
    Papers->StorePaper(*MatrixPaper(MatrixPaperName, 2, 1));
    Papers->StorePaper(*FreePaper());
    Papers->Save();
    // A plain pointer; the fixture stays the owner, and TearDown clears the services before it
    // frees the papers.
    PrintingServices().Papers = Papers.get();
}

void EditorFixture::TearDown()
{
    // The window goes while the services, papers and frame it was built on still exist. Deleting
    // null is harmless for tests that made no window.
    delete Main;
    Main = nullptr;
    Drain();
    // An answer left over means that an expected message never came, which fails the test just as
    // an unexpected message does.
    EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
    MainWindowServices() = TMainWindowServices();
    PrintingServices() = TPrintingServices();
    Papers.reset();
    Frame.reset();
    // These outlive the fixture. Without the reset, a zoom or paper mode set in one test would
    // carry over to the next in the same process.
    LayoutZoom = 0;
    SheetZoom = 0;
    AdvancedPaperMode = false;
    MoveSettings = TMoveSettings();
    FinalizeImageFont();
    FinalizeActionHistory();
    FinalizeDesignerList();
    FinalizeGhostList();
    FinalizeSimpleText();
    FinalizeTextUtil();
    FinalizeSafetyBitmap();
    ApplicationFixture::TearDown();
}

void EditorFixture::ExpectMessage(const QString& text, vcl::TModalResult result)
{
    // Appended at the end, so several expectations keep the order of the calls.
    Answers.emplace_back(text, result);
}

QString EditorFixture::File(const QString& name) const
{
    return vcl::FromNativePath(Folder.filePath(name));
}

// Meant for Qt's own classes such as QFile; File names the same place in the form the program's
// classes take.
QString EditorFixture::NativeFile(const QString& name) const
{
    return Folder.filePath(name);
}

// A second call frees the previous window, so references to that one become invalid. The fixed
// size keeps the layout the same from test to test.
TfrmMain& EditorFixture::CreateMainWindow()
{
    delete Main;
    Main = new TfrmMain(nullptr);
    Main->AfterConstruction();
    Main->resize(800, 600);
    Main->show();
    Drain();
    return *Main;
}

QString EditorFixture::WriteDocument(const QString& name, int sheets)
{
    TLabelData document(nullptr);
    document.SetPaperInfo(MatrixPaper(MatrixPaperName, 2, 1).get());
    for (int sheet = 0; sheet < sheets; ++sheet) {
        // The document already has its first sheet, so three sheets need two calls.
        if (sheet > 0)
            document.NewSheet();
        for (int face = 0; face < 2; ++face) {
            TDOList list;
            auto* box = new TLORect(nullptr);
            // The left edge is 10 + sheet * 10 + face: sheet 2, face 1 gives 31. With two faces to
            // a sheet no two rectangles share a value.
            box->SetLogRect({10 + sheet * 10 + face, 10, 200, 100});
            list.Add(box);
            document.WriteFace(face, list);
            // The boxes still belong to this function after WriteFace and are freed before the
            // next face begins.
            list.FreeObjects();
        }
    }
    const QString fileName = File(name);
    document.SaveToFile(fileName);
    return fileName;
}

QString EditorFixture::WriteTextFile(const QString& name)
{
    QFile file(NativeFile(name));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a label document\n");
    // The file is closed when this function returns, so its text is written out before the caller
    // opens it.
    return File(name);
}
