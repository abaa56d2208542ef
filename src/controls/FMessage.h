#pragma once
// TfrmMessage: the program's message box. A centred, word-wrapped text on a shaded panel
// over the tiled dialog background, and up to three buttons of given kinds. Also the
// tiled background other dialogs paint, and the help call of the application frame.

#include "platform/ui/BitBtn.h"
#include "platform/ui/Form.h"

#include <functional>
#include <vector>

class TImagePack;
class TLabelEx;
class TShadowPanel;

namespace vcl {
class TCanvas;
}

class TfrmMessage : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmMessage, vcl::TForm)

    explicit TfrmMessage(vcl::TComponent* owner);

    TShadowPanel* ShadowPanel1 = nullptr;
    TLabelEx* Label1 = nullptr;
    vcl::TBitBtn* BitBtn1 = nullptr;
    vcl::TBitBtn* BitBtn2 = nullptr;
    vcl::TBitBtn* BitBtn3 = nullptr;

    // Button I shows kind Buttons[I] (only OK and Yes keep their glyph); buttons beyond
    // Buttons are hidden. The buttons at Default and Cancel, when they are among the
    // shown ones, become the default and the cancel button; no other is either.
    void SetButtons(const std::vector<vcl::TBitBtnKind>& buttons, int defaultIndex, int cancelIndex);
    // Whether the form uses the 3-D look (on screens of 256 colours or fewer).
    bool Ctl3D() const { return FCtl3D; }

    void FormCreate(vcl::TObject* sender);
    // One or two buttons are captioned "はい" and "いいえ" and centred; three keep
    // their places. The default button takes the focus.
    void FormShow(vcl::TObject* sender);
    // The dialog pattern over the whole client area.
    void FormPaint(vcl::TObject* sender);

private:
    vcl::TBitBtn* Button(int index) const;

    bool FCtl3D = false;
};

// The screen's colour depth as the message form asks it; tests replace it.
std::function<int()>& MessageFormScreenBits();

// The pack whose image 0 dialogs tile behind their controls; the main window sets it.
// Null (no main window yet): PaintDialogPattern paints nothing.
void SetDialogPatternPack(TImagePack* pack);
// Tiles image 0 of the dialog pattern pack over Rect of Canvas.
void PaintDialogPattern(vcl::TCanvas& canvas, const vcl::TRect& rect);

// Shows the message in a TfrmMessage of the buttons given and answers the chosen
// button's modal result (mrCancel when the form is closed without one).
vcl::TModalResult ShowMessageForm(const QString& message, const std::vector<vcl::TBitBtnKind>& buttons,
                                  int defaultIndex, int cancelIndex);

// Opens the application's help file through its help opener: at the topic Data for
// HELP_CONTEXT, at its start for any other command. False when the application names
// no help file; otherwise True, whatever the opener answers.
bool ShowHtmlHelp(uint16_t command, int32_t data);
