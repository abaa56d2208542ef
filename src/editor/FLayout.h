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
class TComboBox;
class TLabel;
class TNotebook;
class TShape;
class THintWindow;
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

class TBitmapButton;
class TDrawObject;
class TDrawSiteAction;
class TDrawSiteEx;
class TDSOperation;
class TExSpinEdit;
class TExScrollBox;
class TFillImage;
class TframeBlendTool;
class TframeImageImport;
class TGlobalNotify;
class TLOBackImage;
class TPaperSite;
class TRuler;
class TShadow;
class TShrinkPanel;
class TUniversalGhost;

// The common style of the style tool bar, of new objects and of the editor's defaults.
struct TStyleToolSpec {
    QString FontName;
    int FontSize = 24;
    // 0 left, 1 centre, 2 right, 3 justified.
    int Alignment = 0;
    // 0, 45 or -45 degrees.
    int FeedAngle = 0;
    // 1 bold, 2 italic, 4 underline, 8 strike-out.
    int FontStyle = 0;
    vcl::TColor PenColor = 0;
    vcl::TColor BrushColor = 0;
    bool NoFill = false;
};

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
    // Hands the view state on to the next editor: LayoutZoom (0 for the automatic zoom),
    // the panels' collapsed states and the default style in their settings. Only the first call writes; closing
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
    vcl::TSpeedButton* SpeedButton2 = nullptr;
    vcl::TSpeedButton* btnDeleteObject = nullptr;
    vcl::TSpeedButton* btnBringToFront = nullptr;
    vcl::TSpeedButton* btnSendToBack = nullptr;
    vcl::TSpeedButton* btnMaximize = nullptr;
    vcl::TSpeedButton* btnMinimize = nullptr;
    vcl::TSpeedButton* btnAutoScale = nullptr;

    vcl::TPanel* pnlRight = nullptr;
    TFillImage* FillImage1 = nullptr;
    TBitmapButton* btnSheet = nullptr;
    TBitmapButton* btnBrowser = nullptr;
    TFillImage* FillImage10 = nullptr;
    TShrinkPanel* ShrinkPanelSheetImage = nullptr;
    TFillImage* fimgSheetImage = nullptr;
    TShrinkPanel* ShrinkPanelBlend = nullptr;
    TFillImage* fimgBlend = nullptr;
    TframeBlendTool* frameBlendTool1 = nullptr;
    // The import panel below the blend panel; kept hidden.
    TShrinkPanel* ShrinkPanelImageImport = nullptr;
    TframeImageImport* frameImageImport1 = nullptr;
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
    vcl::TAction* actOpenBrowser = nullptr;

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

    // The style tool bar (FLayoutStyle.cpp).
    vcl::TComboBox* cmbFontName = nullptr;
    vcl::TComboBox* cmbFontSize = nullptr;
    vcl::TSpeedButton* btnBold = nullptr;
    vcl::TSpeedButton* btnItalic = nullptr;
    vcl::TSpeedButton* btnUnderline = nullptr;
    vcl::TSpeedButton* btnStrikeOut = nullptr;
    vcl::TSpeedButton* btnLeftAlign = nullptr;
    vcl::TSpeedButton* btnCentering = nullptr;
    vcl::TSpeedButton* btnRightAlign = nullptr;
    vcl::TSpeedButton* btnEquality = nullptr;
    vcl::TSpeedButton* btnPenColor = nullptr;
    vcl::TSpeedButton* btnBrushColor = nullptr;
    vcl::TSpeedButton* btnFeedAngle0 = nullptr;
    vcl::TSpeedButton* btnFeedAngleCounter45 = nullptr;
    vcl::TSpeedButton* btnFeedAngle45 = nullptr;
    vcl::TAction* actBold = nullptr;
    vcl::TAction* actItalic = nullptr;
    vcl::TAction* actUnderLine = nullptr;
    vcl::TAction* actStrikeOut = nullptr;
    vcl::TAction* actLeftAlign = nullptr;
    vcl::TAction* actCentering = nullptr;
    vcl::TAction* actRightAlign = nullptr;
    vcl::TAction* actEquality = nullptr;
    vcl::TAction* actFeedAngle = nullptr;
    vcl::TAction* actPenColor = nullptr;
    vcl::TAction* actBrushColor = nullptr;
    TDSOperation* DSOFontNameChange = nullptr;
    TDSOperation* DSOFontSizeChange = nullptr;
    TDSOperation* DSOFontStyleChange = nullptr;
    TDSOperation* DSOAlignChange = nullptr;
    TDSOperation* DSOFeedAngle = nullptr;
    TDSOperation* DSOPenColor = nullptr;
    TDSOperation* DSOFillColor = nullptr;
    TDSOperation* DSOSyncTool = nullptr;

    // Fills ToolStyle from the tool bar.
    void ReadToolStyle(TStyleToolSpec& toolStyle) const;
    // Overwrites the fields of ToolStyle that Obj's capabilities give.
    static void ReadObjectStyle(TStyleToolSpec& toolStyle, TDrawObject* obj);
    // Writes ToolStyle into Obj through its capabilities.
    static void ApplyStyle(const TStyleToolSpec& toolStyle, TDrawObject* obj);
    // Shows ToolStyle on the tool bar (the font boxes only while neither has the focus).
    void ShowToolStyle(const TStyleToolSpec& toolStyle);
    // Copies the capability values both objects answer from Source to Target.
    static void CopyObjectStyle(TDrawObject* source, TDrawObject* target);
    // The new-object hook: the tool bar's style (or the topmost selected object's), the
    // object menu and the face shape.
    void StyleNewObject(TDrawObject* obj);
    void ReadDefaults();
    void WriteDefaults();
    const TStyleToolSpec& DefaultStyle() const { return FDefaultStyle; }
    vcl::TColor PenColor() const { return FPenColor; }
    vcl::TColor BrushColor() const { return FBrushColor; }
    bool NoFill() const { return FNoFill; }
    // The tool bar follows the topmost selected object (the idle step runs it).
    void SyncToolStyle();

    // Selection commands (FLayoutCommands.cpp).
    vcl::TAction* actGroup = nullptr;
    vcl::TAction* actUngroup = nullptr;
    vcl::TAction* actOrder = nullptr;
    vcl::TAction* actAlign = nullptr;
    vcl::TAction* actCreator = nullptr;
    vcl::TAction* actProduct = nullptr;
    TDrawSiteAction* DSASeparateText = nullptr;
    TDSOperation* DSOGrouping = nullptr;
    TDSOperation* DSOUnGrouping = nullptr;
    TDSOperation* DSOAlign = nullptr;
    TDSOperation* DSOAdjustPos = nullptr;
    TDSOperation* DSOChangeField = nullptr;

    // Moves the selected objects to each other by alignment Kind 0 to 7 in one undo
    // group "位置揃え"; places them on the face by placement Kind 0 to 7 in "位置合わせ".
    void AlignSelection(int kind);
    void PlaceSelection(int kind);

    // Move modes, grid and guides (FLayoutGuides.cpp).
    vcl::TShape* shpTop = nullptr;
    vcl::TShape* shpLeft = nullptr;
    vcl::TComboBox* cmbMoveMode = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    vcl::TSpeedButton* btnParallel = nullptr;
    vcl::TSpeedButton* btnRotateMove = nullptr;
    vcl::TSpeedButton* btnRotateMove2 = nullptr;
    vcl::TSpeedButton* btnDotGrid = nullptr;
    vcl::TSpeedButton* btnRotateObject = nullptr;
    vcl::TSpeedButton* btnCircumePhased = nullptr;
    TExSpinEdit* seGridSize = nullptr;
    vcl::TComboBox* cmbPhasedStep = nullptr;
    vcl::TAction* actGuideBar = nullptr;
    vcl::TAction* actSnapToGrid = nullptr;
    vcl::TAction* actGrid = nullptr;

    // The move-mode strip follows the move options, the grid and the step box.
    void SyncMoveControls();
    // Chooses item Index of cmbMoveMode as the user would.
    void MoveModeChange(int index);
    // Starts the drag of a new guide from a ruler (Vertical: the vertical ruler's), or
    // refuses an eleventh.
    void StartNewGuide(bool vertical);
    // A guide drag: the slot being dragged, -1 outside one.
    int DraggedGuide() const { return FGuideIndex; }
    // Ends a guide drag without storing its position.
    void CancelGuideDrag();
    // The hint text of a guide drag at Pos.
    QString GuideHintText(const vcl::TPoint& pos) const;

    const TFaceInfo& FaceInfo() const { return *FFaceInfo; }

    // Picture hand-overs of the main window (FLayoutCreate.cpp). The picture becomes the
    // face's background (stretched, or tiled with Tile), a new image or a new
    // illustration; False when the file was not read or nothing new was inserted.
    bool SetBackgroundImage(const QString& fileName, bool tile);

    // The background position command (FLayoutBackground.cpp): actBackPosAdjust pops up
    // pmBackPosition under btnBackPosAdjust.
    vcl::TAction* actBackPosAdjust = nullptr;
    vcl::TSpeedButton* btnBackPosAdjust = nullptr;
    vcl::TPopupMenu* pmBackPosition = nullptr;
    vcl::TMenuItem* miCutCenter = nullptr;
    vcl::TMenuItem* miCutLeft = nullptr;
    vcl::TMenuItem* miCutRight = nullptr;
    vcl::TMenuItem* miTiling = nullptr;
    vcl::TMenuItem* miBackProperty = nullptr;
    // The menu's entries as its popup shows them: the ends named and pictured for the
    // topmost background's picture (left and right, or top and bottom), all enabled only
    // with a picture background.
    void PrepareBackPositionMenu();
    // The topmost background's picture at Kind: 0 the middle, 1 its start, 2 its end,
    // 3 tiled; one undo step "背景変更". Nothing without a picture background.
    void SetBackgroundPosition(int kind);
    // "詳細設定...": the bottom-most background's print area in the background image editor;
    // OK is one undo step "背景変更".
    void EditBackgroundPrintArea();
    // "背景柄(&B)...": the bottom-most background in the background designer (one undo step
    // "背景変更" when it changed), or a new background inserted on OK.
    void EditBackground();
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
    // The background position action, its menu and its button (FLayoutBackground.cpp).
    void CreateBackgroundCommands();
    TLOBackImage* TopmostBackground();
    TLOBackImage* BottomMostBackground();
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
    // A click on Button as the user's: a group's button toggles, then OnClick.
    static void ClickButton(vcl::TSpeedButton* button);

    // Style tool bar (FLayoutStyle.cpp).
    void CreateStyleControls(int left);
    void CreateFeedAngleButtons(int left);
    // Takes this editor's handlers off the colour grid when it set them last.
    void ReleaseColorGrid();
    void CreateStyleOperations();
    void StyleChanged();
    void OpenColorGrid(bool fill);
    void ColorGridSelected();
    void ColorGridClosed();
    void FontStyleClick();

    // Selection commands (FLayoutCommands.cpp).
    void CreateSelectionCommands();
    // The creator and product dialogs on the document's records, then the bound texts.
    void EditCreatorInfo();
    void EditProductInfo();
    void GroupExecute();
    void UngroupExecute();
    void SeparateText(TDrawObject* obj);
    void PlaceObject(TDrawObject* obj, int kind);
    void DrawSiteKeyDown(int& key, vcl::TShiftState shift);

    // Move modes, grid and guides (FLayoutGuides.cpp).
    void CreateGuideActions();
    void CreateMoveStrip(int left);
    void CreateRulerMarkers();
    void GuideBarExecute();
    void GridExecute();
    void StartGuideDrag(int index);
    void GuideDragMove(const QPoint& sitePoint, Qt::KeyboardModifiers modifiers);
    void GuideDragEnd(const QPoint& sitePoint, Qt::KeyboardModifiers modifiers);
    vcl::TPoint GuideDragPos(const QPoint& sitePoint, Qt::KeyboardModifiers modifiers) const;
    bool GuideAt(const QPoint& sitePoint, int& index);
    void MoveRulerMarkers(const QPoint& globalPoint);
    bool SiteMouseEvent(QEvent* event);
    bool RulerMouseEvent(QObject* watched, QEvent* event);
    void EndGuideDrag();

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
    TStyleToolSpec FDefaultStyle;
    vcl::TColor FPenColor = 0;
    vcl::TColor FBrushColor = 0;
    bool FNoFill = false;
    // The colour grid is open for the fill (else the pen).
    bool FColorGridFill = false;
    // A guide drag: slot, the hint window and the line over the site.
    int FGuideIndex = -1;
    vcl::THintWindow* FGuideHint = nullptr;
    vcl::TShape* FGuideLine = nullptr;
    bool FMoveModeChanging = false;
    // The guide being dragged was made by this drag.
    bool FNewGuide = false;
    // The main window's status bar as the last ShowDocument found it; none without one.
    vcl::TStatusBar* FStatusBar = nullptr;
    bool FAutoScale = false;
    bool FViewStateWritten = false;
    bool FHooksInstalled = false;
};
