// The layout editor's decorations: the decorated string and shade figure tools and the
// decorated line's dialog from the face, on material the test writes into its program folder.

#include "LayoutFixture.h"

#include "editor/properties/FAlphaMaskProperty.h"
#include "editor/properties/FDecoLineProperty.h"
#include "editor/properties/FDecoString.h"
#include "editor/properties/FShadeGalleryBrowser.h"
#include "editor/properties/FShadeSelecter.h"
#include "editor/properties/LoadedSpinEdit.h"
#include "editor/properties/TestMaterials.h"

#include "controls/UPanelList.h"
#include "document/objects/ULODecoLine.h"
#include "document/objects/ULODecoString.h"
#include "document/text/UImageFont.h"
#include "materials/ScratchProgramFolder.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SpeedButton.h"

namespace {

// Runs the shade and decorated string tools and the decorated line's property dialog against
// patterns and fonts that the tests write into a scratch program folder. SetUp opens the layout
// editor through the base fixture, registers the property editors, points the frame at the scratch
// folder and empties the remembered choices and the history. A test then queues a handler with
// WhenModal, starts the command that opens the dialog, and checks the site's objects and the undo
// history.
class LayoutDecorations : public LayoutFixture, protected TScratchMaterials {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        // A failed assertion in SetUp skips the test body but still runs TearDown, so no dialog
        // opens on a folder that could not be made.
        ASSERT_TRUE(Program.isValid());
        RegisterDecoLineEditor();
        RegisterDecoStringEditor();
        RegisterAlphaMaskEditor();
        UseScratchProgramFolder(*Frame, Program.path());
        Frame->OnCDNotFound = [](const QString&, bool& retry) { retry = false; };
        // The dialogs' remembered choices live outside the fixture object, so without this reset a
        // choice made in one test could reach the next.
        DecoLineMemory() = {};
        ShadeGalleryChoice() = {};
        FinalizeImageFont();
        Layout()->act100->Execute();
        ActionHistory->Clear();
    }
    void TearDown() override
    {
        UseLocalVolumes();
        ShadeGalleryChoice() = {};
        LayoutFixture::TearDown();
    }
    std::vector<TDrawObject*> Objects() const { return Site()->DrawObjects(); }
};

} // namespace

TEST_F(LayoutDecorations, TheShadeButtonOpensTheSelecterWhoseCancelAddsNothing)
{
    MakeShades(false);
    EXPECT_EQ(Layout()->btnDate->Caption(), QStringLiteral("シェード"));
    bool selecter = false;
    // The handler is queued before the click, because a modal dialog holds up the OnClick call
    // until something closes it.
    WhenModal([&selecter](QWidget* modal) {
        auto* shown = dynamic_cast<TfrmShadeSelecter*>(modal);
        selecter = shown != nullptr;
        if (shown)
            shown->btnCancel->Click();
    });
    Layout()->btnDate->OnClick(Layout()->btnDate);
    Drain();
    EXPECT_TRUE(selecter);
    EXPECT_TRUE(Objects().empty());
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(LayoutDecorations, TheDecoratedStringToolAddsTheStringItsDialogMakes)
{
    MakeFonts();
    WhenModal([](QWidget* modal) {
        // The reference cast throws std::bad_cast when another dialog opens, so the controls below
        // are touched on the expected form alone.
        auto& dialog = dynamic_cast<TfrmDecoString&>(*modal);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("飾り文字の追加"));
        dialog.lbFont->SetItemIndex(0);
        // Setting the index in code need not count as a click, so the list's handler is called by
        // hand.
        dialog.lbFont->OnClick(dialog.lbFont);
        dialog.edText->SetText(QStringLiteral("CD 1"));
        dialog.btnOk->Click();
    });
    Layout()->actDecoString->Execute();
    Drain();
    // This has to stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(Objects().size(), 1u);
    auto* str = dynamic_cast<TLODecoString*>(Objects().front());
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->Text(), QStringLiteral("CD 1"));
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("追加"));
}

TEST_F(LayoutDecorations, ADecoratedLineOpensItsDialogByDoubleClickAndProperty)
{
    MakePatterns();
    auto* line = new TLODecoLine(Site());
    vcl::TPicture pattern;
    pattern.LoadFromFile(ProgramFile(QStringLiteral("Illust\\DecoLine\\b.bmp")));
    line->SetImage(&pattern);
    line->SetStartX(100);
    line->SetStartY(100);
    line->SetEndX(500);
    line->SetEndY(100);
    line->SetLineWidth(30);
    Site()->AddObject(line);
    WhenModal([](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmDecoLineProperty&>(*modal);
        // The dialog opens with the line's own picture picked out: b.bmp, loaded above, is at
        // index 1, counted from zero.
        EXPECT_EQ(dialog.PanelList1->SelectedIndex(), 1);
        // The box takes millimetres while the line keeps tenths, so typing 5 turns the width of 30
        // into 50.
        dialog.seLineWidth->SetText(QStringLiteral("5"));
        dialog.btnOk->Click();
    });
    line->DblClickEdit(line);
    EXPECT_EQ(line->LineWidth(), 50);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));

    // The property command gets no object passed to it, so the line is selected first.
    line->SetSelected(true);
    bool opened = false;
    WhenModal([&opened](QWidget* modal) {
        opened = dynamic_cast<TfrmDecoLineProperty*>(modal) != nullptr;
        dynamic_cast<vcl::TCustomForm*>(modal)->SetModalResult(vcl::mrCancel);
    });
    Layout()->actProperty->Execute();
    EXPECT_TRUE(opened);
}
