#pragma once
// TfrmShadeSelecter ("シェード図形の選択"): the modal dialog around the shade gallery that
// loads the chosen figure into its picture. OK (also a double click on a figure) is
// enabled while a figure is selected; a figure file that does not load raises
// "イメージの読み込みに失敗しました" and leaves the picture as it was.

#include "platform/ui/Form.h"

#include <memory>

class TFormPanel;
class TPictureEx;
class TfrmShadeGalleryBrowser;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TPicture;
} // namespace vcl

class TfrmShadeSelecter : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmShadeSelecter, vcl::TForm)

    explicit TfrmShadeSelecter(vcl::TComponent* owner);
    ~TfrmShadeSelecter() override;

    // Selects the figure Picture was loaded from, when it names its file.
    void SetPicture(const vcl::TPicture* picture);
    // The chosen figure after OK.
    TPictureEx* Picture() const { return FPicture.get(); }

    TFormPanel* pnlGallery = nullptr;
    TfrmShadeGalleryBrowser* frmGallery = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOk = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void LoadChosenFigure();

    std::unique_ptr<TPictureEx> FPicture;
};
