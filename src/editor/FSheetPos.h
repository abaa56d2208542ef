#pragma once
// TfrmSheetPos: the order of the document's sheets, when sheets are moved and when a copy
// of the current sheet is placed. Each entry of the list carries as its value the index
// the sheet had before; in copy mode one more entry stands for the copy the caller
// appends between OK and ApplyOrder.

#include "platform/ui/Form.h"

class TLabelData;

namespace vcl {
class TBitBtn;
class TButton;
class TLabel;
class TListBox;
} // namespace vcl

class TfrmSheetPos : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSheetPos, vcl::TForm)

    explicit TfrmSheetPos(vcl::TComponent* owner);

    // The names of all sheets, and in copy mode the entry of the copy, selected; else the
    // current sheet's entry is selected.
    void LoadSheets(TLabelData& document, bool copyMode);
    // Moves the document's sheets into the order shown; the sheet current when it is
    // called stays current.
    void ApplyOrder(TLabelData& document);
    // The arrow buttons follow the selection.
    void UpdateButtons();
    // Exchanges the selected entry with the one above (Step -1) or below (1).
    void MoveSelected(int step);

    vcl::TLabel* lblGuidance = nullptr;
    vcl::TListBox* lbSheet = nullptr;
    vcl::TBitBtn* btnUP = nullptr;
    vcl::TBitBtn* btnDown = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
};
