#pragma once
// TfrmLayout: the editor of one label face, hosted in the main window's form panel. It
// shows the current face of the current sheet of the main window's document on a draw
// site, with rulers, sheet tabs, a picture of the whole sheet, the command and style
// tool bars and a menu bar of drop-down buttons. A face gets into the site by LoadFace
// and back into the document by StoreFace; both clear the undo history.
//
// The units behind it: FLayout.cpp (creation, hooks, closing), FLayoutMenus.cpp (tool
// bars and menus), FLayoutFace.cpp (document show, face load and store, switches),
// FLayoutPaint.cpp (tabs and the drawing over the site), FLayoutStatus.cpp (status bar,
// idle step, keys and mouse), FLayoutZoom.cpp (zoom, resize step, snapping).
//
// Like every form built in code, its creator calls AfterConstruction once it is made.

#include "document/draw/UDSAStandardSet.h"
#include "document/faces/UFaceInfo.h"
#include "document/objects/ULOImage.h"
#include "platform/core/Types.h"
#include "platform/ui/Form.h"

#include <array>
#include <memory>

namespace vcl {
class TAction;
class TActionList;
class TCanvas;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TStatusBar;
class TTabControl;
class TToolBar;
class TToolButton;
} // namespace vcl

class TDrawObject;
class TDrawSiteEx;
class TExScrollBox;
class TFillImage;
class TframeBlendTool;
class TGlobalNotify;
class TPaperSite;
class TRuler;
class TShadow;
class TShrinkPanel;
class TUniversalGhost;

