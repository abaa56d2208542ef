#pragma once
// TframeImageImport: the layout editor's import panel. It lists the image-import plug-ins
// and, on "取得", inserts the picture the chosen one delivers on the draw site the editor
// sets on its catcher, as a new image object with an undo step "インポート". Without
// plug-ins "取得" is disabled.

#include "platform/ui/Frame.h"

class TDSNotifyCatcher;
class TDrawSite;
class TFillImage;

namespace vcl {
class TBitmap;
class TBitBtn;
class TComboBox;
class TLabel;
} // namespace vcl

class TframeImageImport : public vcl::TFrame {
    Q_OBJECT
    VCL_CLASS(TframeImageImport, vcl::TFrame)

    explicit TframeImageImport(vcl::TComponent* owner);
    ~TframeImageImport() override;

    TDrawSite* GetDrawSite() const;
    // Asks the chosen plug-in for a picture and inserts it; a plug-in without a picture
    // changes nothing.
    void ImportClick();
    // A new image object of Bitmap's picture on the site, fitted, centred and the only one
    // selected, with its undo step.
    void InsertImportedBitmap(const vcl::TBitmap& bitmap);

    TFillImage* FillImage1 = nullptr;
    vcl::TLabel* lblPlugin = nullptr;
    vcl::TComboBox* cmbPlugins = nullptr;
    vcl::TBitBtn* btnImport = nullptr;
    TDSNotifyCatcher* DSNotifyCatcher1 = nullptr;

private:
    void ListPlugins();
};
