/*
 * Lets the user arrange the sheet names in a list, then replays that arrangement on the document
 * as single sheet moves. LoadSheets fills the list and tags each entry with its original index,
 * and the arrow buttons swap entries in the list only. The document changes when the caller runs
 * ApplyOrder, which reads the tags to learn which sheet belongs at each place.
 */
#include "editor/FSheetPos.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "document/label/ULabelData.h"
#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListBox.h"

#include <QScopeGuard>

#include <vector>

VCL_DEFINE_CLASS(TfrmSheetPos, "TfrmSheetPos")

TfrmSheetPos::TfrmSheetPos(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmSheetPos"));
    SetHelpContext(5058);
    resize(300, 260);
    setFixedSize(size());
    SetDialogFont(this);
    lblGuidance = AddLabel(this, this, QStringLiteral("lblGuidance"), QStringLiteral("矢印キーでシートの順序を変更できます"),
                           {12, 8});
    lblGuidance->setGeometry(12, 8, 276, 16);
    lblGuidance->SetAlignment(vcl::TAlignment::taCenter);
    lbSheet = AddControl<vcl::TListBox>(this, this, QStringLiteral("lbSheet"), {12, 28, 220, 180});
    lbSheet->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
    lbSheet->SetItemHeight(16);
    // An owner-drawn list leaves painting the text to this handler.
    lbSheet->OnDrawItem = [this](vcl::TObject*, int index, const vcl::TRect& rect, vcl::TOwnerDrawState) {
        lbSheet->Canvas()->TextOut(rect.Left, rect.Top, lbSheet->Items()->Strings(index));
    };
    lbSheet->OnClick = [this](vcl::TObject*) { UpdateButtons(); };
    btnUP = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnUP"), QStringLiteral("↑"),
                                              {240, 60, 48, 28});
    btnUP->setToolTip(QStringLiteral("選択したシートの位置を上へ移動します"));
    btnUP->OnClick = [this](vcl::TObject*) { MoveSelected(-1); };
    btnDown = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnDown"), QStringLiteral("↓"),
                                                {240, 96, 48, 28});
    btnDown->setToolTip(QStringLiteral("選択したシートの位置を下へ移動します"));
    btnDown->OnClick = [this](vcl::TObject*) { MoveSelected(1); };
    btnOK = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), {112, 220, 84, 28});
    btnOK->SetKind(vcl::TBitBtnKind::bkOK);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {204, 220, 84, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TfrmSheetPos::LoadSheets(TLabelData& document, bool copyMode)
{
    vcl::TStringList names;
    document.GetSheetNames(names);
    if (copyMode)
        names.Add(QStringLiteral("複写したラベルシート"));
    lbSheet->SetItems(&names);
    lbSheet->SetItemIndex(copyMode ? names.Count() - 1 : document.CurrentSheetNo());
    // The value travels with its entry through later swaps and is what ApplyOrder identifies a
    // sheet by, so names need not be unique here.
    for (int i = 0; i < lbSheet->Count(); ++i)
        lbSheet->SetItemValue(i, i);
    UpdateButtons();
}

void TfrmSheetPos::UpdateButtons()
{
    const int selected = lbSheet->ItemIndex();
    btnUP->setEnabled(selected > 0);
    // Without the first test, an index of -1 for no selection would enable the button.
    btnDown->setEnabled(selected >= 0 && selected < lbSheet->Count() - 1);
}

void TfrmSheetPos::MoveSelected(int step)
{
    const int selected = lbSheet->ItemIndex();
    const int other = selected + step;
    // The test of selected is needed as well: with nothing selected, -1 + 1 gives 0, which is a
    // valid place.
    if (selected < 0 || other < 0 || other >= lbSheet->Count())
        return;
    lbSheet->Exchange(selected, other);
    lbSheet->SetItemIndex(other);
    UpdateButtons();
}

// Fills the places from the top down, tracking where earlier moves have pushed the other sheets.
// The document must hold as many sheets as the list has entries, so a copy has to be appended
// first. For the order 2, 0, 1, sheet 2 moves to place 0 and positions becomes 1, 2, 0; the other
// two then already stand right and no further move is made.
void TfrmSheetPos::ApplyOrder(TLabelData& document)
{
    // Where each sheet of the order shown stands in the document at the moment.
    std::vector<int> positions(static_cast<size_t>(lbSheet->Count()));
    for (int i = 0; i < lbSheet->Count(); ++i)
        positions[static_cast<size_t>(i)] = i;
    const int remembered = document.CurrentSheetNo();
    int rememberedAt = remembered;
    // Captures rememberedAt by reference, so the value assigned at the end is the one used. If a
    // move throws, the original number is restored instead.
    const auto restore = qScopeGuard([&document, &rememberedAt] { document.SetCurrentSheetNo(rememberedAt); });
    for (int target = 0; target < lbSheet->Count(); ++target) {
        const int sheet = lbSheet->ItemValue(target);
        const int from = positions[static_cast<size_t>(sheet)];
        if (from == target)
            continue;
        // MoveSheet acts on the current sheet, so the sheet to move is made current first.
        document.SetCurrentSheetNo(from);
        document.MoveSheet(target);
        // The sheets between the two places shift by one.
        for (int& position : positions) {
            if (position == from)
                position = target;
            else if (from > target && position >= target && position < from)
                ++position;
            else if (from < target && position > from && position <= target)
                --position;
        }
    }
    // The sheet that was current may now have another number; in the order 2, 0, 1, sheet 0 ends
    // at place 1.
    rememberedAt = positions[static_cast<size_t>(remembered)];
}