class TfrmLayout : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmLayout, vcl::TForm)

    // Builds the whole form; the face comes with ShowDocument.
    explicit TfrmLayout(vcl::TComponent* owner);
    // Hands the view state on (WriteViewState) when nothing has yet.
    ~TfrmLayout() override;

    // Rebuilds the sheet tabs, loads the current face, sets up the status bar panels,
    // shows the site and gives it the focus.
    void ShowDocument();
    // Loads the document's current face of its current sheet into the site.
    void LoadFace();
    // Writes the site's objects into the document as its current face, when the site
    // reports changes.
    void StoreFace();
    bool IsFaceModified();
    void SetFaceModified(bool value);
    // Hands the view state on to the next editor: LayoutZoom (0 for the automatic zoom) and
    // the panels' collapsed states in their settings. Only the first call writes; closing
    // and destruction call it too, so the main window can call it before it makes the
    // editor that takes over.
    void WriteViewState();

    // The snap hook of the editing ghosts: the logical offset that brings Point onto the
    // nearest guide or grid point in each axis (MaxInt on an axis without one); (0, 0)
    // while Alt is held.
    void SnapPoint(TUniversalGhost* ghost, const vcl::TPoint& point, vcl::TPoint& delta);

    // The seven zoom steps in percent, smallest first.
    static constexpr std::array<int, 7> ZoomSteps{25, 50, 75, 100, 150, 200, 400};

    // A length in 0.1 mm as the status bar shows it ("-12.3mm").
    static QString MillimetreText(int tenthsOfMillimetre);

    // Components (owned by the form).
    vcl::TPanel* pnlEditorBase = nullptr;
    vcl::TTabControl* TabControl1 = nullptr;
    vcl::TPanel* pnlSite = nullptr;
    TExScrollBox* ExScrollBox1 = nullptr;
    TFillImage* FillImage8 = nullptr;
    TShadow* Shadow1 = nullptr;
    TDrawSiteEx* DrawSite1 = nullptr;
    TRuler* rlrHorizontal = nullptr;
    TRuler* rlrVertical = nullptr;

    vcl::TPanel* pnlTop = nullptr;
    vcl::TToolBar* tbMenu = nullptr;
    TFillImage* fimgCommand = nullptr;
    TFillImage* fimgStyle = nullptr;
    TFillImage* fimgUnderToolBar = nullptr;
    vcl::TSpeedButton* ToolButton3 = nullptr;
    vcl::TSpeedButton* ToolButton4 = nullptr;
    vcl::TSpeedButton* ToolButton5 = nullptr;
    vcl::TSpeedButton* btnSelect = nullptr;
    vcl::TSpeedButton* btnText = nullptr;
    vcl::TSpeedButton* btnIllust = nullptr;
    vcl::TSpeedButton* btnLine = nullptr;
    vcl::TSpeedButton* btnCurve = nullptr;
    vcl::TSpeedButton* btnRectangle = nullptr;
    vcl::TSpeedButton* btnCircle = nullptr;
    vcl::TSpeedButton* btnBackground = nullptr;
    vcl::TSpeedButton* btnDate = nullptr;
    vcl::TSpeedButton* SpeedButton3 = nullptr;
    vcl::TSpeedButton* btnDeleteObject = nullptr;
    vcl::TSpeedButton* btnBringToFront = nullptr;
    vcl::TSpeedButton* btnSendToBack = nullptr;
    vcl::TSpeedButton* btnMaximize = nullptr;
    vcl::TSpeedButton* btnMinimize = nullptr;
    vcl::TSpeedButton* btnAutoScale = nullptr;

    vcl::TPanel* pnlRight = nullptr;
    TFillImage* FillImage1 = nullptr;
    TFillImage* FillImage10 = nullptr;
    TShrinkPanel* ShrinkPanelSheetImage = nullptr;
    TFillImage* fimgSheetImage = nullptr;
    TShrinkPanel* ShrinkPanelBlend = nullptr;
    TFillImage* fimgBlend = nullptr;
    TframeBlendTool* frameBlendTool1 = nullptr;
    TPaperSite* PaperSite1 = nullptr;

    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actSelectTool = nullptr;
    vcl::TAction* act25 = nullptr;
    vcl::TAction* act50 = nullptr;
    vcl::TAction* act75 = nullptr;
    vcl::TAction* act100 = nullptr;
    vcl::TAction* act150 = nullptr;
    vcl::TAction* act200 = nullptr;
    vcl::TAction* act400 = nullptr;
    vcl::TAction* actAutoScale = nullptr;
    vcl::TAction* actMagnify = nullptr;
    vcl::TAction* actReduce = nullptr;

    TDSAUndo* DSAUndo1 = nullptr;
    TDSARedo* DSARedo1 = nullptr;
    TDSACut* DSACut1 = nullptr;
    TDSACopy* DSACopy1 = nullptr;
    TDSAPaste* DSAPaste1 = nullptr;
    TDSAClear* DSAClear1 = nullptr;
    TDSASelectAll* DSASelectAll1 = nullptr;
    TDSAHorzText* DSAHorzText1 = nullptr;
    TDSAVertText* DSAVertText1 = nullptr;
    TDSAOffsetAngle* DSARotate90 = nullptr;
    TDSAOffsetAngle* DSARotate180 = nullptr;
    TDSAOffsetAngle* DSARotate270 = nullptr;
    TDSABringToFront* DSABringToFront1 = nullptr;
    TDSASendToBack* DSASendToBack1 = nullptr;
    TDSALock* DSALock1 = nullptr;
    TDSAUnlock* DSAUnlock1 = nullptr;
    TDSADoPrint* DSADoPrint1 = nullptr;
    TDSADontPrint* DSADontPrint1 = nullptr;
    TDSAEditProperty* DSAEditProperty1 = nullptr;

    // Creation, paste in a chosen format and the property command (FLayoutCreate.cpp).
    vcl::TAction* actText = nullptr;
    vcl::TAction* actDate = nullptr;
    vcl::TAction* actDecoString = nullptr;
    vcl::TAction* actLine = nullptr;
    vcl::TAction* actArc = nullptr;
    vcl::TAction* actRect = nullptr;
    vcl::TAction* actCircle = nullptr;
    vcl::TAction* actDecoLine = nullptr;
    vcl::TAction* actAlphaMask = nullptr;
    vcl::TAction* actOnePoint = nullptr;
    vcl::TAction* actImageFile = nullptr;
    vcl::TAction* actArrangedImage = nullptr;
    vcl::TAction* actTwain = nullptr;
    vcl::TAction* actJANCode = nullptr;
    vcl::TAction* actBackground = nullptr;
    vcl::TAction* actPasteText = nullptr;
    vcl::TAction* actPasteBitmap = nullptr;
    vcl::TAction* actPasteMetafile = nullptr;
    vcl::TAction* actPasteOLEObject = nullptr;
    vcl::TAction* actProperty = nullptr;
    vcl::TPopupMenu* popupFigure = nullptr;
    vcl::TPopupMenu* popupImage = nullptr;

    vcl::TPopupMenu* popupEdit = nullptr;
    vcl::TPopupMenu* popupText = nullptr;
    vcl::TPopupMenu* popupLocation = nullptr;
    vcl::TPopupMenu* popupSetting = nullptr;
    vcl::TPopupMenu* popupView = nullptr;
    vcl::TPopupMenu* popupObject = nullptr;
    // The view menu's entries of the zoom steps (act25 ... act400) and of actAutoScale.
    std::array<vcl::TMenuItem*, 7> ZoomMenuItems{};
    vcl::TMenuItem* AutoScaleMenuItem = nullptr;

    TGlobalNotify* GlobalNotify1 = nullptr;

    const TFaceInfo& FaceInfo() const { return *FFaceInfo; }

    // Picture hand-overs of the main window (FLayoutCreate.cpp). The picture becomes the
    // face's background (stretched, or tiled with Tile), a new image or a new
    // illustration; False when the file was not read or nothing new was inserted.
    bool SetBackgroundImage(const QString& fileName, bool tile);
    bool AddImageFile(const QString& fileName);
    bool AddIllustration(const QString& fileName);

    // The steps the form runs for its events, public for the main window and tests.
    // The idle step: handles, status bar, the select button (only while the main window
    // is the active form).
    void IdleStep();
    // Refreshes the status bar's texts.
    void UpdateStatusBar();
    // Automatic fit, or the scroll range reset at a fixed zoom; then the topmost selected
    // object is scrolled into view.
    void ResizeStep();
    // Whether the automatic zoom carries the check mark.
    bool IsAutoScale() const;
    // The site's scale in percent.
    int Scale() const;

