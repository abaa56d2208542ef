/*
 * Builds the layout editor's form in code and runs its life from construction to close. The
 * constructor creates the parts in an order in which later ones use earlier ones, then restores
 * the saved panel states and zoom. Activation installs the snap and new-object callbacks, which
 * point into this form, so closing and destruction both clear them. The view state is written
 * once, by whichever of the two comes first.
 */
#include "editor/FLayout.h"

#include "editor/EditorViewState.h"
#include "editor/FImageImport.h"
#include "editor/FMain.h"
#include "editor/properties/FBlendTool.h"

#include "controls/UBitmapButton.h"
#include "controls/UFillImage.h"
#include "controls/UMiscUtils.h"
#include "controls/URuler.h"
#include "controls/UScaleScrollBox.h"
#include "controls/UShadow.h"
#include "controls/UShrinkPanel.h"
#include "document/draw/UAction.h"
#include "document/draw/UDSNotifyCatcher.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGhost.h"
#include "document/creator/ULOCreator.h"
#include "document/label/UPaperSite.h"
#include "foundation/UAppFrame.h"
#include "foundation/UGlobalNotify.h"
#include "imaging/UImagePack.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TrackBar.h"

#include <QGuiApplication>

namespace {

// The layout editor's site and its paper picture measure in 0.1 mm.
constexpr int SiteUnitDPI = 254;
// The scroll box's colour round the site.
constexpr vcl::TColor SiteAreaColor = 12079130;
// The right-hand column and its picture panel, as wide and high as their pictures.
constexpr int RightColumnWidth = 176;
constexpr int PicturePanelHeight = 96;
// The sheet picture's scale before the first fit.
constexpr int PaperSiteInitialScale = 25;

// The blend panel's height, header included.
constexpr int BlendPanelHeight = 84;
constexpr int ImageImportPanelHeight = 86;

// The pointer comes back with its own type, so a component can be created, named and stored in one
// expression. The name matters: the panel states are saved under it.
template <class T>
T* Named(T* component, const QString& name)
{
    component->SetName(name);
    return component;
}

} // namespace

VCL_DEFINE_CLASS(TfrmLayout, "TfrmLayout")

TfrmLayout::TfrmLayout(vcl::TComponent* owner)
    : vcl::TForm(owner)
    , FFaceInfo(std::make_unique<TFaceInfo>())
{
    SetName(QStringLiteral("frmLayout"));
    SetHelpContext(5002);
    setMinimumSize(640, 480);
    SetKeyPreview(true);
    OnKeyPress = [this](vcl::TObject* sender, QChar& key) { FormKeyPress(sender, key); };
    // The form panel activates the form it hosts.
    OnActivate = [this](vcl::TObject*) { InstallHooks(); };
    OnDeactivate = [this](vcl::TObject*) { CancelGuideDrag(); };
    // Leaving the application must end a guide drag too, not only the form's own deactivation.
    // Passing this as the context ends the connection when the form is destroyed.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            CancelGuideDrag();
    });

    // CreateRightColumn assigns actOpenBrowser to a button, and CreateEditorArea uses popupObject
    // and the right column's two tool frames, so these must exist by then.
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateRightColumn();
    CreateEditorArea();
    ApplyGlyphs();
    CreateBackgroundCommands();
    ReadPanelStates();
    ReadDefaults();

    ReplaceDesignColors(this);
    ExpandComponentMacros(this);
    // Steps recorded before this form was built are dropped, so undo starts with the edits made in
    // it. The history may not exist, hence the test.
    if (ActionHistory) {
        ActionHistory->Clear();
        ActionHistory->SetRepeatEnabled(false);
    }

    GlobalNotify1 = Named(new TGlobalNotify(this), QStringLiteral("GlobalNotify1"));
    // The idle work pauses while a window other than the main form is active, such as a dialog.
    GlobalNotify1->OnIdle = [this](vcl::TObject*) {
        if (vcl::Screen->ActiveForm() == frmMain)
            IdleStep();
    };

    // Zero stands for automatic fitting and any other value for a fixed scale: 150 left by an
    // earlier form switches fitting off and is applied as it is.
    if (LayoutZoom != 0) {
        FAutoScale = false;
        ApplyScale(LayoutZoom);
    } else {
        FAutoScale = true;
    }
    CheckZoomEntry();
}

