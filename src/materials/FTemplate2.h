#pragma once
// TfrmTemplate2: the template dialog ("テンプレートの選択") of the main window's template
// command: the template catalogue (TfrmTemplateBrowser) and the user's saved label files
// (TfrmLabelDataBrowser) on two tabs. After OK, GetTemplateObjects reads the chosen face. The
// tab and the entry chosen last are kept for the run, so the next call opens on the same tab,
// group and face.

#include "platform/ui/Form.h"

class TFaceInfo;
class TDOList;
class TFormPanel;
class TStringHolder;
class TTabbedPanel;
class TfrmLabelDataBrowser;
class TfrmTemplateBrowser;
struct TTemplateInfo;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TNotebook;
class TSpeedButton;
struct TRect;
} // namespace vcl

namespace FTemplate2 {
// The tab chosen last (0 the catalogue, 1 the saved files) and the entry read last.
int& LastTab();
TTemplateInfo& LastChoice();
} // namespace FTemplate2

class TfrmTemplate2 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmTemplate2, vcl::TForm)

    enum TPage { tpIllust = 0, tpFile = 1 };

    explicit TfrmTemplate2(vcl::TComponent* owner);
    ~TfrmTemplate2() override;

    // Both pages fit the face: the catalogue its shape and purpose, the saved files its purpose.
    void SetFaceInfo(const TFaceInfo& face);
    // Set by SetFaceInfo: the dialog has something to offer (the saved-files page always has).
    bool Ready() const { return FReady; }
    // After OK: appends the chosen face's objects (topmost first) and gives that face's
    // rectangle on its own paper; the entry becomes the last choice. False without a
    // selection, which changes neither. Raises when the file cannot be read or no longer has
    // the face.
    bool GetTemplateObjects(TDOList& list, vcl::TRect& rect);

    TTabbedPanel* TabbedPanel1 = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    TFormPanel* FormPanel2 = nullptr;
    TfrmLabelDataBrowser* LabelBrowser = nullptr;
    TfrmTemplateBrowser* TemplateBrowser = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TSpeedButton* btnHelp = nullptr;
    TStringHolder* shWarning = nullptr;

private:
    bool HasSelection() const;
    void ShowPage(int page);

    bool FReady = false;
};
