#pragma once
// The bottom bar of the file and picture dialogs: OK, bound to the action actOK (enabled
// while CanOK answers true; executing it runs OnOK), and "キャンセル" (mrCancel), both at
// the right edge; with a help button "ヘルプ" at the left, which PrepareForm wires.

#include <functional>

class QWidget;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TForm;
class TPanel;
class TSpeedButton;
} // namespace vcl

struct TDialogButtonBar {
    vcl::TPanel* Panel = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    // Null without help.
    vcl::TSpeedButton* btnHelp = nullptr;
};

// The bar, 40 pixels high, aligned to the bottom of Form (Width wide at creation).
TDialogButtonBar AddDialogButtonBar(vcl::TForm* form, int width, bool withHelp, std::function<bool()> canOK,
                                    std::function<void()> onOK);
