#pragma once
// TfrmAbout: the start-up splash (mode 0), the about box (mode 1) and the credits roll
// (mode 2) in one frameless form over the about image, kept above its owner form. The
// splash keeps itself above the main window, which takes no input meanwhile; it closes
// at the first idle moment after its time, a click or a key, and then hands over to the
// main window's start-up button.

#include "platform/ui/Form.h"

class QKeyEvent;
class QMouseEvent;
class TGlobalNotify;
class TImageEx;
class TMatrixImagePack;
class TStaffRoll;

namespace vcl {
class TLabel;
class TTimer;
}

class TfrmAbout : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmAbout, vcl::TForm)

    explicit TfrmAbout(vcl::TComponent* owner);

    TImageEx* ImageEx1 = nullptr;
    TStaffRoll* StaffRoll1 = nullptr;
    vcl::TLabel* lblVersion = nullptr;
    vcl::TTimer* Timer1 = nullptr;
    TMatrixImagePack* mipAbout = nullptr;
    TGlobalNotify* GlobalNotify1 = nullptr;

    int Mode() const { return FMode; }
    // Every mode but the about box's starts the timer.
    void SetMode(int value);
    bool CloseRequested() const { return FCloseRequested; }
    bool RollStarted() const { return FRollStarted; }

    void FormShow(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    // The splash only asks to close; the other modes close.
    void FormClick(vcl::TObject* sender);
    void Timer1Timer();
    void GlobalNotify1Idle(vcl::TObject* sender);
    void GlobalNotify1ActiveFormChange(vcl::TObject* sender);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Form's window becomes the transient parent of this one.
    void StayAbove(vcl::TCustomForm* form);
    // The about image darkened, the roll shown and stepped every 100 ms.
    void StartRoll();

    int FMode = 1;
    bool FCloseRequested = false;
    bool FRollStarted = false;
};

// The credits the roll shows: the program, its version, and the free software it uses
// with their licences.
QStringList CreditLines();
