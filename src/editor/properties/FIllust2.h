#pragma once
// Re-selecting the picture of an image: SelectImageIntoData asks the user image selector or
// the multi-source picker TfrmIllust2 ("イラストの選択") for a new picture and keeps track of
// where it came from. The picker's tabs are the illustration collection, image files, the
// clipboard, TWAIN devices and image plug-ins.

#include "document/objects/ULOImage.h"

#include "platform/ui/Form.h"

#include <cstdint>
#include <memory>

class TClipboardPictureBox;
class TFormPanel;
class TImageData;
class TImagePanel;
class TPictureEx;
class TTabbedPanel;
class TfrmImageFileBrowser2004;
class TfrmOnePointBrowser;
class TfrmPluginImprt;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TNotebook;
class TPicture;
class TSpeedButton;
class TStatusBar;
} // namespace vcl

// Which picker a re-selection uses, and the source of the picture.
struct TImageSelectSource {
    static constexpr uint8_t IllustMode = 2;
    uint8_t Mode = 0;
    TImageSource Source = TImageSource::isFile;
};

// Mode 2: the multi-source picker; any other: the user image selector. True when a picture
// was chosen into ImageData.
bool SelectImageIntoData(TImageData* imageData, TImageSelectSource& source);
// The user image selector on the folder of the image data's picture.
bool SelectUserImageIntoData(TImageData* imageData);
// The multi-source picker on the picture and its source; an illustration taken from the
// collection makes the image data's transparent colour $F0F0F0.
bool SelectIllustIntoData(TImageData* imageData, TImageSelectSource& source);

class TfrmIllust2 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmIllust2, vcl::TForm)

    // The tabs, in their order.
    enum TPage { ipOnePoint = 0, ipFile = 1, ipClipboard = 2, ipTwain = 3, ipPlugin = 4 };

    explicit TfrmIllust2(vcl::TComponent* owner);
    ~TfrmIllust2() override;

    // The working picture and source; the tab follows the source.
    bool SetPicture(TImageSource source, const vcl::TPicture* picture);
    // Opens the file browser or the collection at the working picture's file first, or the
    // plug-in tab. A TWAIN source shows no picker: "取り込み" runs at once, and the result is
    // OK only when it brought a picture.
    vcl::TModalResult ShowModal() override;
    // Picture takes the working picture; the working source.
    TImageSource GetPicture(vcl::TPicture* picture) const;

    void ShowPage(TPage page);

    TTabbedPanel* TabbedPanel1 = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    TFormPanel* pnlOnePoint = nullptr;
    TFormPanel* pnlFile = nullptr;
    TfrmOnePointBrowser* OnePointBrowser = nullptr;
    TfrmImageFileBrowser2004* FileBrowser = nullptr;
    TClipboardPictureBox* pbClipboard = nullptr;
    TImagePanel* pnlTwain = nullptr;
    vcl::TBitBtn* btnTwain = nullptr;
    TFormPanel* pnlPlugin = nullptr;
    TfrmPluginImprt* PluginImprt = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TSpeedButton* btnHelp = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;

private:
    bool CanOK() const;
    void TakePicture();
    void AcquireFromTwain();

    std::unique_ptr<TPictureEx> FPicture;
    TImageSource FSource = TImageSource::isFile;
};