TfrmLayout::~TfrmLayout()
{
    ClearHooks();
    ReleaseColorGrid();
    CancelGuideDrag();
    // Has to run while the panels still exist, because it reads their state; after DoClose it
    // returns at once.
    WriteViewState();
    // The components go one by one from here on: nothing of theirs may reach the others.
    ExScrollBox1->removeEventFilter(this);
    fimgSheetImage->removeEventFilter(this);
    ExScrollBox1->OnAdjustBaseControl = nullptr;
    // This handler uses Shadow1 and ExScrollBox1, either of which could be deleted before the
    // site.
    DrawSite1->OnScalerChanged = nullptr;
    DrawSite1->OnPaintAfter = nullptr;
    DrawSite1->OnKeyDown = nullptr;
    DrawSite1->OnMouseDown = nullptr;
    DrawSite1->OnMouseUp = nullptr;
    DrawSite1->removeEventFilter(this);
    rlrHorizontal->removeEventFilter(this);
    rlrVertical->removeEventFilter(this);
    TabControl1->OnChange = nullptr;
    PaperSite1->OnFaceClick = nullptr;
    GlobalNotify1->OnIdle = nullptr;
}

// The form owns each component, while setParent sets where it is shown: base panel, tab control,
// site panel, then the rulers and the scroll box beside each other, with the draw site and its
// shadow inside the scroll box.
void TfrmLayout::CreateEditorArea()
{
    pnlEditorBase = Named(new vcl::TPanel(this), QStringLiteral("pnlEditorBase"));
    pnlEditorBase->setParent(this);
    pnlEditorBase->SetBevelOuter(vcl::TBevelCut::bvNone);
    pnlEditorBase->SetAlign(vcl::TAlign::alClient);

    TabControl1 = Named(new vcl::TTabControl(this), QStringLiteral("TabControl1"));
    TabControl1->setParent(pnlEditorBase);
    TabControl1->SetTabPosition(vcl::TTabPosition::tpBottom);
    TabControl1->SetOwnerDraw(true);
    // Clicking a tab leaves the keyboard focus where it was, so editing by keys can go on.
    TabControl1->setFocusPolicy(Qt::NoFocus);
    TabControl1->SetAlign(vcl::TAlign::alClient);
    TabControl1->OnChange = [this](vcl::TObject* sender) { TabChange(sender); };
    TabControl1->OnDrawTab = [this](vcl::TTabControl* control, int index, const vcl::TRect& rect, bool active) {
        DrawTab(control, index, rect, active);
    };

    pnlSite = Named(new vcl::TPanel(this), QStringLiteral("pnlSite"));
    pnlSite->setParent(TabControl1);
    pnlSite->SetBevelOuter(vcl::TBevelCut::bvNone);
    pnlSite->SetAlign(vcl::TAlign::alClient);

    rlrHorizontal = Named(new TRuler(this), QStringLiteral("rlrHorizontal"));
    rlrHorizontal->setParent(pnlSite);
    rlrHorizontal->SetKind(TRulerKind::rkHorizontal);
    // The thickness is set before the alignment, which then stretches the ruler along its other
    // direction only.
    rlrHorizontal->resize(rlrHorizontal->width(), 20);
    rlrHorizontal->SetAlign(vcl::TAlign::alTop);
    rlrVertical = Named(new TRuler(this), QStringLiteral("rlrVertical"));
    rlrVertical->setParent(pnlSite);
    rlrVertical->SetKind(TRulerKind::rkVertical);
    rlrVertical->resize(20, rlrVertical->height());
    rlrVertical->SetAlign(vcl::TAlign::alLeft);

    ExScrollBox1 = Named(new TExScrollBox(this), QStringLiteral("ExScrollBox1"));
    ExScrollBox1->setParent(pnlSite);
    ExScrollBox1->SetColor(SiteAreaColor);
    ExScrollBox1->SetAlign(vcl::TAlign::alClient);

    FillImage8 = Named(new TFillImage(this), QStringLiteral("FillImage8"));
    FillImage8->setParent(ExScrollBox1);
    FillImage8->SetAlign(vcl::TAlign::alClient);
    FillImage8->Brush()->SetColor(SiteAreaColor);

    DrawSite1 = Named(new TDrawSiteEx(this), QStringLiteral("DrawSite1"));
    DrawSite1->setParent(ExScrollBox1);
    // An inch is 25.4 mm, so with 254 units to the inch 1000 units are 100 mm.
    DrawSite1->Scaler()->SetUnitDPI(SiteUnitDPI);
    DrawSite1->SetDoubleBuffered(true);
    DrawSite1->SetRetainedContent(true);
    DrawSite1->SetPopupMenu(popupObject);
    DrawSite1->setVisible(false);
    DrawSite1->OnPaintAfter = [this](vcl::TObject* sender) { DrawSitePaintAfter(sender); };
    DrawSite1->OnKeyDown = [this](vcl::TObject*, int& key, vcl::TShiftState shift) { DrawSiteKeyDown(key, shift); };
    // The handler uses Shadow1, which is created further down, so nothing between here and there
    // may change the scaler; the unit is set before it for the same reason.
    DrawSite1->OnScalerChanged = [this](vcl::TObject*) {
        Shadow1->update();
        AdjustRulers(ExScrollBox1);
    };

    Shadow1 = Named(new TShadow(this), QStringLiteral("Shadow1"));
    Shadow1->setParent(ExScrollBox1);
    Shadow1->SetShadowWidth(2);
    Shadow1->SetColor(vcl::clBlack);
    Shadow1->SetParentControl(DrawSite1);
    Shadow1->SetAlign(vcl::TAlign::alClient);
    // In Qt a later sibling lies on top, and the shadow fills the scroll box, so without this it
    // would cover the site. It works only while both have the same parent.
    Shadow1->stackUnder(DrawSite1);
    Shadow1->OnClick = [this](vcl::TObject* sender) { ShadowClick(sender); };

    ExScrollBox1->SetBaseControl(DrawSite1);
    ExScrollBox1->installEventFilter(this);
    ExScrollBox1->OnAdjustBaseControl = [this](vcl::TObject* sender) { AdjustRulers(sender); };
    // The frames were made before the site and learn of it only here, through their catchers.
    frameBlendTool1->DSNotifyCatcher1->SetDrawSite(DrawSite1);
    frameImageImport1->DSNotifyCatcher1->SetDrawSite(DrawSite1);
    InstallDropHandlers();
    CreateRulerMarkers();
}

