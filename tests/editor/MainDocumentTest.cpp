// The main window's document commands: new, open, save, save as, the save prompt, the
// template application and the field texts.
#include "EditorFixture.h"

#include "editor/EditorViewState.h"
#include "editor/FLayout.h"

#include "materials/UTemplateList.h"

#include "controls/UFormPanel.h"

#include "document/draw/UDOList.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULORectBase.h"
#include "document/objects/ULOText.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "foundation/UAppFrame.h"
#include "foundation/UDocFile.h"
#include "foundation/UHistoryManager.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <gtest/gtest.h>

namespace {

// Runs the main window's document commands on real files and checks what they leave behind: the
// document, its file name and modified flag, the caption, the recent files and the hosted view.
// Questions, messages and file dialogs are armed before a command, because it does not return
// until they are answered. Whether a document was replaced or kept is told by comparing its
// address before and after. Faces are read back through FaceLefts, as left edges, or as the bytes
// of their streams.
const QString ModifiedQuestion = QStringLiteral("データが修正されています\r\n保存しますか？");
const QString NotADocument = QStringLiteral("指定されたファイルは「ラベル試験」のデータではありません");
const QString SaveFailed = QStringLiteral("データの保存に失敗しました");

// Adds to the editor fixture what the tests share: reading a face back, answering the file dialog
// and making a document with unsaved changes.
class MainDocument : public EditorFixture {
protected:
    // The left edges of face N's objects in the open document.
    std::vector<int> FaceLefts(int face) const
    {
        TDOList list;
        // Fills the list with objects made for this call, which is why they are freed below once
        // their edges are taken.
        Main->Document()->ReadFace(face, list);
        std::vector<int> lefts;
        for (TDrawObject* object : list) {
            vcl::TRect rect;
            // A cast to a reference throws for an object that is no TLORectBase, so an unexpected
            // kind ends the test and is not skipped.
            dynamic_cast<TLORectBase&>(*object).GetLogRect(rect);
            lefts.push_back(rect.Left);
        }
        list.FreeObjects();
        return lefts;
    }
    // The next file dialog chooses the native path, or is cancelled for an empty one.
    static void ChooseInFileDialog(const QString& nativePath)
    {
        // The path is copied into the handler, which runs only when a later command opens the
        // dialog.
        WhenModal([nativePath](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The dialog still has to be closed when nothing is chosen, or the command would wait
            // for it.
            if (nativePath.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(nativePath);
            // QFileDialog's accept is protected, so it is called by name. The direct connection
            // makes it finish before the next line asks whether the dialog has closed.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            // A dialog that refuses the name stays open. Rejecting it lets the command return, and
            // the test fails with a message where it would hang.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog refused " << nativePath.toStdString();
                dialog->reject();
            }
        });
    }
    // A new label on the fixture's papers, then a change of the document.
    TfrmMain& ModifiedNewLabel()
    {
        TfrmMain& main = CreateMainWindow();
        // EXPECT and not ASSERT, since a fatal assertion cannot return from a function that has a
        // result.
        EXPECT_TRUE(main.NewLabelData(true));
        // The flag alone is enough to make the window ask; the content need not change.
        main.Document()->SetModified(true);
        return main;
    }
};

} // namespace

