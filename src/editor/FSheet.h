#pragma once
// TfrmSheet: the view of one whole sheet, the second view the main window hosts. It shows
// every face of the current sheet with its objects and the paper's pictures as they will
// print, and works on whole faces and sheets: choosing the current face, copying or
// moving a face's content by dragging the face (Shift at the release moves), the face's
// content through the clipboard under a format of its own, the document's sheets as
// tabs, and zooming. Nothing inside a face is edited here; the view keeps no undo.
//
// TLOFaceForSheet: its face object, drawn hatched while it is the target of a drag.

#include "document/label/ULOFace.h"

#include "platform/core/Types.h"
#include "platform/ui/Form.h"

#include <array>
#include <cstdint>

namespace vcl {
class TAction;
class TActionList;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TTabControl;
class TToolBar;
} // namespace vcl

class TBitmapButton;
class TDSOperation;
class TDrawSiteEx;
class TExScrollBox;
class TFillImage;
class TLabelData;
class TShadow;

class TLOFaceForSheet : public TLOFace {
    VCL_CLASS(TLOFaceForSheet, TLOFace)

    enum THighlight { hlNone = 0, hlCopy = 1, hlMove = 2 };

    using TLOFace::TLOFace;

    int Highlight() const { return FHighlight; }
    void SetHighlight(int value) { FHighlight = value; }

protected:
    // The outline black (blue, 4 pixels wide, when picked), hatched while a drop target,
    // the cut line dotted, then the caption.
    void Paint() override;

private:
    int FHighlight = hlNone;
};

// The clipboard format of a face's content: "<application title>.SheetLabel".
uint16_t SheetLabelFormat();

class TfrmSheet : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSheet, vcl::TForm)

    explicit TfrmSheet(vcl::TComponent* owner);
    ~TfrmSheet() override;

    // Rebuilds the whole view from Document (not owned).
    void SetDocument(TLabelData* document);
    TLabelData* Document() const { return FDocument; }
    // The sheet tabs from the document's sheets.
    void UpdateTabs();
    // The face whose shape holds the site point, -1 for none.
    int FaceAt(const QPoint& sitePoint);
    // The face object of face N, or null.
    TLOFaceForSheet* FaceObject(int n);
    // Asks before content of SourceRect's size is written over face Target.
    bool ConfirmFaceOverwrite(const vcl::TRect& sourceRect, int target);
    void SetFaceHighlight(int face, int value);
    int DragSource() const { return FDragSource; }
    int HighlightedFace() const { return FHighlighted; }
    // Automatic fit, or the scroll bars shown at a fixed zoom.
    void ResizeStep();
    int Scale() const;
    bool IsAutoScale() const { return FAutoScale; }

    // Components (owned by the form).
    vcl::TToolBar* tbMenu = nullptr;
    TFillImage* fimgCommand = nullptr;
    vcl::TSpeedButton* btnNew = nullptr;
    vcl::TSpeedButton* btnNavi = nullptr;
    vcl::TSpeedButton* btnOpen = nullptr;
    vcl::TSpeedButton* btnSave = nullptr;
    vcl::TSpeedButton* SpeedButton2 = nullptr;
    vcl::TSpeedButton* btnPrint = nullptr;
    TFillImage* fimgSide = nullptr;
    TBitmapButton* btnSheet = nullptr;
    vcl::TTabControl* TabControl1 = nullptr;
    vcl::TPanel* pnlSite = nullptr;
    TExScrollBox* ExScrollBox1 = nullptr;
    TShadow* Shadow1 = nullptr;
    TFillImage* FillImage1 = nullptr;
    TDrawSiteEx* DrawSite1 = nullptr;
    TDSOperation* DSOSelected = nullptr;
    TDSOperation* DSOPaste = nullptr;

    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actUndo = nullptr;
    vcl::TAction* actRedo = nullptr;
    vcl::TAction* actCut = nullptr;
    vcl::TAction* actCopy = nullptr;
    vcl::TAction* actPaste = nullptr;
    vcl::TAction* actClear = nullptr;
    vcl::TAction* actAddSheet = nullptr;
    vcl::TAction* actDelSheet = nullptr;
    vcl::TAction* actCopySheet = nullptr;
    vcl::TAction* actMoveSheet = nullptr;
    vcl::TAction* actSheetName = nullptr;
    std::array<vcl::TAction*, 7> ZoomActions{};
    vcl::TAction* actAutoScale = nullptr;

    vcl::TPopupMenu* popupEdit = nullptr;
    vcl::TPopupMenu* popupSheet = nullptr;
    vcl::TPopupMenu* popupView = nullptr;
    vcl::TPopupMenu* PopupFace = nullptr;
    std::array<vcl::TMenuItem*, 7> ZoomMenuItems{};
    vcl::TMenuItem* menuAutoScale = nullptr;

    // The steps of the view's events, public for the main window and tests.
    void SiteMouseDown(const QPoint& sitePoint);
    void SiteMouseMove(const QPoint& sitePoint, bool shift);
    void SiteMouseUp(const QPoint& sitePoint, bool shift);
    void FaceMenuPopup(const QPoint& sitePoint);

protected:
    void DoClose(vcl::TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateBars();
    void CreateSiteArea();
    void AddFaceObjects(int face);
    bool CurrentFaceHasData();
    bool ConfirmFaceDelete();
    void CopyExecute();
    void ClearExecute(bool cut);
    void PasteMakeList();
    void PasteExecute();
    void DeleteSheetExecute();
    void SheetOrderExecute(bool copy);
    void SheetNameExecute();
    void SetZoom(int percent);
    void TabChange();
    void FormKey(bool shift);
    void FormKeyPress(QChar& key);

    TLabelData* FDocument = nullptr;
    int FDragSource = -1;
    int FHighlighted = -1;
    bool FAutoScale = true;
    bool FSheetZoomWritten = false;
};