// Pictures and the sheet action come from frmMain, so the main form must exist before this one.
// DrawSite1 does not exist yet and may be used here only inside handlers that run later.
void TfrmLayout::CreateRightColumn()
{
    pnlRight = Named(new vcl::TPanel(this), QStringLiteral("pnlRight"));
    pnlRight->setParent(this);
    pnlRight->SetBevelOuter(vcl::TBevelCut::bvNone);
    pnlRight->resize(RightColumnWidth, pnlRight->height());
    pnlRight->SetAlign(vcl::TAlign::alRight);

    FillImage1 = Named(new TFillImage(this), QStringLiteral("FillImage1"));
    FillImage1->setParent(pnlRight);
    FillImage1->SetImagePack(frmMain->ipPnlLayoutRight01);
    FillImage1->resize(FillImage1->width(), PicturePanelHeight);
    FillImage1->SetAlign(vcl::TAlign::alTop);

    btnSheet = Named(new TBitmapButton(this), QStringLiteral("btnSheet"));
    btnSheet->setParent(FillImage1);
    btnSheet->setGeometry(8, 8, 160, 36);
    btnSheet->SetImagePack(frmMain->mipBtnSheetBrowser);
    // One picture pack serves both buttons: 0 to 2 here and 3 to 5 for btnBrowser. Down and pushed
    // share a picture, and disabled looks like up.
    btnSheet->ImageIndex()->SetUp(0);
    btnSheet->ImageIndex()->SetHot(1);
    btnSheet->ImageIndex()->SetDown(2);
    btnSheet->ImageIndex()->SetPush(2);
    btnSheet->ImageIndex()->SetDisable(0);
    btnSheet->SetAction(frmMain->actSheet);
    // In the VCL, assigning an action hands its caption and hint to the control, so the button's
    // own texts come after SetAction.
    btnSheet->SetCaption(QStringLiteral("シート全体画面"));
    btnSheet->SetHint(QStringLiteral("シート表示画面に切替えます"));

    btnBrowser = Named(new TBitmapButton(this), QStringLiteral("btnBrowser"));
    btnBrowser->setParent(FillImage1);
    btnBrowser->setGeometry(8, 50, 160, 36);
    btnBrowser->SetImagePack(frmMain->mipBtnSheetBrowser);
    btnBrowser->ImageIndex()->SetUp(3);
    btnBrowser->ImageIndex()->SetHot(4);
    btnBrowser->ImageIndex()->SetDown(5);
    btnBrowser->ImageIndex()->SetPush(5);
    btnBrowser->ImageIndex()->SetDisable(3);
    btnBrowser->SetAction(actOpenBrowser);
    btnBrowser->SetCaption(QStringLiteral("ブラウザを開く"));

    FillImage10 = Named(new TFillImage(this), QStringLiteral("FillImage10"));
    FillImage10->setParent(pnlRight);
    FillImage10->SetImagePack(frmMain->ipShrinkPanelLayout);
    FillImage10->SetAlign(vcl::TAlign::alClient);

    ShrinkPanelSheetImage = Named(new TShrinkPanel(this), QStringLiteral("ShrinkPanelSheetImage"));
    ShrinkPanelSheetImage->setParent(FillImage10);
    ShrinkPanelSheetImage->SetCaption(QStringLiteral(" 用紙イメージ"));
    ShrinkPanelSheetImage->SetImagePack(frmMain->ipShrinkPnlLayout);
    // The same height is given as the expanded and as the current one, so the panel starts open;
    // ReadPanelStates may collapse it afterwards. Change both together.
    ShrinkPanelSheetImage->SetExpandHeight(220);
    ShrinkPanelSheetImage->resize(ShrinkPanelSheetImage->width(), 220);
    ShrinkPanelSheetImage->SetAlign(vcl::TAlign::alTop);

    // The panel's body under its header, which the sheet picture fits into.
    fimgSheetImage = Named(new TFillImage(this), QStringLiteral("fimgSheetImage"));
    fimgSheetImage->setParent(ShrinkPanelSheetImage);
    fimgSheetImage->SetImagePack(frmMain->ipShrinkPnlLayout);
    fimgSheetImage->SetAlign(vcl::TAlign::alClient);

    PaperSite1 = Named(new TPaperSite(this), QStringLiteral("PaperSite1"));
    PaperSite1->setParent(fimgSheetImage);
    PaperSite1->Scaler()->SetScale(PaperSiteInitialScale);
    PaperSite1->SetHint(QStringLiteral("現在編集しているラベルが赤く表示されます"));
    fimgSheetImage->installEventFilter(this);
    PaperSite1->OnFaceClick = [this](vcl::TObject* sender) { PaperSiteFaceClick(sender); };
    // A press on the sheet picture gives the focus back to the editing site, so keys keep acting
    // on the layout while faces are picked.
    PaperSite1->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        DrawSite1->setFocus();
    };

    ShrinkPanelBlend = Named(new TShrinkPanel(this), QStringLiteral("ShrinkPanelBlend"));
    ShrinkPanelBlend->setParent(FillImage10);
    ShrinkPanelBlend->SetCaption(QStringLiteral(" 透過率"));
    ShrinkPanelBlend->SetImagePack(frmMain->ipShrinkPnlLayout);
    ShrinkPanelBlend->SetExpandHeight(BlendPanelHeight);
    ShrinkPanelBlend->resize(ShrinkPanelBlend->width(), BlendPanelHeight);
    ShrinkPanelBlend->SetAlign(vcl::TAlign::alTop);
    fimgBlend = Named(new TFillImage(this), QStringLiteral("fimgBlend"));
    fimgBlend->setParent(ShrinkPanelBlend);
    fimgBlend->SetImagePack(frmMain->ipShrinkPnlLayout);
    fimgBlend->SetAlign(vcl::TAlign::alClient);
    frameBlendTool1 = Named(new TframeBlendTool(this), QStringLiteral("frameBlendTool1"));
    frameBlendTool1->setParent(fimgBlend);
    frameBlendTool1->SetAlign(vcl::TAlign::alClient);
    frameBlendTool1->TrackBar1->SetHint(QStringLiteral("スライダーを動かしてオブジェクトの透過率を設定してください"));

    ShrinkPanelImageImport = Named(new TShrinkPanel(this), QStringLiteral("ShrinkPanelImageImport"));
    ShrinkPanelImageImport->setParent(FillImage10);
    ShrinkPanelImageImport->SetCaption(QStringLiteral("インポート"));
    ShrinkPanelImageImport->SetImagePack(frmMain->ipShrinkPnlLayout);
    ShrinkPanelImageImport->SetExpandHeight(ImageImportPanelHeight);
    ShrinkPanelImageImport->resize(ShrinkPanelImageImport->width(), ImageImportPanelHeight);
    ShrinkPanelImageImport->SetAlign(vcl::TAlign::alTop);
    // The frame is created and attached to the site all the same, so it is ready when the panel is
    // made visible.
    ShrinkPanelImageImport->setVisible(false);
    frameImageImport1 = Named(new TframeImageImport(this), QStringLiteral("frameImageImport1"));
    frameImageImport1->setParent(ShrinkPanelImageImport);
    frameImageImport1->SetAlign(vcl::TAlign::alClient);
    frameImageImport1->FillImage1->SetImagePack(frmMain->ipShrinkPnlLayout);
}

