#pragma once
// TfrmTextProperty: the property dialog of texts ("文字の編集・設定"; "文字の追加" for a new
// text): the text, its colour, layout and distortion, shadow, outline and position, each
// on a page, and a live preview of a working copy that every page edits. OK refuses an
// empty typed text and a distortion without a pattern. Enter in a memo breaks the line.
// TDOTextEditor edits every text through it that no later designer takes (the dates
// have a dialog of their own).

#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/PropertyDialog.h"

#include <memory>

class TFormPanel;
class TLOText;
class TLOWizardText;
class TLoadedSpinEdit;
class TfrmColorSpec;
class TfrmPosition;
class TfrmShadowSample;
class TfrmTextEdit;
class TfrmTransformProperty;

namespace vcl {
class TLabel;
class TRadioButton;
} // namespace vcl

class TfrmTextProperty : public TPropertyDialog {
    Q_OBJECT
    VCL_CLASS(TfrmTextProperty, TPropertyDialog)

    enum TPage { pgText, pgTextColor, pgProperty, pgShadow, pgOutline, pgPosition };

    explicit TfrmTextProperty(vcl::TComponent* owner);
    ~TfrmTextProperty() override;

    TfrmTextEdit* frmTextEdit = nullptr;
    TfrmColorSpec* frmTextColor = nullptr;
    TfrmTransformProperty* frmTransformProperty = nullptr;
    vcl::TRadioButton* rbShadowOn = nullptr;
    vcl::TRadioButton* rbShadowOff = nullptr;
    TfrmShadowSample* frmShadowSample = nullptr;
    TfrmColorSpec* frmShadowColor = nullptr;
    vcl::TRadioButton* rbOutlineOn = nullptr;
    vcl::TRadioButton* rbOutlineOff = nullptr;
    vcl::TLabel* lblOutlineWidth = nullptr;
    TLoadedSpinEdit* seOutlineWidth = nullptr;
    vcl::TLabel* lblOutlineUnit = nullptr;
    TfrmColorSpec* frmOutlineColor = nullptr;
    TfrmPosition* frmPosition = nullptr;

    void LoadObject(TLOText* text);
    void StoreObject(TLOText* text);
    // The working copy of the text dialog (null in a dialog built on another copy).
    TLOWizardText* Copy() const;

protected:
    // The pages from 文字色 on over Copy, the working copy; the first page, captioned
    // FirstPage, is the caller's to fill.
    TfrmTextProperty(vcl::TComponent* owner, const QString& firstPage, int helpContext,
                     std::unique_ptr<TLOText> copy);

    // The copy takes Text's properties; the pages from 文字色 on load from it.
    void LoadStylePages(TLOText* text);
    // The colours, outline, shadow and position, and from the copy the layout page's values.
    void StoreStylePages(TLOText* text);
    // The copy on the preview site, refitted at each of its changes.
    void ShowCopy();
    TLOText* WorkingCopy() const { return FCopy.get(); }
    void RefreshPreview();
    // Called after the notebook shows another page.
    virtual void PageShown() {}

    void CheckOk() override;
    bool LetsEnterThrough() const override;
    void ActualSizeClicked() override { RefreshPreview(); }
    void showEvent(QShowEvent* event) override;

private:
    void BuildShadowPage(QWidget* page);
    void BuildOutlinePage(QWidget* page);
    void OutlineChanged();
    void ShadowChanged();
    void TabChanged();

    std::unique_ptr<TLOText> FCopy;
    bool FRefreshing = false;
};

// Dates reach the date designer first, which is registered after it.
class TDOTextEditor : public TPropertyDesigner<TLOText, TfrmTextProperty> {
    VCL_CLASS(TDOTextEditor, TDODesigner)
};

void RegisterTextEditor();
