#pragma once
// TfrmLineProperty: the property dialog of straight lines ("直線の設定") and arcs
// ("円弧の設定"): line width and colour, the two end points, lock, don't-print and blend
// ratio. Lines and arcs each open on the page last used for their kind. TDOLineEditor
// edits every line through it that no later designer takes (the decorated lines have a
// dialog of their own).

#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/LinePointControls.h"
#include "editor/properties/PropertyDialog.h"

class TFormPanel;
class TLOLine;
class TLoadedSpinEdit;
class TfrmColorSpec;

namespace vcl {
class TGroupBox;
} // namespace vcl

class TfrmLineProperty : public TPropertyDialog {
    Q_OBJECT
    VCL_CLASS(TfrmLineProperty, TPropertyDialog)

    explicit TfrmLineProperty(vcl::TComponent* owner);
    ~TfrmLineProperty() override;

    TLoadedSpinEdit* seLineWidth = nullptr;
    TFormPanel* pnlLineColor = nullptr;
    TfrmColorSpec* frmLineColor = nullptr;
    TLinePointControls Points;
    vcl::TGroupBox* gbOption = nullptr;
    TLoadedSpinEdit* seBlend = nullptr;

    void LoadObject(TLOLine* line);
    void StoreObject(TLOLine* line);
    // The copy on the preview site.
    TLOLine* Preview() const { return FPreview; }

protected:
    void ActualSizeClicked() override { RefreshPreview(); }

private:
    void BuildColorPage(QWidget* page);
    void BuildPositionPage(QWidget* page);
    // The copy takes the edits' width and points, and the site fits it.
    void RefreshPreview();

    TLOLine* FPreview = nullptr;
    bool FLoading = false;
};

// Decorated lines reach their own designer first, which is registered after it.
class TDOLineEditor : public TPropertyDesigner<TLOLine, TfrmLineProperty> {
    VCL_CLASS(TDOLineEditor, TDODesigner)
};

void RegisterLineEditor();
