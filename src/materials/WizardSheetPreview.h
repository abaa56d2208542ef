#pragma once
// The sheet preview of the label wizard's design and text pages: group "プレビュー" with
// the document's paper (faces that paint their current design, TLOFaceWithPreview), the
// guide below it, and the switch "対象ラベルだけを表示" to a label view that shows the
// current face's objects alone, fitted into its box.

#include <QRect>

class ImWizService;
class TDrawSite;
class TExScrollBox;
class TLabelData;
class TPaperSite;
class QWidget;

namespace vcl {
class TCheckBox;
class TComponent;
class TGroupBox;
class TLabel;
class TPanel;
} // namespace vcl

class TWizardSheetPreview {
public:
    // The controls, owned by Owner, in Bounds on Parent.
    void Build(vcl::TComponent* owner, QWidget* parent, const QRect& bounds);
    // The document's paper with faces served by Service. With separate designs face Face is
    // picked; without, the preview takes no clicks and the guide turns grey.
    void ShowPaper(ImWizService& service, int face);
    // The label view: the current face's objects (fixed) fitted into the view's box.
    void RefreshLabelView(TLabelData& document);
    // The preview face of Face is painted again from the document's design.
    void MarkStale(int face);
    bool LabelViewShown() const;

    vcl::TGroupBox* GroupBox = nullptr;
    vcl::TPanel* pnlSheetView = nullptr;
    TPaperSite* PaperSite = nullptr;
    vcl::TLabel* lblSelectGuid = nullptr;
    TExScrollBox* sbxLabelView = nullptr;
    TDrawSite* DrawSite1 = nullptr;
    vcl::TCheckBox* cbPreviewMode = nullptr;
    // The label view draws the face's outline and cut line over the objects.
    bool DrawFaceLines = false;

private:
    void PaintFaceLines();
    void FitLabelView();

    TLabelData* FDocument = nullptr;
};
