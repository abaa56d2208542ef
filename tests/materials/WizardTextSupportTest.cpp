/*
 * Checks the round trip of TWizardTextSupport between the wizard texts of a label document and the
 * controls a user fills in. Collect gathers inputs by caption from one face or all, BuildControls
 * clones skeleton controls for them, ReadControls takes the values back and Apply writes them to
 * the faces. Faces are filled and read through the document's own WriteFace and ReadFace, so each
 * check sees what was really stored. Inputs are listed topmost object first, while the helpers
 * here name objects bottom-most first.
 */
#include "materials/UWizardTextSupport.h"

#include "materials/MaterialFolderFixture.h"

#include "document/creator/ULOCreator.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/label/ULabelData.h"
#include "document/label/ULabelDataStreams.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOWizardText.h"
#include "document/papers/UPaperInfo.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"

#include "platform/core/StringList.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ScrollBox.h"

#include <gtest/gtest.h>

namespace {

// The object has no owner. It is meant to be passed to WriteFace, which frees it.
TLOWizardText* WizardText(const QString& caption, const QString& text)
{
    auto* obj = new TLOWizardText(nullptr);
    obj->SetLogRect({10, 10, 300, 100});
    obj->SetwizInputEnable(true);
    obj->SetwizInputCaption(caption);
    vcl::TStringList lines;
    lines.SetText(text);
    obj->SetText(&lines);
    return obj;
}

// Writes the objects (bottom-most first) as face N.
void WriteFace(TLabelData& document, int n, std::vector<TDrawObject*> objects)
{
    TDOList list;
    for (TDrawObject* obj : objects)
        list.Add(obj);
    // The list wants its objects in the opposite order to the parameter, so it is turned round
    // before writing.
    ReverseObjectList(list);
    document.WriteFace(n, list);
    // The document must not keep these pointers: the objects are gone from here on, and reading
    // the face makes new ones.
    list.FreeObjects();
}

// The texts come back bottom-most first, the order WriteFace was given. Objects without text, such
// as rectangles, are passed over, and the objects read are freed here.
QStringList Texts(TLabelData& document, int n)
{
    TDOList list;
    document.ReadFace(n, list);
    QStringList texts;
    for (TDrawObject* obj : list)
        if (auto* text = dynamic_cast<TLOText*>(obj))
            texts << text->Text()->Text();
    list.FreeObjects();
    return texts;
}

class WizardTextSupportTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        RegisterPaperClasses();
        RegisterLayoutObjectClasses();
        RegisterLabelDataClasses();
        InitializeTextUtil();
        InitializeSimpleText();
        auto paper = std::make_unique<TFreePaperInfo>(nullptr);
        paper->SetWidth(2100);
        paper->SetHeight(2970);
        // Two faces of 1200 x 1200 at tops 100 and 1400; the second ends at 2600, within the
        // height of 2970.
        for (int i = 0; i < 2; ++i) {
            TFaceItem* face = paper->Faces()->Add();
            face->SetTop(100 + i * 1300);
            face->SetWidth(1200);
            face->SetHeight(1200);
        }
        // The paper is freed when SetUp ends, so the document has to take over its contents, not
        // the pointer.
        Document->SetPaperInfo(paper.get());
    }

    void TearDown() override
    {
        // The document goes before the text services are finalised, the reverse of the order in
        // which SetUp made them ready for it.
        Document.reset();
        FinalizeSimpleText();
        FinalizeTextUtil();
        MaterialFolderFixture::TearDown();
    }

    std::unique_ptr<TLabelData> Document = std::make_unique<TLabelData>(nullptr);
};

} // namespace

TEST_F(WizardTextSupportTest, OneCaptionOnTwoFacesIsOneInputWrittenToBoth)
{
    WriteFace(*Document, 0, {WizardText(QStringLiteral("タイトル"), QStringLiteral("表")), new TLORect(nullptr)});
    WriteFace(*Document, 1, {WizardText(QStringLiteral("タイトル"), QStringLiteral("裏")),
                            WizardText(QStringLiteral("曲名"), QStringLiteral("一\n二"))});
    TWizardTextSupport support;
    support.Collect(*Document, TWizardFaces::wfAll);
    ASSERT_EQ(support.Count(), 2);
    EXPECT_EQ(support.Info(0).Caption, QStringLiteral("タイトル"));
    EXPECT_EQ(support.Info(0).Text, QStringLiteral("表")) << "the first text found gives the value";
    EXPECT_EQ(support.Info(0).Occurrences.size(), 2u);
    EXPECT_EQ(support.Info(1).LineCount, 2);
    EXPECT_EQ(support.Info(1).Text, QStringLiteral("一\r\n二"));

    TWizardTextSupport current;
    // wfCurrent goes by the document's current label, so this must come before Collect.
    Document->SetCurrentLabelNo(1);
    current.Collect(*Document, TWizardFaces::wfCurrent);
    EXPECT_EQ(current.Count(), 2);
    EXPECT_EQ(current.Info(0).Caption, QStringLiteral("曲名")) << "the topmost text first";

    // Nothing was edited, yet the second face changes: its title 裏 becomes 表, because both
    // occurrences share the one value.
    support.Apply(*Document, TWizardFaces::wfAll);
    EXPECT_EQ(Texts(*Document, 0), QStringList{"表\r\n"});
    EXPECT_EQ(Texts(*Document, 1), (QStringList{"表\r\n", "一\r\n二\r\n"}));
}