TEST_F(MainDocument, ANewLabelTakesTheDefaultPaperOrElsePaperZero)
{
    struct TCase {
        QString Setting;
        bool Landscape;
        bool DefaultDesign;
        QString Paper;
        bool Separately;
    };
    // An empty setting and the name of a paper that does not exist both end at paper zero, the
    // matrix paper. The landscape and design settings still apply in that case: the second row
    // gives landscape and a shared design.
    const TCase cases[] = {
        {QString(), false, true, MatrixPaperName, true},
        {QStringLiteral("無い用紙"), true, false, MatrixPaperName, false},
        // a free paper designs each face whatever the setting says
        {FreePaperName, false, false, FreePaperName, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Setting.toStdString());
        WriteSettingString(QStringLiteral("DefaultPaperName"), c.Setting);
        WriteSettingBool(QStringLiteral("DefaultLandScape"), c.Landscape);
        WriteSettingBool(QStringLiteral("DefaultDesign"), c.DefaultDesign);
        TfrmMain& main = CreateMainWindow();
        // Any value other than 0 will do: it shows that the new label returns the editor to the
        // automatic zoom.
        LayoutZoom = 150;
        // Kept for comparing addresses only, since the new label takes this document's place.
        const TLabelData* before = main.Document();
        ASSERT_TRUE(main.NewLabelData(true));
        const TLabelData* document = main.Document();
        EXPECT_NE(document, before);
        EXPECT_EQ(document->GetPaperInfo()->PaperName(), c.Paper);
        EXPECT_EQ(document->GetPaperInfo()->Landscape(), c.Landscape);
        EXPECT_EQ(document->SeparatelyDesign(), c.Separately);
        EXPECT_FALSE(main.IsDocumentModified());
        EXPECT_EQ(main.FileName(), QString());
        EXPECT_EQ(main.Caption(), QStringLiteral("ラベル試験 - 新規作成"));
        EXPECT_EQ(LayoutZoom, 0);
        EXPECT_NE(dynamic_cast<TfrmLayout*>(main.FormPanel1->HostedForm()), nullptr);
        EXPECT_FALSE(document->SheetMode());
    }
}

TEST_F(MainDocument, WithoutAnyPaperNoNewLabelIsMadeAndTheDocumentStays)
{
    TfrmMain& main = CreateMainWindow();
    // Deletes from the front until none is left, so the index stays valid while the list shrinks.
    while (Papers->GetCount() > 0)
        Papers->DeletePaper(0);
    const TLabelData* before = main.Document();
    EXPECT_FALSE(main.NewLabelData(true));
    // The old document has to survive the failure, so a new one may take its place only once a
    // paper is found.
    EXPECT_EQ(main.Document(), before);
}

TEST_F(MainDocument, OpeningTakesTheFileWithItsOwnOrTheGivenSheetAndFace)
{
    const QString fileName = WriteDocument(QStringLiteral("three.vxf"), 3);
    struct TCase {
        int SheetNo, FaceNo;
        int Sheet, Face;
    };
    // the file stores sheet 2 (the last one written) and face 0; numbers beyond it take 0
    const TCase cases[] = {{-1, -1, 2, 0}, {1, 1, 1, 1}, {7, 5, 0, 0}, {-1, 2, 2, 0}};
    TfrmMain& main = CreateMainWindow();
    // The cases run in the same window, so from the second on the file is opened over a document
    // that is already loaded.
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.SheetNo << " " << c.FaceNo);
        LayoutZoom = 200;
        ASSERT_TRUE(main.LoadLabelFile(fileName, c.SheetNo, c.FaceNo));
        EXPECT_EQ(main.Document()->CurrentSheetNo(), c.Sheet);
        EXPECT_EQ(main.Document()->CurrentLabelNo(), c.Face);
        // The one object of a face tells where it came from: its left edge is 10 + 10 * sheet +
        // face. Sheet 1 with face 1 gives 21, and the case 7, 5 falls back to sheet 0 and face 0
        // and gives 10.
        EXPECT_EQ(FaceLefts(c.Face), (std::vector<int>{10 + c.Sheet * 10 + c.Face}));
        EXPECT_EQ(main.FileName(), fileName);
        EXPECT_EQ(main.Caption(), QStringLiteral("ラベル試験 - three.vxf"));
        EXPECT_FALSE(main.IsDocumentModified());
        EXPECT_EQ(LayoutZoom, 0);
        EXPECT_NE(dynamic_cast<TfrmLayout*>(main.FormPanel1->HostedForm()), nullptr);
    }
    // An empty name opens nothing.
    EXPECT_FALSE(main.LoadLabelFile(QString(), -1, -1));
}