protected:
    void DoClose(vcl::TCloseAction& action) override;
    // The resize step follows every resize of the scroll box round the site, and the sheet
    // picture fits its panel again when that resizes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creation, in FLayout.cpp and FLayoutMenus.cpp.
    void CreateEditorArea();
    void CreateRightColumn();
    void CreateActions();
    void CreateCreationActions();
    // The creation entries of 文字, the menus 図形 and 画像, paste in a chosen format in
    // 編集 and the object menu, and the object menu's property entry.
    void CreateCreationMenus();
    // Drops from the thumbnail lists onto the site: accepted for files of a known kind,
    // handed to the main window's explorer command.
    void InstallDropHandlers();
    // A new image object of Source from the file; see AddImageFile.
    bool AddPicture(const QString& fileName, TImageSource source);
    void CreateToolBars();
    void CreateMenus();
    void ApplyGlyphs();
    void ReadPanelStates();
    void WritePanelStates();
    void InstallHooks();
    void ClearHooks();
    // The new-object hook: the object pop-up menu, and the face shape for objects that
    // take one.
    void PrepareNewObject(TDrawObject* obj);

    // Face and sheet switches (FLayoutFace.cpp).
    void TabChange(vcl::TObject* sender);
    void PaperSiteFaceClick(vcl::TObject* sender);
    void SetUpStatusPanels();
    void PlaceFaceObjects();

    // Painting (FLayoutPaint.cpp).
    void DrawSitePaintAfter(vcl::TObject* sender);
    void DrawTab(vcl::TTabControl* control, int index, const vcl::TRect& rect, bool active);

    // Input (FLayoutStatus.cpp).
    void FormKeyPress(vcl::TObject* sender, QChar& key);
    void ShadowClick(vcl::TObject* sender);
    void ActionListUpdate(vcl::TBasicAction* action, bool& handled);
    void AdjustRulers(vcl::TObject* sender);

    // Zoom (FLayoutZoom.cpp).
    void SetZoomStep(int percent);
    void CheckZoomEntry();
    void ZoomStepExecute(vcl::TObject* sender);
    void AutoScaleExecute(vcl::TObject* sender);
    void MagnifyExecute(vcl::TObject* sender);
    void ReduceExecute(vcl::TObject* sender);
    void ApplyScale(int percent);
    // The largest percent at which the site fits into Room.
    int FitScale(const vcl::TRect& room);

    std::unique_ptr<TFaceInfo> FFaceInfo;
    // The main window's status bar as the last ShowDocument found it; none without one.
    vcl::TStatusBar* FStatusBar = nullptr;
    bool FAutoScale = false;
    bool FViewStateWritten = false;
    bool FHooksInstalled = false;
};