TEST_F(WizardTextSupportTest, ApplyPassesOverOccurrencesTheFaceNoLongerHolds)
{
    WriteFace(*Document, 0, {new TLORect(nullptr), WizardText(QStringLiteral("タイトル"), QStringLiteral("題")),
                            WizardText(QStringLiteral("副題"), QStringLiteral("副"))});
    Document->SetCurrentLabelNo(0);
    TWizardTextSupport support;
    support.Collect(*Document, TWizardFaces::wfCurrent);
    ASSERT_EQ(support.Count(), 2);
    // The face changes behind the support's back: one object fewer, and the object at the
    // title's index now carries another caption.
    WriteFace(*Document, 0, {new TLORect(nullptr), WizardText(QStringLiteral("別"), QStringLiteral("そのまま"))});
    // The subtitle's index now lies past the end and the title's index meets the caption 別, so
    // neither is written. Going by index alone would replace そのまま with 題.
    support.Apply(*Document, TWizardFaces::wfCurrent);
    EXPECT_EQ(Texts(*Document, 0), QStringList{"そのまま\r\n"});
}

TEST_F(WizardTextSupportTest, ControlsComeFromTheSkeletonsAndGiveTheirValuesBack)
{
    WriteFace(*Document, 0, {WizardText(QStringLiteral("曲名"), QStringLiteral("一\n二")),
                            WizardText(QStringLiteral("タイトル"), QStringLiteral("題"))});
    TWizardTextSupport support;
    support.Collect(*Document, TWizardFaces::wfCurrent);
    vcl::TForm form(nullptr);
    auto* box = new vcl::TScrollBox(&form);
    box->setParent(&form);
    box->SetName(QStringLiteral("sbxBase"));

    // Without the skeletons nothing is built, though the inputs are counted.
    support.BuildControls(*box);
    EXPECT_EQ(support.Count(), 2);
    EXPECT_EQ(support.Info(0).EditControl, nullptr);

    auto* label = new vcl::TLabel(&form);
    label->setParent(box);
    // The odd case is deliberate input: the skeletons must be found by name whatever the case.
    label->SetName(QStringLiteral("LBLSKELETON"));
    label->move(8, 10);
    auto* edit = new vcl::TEdit(&form);
    edit->setParent(box);
    edit->SetName(QStringLiteral("edtSkeleton"));
    edit->SetTag(-1);
    edit->setGeometry(100, 10, 200, 21);
    auto* memo = new vcl::TMemo(&form);
    memo->setParent(box);
    memo->SetName(QStringLiteral("memoSkeleton"));
    memo->SetTag(-1);
    memo->setGeometry(100, 10, 200, 30);
    bool exited = false;
    // Set before the controls are built, so that the clone can take the handler over along with
    // the properties.
    edit->OnExit = [&exited](vcl::TObject*) { exited = true; };
    support.BuildControls(*box);
    // One line of text gives an edit and two give a memo. A control of the wrong class makes its
    // cast null and stops the test.
    auto* titleEdit = dynamic_cast<vcl::TEdit*>(support.Info(0).EditControl.data());
    auto* trackMemo = dynamic_cast<vcl::TMemo*>(support.Info(1).EditControl.data());
    ASSERT_TRUE(titleEdit && trackMemo);
    EXPECT_EQ(support.Info(0).LabelControl->Caption(), QStringLiteral("タイトル"));
    EXPECT_EQ(titleEdit->Top(), 10);
    EXPECT_EQ(titleEdit->Width(), 200) << "the skeleton's properties";
    // The next row starts one and a half edit heights lower: 21 * 3 / 2 is 31 in whole numbers, so
    // the memo's top is 41.
    EXPECT_EQ(trackMemo->Top(), 10 + 21 * 3 / 2);
    EXPECT_GT(trackMemo->Height(), 30) << "room for its lines and one more";
    titleEdit->OnExit(titleEdit);
    EXPECT_TRUE(exited) << "the skeleton's handlers";

    // A one-line text stays an edit; a memo gives its lines, however many.
    titleEdit->SetText(QStringLiteral("新題"));
    trackMemo->SetText(QStringLiteral("一\n二\n三"));
    // Apply writes the collected values, not the controls, so the edits have to be read back
    // first.
    support.ReadControls(*box);
    EXPECT_EQ(support.Info(0).Text, QStringLiteral("新題"));
    EXPECT_EQ(support.Info(1).LineCount, 3);
    support.Apply(*Document, TWizardFaces::wfCurrent);
    // The track text comes first although it is input 1, since it lies at the bottom of the face.
    EXPECT_EQ(Texts(*Document, 0), (QStringList{"一\r\n二\r\n三\r\n", "新題\r\n"}));
}