// The component's name is the key of its setting, so renaming a panel loses its saved state.
// Without a saved value the panel is open.
void TfrmLayout::ReadPanelStates()
{
    ShrinkPanelSheetImage->SetShrinked(ReadSettingBool(ShrinkPanelSheetImage->Name(), false));
    ShrinkPanelBlend->SetShrinked(ReadSettingBool(ShrinkPanelBlend->Name(), false));
}

void TfrmLayout::WritePanelStates()
{
    WriteSettingBool(ShrinkPanelSheetImage->Name(), ShrinkPanelSheetImage->Shrinked());
    WriteSettingBool(ShrinkPanelBlend->Name(), ShrinkPanelBlend->Shrinked());
}

// Runs at each activation and simply replaces the callbacks. They capture this form, so they must
// be gone before it is.
void TfrmLayout::InstallHooks()
{
    FHooksInstalled = true;
    SnapCallback = [this](TUniversalGhost* ghost, const vcl::TPoint& point, vcl::TPoint& delta) {
        SnapPoint(ghost, point, delta);
    };
    NewObjectHook = [this](TDrawObject* obj) { StyleNewObject(obj); };
}

void TfrmLayout::ClearHooks()
{
    // A form that was never activated leaves the callbacks alone, and the destructor's call after
    // DoClose does nothing.
    if (!FHooksInstalled)
        return;
    SnapCallback = nullptr;
    NewObjectHook = nullptr;
    FHooksInstalled = false;
}

void TfrmLayout::DoClose(vcl::TCloseAction& action)
{
    if (GhostList)
        GhostList->CancelDrag();
    vcl::TForm::DoClose(action);
    // Replaces whatever the base call chose, so closing frees the form. The hooks are cleared and
    // the state is written here already, without waiting for the destructor.
    action = vcl::TCloseAction::caFree;
    ClearHooks();
    WriteViewState();
}

void TfrmLayout::WriteViewState()
{
    if (FViewStateWritten)
        return;
    // The first call wins: what changes between closing and destruction is not saved.
    FViewStateWritten = true;
    // Automatic fitting is kept as 0 rather than as the scale it happened to reach, so the next
    // form fits itself to its own size.
    LayoutZoom = FAutoScale ? 0 : Scale();
    WritePanelStates();
    WriteDefaults();
}
