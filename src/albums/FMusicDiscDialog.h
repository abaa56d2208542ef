#pragma once
// TfrmMusicDiscDialog: what the music-disc import and export dialogs share: the drive list
// with its readiness warning (checked every 500 ms), "設定", help, OK (which closes only when
// its run succeeds) and "キャンセル". Each dialog adds its list of sources.

#include "platform/ui/Form.h"

#include <QRect>

namespace vcl {
class TBitBtn;
class TComboBox;
class TLabel;
class TTimer;
} // namespace vcl

class TfrmMusicDiscDialog : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmMusicDiscDialog, vcl::TForm)

    vcl::TLabel* lblDrive = nullptr;
    vcl::TComboBox* cmbDrive = nullptr;
    vcl::TLabel* lblWarning = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnSetting = nullptr;
    vcl::TTimer* Timer1 = nullptr;

protected:
    TfrmMusicDiscDialog(vcl::TComponent* owner, const QString& name, const QString& caption);

    // Where the dialog's list goes, and its label.
    static constexpr QRect ListBounds{96, 44, 312, 150};
    void AddListLabel(const QString& name, const QString& caption, vcl::TComponent* list);
    // Whether the selected drive holds a disc; shows the warning when it does not.
    bool DriveReadyForRun() const;

    virtual void OkClick() = 0;
    virtual void SettingClick() = 0;
};
