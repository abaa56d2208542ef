#pragma once
// TfrmOpenFile: the main window's "ファイルを開く" dialog over the label-data browser. OK
// (enabled with a selection, or a double click) closes it with mrOk; GetSelectedInfo then
// gives the chosen entry and keeps a copy as the last choice, which the next opening
// selects when it is in the folder shown.

#include "platform/ui/Form.h"

class TFormPanel;
class TStringHolder;
class TfrmLabelDataBrowser;
struct TTemplateInfo;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TPanel;
class TSpeedButton;
class TStatusBar;
} // namespace vcl

namespace FOpenFile {
// The entry opened last in this run; empty at the start.
TTemplateInfo& LastChoice();
} // namespace FOpenFile

class TfrmOpenFile : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmOpenFile, vcl::TForm)

    explicit TfrmOpenFile(vcl::TComponent* owner);
    ~TfrmOpenFile() override;

    // The selected entry (the browser's, valid while the dialog lives), after LastChoice
    // has taken a copy of it; only with a selection.
    TTemplateInfo* GetSelectedInfo() const;

    vcl::TPanel* Panel1 = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    TfrmLabelDataBrowser* LabelBrowser = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TSpeedButton* btnHelp = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    TStringHolder* shWarning = nullptr;
};