TEST_F(MainDocument, AFileThatIsNoDocumentKeepsTheOpenOneAndLeavesTheRecentFiles)
{
    TfrmMain& main = CreateMainWindow();
    const QString good = WriteDocument(QStringLiteral("good.vxf"), 1);
    ASSERT_TRUE(main.OpenFile(good));
    const TLabelData* document = main.Document();
    // The view is remembered as well as the document: a failed opening must not even rebuild the
    // editor.
    const vcl::TCustomForm* view = main.FormPanel1->HostedForm();
    // Documents of two sheets, the second one current, with one stream of what the view
    // shows replaced: the current face, the other sheet's settings (its tab's name), the
    // sheet list.
    const auto damaged = [this](const QString& name, const QString& path, const QByteArray& bytes) {
        // Starts from a sound file, so that the one replaced stream is all that is wrong with it.
        const QString fileName = WriteDocument(name, 2);
        TFileStorage storage(fileName, vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        // Creating the stream anew drops its old content. The stream is declared after the storage
        // and so is destroyed before it, and both are closed when the lambda returns, before the
        // window opens the file.
        TDocStream stream(storage, path, vcl::fmCreate);
        stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
        return fileName;
    };
    // A text file, a missing file and three damaged documents. The lengths of the byte arrays are
    // given because the data contains zero bytes, at which a plain string would end.
    const QString bad[] = {
        WriteTextFile(QStringLiteral("notes.txt")),
        File(QStringLiteral("missing.vxf")),
        damaged(QStringLiteral("face.vxf"), QStringLiteral("Sheets\\NameList1\\NameList0"),
                QByteArray("ZLIBCompress\x1A\x40\x00\x00\x00garbage", 24)),
        damaged(QStringLiteral("tab.vxf"), QStringLiteral("Sheets\\NameList0\\Info"), QByteArray("\xFF\x0A\x00", 3)),
        damaged(QStringLiteral("sheets.vxf"), QStringLiteral("Sheets\\NameList"), QByteArray(4, '\0')),
    };
    for (const QString& fileName : bad) {
        SCOPED_TRACE(fileName.toStdString());
        // Put among the recent files first, so that its removal can be seen.
        main.hmOpenFile->Add(fileName);
        ExpectMessage(NotADocument);
        EXPECT_FALSE(main.OpenFile(fileName));
        EXPECT_EQ(main.Document(), document);
        EXPECT_EQ(main.FormPanel1->HostedForm(), view);
        EXPECT_EQ(main.FileName(), good);
        EXPECT_EQ(main.Caption(), QStringLiteral("ラベル試験 - good.vxf"));
        EXPECT_FALSE(main.hmOpenFile->GetItems().contains(fileName));
    }
    // The good file is still listed: a failure takes out the failing name and no other.
    EXPECT_EQ(main.hmOpenFile->GetItems(), (QStringList{good}));
}

TEST_F(MainDocument, SaveWritesTheFileAndSaveAsAdoptsANameOnlyOnceItIsWritten)
{
    TfrmMain& main = ModifiedNewLabel();
    // without a name the save asks for one
    const QString first = File(QStringLiteral("first.vxf"));
    // The dialog works with native paths while the window keeps the name in the form File() gives,
    // hence the conversion here and the plain name in the comparison below.
    ChooseInFileDialog(vcl::ToNativePath(first));
    main.actSave->Execute();
    EXPECT_EQ(main.FileName(), first);
    EXPECT_FALSE(main.IsDocumentModified());
    EXPECT_TRUE(QFile::exists(vcl::ToNativePath(first)));
    EXPECT_EQ(main.Caption(), QStringLiteral("ラベル試験 - first.vxf"));
    EXPECT_GT(main.Document()->LastSave(), 0);
    // Saving under a new name enters it among the recent files, not only opening does.
    EXPECT_EQ(main.hmOpenFile->GetItems(), (QStringList{first}));

    // a cancelled save as changes nothing
    main.Document()->SetModified(true);
    // An empty path makes the helper cancel the dialog.
    ChooseInFileDialog(QString());
    main.actSaveAs->Execute();
    EXPECT_EQ(main.FileName(), first);
    EXPECT_TRUE(main.IsDocumentModified());

    // a save as that fails keeps the old name
    ExpectMessage(SaveFailed);
    // The folder does not exist, so the dialog is accepted and the writing is what fails. Had the
    // window taken the name before writing, it would now carry that of a file that was never made.
    ChooseInFileDialog(NativeFile(QStringLiteral("no such folder/second.vxf")));
    main.actSaveAs->Execute();
    EXPECT_EQ(main.FileName(), first);
    EXPECT_EQ(main.Caption(), QStringLiteral("ラベル試験 - first.vxf"));
    EXPECT_TRUE(main.IsDocumentModified());

    const QString second = File(QStringLiteral("second.vxf"));
    ChooseInFileDialog(vcl::ToNativePath(second));
    main.actSaveAs->Execute();
    EXPECT_EQ(main.FileName(), second);
    EXPECT_FALSE(main.IsDocumentModified());
    EXPECT_TRUE(QFile::exists(vcl::ToNativePath(second)));
}

TEST_F(MainDocument, TheSavePromptDecidesWhetherNewOpenAndCloseGoOn)
{
    const QString other = WriteDocument(QStringLiteral("other.vxf"), 1);
    struct TCase {
        const char* Name;
        std::function<bool(TfrmMain&)> Command;
    };
    const TCase commands[] = {
        {"new", [](TfrmMain& main) { return main.NewLabelData(true); }},
        {"open", [&](TfrmMain& main) { return main.OpenFile(other); }},
        {"close", [](TfrmMain& main) { return main.CloseQuery(); }},
    };
    // Each command meets the same answers in turn: Cancel, Yes with a cancelled file dialog, No,
    // and no question at all.
    for (const TCase& c : commands) {
        SCOPED_TRACE(c.Name);
        // Cancel stops the command
        TfrmMain& main = ModifiedNewLabel();
        const TLabelData* document = main.Document();
        ExpectMessage(ModifiedQuestion, vcl::mrCancel);
        EXPECT_FALSE(c.Command(main));
        EXPECT_EQ(main.Document(), document);
        // Yes on a never-saved document asks for a name: cancelled, nothing goes on
        ExpectMessage(ModifiedQuestion, vcl::mrYes);
        // The save cannot be finished without a name, and an unfinished save must stop the command
        // just as Cancel does, or the changes would be lost.
        ChooseInFileDialog(QString());
        EXPECT_FALSE(c.Command(main));
        EXPECT_EQ(main.Document(), document);
        EXPECT_TRUE(main.IsDocumentModified());
        // No goes on without saving
        ExpectMessage(ModifiedQuestion, vcl::mrNo);
        // From here on the remembered pointer is not used again, because new and open replace the
        // document it points to.
        EXPECT_TRUE(c.Command(main));
        // an unmodified document asks nothing
        main.Document()->SetModified(false);
        EXPECT_TRUE(c.Command(main));
    }
    // Yes with a name saves, then goes on
    TfrmMain& main = ModifiedNewLabel();
    const QString saved = File(QStringLiteral("saved.vxf"));
    ExpectMessage(ModifiedQuestion, vcl::mrYes);
    ChooseInFileDialog(vcl::ToNativePath(saved));
    // Two files are involved: the changes go to saved.vxf, and then other.vxf is opened and gives
    // the window its name.
    EXPECT_TRUE(main.OpenFile(other));
    EXPECT_TRUE(QFile::exists(vcl::ToNativePath(saved)));
    EXPECT_EQ(main.FileName(), other);
}

TEST_F(MainDocument, ADocumentWrittenAndReadBackThroughTheWindowEqualsTheOriginal)
{
    const QString original = WriteDocument(QStringLiteral("original.vxf"), 2);
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.OpenFile(original));
    const QString copy = File(QStringLiteral("copy.vxf"));
    ChooseInFileDialog(vcl::ToNativePath(copy));
    main.actSaveAs->Execute();
    ASSERT_EQ(main.FileName(), copy);

    // Both files are read into documents apart from the window, so the comparison is about what
    // was written and not about what the window holds.
    TLabelData read(nullptr), expected(nullptr);
    read.LoadFromFile(copy);
    expected.LoadFromFile(original);
    ASSERT_EQ(read.GetSheetCount(), expected.GetSheetCount());
    for (int sheet = 0; sheet < expected.GetSheetCount(); ++sheet) {
        // Both documents move to the same sheet first, since the paper and the face streams are
        // those of the current sheet.
        read.SetCurrentSheetNo(sheet);
        expected.SetCurrentSheetNo(sheet);
        EXPECT_EQ(read.GetPaperInfo()->PaperName(), expected.GetPaperInfo()->PaperName());
        for (int face = 0; face < 2; ++face) {
            SCOPED_TRACE(testing::Message() << sheet << " " << face);
            auto bytes = [face](TLabelData& document) {
                // There may be no stream, in which case the result is an empty array.
                const std::unique_ptr<vcl::TStream> stream = document.OpenFaceStream(face, false, true);
                QByteArray data(static_cast<qsizetype>(stream ? stream->Size() : 0), '\0');
                if (stream && !data.isEmpty())
                    stream->ReadBuffer(data.data(), static_cast<int32_t>(data.size()));
                return data;
            };
            const QByteArray face0 = bytes(expected);
            // Without this check two missing faces would count as equal.
            EXPECT_FALSE(face0.isEmpty());
            EXPECT_EQ(bytes(read), face0);
        }
    }
}

