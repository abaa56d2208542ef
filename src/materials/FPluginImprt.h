#pragma once
// The image-import plug-ins: ImportPluginBitmap asks one of them for a picture, and
// TfrmPluginImprt is the plug-in page of the image dialogs (borderless, frees itself when
// closed): the plug-ins' names in a combo, "呼び出し", the delivered picture, and a warning
// in place of the controls when no plug-in was found. The plug-in chosen last is shared by
// every page of the run.

#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class TImagePanel;
class TPluginList;

namespace vq {
class IVQClientV1;
}

namespace vcl {
class TBitBtn;
class TBitmap;
class TComboBox;
class TLabel;
class TPanel;
class TPicture;
} // namespace vcl

// The picture plug-in Index of Plugins delivers: a fresh server handed Client is asked for
// IImageImportPlugin and, when it has an image, writes it into a memory stream as a BMP
// file, which is read before anything is made of it. Null when the server does not answer
// the interface or has no image. A failure code raises EOleSysError; a stream that holds
// no bitmap raises as the bitmap's reading does.
std::unique_ptr<vcl::TBitmap> ImportPluginBitmap(const TPluginList& plugins, int index, vq::IVQClientV1* client);

class TfrmPluginImprt : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPluginImprt, vcl::TForm)

    // Lists the plug-ins of MaterialServices().ImportPlugins.
    explicit TfrmPluginImprt(vcl::TComponent* owner);
    ~TfrmPluginImprt() override;

    // True when the image panel holds a picture.
    bool HasImage() const;
    // The image panel's picture, owned by the page.
    vcl::TPicture* GetPicture() const;
    // Calls the chosen plug-in; what it delivers becomes the picture and OnImageReady fires.
    void CallPlugin();

    vcl::TLabel* lblPlugins = nullptr;
    vcl::TComboBox* cmbPlugins = nullptr;
    vcl::TBitBtn* btnCall = nullptr;
    TImagePanel* pnlImage = nullptr;
    vcl::TPanel* pnlWarning = nullptr;

    // Fired after a picture was delivered.
    std::function<void()> OnImageReady;

private:
    void ShowBitmap(const vcl::TBitmap& bitmap);
};
