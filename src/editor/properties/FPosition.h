#pragma once
// The position page ("位置") of the property dialogs: where an object lies, its size,
// rotation and blend ratio, and the switches locked, not printed and automatic size. It
// never touches the object: GetPositionRecord and SetPositionRecord translate between the
// object and a plain record through the object's capabilities, and the host moves the
// record in and out of the page. Fields the object does not have travel back unchanged,
// and so do the values of edits the user left alone (LoadedSpinEdit.h).

#include "platform/core/Events.h"
#include "platform/ui/Form.h"

#include <cstdint>

class TDrawObject;
class TLoadedSpinEdit;

namespace vcl {
class TCheckBox;
class TGroupBox;
class TLabel;
} // namespace vcl

struct TPositionRecord {
    int32_t Angle = 0;
    bool Locked = false;
    bool DontPrint = false;
    bool HasAutoSize = false;
    bool AutoSize = false;
    // 0.1 mm.
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool HasBlend = false;
    int32_t BlendRatio = 0;

    friend bool operator==(const TPositionRecord&, const TPositionRecord&) = default;
};

TPositionRecord GetPositionRecord(TDrawObject* obj);
void SetPositionRecord(TDrawObject* obj, const TPositionRecord& rec);

class TfrmPosition : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPosition, vcl::TForm)

    explicit TfrmPosition(vcl::TComponent* owner);

    vcl::TGroupBox* gbPosition = nullptr;
    TLoadedSpinEdit* esTop = nullptr;
    TLoadedSpinEdit* esLeft = nullptr;
    TLoadedSpinEdit* esWidth = nullptr;
    TLoadedSpinEdit* esHeight = nullptr;
    vcl::TLabel* lblWidth = nullptr;
    vcl::TLabel* lblWidthUnit = nullptr;
    vcl::TLabel* lblHeight = nullptr;
    vcl::TLabel* lblHeightUnit = nullptr;
    vcl::TGroupBox* gbSetting = nullptr;
    vcl::TCheckBox* cbLock = nullptr;
    vcl::TCheckBox* cbDontPrint = nullptr;
    vcl::TCheckBox* cbAutoSize = nullptr;
    vcl::TGroupBox* gbOption = nullptr;
    TLoadedSpinEdit* esRotate = nullptr;
    vcl::TLabel* lblBlend = nullptr;
    TLoadedSpinEdit* seBlend = nullptr;
    vcl::TLabel* lblBlendUnit = nullptr;

    void LoadPosition(const TPositionRecord& rec);
    // The kept record, updated from the controls.
    TPositionRecord StorePosition();

    // Called when the width or the height edit changes to a valid value.
    vcl::TNotifyEvent OnPositionChange;

private:
    void AutoSizeClick();
    void SizeChange(const TLoadedSpinEdit& edit);

    TPositionRecord FRecord;
};