TEST_F(MainDocument, ATemplateReplacesTheFaceScaledAndTheDocumentStaysModified)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    // an edit of face 1 that is not saved yet
    TDOList edit;
    edit.Add(new TLORect(nullptr));
    // Writing a face sets the modified flag, as the assertion below relies on, and leaves the
    // objects to the caller, who frees them.
    main.Document()->WriteFace(1, edit);
    edit.FreeObjects();
    ASSERT_TRUE(main.IsDocumentModified());

    // a template of twice the face's size: its objects come at half their size
    TDOList objects;
    auto* box = new TLORect(nullptr);
    // In the template's own units: at half size 200 to 600 becomes 100 to 300 across, and 100 to
    // 500 becomes 50 to 250 down.
    box->SetLogRect({200, 100, 600, 500});
    objects.Add(box);
    auto* field = new TLOText(nullptr);
    field->SetLogRect({0, 0, 400, 200});
    // Field numbers count from 1, so this one takes the first item of the product record filled
    // below.
    field->SetFieldNo(1);
    field->SetFieldType(TFieldType::ftProduct);
    objects.Add(field);
    main.Document()->ProductInfo()->Items()->Add();
    vcl::TStringList lines;
    lines.Add(QStringLiteral("製品名"));
    main.Document()->ProductInfo()->Items()->GetItem(0)->SetInfo(&lines);

    // The frame is 1200 by 800, twice a face of 600 by 400. Its corner at (1000, 1000) does not
    // move the objects; only its size enters the scale.
    main.ApplyTemplateObjects({1000, 1000, 2200, 1800}, objects);
    objects.FreeObjects();
    // The template goes to face 0, while the unsaved edit is on face 1. Clearing the flag here
    // would let that edit be lost without a question.
    EXPECT_TRUE(main.IsDocumentModified());
    TDOList face;
    main.Document()->ReadFace(0, face);
    ASSERT_EQ(face.Count(), 2);
    vcl::TRect rect;
    // Read back, the objects stand in the reverse of the order they were added in: the box, added
    // first, is at 1 and the text at 0.
    dynamic_cast<TLORectBase&>(*face.Items(1)).GetLogRect(rect);
    // about (100, 50)-(300, 250): the same centre, half the size
    EXPECT_NEAR((rect.Left + rect.Right) / 2, 200, 1);
    EXPECT_NEAR((rect.Top + rect.Bottom) / 2, 150, 1);
    EXPECT_NEAR(rect.Right - rect.Left, 200, 6);
    auto* text = dynamic_cast<TLOText*>(face.Items(0));
    ASSERT_NE(text, nullptr);
    // Applying the template also fills the field from the record. The line break at the end comes
    // from the string list, which ends each line with one.
    EXPECT_EQ(text->Text()->Text(), QStringLiteral("製品名\r\n"));
    face.FreeObjects();
}

