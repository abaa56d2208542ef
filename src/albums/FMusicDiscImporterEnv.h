#pragma once
// TfrmMusicDiscImporterEnv: the server settings behind the music-disc dialogs' "設定":
// the program's proxy page on the first tab, then one tab per plug-in settings page,
// showing the plug-in's own window. OK stores the proxy settings and applies every page.
//
// A plug-in's window stays the plug-in's: it is reparented into its sheet while the
// dialog exists and hidden and unparented again before the dialog goes. The visible
// page's Alt shortcuts are Qt shortcuts of this window, so they reach it as they are.

#include "foundation/IVarnockComponent.h"

#include "platform/ui/Form.h"

#include <QPointer>

#include <vector>

class TFormPanel;
class TfrmInternetEnvironment;

namespace vcl {
class TBitBtn;
class TPageControl;
class TTabSheet;
} // namespace vcl

class TfrmMusicDiscImporterEnv : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmMusicDiscImporterEnv, vcl::TForm)

    explicit TfrmMusicDiscImporterEnv(vcl::TComponent* owner);
    ~TfrmMusicDiscImporterEnv() override;

    // A tab captioned Name showing the page's window; a null page adds nothing. The dialog
    // grows to the page's preferred size.
    void AddPluginPage(const QString& name, vq::ImPropertyPage* page);

    vcl::TPageControl* PageControl1 = nullptr;
    vcl::TTabSheet* tsInternet = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    TfrmInternetEnvironment* frmInternetEnvironment = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPluginPage {
        vq::TComPtr<vq::ImPropertyPage> Page;
        QPointer<QWidget> Window;
        vcl::TTabSheet* Sheet = nullptr;
    };

    // The page of the current tab; null on the first.
    TPluginPage* CurrentPage();
    void DeactivateCurrent();
    void ActivateCurrent();
    void OkClick();
    // Every plug-in window laid over its sheet's client area.
    void FitWindows();

    std::vector<TPluginPage> FPages; // parallel to the tabs: the first entry is the proxy page's
    bool FShown = false;
};
