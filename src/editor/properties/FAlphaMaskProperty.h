#pragma once
// TfrmAlphaMaskProperty ("シェード図形の設定"): the dialog of shade figures: the figure, chosen
// in the shade selecter ("図形選択..."), its fill colour and its position. A shade figure
// without a figure cannot be edited: the dialog's modal run asks for one first, and ends
// with Cancel, showing nothing, when none is chosen.

#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/PropertyDialog.h"

#include <memory>

class TLOAlphaMask;
class TPictureEx;
class TfrmColorSpec;
class TfrmPosition;

namespace vcl {
class TBitBtn;
} // namespace vcl

// What the dialog keeps for the run; a test puts it back with `= {}`.
struct TAlphaMaskMemory {
    int Page = 0;
};
TAlphaMaskMemory& AlphaMaskMemory();

class TfrmAlphaMaskProperty : public TPropertyDialog {
    Q_OBJECT
    VCL_CLASS(TfrmAlphaMaskProperty, TPropertyDialog)

    enum TPage { pgColor, pgPosition };

    explicit TfrmAlphaMaskProperty(vcl::TComponent* owner);
    ~TfrmAlphaMaskProperty() override;

    void LoadObject(TLOAlphaMask* mask);
    void StoreObject(TLOAlphaMask* mask);
    // Without a figure the shade selecter comes first; still without one, Cancel.
    vcl::TModalResult ShowModal() override;
    // "図形選択...": the shade selecter on the figure; OK takes its figure.
    void SelectFigure();

    // The copy on the preview site.
    TLOAlphaMask* Preview() const { return FCopy.get(); }
    TPictureEx* Figure() const { return FPicture.get(); }

    vcl::TBitBtn* btnSelect = nullptr;
    TfrmColorSpec* frmFillColor = nullptr;
    TfrmPosition* frmPosition = nullptr;

protected:
    void ActualSizeClicked() override { RefreshPreview(); }

private:
    void RefreshPreview();

    std::unique_ptr<TLOAlphaMask> FCopy;
    std::unique_ptr<TPictureEx> FPicture;
    bool FAddMode = false;
};

class TDOAlphaMaskEditor : public TPropertyDesigner<TLOAlphaMask, TfrmAlphaMaskProperty> {
    VCL_CLASS(TDOAlphaMaskEditor, TDODesigner)
};

void RegisterAlphaMaskEditor();
