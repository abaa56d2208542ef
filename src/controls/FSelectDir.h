#pragma once
// TfrmSelectDir: the folder chooser. Its open dialog shows only the location label and
// combo, the tool bar, the file list and the OK, Cancel and Help buttons on the form's
// placeholders; the file name stays "ttt", so the chosen folder is the folder part of the
// dialog's FileName after Execute.

#include "controls/UCustomOpenDialog.h"

#include "platform/ui/Form.h"
#include "platform/ui/Shape.h"

class TfrmSelectDir : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSelectDir, vcl::TForm)

    explicit TfrmSelectDir(vcl::TComponent* owner);

    vcl::TShape* phLabelLocation1 = nullptr;
    vcl::TShape* phLabelName1 = nullptr;
    vcl::TShape* phLabelKind1 = nullptr;
    vcl::TShape* phListFile1 = nullptr;
    vcl::TShape* phComboLocation1 = nullptr;
    vcl::TShape* phComboKind1 = nullptr;
    vcl::TShape* phEditName1 = nullptr;
    vcl::TShape* phButtonOk1 = nullptr;
    vcl::TShape* phButtonCancel1 = nullptr;
    vcl::TShape* phButtonHelp1 = nullptr;
    vcl::TShape* phCheckReadOnly1 = nullptr;
    vcl::TShape* phToolBar1 = nullptr;
    TCustomOpenDialog* CustomOpenDialog1 = nullptr;

private:
    vcl::TShape* AddPlaceHolder(const QString& name, int slot, const QRect& bounds, bool visible);
};
