#pragma once
// TfrmSelectUserImage: the user-image dialog ("イメージファイルの選択"). Its sources are tabs:
// a file (the image file browser), the clipboard's picture, a TWAIN device and the image
// plug-ins. The TWAIN page's "取り込み" runs the source selection and the acquisition
// dialog into its preview.
// OK is enabled while the page shown has a picture to give; after OK the caller reads
// Picture, which is empty when the file page's loading was cancelled (a Photo CD file).

#include "platform/ui/Form.h"

#include <memory>

class TClipboardPictureBox;
class TFormPanel;
class TfrmPluginImprt;
class TPictureEx;
class TTabbedPanel;
class TfrmImageFileBrowser2004;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TNotebook;
class TPaintBox;
class TPicture;
class TSpeedButton;
} // namespace vcl

// Runs the dialog on Picture's folder; on OK with a picture, Picture takes it (true). A
// cancel, or an OK whose loading was cancelled, keeps Picture as it was (false).
bool SelectUserImage(QWidget* owner, TPictureEx& picture);

class TfrmSelectUserImage : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSelectUserImage, vcl::TForm)

    // The tabs, in their order.
    enum TSource { usFile = 0, usClipboard = 1, usTwain = 2, usPlugin = 3 };

    explicit TfrmSelectUserImage(vcl::TComponent* owner);
    ~TfrmSelectUserImage() override;

    // The file page opens on the folder of the picture's source file.
    void SetPicture(const TPictureEx* picture);
    TPictureEx* Picture() const { return FPicture.get(); }
    // The tab shown.
    void ShowSource(TSource source);
    // The clipboard page's picture; empty while the clipboard holds none.
    const vcl::TPicture& ClipboardPicture() const;

    TTabbedPanel* TabbedPanel1 = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    TfrmImageFileBrowser2004* FileBrowser = nullptr;
    TClipboardPictureBox* pbClipboard = nullptr;
    TFormPanel* PluginPanel = nullptr;
    TfrmPluginImprt* PluginImprt = nullptr;
    vcl::TBitBtn* btnTwain = nullptr;
    vcl::TPaintBox* pbTwain = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TSpeedButton* btnHelp = nullptr;

private:
    bool HasPicture() const;
    void TakePicture();
    void AcquireFromTwain();

    std::unique_ptr<TPictureEx> FPicture;
    std::unique_ptr<TPictureEx> FTwainPicture;
};
