#pragma once
// TfrmImageSelector: picks one image file of the user's folders ("イメージファイルの
//選択"). OK is enabled while a thumbnail is selected and a double click acts as OK;
// after OK the caller reads GetFileName.

#include "platform/ui/Form.h"

class TFormPanel;
class TfrmImageFileBrowser;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
} // namespace vcl

class TfrmImageSelector : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmImageSelector, vcl::TForm)

    explicit TfrmImageSelector(vcl::TComponent* owner);
    ~TfrmImageSelector() override;

    // The selected file; empty without a selection.
    QString GetFileName() const;

    TFormPanel* FormPanel1 = nullptr;
    TfrmImageFileBrowser* FileBrowser = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
};