TEST_F(MainDocument, AStoredFaceAppliesAsATemplate)
{
    const QString source = WriteDocument(QStringLiteral("template.vxf"), 2);
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    // Sheet 1 and face 1 of the file, whose object has its left edge at 10 + 10 + 1 = 21. It
    // arrives in face 0 of the new label.
    main.ApplyTemplateFile({source, 1, 1});
    // the same face size: the object keeps its place
    EXPECT_EQ(FaceLefts(0), (std::vector<int>{21}));
}

TEST_F(MainDocument, FieldTextsTakeTheLinesOfTheirRecordAndKind)
{
    TfrmMain& main = CreateMainWindow();
    TLabelData& document = *main.Document();
    // All three records are filled, the English one too, so that a field of that kind stays
    // unchanged because of its kind and not for want of a line.
    const struct {
        TProductInfo* Record;
        const char* Line;
    } records[] = {{document.ProductInfo(), "製品"}, {document.CreatorInfoJ(), "作者"}, {document.CreatorInfoE(), "Author"}};
    for (const auto& r : records) {
        // Emptied first, so that each record holds exactly the two items added here and 3 is the
        // first number beyond it.
        r.Record->Items()->Clear();
        for (int i = 0; i < 2; ++i) {
            vcl::TStringList lines;
            lines.Add(QString::fromUtf8(r.Line) + QString::number(i + 1));
            static_cast<TProductItem*>(r.Record->Items()->Add())->SetInfo(&lines);
        }
    }
    struct TCase {
        int FieldNo;
        TFieldType Type;
        const char* Expected;
    };
    const TCase cases[] = {
        {2, TFieldType::ftProduct, "製品2\r\n"},
        {1, TFieldType::ftCreatorJapanese, "作者1\r\n"},
        {2, TFieldType::ftCreatorEnglish, "元のまま\r\n"}, // not among the kinds
        {0, TFieldType::ftProduct, "元のまま\r\n"},        // no field
        {3, TFieldType::ftProduct, "元のまま\r\n"},        // beyond the record
        {-1, TFieldType::ftProduct, "元のまま\r\n"},
    };
    TDOList objects;
    for (const TCase& c : cases) {
        auto* text = new TLOText(nullptr);
        vcl::TStringList original;
        // Marks a text that was passed over: it differs from the lines in all the records.
        original.Add(QStringLiteral("元のまま"));
        text->SetText(&original);
        text->SetFieldNo(c.FieldNo);
        text->SetFieldType(c.Type);
        objects.Add(text);
    }
    // An object without a text among the fields, which the update has to pass over.
    objects.Add(new TLORect(nullptr));
    // The set names the kinds to fill. Field 2 of the product kind takes the second item, at index
    // 1, and so reads 製品2.
    UpdateFieldTexts(objects, document, {TFieldType::ftProduct, TFieldType::ftCreatorJapanese});
    // Runs over the cases and not over the list, so the rectangle at the end is never cast to a
    // text.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<TLOText*>(objects.Items(i))->Text()->Text(), QString::fromUtf8(cases[i].Expected));
    }
    objects.FreeObjects();
}
