#pragma once
// TfrmWaiting: the small window shown while a long step runs ("処理中です。少しお待ち
// ください．．．"): a two-line message over a shadowed panel and a progress bar along the
// bottom. Its users replace message lines, hide the bar or drive it.

#include "platform/ui/Form.h"

class TShadowPanel;

namespace vcl {
class TLabel;
class TProgressBar;
} // namespace vcl

class TfrmWaiting : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmWaiting, vcl::TForm)

public:
    explicit TfrmWaiting(vcl::TComponent* owner);

    TShadowPanel* ShadowPanel1 = nullptr;
    vcl::TLabel* lblMainMsg = nullptr;
    vcl::TProgressBar* ProgressBar1 = nullptr;

    // Replaces line Index (0 or 1) of the message; other indices change nothing.
    void SetMessageLine(int index, const QString& text);
};
