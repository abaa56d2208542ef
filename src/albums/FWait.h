#pragma once
// TfrmWait: the window shown while music-data plug-ins work ("検索中です"), with the
// status they report, the running source, a progress bar and "キャンセル". It runs under
// TModalPopup; TmStatusHost is the status line a plug-in is handed.

#include "foundation/IVarnockComponent.h"

#include "platform/ui/Form.h"

#include <QPointer>

#include <functional>

namespace vcl {
class TBitBtn;
class TLabel;
class TProgressBar;
} // namespace vcl

class TfrmWait : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmWait, vcl::TForm)

    explicit TfrmWait(vcl::TComponent* owner);

    // Shows the text at once and lets the application handle its waiting input.
    void SetStatus(const QString& text);
    // The running source (or the step), repainted at once.
    void SetPlugin(const QString& text);
    const QString& LastStatus() const { return FLastStatus; }
    bool Cancelled() const { return FCancelled; }
    // Asked by "キャンセル" before the flag is set: the running importer's Cancel.
    std::function<void()> OnCancel;

    vcl::TLabel* lblStatus = nullptr;
    vcl::TLabel* lblPlugin = nullptr;
    vcl::TProgressBar* pbProgress = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void CancelClick();

    QString FLastStatus;
    bool FCancelled = false;
};

// The status host over a wait window; it does nothing once the window has gone.
class TmStatusHost : public vq::TUnknownObject<vq::ImStatusHost> {
public:
    explicit TmStatusHost(TfrmWait* wait) : FWait(wait) {}
    vq::HRESULT SetStatus(const char16_t* text) override;

private:
    QPointer<TfrmWait> FWait;
};
