#pragma once
// TfrmRectProperty: the property dialog of rectangles ("四角図形の設定") and circles
// ("円図形の設定"): the frame's width, rounded corners (rectangles only) and colour, the
// fill or none, and the position, with a live preview. Rectangles and circles each open
// on the page last used for their kind. TDORectEditor edits every rectangle and circle.

#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/PropertyDialog.h"

#include <vector>

class TFormPanel;
class TLORect;
class TLoadedSpinEdit;
class TfrmColorSpec;
class TfrmPosition;

namespace vcl {
class TRadioButton;
} // namespace vcl

class TfrmRectProperty : public TPropertyDialog {
    Q_OBJECT
    VCL_CLASS(TfrmRectProperty, TPropertyDialog)

    enum TPage { pgFrame, pgFill, pgPosition };

    explicit TfrmRectProperty(vcl::TComponent* owner);
    ~TfrmRectProperty() override;

    TLoadedSpinEdit* seFrameWidth = nullptr;
    vcl::TCheckBox* cbRoundRect = nullptr;
    TfrmColorSpec* frmFrameColor = nullptr;
    vcl::TRadioButton* rbTransparent = nullptr;
    vcl::TRadioButton* rbFill = nullptr;
    TfrmColorSpec* frmFillColor = nullptr;
    TfrmPosition* frmPosition = nullptr;

    void LoadObject(TLORect* shape);
    void StoreObject(TLORect* shape);
    // The copy on the preview site.
    TLORect* Preview() const { return FPreview; }

protected:
    void ActualSizeClicked() override { RefreshPreview(); }

private:
    void FillChanged();
    // The copy moved so that a thick frame stays inside, the site sized to it and fitted.
    void RefreshPreview();

    TLORect* FPreview = nullptr;
    bool FLoaded = false;
    bool FCircle = false;
};

class TDORectEditor : public TPropertyDesigner<TLORect, TfrmRectProperty> {
    VCL_CLASS(TDORectEditor, TDODesigner)
};

void RegisterRectEditor();
