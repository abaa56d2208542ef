/*
 * Shows one label sheet with its faces and lets the user pick, drag, cut, copy, paste and clear
 * faces, manage the sheets and change the zoom. Commands that alter face contents write to the
 * document and then call SetDocument, which empties the draw site and fills it anew from the
 * document. A face drag passes from SiteMouseDown through SiteMouseMove to SiteMouseUp; these
 * share FDragSource and FHighlighted, where -1 stands for none. The main window's images, menus
 * and actions must exist before the view is constructed. The scale is either fixed or refitted by
 * ResizeStep when the room changes.
 */
#include "editor/FSheet.h"

#include "editor/EditorViewState.h"
#include "editor/FMain.h"
#include "editor/FSheetName.h"
#include "editor/FSheetPos.h"
#include "editor/ViewBars.h"
#include "editor/properties/PropertyDialogServices.h"

#include "controls/UBitmapButton.h"
#include "controls/UFillImage.h"
#include "controls/UMiscUtils.h"
#include "controls/UScaleScrollBox.h"
#include "controls/UShadow.h"
#include "document/draw/UAction.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UDSOperation.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGhost.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperImages.h"
#include "document/papers/UExtraPaperInfo.h"
#include "foundation/UAppFrame.h"
#include "imaging/UImagePack.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/ClipboardFormats.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ShortCut.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/ToolBar.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>

namespace {

// 254 units to the inch of 25.4 mm make one logical unit 0.1 mm, which is why a SizeTolerance of
// 20 means 2 mm.
constexpr int SiteUnitDPI = 254;
constexpr vcl::TColor SiteAreaColor = 2266098;
constexpr vcl::TColor BackgroundColor = 13817561;
constexpr vcl::TColor HatchColor = 12632256;
// TColor keeps blue in the high byte, so this value is blue, not red.
constexpr vcl::TColor SelectedFaceColor = 0xFF0000;
// The width of a picked face's outline on screen.
constexpr int PickedOutlinePixels = 4;
// Two faces count as the same size within 2 mm.
constexpr int SizeTolerance = 20;
constexpr int ZoomGroup = 1;
// Percentages. ZoomActions and ZoomMenuItems are filled with the same indexes, so both need a slot
// for each step listed here.
constexpr std::array<int, 7> ZoomSteps{25, 50, 75, 100, 150, 200, 400};
const QString SizeNamePrefix = QStringLiteral("Size");

// The action belongs to owner, so callers keep the pointer without deleting it.
vcl::TAction* NewAction(vcl::TComponent* owner, vcl::TActionList* list, const QString& name, const QString& caption,
                        vcl::TNotifyEvent execute)
{
    auto* action = new vcl::TAction(owner);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetActionList(list);
    action->OnExecute = std::move(execute);
    return action;
}

// Closing the box without choosing counts as no, since only mrYes gives true.
bool AskYesNo(const QString& text)
{
    return AppMessageBox(text, {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkNo}, 0, 1) == vcl::mrYes;
}

// The sizes "Size%.8x%.8x" a pasted list's first object carries.
vcl::TRect SizeFromName(const QString& name)
{
    bool widthOk = false;
    bool heightOk = false;
    // Width takes characters 4 to 11 and height 12 to 19, both hexadecimal. "Size000001F400000320"
    // gives 500 by 800, a face of 50 by 80 mm.
    const int width = name.mid(4, 8).toInt(&widthOk, 16);
    const int height = name.mid(12, 8).toInt(&heightOk, 16);
    // Checking after parsing is fine: mid returns a shorter or empty string when the name is too
    // short, and toInt then reports failure through its flag.
    if (!name.startsWith(SizeNamePrefix) || name.size() != 20 || !widthOk || !heightOk)
        throw vcl::EConvertError(QStringLiteral("'%1' is not a valid size name").arg(name));
    return vcl::TRect{0, 0, width, height};
}

} // namespace

uint16_t SheetLabelFormat()
{
    // Registered on the first call and reused after that. The application title in the name keeps
    // the format apart from those of programs with another title.
    static const uint16_t format =
        vcl::RegisterClipboardFormat(vcl::Application->Title() + QStringLiteral(".SheetLabel"));
    return format;
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TLOFaceForSheet, "TLOFaceForSheet")

void TLOFaceForSheet::Paint()
{
    // Pen and brush are set from the ground up, because the canvas may still carry what was used
    // on it before.
    vcl::TCanvas& canvas = *GetDrawCanvas();
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(0);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    // During a drag the target face is hatched: diagonal lines announce a copy, upright ones a
    // move.
    if (FHighlight != hlNone) {
        canvas.Brush()->SetColor(HatchColor);
        canvas.Brush()->SetStyle(FHighlight == hlCopy ? vcl::TBrushStyle::bsDiagCross : vcl::TBrushStyle::bsCross);
    }
    if (FaceSelected()) {
        canvas.Pen()->SetColor(SelectedFaceColor);
        canvas.Pen()->SetStyle(vcl::TPenStyle::psInsideFrame);
        // Converts the screen width into logical units at the present scale; taking the difference
        // of two points cancels the site's origin. If one pixel covers 5 units the pen becomes 20
        // wide. The lower bound of 1 matters at high zoom, where the difference could round to 0.
        const vcl::TPoint a = Site()->DevToLog(vcl::TPoint{0, 0});
        const vcl::TPoint b = Site()->DevToLog(vcl::TPoint{PickedOutlinePixels, PickedOutlinePixels});
        canvas.Pen()->SetWidth(std::max(1, b.X - a.X));
    }
    FaceInfo().DrawFace(canvas, false, false);
    // The cut line needs the thin pen back, as a wide one would not draw dotted, and a clear brush
    // so that the hatch is not filled in a second time.
    canvas.Pen()->SetWidth(0);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psDot);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    FaceInfo().DrawCutLine(canvas, false);
    PaintInfo();
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TfrmSheet, "TfrmSheet")

TfrmSheet::TfrmSheet(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmSheet"));
    SetHelpContext(5018);
    setMinimumSize(640, 480);
    // The form gets keys before the focused control does, so Shift and Escape work during a drag
    // wherever the focus is.
    SetKeyPreview(true);
    // Key down and key up both pass on the Shift state, so the highlight switches between copy and
    // move while the mouse rests.
    OnKeyDown = [this](vcl::TObject*, int&, vcl::TShiftState shift) {
        FormKey(shift.Contains(vcl::TShiftStateFlag::ssShift));
    };
    OnKeyUp = [this](vcl::TObject*, int&, vcl::TShiftState shift) {
        FormKey(shift.Contains(vcl::TShiftStateFlag::ssShift));
    };
    OnKeyPress = [this](vcl::TObject*, QChar& key) { FormKeyPress(key); };

    // The order matters: menus and bars take the actions made first, and the zoom code below needs
    // both the menu items and the draw site.
    CreateActions();
    CreateMenus();
    CreateBars();
    CreateSiteArea();
    ReplaceDesignColors(this);
    if (ActionHistory) {
        ActionHistory->Clear();
        ActionHistory->SetRepeatEnabled(false);
    }
    // SheetZoom is what DoClose stored: 0 for automatic, otherwise a percentage. A value that is
    // not among the steps still sets the scale but ticks no menu item.
    if (SheetZoom != 0) {
        FAutoScale = false;
        DrawSite1->Scaler()->SetScale(SheetZoom);
        for (size_t i = 0; i < ZoomSteps.size(); ++i)
            if (ZoomSteps[i] == SheetZoom)
                ZoomMenuItems[i]->SetChecked(true);
    } else {
        menuAutoScale->SetChecked(true);
    }
}

TfrmSheet::~TfrmSheet()
{
    // The child controls outlive this destructor's body and are destroyed later by the base
    // classes. Their handlers capture this form, so they are detached here to keep a late event
    // from calling into a half-destroyed object.
    ExScrollBox1->removeEventFilter(this);
    DrawSite1->OnScalerChanged = nullptr;
    DrawSite1->OnMouseDown = nullptr;
    DrawSite1->OnMouseMove = nullptr;
    DrawSite1->OnMouseUp = nullptr;
    TabControl1->OnChange = nullptr;
    PopupFace->OnPopup = nullptr;
}

void TfrmSheet::CreateActions()
{
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    // The view keeps no undo history: undo and redo do nothing.
    actUndo = NewAction(this, ActionList1, QStringLiteral("actUndo"), QStringLiteral("取り消し(&U)"),
                        [](vcl::TObject*) {});
    actUndo->SetShortCut(vcl::scCtrl | 'Z');
    actRedo = NewAction(this, ActionList1, QStringLiteral("actRedo"), QStringLiteral("やり直し(&R)"),
                        [](vcl::TObject*) {});
    actRedo->SetShortCut(vcl::scCtrl | vcl::scShift | 'Z');
    // Ties an action's enabled state to the current face having data. The action pointer is
    // captured by value, since the parameter is gone when the update runs.
    const auto hasData = [this](vcl::TAction* action) {
        action->OnUpdate = [this, action](vcl::TObject*) { action->SetEnabled(CurrentFaceHasData()); };
    };
    // Cut and clear share ClearExecute; its argument says whether the face goes to the clipboard
    // first.
    actCut = NewAction(this, ActionList1, QStringLiteral("actCut"), QStringLiteral("切り取り(&T)"),
                       [this](vcl::TObject*) { ClearExecute(true); });
    actCut->SetShortCut(vcl::scCtrl | 'X');
    hasData(actCut);
    actCopy = NewAction(this, ActionList1, QStringLiteral("actCopy"), QStringLiteral("コピー(&C)"),
                        [this](vcl::TObject*) { CopyExecute(); });
    actCopy->SetShortCut(vcl::scCtrl | 'C');
    hasData(actCopy);
    actPaste = NewAction(this, ActionList1, QStringLiteral("actPaste"), QStringLiteral("貼り付け(&P)"),
                         [this](vcl::TObject*) { PasteExecute(); });
    actPaste->SetShortCut(vcl::scCtrl | 'V');
    actPaste->OnUpdate = [this](vcl::TObject*) {
        actPaste->SetEnabled(vcl::IsClipboardFormatAvailable(SheetLabelFormat()));
    };
    actClear = NewAction(this, ActionList1, QStringLiteral("actClear"), QStringLiteral("クリア(&D)"),
                         [this](vcl::TObject*) { ClearExecute(false); });
    actClear->SetShortCut(vcl::TShortCut(Qt::Key_Delete));
    hasData(actClear);

    // Needs two sheets or more: the last one must not be deleted, and a single one has nowhere to
    // move. Copying a sheet is not bound to this, as one is enough for it.
    const auto severalSheets = [this](vcl::TAction* action) {
        action->OnUpdate = [this, action](vcl::TObject*) {
            action->SetEnabled(FDocument && FDocument->GetSheetCount() > 1);
        };
    };
    actAddSheet = NewAction(this, ActionList1, QStringLiteral("actAddSheet"), QStringLiteral("ラベルシートの追加(&A)"),
                            [this](vcl::TObject*) {
                                // The document changes first; passing it in again rebuilds the
                                // tabs and the site.
                                FDocument->NewSheet();
                                SetDocument(FDocument);
                            });
    actDelSheet = NewAction(this, ActionList1, QStringLiteral("actDelSheet"),
                            QStringLiteral("ラベルシートの削除(&D)..."),
                            [this](vcl::TObject*) { DeleteSheetExecute(); });
    severalSheets(actDelSheet);
    actCopySheet = NewAction(this, ActionList1, QStringLiteral("actCopySheet"),
                             QStringLiteral("ラベルシートの複写(&C)..."),
                             [this](vcl::TObject*) { SheetOrderExecute(true); });
    actMoveSheet = NewAction(this, ActionList1, QStringLiteral("actMoveSheet"),
                             QStringLiteral("ラベルシートの移動(&M)..."),
                             [this](vcl::TObject*) { SheetOrderExecute(false); });
    severalSheets(actMoveSheet);
    actSheetName = NewAction(this, ActionList1, QStringLiteral("actSheetName"),
                             QStringLiteral("ラベルシートの名前(&N)..."),
                             [this](vcl::TObject*) { SheetNameExecute(); });

    for (size_t i = 0; i < ZoomSteps.size(); ++i) {
        // A local copy, so that each lambda holds its own percentage. 25 gives the name "act25"
        // and the caption "25%".
        const int percent = ZoomSteps[i];
        ZoomActions[i] = NewAction(this, ActionList1, QStringLiteral("act%1").arg(percent),
                                   QStringLiteral("%1%").arg(percent),
                                   [this, percent](vcl::TObject*) { SetZoom(percent); });
    }
    // SetZoom takes 0 as the request for automatic scaling.
    actAutoScale = NewAction(this, ActionList1, QStringLiteral("actAutoScale"), QStringLiteral("自動(&A)"),
                             [this](vcl::TObject*) { SetZoom(0); });

    DSOSelected = new TDSOperation(this);
    DSOSelected->SetName(QStringLiteral("DSOSelected"));
    DSOPaste = new TDSOperation(this);
    DSOPaste->SetName(QStringLiteral("DSOPaste"));
    // MakeList on DSOPaste reaches PasteMakeList through this event, which is how PasteExecute
    // gets its objects.
    DSOPaste->OnMakeList = [this](vcl::TObject*) { PasteMakeList(); };
}

void TfrmSheet::CreateMenus()
{
    const auto newPopup = [this](const QString& name) {
        auto* menu = new vcl::TPopupMenu(this);
        menu->SetName(name);
        return menu;
    };
    popupEdit = newPopup(QStringLiteral("popupEdit"));
    vcl::TMenuItem* edit = popupEdit->Items();
    AddItem(edit, this, actUndo);
    AddItem(edit, this, actRedo);
    AddSeparator(edit, this);
    AddItem(edit, this, actCut);
    AddItem(edit, this, actCopy);
    AddItem(edit, this, actPaste);
    AddSeparator(edit, this);
    AddItem(edit, this, actClear);

    popupSheet = newPopup(QStringLiteral("popupSheet"));
    vcl::TMenuItem* sheet = popupSheet->Items();
    AddItem(sheet, this, actAddSheet);
    AddItem(sheet, this, actDelSheet);
    AddSeparator(sheet, this);
    AddItem(sheet, this, actCopySheet);
    AddItem(sheet, this, actMoveSheet);
    AddSeparator(sheet, this);
    AddItem(sheet, this, actSheetName);

    popupView = newPopup(QStringLiteral("popupView"));
    popupView->SetImages(frmMain->ilCommand);
    vcl::TMenuItem* view = popupView->Items();
    for (size_t i = 0; i < ZoomSteps.size(); ++i) {
        // The item is stored under the index of its step, so the constructor and SetZoom can tick
        // the item that fits a percentage.
        ZoomMenuItems[i] = AddItem(view, this, ZoomActions[i]);
        ZoomMenuItems[i]->SetName(QStringLiteral("menu%1").arg(ZoomSteps[i]));
        ZoomMenuItems[i]->SetRadioItem(true);
        ZoomMenuItems[i]->SetGroupIndex(ZoomGroup);
    }
    AddSeparator(view, this);
    menuAutoScale = AddItem(view, this, actAutoScale);
    menuAutoScale->SetName(QStringLiteral("menuAutoScale"));
    menuAutoScale->SetRadioItem(true);
    // Sharing the group with the steps, even across the separator, makes ticking one item untick
    // the others.
    menuAutoScale->SetGroupIndex(ZoomGroup);
    AddSeparator(view, this);
    AddItem(view, this, frmMain->actSheet);
    AddItem(view, this, frmMain->actLayout);

    PopupFace = newPopup(QStringLiteral("PopupFace"));
    vcl::TMenuItem* face = PopupFace->Items();
    AddItem(face, this, actCut)->SetName(QStringLiteral("pmoCut"));
    AddItem(face, this, actCopy)->SetName(QStringLiteral("pmoCopy"));
    AddItem(face, this, actPaste)->SetName(QStringLiteral("pmoPaste"));
    AddItem(face, this, actClear)->SetName(QStringLiteral("pmoDelete"));
    // The cursor position is global and is turned into site coordinates, which FaceAt expects.
    PopupFace->OnPopup = [this](vcl::TObject*) {
        FaceMenuPopup(DrawSite1->mapFromGlobal(QCursor::pos()));
    };
}

void TfrmSheet::CreateBars()
{
    tbMenu = CreateMenuBar(this, this,
                           {{QStringLiteral("ファイル(&F)"), frmMain->popupFile},
                            {QStringLiteral("編集(&E)"), popupEdit},
                            {QStringLiteral("ラベルシート(&S)"), popupSheet},
                            {QStringLiteral("表示(&V)"), popupView},
                            {QStringLiteral("ヘルプ(&H)"), frmMain->popupHelp}});

    fimgCommand = new TFillImage(this);
    fimgCommand->SetName(QStringLiteral("fimgCommand"));
    fimgCommand->setParent(this);
    fimgCommand->setGeometry(0, 22, fimgCommand->width(), 44);
    fimgCommand->SetAlign(vcl::TAlign::alTop);
    // The number in each row becomes the button's tag and, below, its glyph index in mipCommand,
    // so it has to stay within that pack's 20 columns.
    const TCommandButton commands[] = {
        {&btnNew, "btnNew", 0, "新規", "新しくラベルシートを開きます", frmMain->actNew},
        {&btnNavi, "btnNavi", 19, "ナビ起動", "ぴこりんナビを起動します", nullptr},
        {&btnOpen, "btnOpen", 1, "開く", "保存されているデータを開きます", frmMain->actOpen},
        {&btnSave, "btnSave", 2, "保存", "編集したデータを保存します", frmMain->actSave},
        {&SpeedButton2, "SpeedButton2", 17, "ﾃﾝﾌﾟﾚｰﾄ", "ラベルのテンプレートを呼び出します", frmMain->actTemplate},
        {&btnPrint, "btnPrint", 3, "印刷", "ラベルシートを印刷します", frmMain->actPrint},
    };
    CreateCommandButtons(this, fimgCommand, commands, 4, 52, 54);
    // Runs after CreateCommandButtons, because that call fills the button pointers the table
    // refers to.
    for (const TCommandButton& command : commands)
        SetPackGlyph(*command.Button, frmMain->mipCommand, command.Tag);

    fimgSide = new TFillImage(this);
    fimgSide->SetName(QStringLiteral("fimgSide"));
    fimgSide->setParent(this);
    fimgSide->SetImagePack(frmMain->ipShrinkPanelSheet);
    fimgSide->resize(176, fimgSide->height());
    fimgSide->SetAlign(vcl::TAlign::alRight);
    btnSheet = new TBitmapButton(this);
    btnSheet->SetName(QStringLiteral("btnSheet"));
    btnSheet->setParent(fimgSide);
    btnSheet->setGeometry(8, 8, 160, 36);
    btnSheet->SetImagePack(frmMain->mipBtnSheetBrowser);
    // The indexes select cells of a pack of nine: 6 for the resting and disabled looks, 7 under
    // the mouse, 8 while pressed or down.
    btnSheet->ImageIndex()->SetUp(6);
    btnSheet->ImageIndex()->SetHot(7);
    btnSheet->ImageIndex()->SetDown(8);
    btnSheet->ImageIndex()->SetPush(8);
    btnSheet->ImageIndex()->SetDisable(6);
    // Assigning the action brings in its caption and hint, so the button's own texts have to be
    // set after it.
    btnSheet->SetAction(frmMain->actLayout);
    btnSheet->SetCaption(QStringLiteral("ラベル編集画面"));
    btnSheet->SetHint(QStringLiteral("ラベル表示画面に切替えます"));
}

void TfrmSheet::CreateSiteArea()
{
    TabControl1 = new vcl::TTabControl(this);
    TabControl1->SetName(QStringLiteral("TabControl1"));
    TabControl1->setParent(this);
    TabControl1->SetTabPosition(vcl::TTabPosition::tpBottom);
    TabControl1->SetOwnerDraw(true);
    // A click on a tab leaves the keyboard focus where it was.
    TabControl1->setFocusPolicy(Qt::NoFocus);
    TabControl1->SetAlign(vcl::TAlign::alClient);
    TabControl1->OnChange = [this](vcl::TObject*) { TabChange(); };
    TabControl1->OnDrawTab = [](vcl::TTabControl* control, int index, const vcl::TRect& rect, bool) {
        vcl::TCanvas& canvas = *control->Canvas();
        canvas.FillRect(rect);
        vcl::TRect text = rect;
        text.Bottom -= 3;
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        // Sheet names are the user's text, so DT_NOPREFIX shows an ampersand as it is instead of
        // underlining the next letter.
        vcl::DrawText(canvas.Handle(), control->Tabs()->Strings(index), text,
                      vcl::DT_CENTER | vcl::DT_BOTTOM | vcl::DT_SINGLELINE | vcl::DT_NOPREFIX);
    };

    pnlSite = new vcl::TPanel(this);
    pnlSite->SetName(QStringLiteral("pnlSite"));
    pnlSite->setParent(TabControl1);
    pnlSite->SetBevelOuter(vcl::TBevelCut::bvNone);
    pnlSite->SetBevelInner(vcl::TBevelCut::bvLowered);
    pnlSite->SetAlign(vcl::TAlign::alClient);

    ExScrollBox1 = new TExScrollBox(this);
    ExScrollBox1->SetName(QStringLiteral("ExScrollBox1"));
    ExScrollBox1->setParent(pnlSite);
    ExScrollBox1->SetColor(SiteAreaColor);
    ExScrollBox1->SetAlign(vcl::TAlign::alClient);

    FillImage1 = new TFillImage(this);
    FillImage1->SetName(QStringLiteral("FillImage1"));
    FillImage1->setParent(ExScrollBox1);
    FillImage1->SetAlign(vcl::TAlign::alClient);
    FillImage1->Brush()->SetColor(BackgroundColor);

    // Created after FillImage1 with the same parent, so the site lies above the background.
    DrawSite1 = new TDrawSiteEx(this);
    DrawSite1->SetName(QStringLiteral("DrawSite1"));
    DrawSite1->setParent(ExScrollBox1);
    DrawSite1->Scaler()->SetUnitDPI(SiteUnitDPI);
    DrawSite1->SetDoubleBuffered(true);
    DrawSite1->SetRetainedContent(true);
    // Stays hidden until SetDocument has filled it for the first time.
    DrawSite1->setVisible(false);
    // The handler uses Shadow1, which is created just below, so nothing in between may change the
    // scale. The unit DPI is set above, before the handler is in place.
    DrawSite1->OnScalerChanged = [this](vcl::TObject*) { Shadow1->update(); };

    Shadow1 = new TShadow(this);
    Shadow1->SetName(QStringLiteral("Shadow1"));
    Shadow1->setParent(ExScrollBox1);
    Shadow1->SetShadowWidth(2);
    Shadow1->SetColor(vcl::clBlack);
    Shadow1->SetParentControl(DrawSite1);
    Shadow1->SetAlign(vcl::TAlign::alClient);
    // The shadow is created later and would cover the site, so it is moved beneath it.
    Shadow1->stackUnder(DrawSite1);

    ExScrollBox1->SetBaseControl(DrawSite1);
    // Resizes of the scroll box arrive in eventFilter, which refits the automatic scale.
    ExScrollBox1->installEventFilter(this);
    // The site handles each press, move and release first (it picks the face and runs
    // the drag); the view's steps follow.
    const auto shifted = [](vcl::TShiftState shift) { return shift.Contains(vcl::TShiftStateFlag::ssShift); };
    // Only the left button takes part in dragging; the right one is left to the face menu.
    DrawSite1->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int x, int y) {
        if (button == vcl::TMouseButton::mbLeft)
            SiteMouseDown(QPoint(x, y));
    };
    DrawSite1->OnMouseMove = [this, shifted](vcl::TObject*, vcl::TShiftState shift, int x, int y) {
        SiteMouseMove(QPoint(x, y), shifted(shift));
    };
    DrawSite1->OnMouseUp = [this, shifted](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift, int x,
                                           int y) {
        if (button == vcl::TMouseButton::mbLeft)
            SiteMouseUp(QPoint(x, y), shifted(shift));
    };
}

void TfrmSheet::DoClose(vcl::TCloseAction& action)
{
    vcl::TForm::DoClose(action);
    // Set after the inherited call, so closing frees the form whatever that call chose.
    action = vcl::TCloseAction::caFree;
    if (ActionHistory)
        ActionHistory->Clear();
    // The zoom is stored once even if DoClose runs again. A fixed 150 is stored as 150; an
    // automatic scale that came out at 83 is stored as 0, so the next view fits itself again.
    if (!FSheetZoomWritten) {
        FSheetZoomWritten = true;
        SheetZoom = FAutoScale ? 0 : Scale();
    }
}

bool TfrmSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the inherited result is returned, so the scroll box still
    // handles its own resize.
    if (watched == static_cast<QObject*>(ExScrollBox1) && event->type() == QEvent::Resize) {
        ResizeStep();
    }
    return vcl::TForm::eventFilter(watched, event);
}

// ---- rebuild --------------------------------------------------------------------------

void TfrmSheet::SetDocument(TLabelData* document)
{
    if (ActionHistory)
        ActionHistory->Clear();
    FDocument = document;
    // A running drag is cancelled before the site's objects are destroyed, so that no ghost
    // remains of an object that is gone.
    if (GhostList)
        GhostList->CancelDrag();
    // Frees the label objects that AddFaceObjects inserted at the last rebuild; pointers to them
    // are invalid from here on.
    DrawSite1->DestroyComponents();
    UpdateTabs();
    // The caller must pass a document that is not null and has a paper.
    TPaperInfo& paper = *FDocument->GetPaperInfo();
    DrawSite1->SetLogSize(paper.GetWidth(), paper.GetHeight());
    for (int face = 0; face < paper.GetFaceCount(); ++face)
        AddFaceObjects(face);
    // The class passed here is what lets FaceObject cast the faces back to TLOFaceForSheet.
    CreateFacesOnSite(DrawSite1, paper, true, &TLOFaceForSheet::StaticClassInfo(), false);
    // If the faces are not designed separately the site is disabled, so no face can be picked or
    // dragged with the mouse.
    DrawSite1->SetEnabled(FDocument->SeparatelyDesign());
    if (FDocument->SeparatelyDesign())
        SelectFaceOnSite(DrawSite1, FDocument->CurrentLabelNo());
    // The face objects are new after each rebuild, so their double click and menu have to be
    // attached again.
    for (int face = 0; face < paper.GetFaceCount(); ++face) {
        TLOFaceForSheet* object = FaceObject(face);
        object->OnDblClick = [](vcl::TObject*) { frmMain->actLayout->Execute(); };
        object->SetPopupMenu(PopupFace);
    }
    // The paper may have another size than the one before, so the automatic scale is worked out
    // again.
    ResizeStep();
    if (auto* bar = dynamic_cast<vcl::TStatusBar*>(frmMain->FindComponent(QStringLiteral("StatusBar"))))
        bar->Panels()->Clear();
    DrawSite1->setVisible(true);
}

void TfrmSheet::AddFaceObjects(int face)
{
    TPaperInfo& paper = *FDocument->GetPaperInfo();
    TDOList objects;
    FDocument->ReadFace(face, objects);
    TDOList images;
    if (const TImagePaperInfo* record = FDocument->GetImagePaperInfo())
        record->CopyFaceImages(face, images);
    // On landscape paper the paper's images are turned to match before they join the list; the
    // label's own objects go in as they were read.
    if (paper.Landscape())
        TurnObjectsForLandscape(images, paper, face, true);
    for (TDrawObject* image : images) {
        // The layer group marks these objects as paper images among the label's own.
        image->SetLayerGroup(PaperImageLayerGroup);
        objects.Add(image);
    }
    vcl::TRect bounds;
    paper.GetFaceBounds(face, bounds);
    for (TDrawObject* obj : objects) {
        // From here the site owns the object and frees it at the next rebuild. That is why the two
        // local lists have no FreeObjects guard, unlike the lists in the copy and drag code.
        DrawSite1->InsertComponent(obj);
        // Objects are stored relative to their face and move to its place on the sheet: one at
        // 30,40 on a face starting at 500,0 lands at 530,40. An object without this capability
        // stays where it is.
        if (vcl::TIntf<IDOEncloseBounds> enclose = GetCapability<IDOEncloseBounds>(obj))
            enclose->MoveBy(bounds.Left, bounds.Top);
        // The contents are just a picture here; it is the face objects that get picked.
        obj->SetSelectable(false);
        obj->SetEnabled(false);
        DrawSite1->AddObject(obj);
    }
}

void TfrmSheet::UpdateTabs()
{
    vcl::TStrings& tabs = *TabControl1->Tabs();
    const int current = FDocument->CurrentSheetNo();
    {
        // SheetName gives the name of the current sheet, so the loop makes each sheet current in
        // turn. The guard puts the user's sheet back, also after an exception.
        const auto restore = qScopeGuard([this, current] { FDocument->SetCurrentSheetNo(current); });
        for (int sheet = 0; sheet < FDocument->GetSheetCount(); ++sheet) {
            FDocument->SetCurrentSheetNo(sheet);
            if (sheet < tabs.Count())
                tabs.Put(sheet, FDocument->SheetName());
            else
                tabs.Add(FDocument->SheetName());
        }
        // Existing tabs are renamed in place and the surplus goes from the end: with 3 sheets and
        // 5 tabs, three are renamed and two deleted.
        while (tabs.Count() > FDocument->GetSheetCount())
            tabs.Delete(tabs.Count() - 1);
    }
    // Stands outside the block because the guard must have run; inside, the current sheet would
    // still be the last one visited.
    TabControl1->SetTabIndex(FDocument->CurrentSheetNo());
}

void TfrmSheet::TabChange()
{
    FDocument->SetCurrentSheetNo(TabControl1->TabIndex());
    SetDocument(FDocument);
}

TLOFaceForSheet* TfrmSheet::FaceObject(int n)
{
    // Gives null if the site has no such face or it is of another class, so callers that pass an
    // uncertain index have to test the result.
    return dynamic_cast<TLOFaceForSheet*>(GetFaceOnSite(DrawSite1, n));
}

int TfrmSheet::FaceAt(const QPoint& sitePoint)
{
    const vcl::TPoint p = DrawSite1->DevToLog(vcl::TPoint{sitePoint.x(), sitePoint.y()});
    const int count = GetFaceCountOnSite(DrawSite1);
    // The lowest face number wins where faces overlap; -1 means the point lies on none.
    for (int n = 0; n < count; ++n)
        if (TLOFace* face = GetFaceOnSite(DrawSite1, n); face && face->HitTest(p))
            return n;
    return -1;
}

// ---- face drag ------------------------------------------------------------------------

void TfrmSheet::SetFaceHighlight(int face, int value)
{
    TLOFaceForSheet* object = FaceObject(face);
    // An unchanged value ends here, so repeated keys and mouse moves cause no repainting.
    if (!object || object->Highlight() == value)
        return;
    object->SetHighlight(value);
    // The face object spans the sheet: only the face's own area is painted anew, with
    // room for the outline of a picked face.
    vcl::TRect bounds;
    FDocument->GetPaperInfo()->GetFaceBounds(face, bounds);
    vcl::TRect area = DrawSite1->LogRectToDev(bounds);
    // Five pixels on each side: the outline's four and one for rounding.
    vcl::InflateRect(area, PickedOutlinePixels + 1, PickedOutlinePixels + 1);
    // The ghosts of a running drag are drawn once before and once after the repaint. Keep the two
    // calls as a pair around it.
    if (GhostList)
        GhostList->DrawAll();
    DrawSite1->RepaintRect(area);
    if (GhostList)
        GhostList->DrawAll();
}

void TfrmSheet::SiteMouseDown(const QPoint& sitePoint)
{
    // The site may already have begun a drag for this press; it is dropped if the selection offers
    // nothing to work on.
    if (!DSOSelected->CanExecute(DrawSite1) && GhostList)
        GhostList->CancelDrag();
    // The site has made its selection by now, so the document's current label can follow it. The
    // clipboard commands and SiteMouseUp rely on that label.
    if (TLOFace* face = GetSelectedFaceOnSite(DrawSite1))
        FDocument->SetCurrentLabelNo(face->GetFaceNo());
    FDragSource = FaceAt(sitePoint);
}

void TfrmSheet::SiteMouseMove(const QPoint& sitePoint, bool shift)
{
    // Ghosts exist only while something is being dragged, so plain mouse moves end here.
    if (!GhostList || GhostList->Count() == 0)
        return;
    const int face = FaceAt(sitePoint);
    if (face == FHighlighted || face == FDragSource)
        return;
    // The old face is restored before the index is overwritten, as its number would be lost
    // otherwise.
    SetFaceHighlight(FHighlighted, TLOFaceForSheet::hlNone);
    FHighlighted = face;
    SetFaceHighlight(face, shift ? TLOFaceForSheet::hlMove : TLOFaceForSheet::hlCopy);
}

void TfrmSheet::FormKey(bool shift)
{
    // Outside a drag no face is highlighted, and key presses have no effect.
    if (FHighlighted >= 0)
        SetFaceHighlight(FHighlighted, shift ? TLOFaceForSheet::hlMove : TLOFaceForSheet::hlCopy);
}

void TfrmSheet::FormKeyPress(QChar& key)
{
    // 0x1B is Escape. It counts only while a drag has a source and has reached another face.
    if (key != QChar(0x1B) || FDragSource < 0 || FHighlighted < 0)
        return;
    if (GhostList)
        GhostList->CancelDrag();
    SetFaceHighlight(FHighlighted, TLOFaceForSheet::hlNone);
    // With both indexes back at -1, the mouse release that follows takes the early exit in
    // SiteMouseUp and copies nothing.
    FDragSource = -1;
    FHighlighted = -1;
}

void TfrmSheet::SiteMouseUp(const QPoint& sitePoint, bool shift)
{
    // No highlighted face means the press was a plain click or the drag was cancelled.
    if (FDragSource < 0 || FHighlighted < 0) {
        FDragSource = -1;
        return;
    }
    SetFaceHighlight(FHighlighted, TLOFaceForSheet::hlNone);
    FHighlighted = -1;
    // The source is forgotten on each way out below, including a refused question and an
    // exception.
    const auto reset = qScopeGuard([this] { FDragSource = -1; });
    const int target = FaceAt(sitePoint);
    // SiteMouseDown made the picked face current, so the document knows which face is being
    // dragged.
    const int source = FDocument->CurrentLabelNo();
    if (target < 0 || target == source || !FDocument->FaceHasData(source))
        return;
    vcl::TRect bounds;
    FDocument->GetPaperInfo()->GetFaceBounds(source, bounds);
    if (!ConfirmFaceOverwrite(bounds, target))
        return;
    TDOList objects;
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    FDocument->ReadFace(source, objects);
    if (objects.Count() > 0) {
        // A list from ReadFace is reversed before it goes to WriteFace. CopyExecute does the same
        // before filling the clipboard, so PasteExecute writes its list without another reversal.
        ReverseObjectList(objects);
        FDocument->WriteFace(target, objects);
        // Shift makes it a move. The source is cleared after the target is written, so an
        // exception while writing leaves the source's data in place.
        if (shift)
            FDocument->ClearFace(source);
    }
    SetDocument(FDocument);
}

bool TfrmSheet::ConfirmFaceOverwrite(const vcl::TRect& sourceRect, int target)
{
    const bool hasData = FDocument->FaceHasData(target);
    vcl::TRect bounds;
    FDocument->GetPaperInfo()->GetFaceBounds(target, bounds);
    // Only width and height count, not position. Against a source 500 wide, a target of 515 passes
    // as the same size and one of 525 does not.
    const bool sizesDiffer =
        std::abs((bounds.Right - bounds.Left) - (sourceRect.Right - sourceRect.Left)) > SizeTolerance
        || std::abs((bounds.Bottom - bounds.Top) - (sourceRect.Bottom - sourceRect.Top)) > SizeTolerance;
    // At most one question is asked, and a difference in size takes precedence over existing data.
    if (sizesDiffer)
        return AskYesNo(QStringLiteral("複写先のﾗﾍﾞﾙｻｲｽﾞが異なっています。\r\nﾃﾞｰﾀの位置関係が変わりますが複写しますか？"));
    if (hasData)
        return AskYesNo(QStringLiteral("複写先ﾗﾍﾞﾙのﾃﾞｰﾀを削除してから複写します。\r\n複写してもよろしいですか？"));
    return true;
}

// ---- clipboard ------------------------------------------------------------------------

bool TfrmSheet::CurrentFaceHasData()
{
    return FDocument && FDocument->FaceHasData(FDocument->CurrentLabelNo());
}

bool TfrmSheet::ConfirmFaceDelete()
{
    return AskYesNo(QStringLiteral("指定されたﾗﾍﾞﾙﾃﾞｰﾀを削除します。よろしいですか？"));
}

void TfrmSheet::CopyExecute()
{
    const int face = FDocument->CurrentLabelNo();
    TDOList objects;
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    FDocument->ReadFace(face, objects);
    // An empty face leaves the clipboard as it was.
    if (objects.Count() == 0)
        return;
    ReverseObjectList(objects);
    vcl::TRect bounds;
    FDocument->GetPaperInfo()->GetFaceBounds(face, bounds);
    // The face's size travels in the first object's name for the size check when pasting. A face
    // of 500 by 300 gives "Size000001F40000012C". Upper-casing also changes the prefix, which is
    // therefore put back, since SizeFromName compares it exactly. The objects are temporary, so
    // the document's names do not change.
    objects.Items(0)->SetName(QStringLiteral("Size%1%2")
                                  .arg(bounds.Right - bounds.Left, 8, 16, QLatin1Char('0'))
                                  .arg(bounds.Bottom - bounds.Top, 8, 16, QLatin1Char('0'))
                                  .toUpper()
                                  .replace(QStringLiteral("SIZE"), SizeNamePrefix));
    objects.CopyToClipboard(SheetLabelFormat());
}

void TfrmSheet::ClearExecute(bool cut)
{
    // The question is asked before cutting too, so a refusal leaves both the clipboard and the
    // face untouched.
    if (!ConfirmFaceDelete())
        return;
    // The copy must come first, as afterwards the face has nothing left to read.
    if (cut)
        CopyExecute();
    FDocument->ClearFace(FDocument->CurrentLabelNo());
    SetDocument(FDocument);
}

void TfrmSheet::PasteMakeList()
{
    TDOList& list = DSOPaste->ObjectList();
    // Empties the list even if the clipboard offers nothing, so PasteExecute sees a count of 0 and
    // stops.
    list.Clear();
    if (!vcl::IsClipboardFormatAvailable(SheetLabelFormat()))
        return;
    list.PasteFromClipboard(SheetLabelFormat());
    // The limit is the whole sheet with its corner at 0,0, not the face that receives the objects.
    KeepObjectsInside(list, vcl::TRect{0, 0, DrawSite1->LogWidth(), DrawSite1->LogHeight()});
}

void TfrmSheet::PasteExecute()
{
    DSOPaste->MakeList(DrawSite1);
    TDOList& list = DSOPaste->ObjectList();
    // The list belongs to DSOPaste and outlives this call, so it is cleared after its objects are
    // freed; otherwise it would keep pointers to them.
    const auto freeObjects = qScopeGuard([&list] {
        list.FreeObjects();
        list.Clear();
    });
    if (list.Count() == 0)
        return;
    // Throws if the first object carries no valid size name, which happens before the face is
    // changed.
    const vcl::TRect source = SizeFromName(list.Items(0)->Name());
    if (!ConfirmFaceOverwrite(source, FDocument->CurrentLabelNo()))
        return;
    FDocument->WriteFace(FDocument->CurrentLabelNo(), list);
    SetDocument(FDocument);
}

void TfrmSheet::FaceMenuPopup(const QPoint& sitePoint)
{
    if (GhostList)
        GhostList->CancelDrag();
    const int face = FaceAt(sitePoint);
    // A click on a face makes it current, so the menu's commands act on the face under the cursor.
    // Beside the faces the current one stays.
    if (face >= 0) {
        SelectFaceOnSite(DrawSite1, face);
        FDocument->SetCurrentLabelNo(face);
    }
    // The current face may just have changed, so the enabled states are refreshed before the menu
    // is used.
    for (vcl::TAction* action : {actPaste, actCopy, actCut, actClear})
        action->Update();
}

// ---- sheets ---------------------------------------------------------------------------

void TfrmSheet::DeleteSheetExecute()
{
    if (FDocument->GetSheetCount() < 2)
        return;
    const QString question = QStringLiteral("「%1」を削除しますか？").arg(FDocument->SheetName());
    if (AppMessageBox(question, {vcl::TBitBtnKind::bkOK, vcl::TBitBtnKind::bkCancel}, 0, 1) != vcl::mrOk)
        return;
    // The question names the current sheet, and the same sheet is deleted.
    FDocument->DeleteSheet(FDocument->CurrentSheetNo());
    SetDocument(FDocument);
}

void TfrmSheet::SheetOrderExecute(bool copy)
{
    // Moving needs a second sheet, while copying works with one.
    if (!copy && FDocument->GetSheetCount() < 2)
        return;
    TfrmSheetPos dialog(this);
    dialog.AfterConstruction();
    dialog.SetCaption(copy ? QStringLiteral("ﾗﾍﾞﾙｼｰﾄの複写") : QStringLiteral("ﾗﾍﾞﾙｼｰﾄの移動"));
    dialog.LoadSheets(*FDocument, copy);
    if (dialog.ShowModal() != vcl::mrOk)
        return;
    // The new sheet has to exist before ApplyOrder puts the sheets into the chosen order.
    if (copy)
        FDocument->CopySheet();
    dialog.ApplyOrder(*FDocument);
    UpdateTabs();
}

void TfrmSheet::SheetNameExecute()
{
    TfrmSheetName dialog(this);
    dialog.AfterConstruction();
    dialog.SetDocument(FDocument);
    if (dialog.ShowModal() == vcl::mrOk)
        UpdateTabs();
}

// ---- zoom -----------------------------------------------------------------------------

int TfrmSheet::Scale() const
{
    return DrawSite1->GetScaler()->Scale();
}

void TfrmSheet::SetZoom(int percent)
{
    // Set before ResizeStep is called, which fits the sheet only while this flag is on. With a
    // fixed percentage that call changes nothing.
    FAutoScale = percent == 0;
    if (FAutoScale) {
        menuAutoScale->SetChecked(true);
    } else {
        DrawSite1->Scaler()->SetScale(percent);
        for (size_t i = 0; i < ZoomSteps.size(); ++i)
            if (ZoomSteps[i] == percent)
                ZoomMenuItems[i]->SetChecked(true);
    }
    ResizeStep();
}

void TfrmSheet::ResizeStep()
{
    // The scroll box shows its bars where the site does not fit: none at the fit.
    if (FAutoScale) {
        const int edge = ExScrollBox1->Edge();
        // The edge is left free on each side: a client width of 800 with an edge of 10 leaves 780
        // for the sheet.
        const vcl::TRect room{edge, edge, ExScrollBox1->ClientWidth() - edge, ExScrollBox1->ClientHeight() - edge};
        // An empty paper or a box smaller than its edges offers nothing to fit, so the scale stays
        // as it is. Otherwise the result is held at 1 percent or more, as a scale of 0 would leave
        // the sheet without size.
        if (DrawSite1->LogWidth() > 0 && DrawSite1->LogHeight() > 0 && room.Right > room.Left
            && room.Bottom > room.Top)
            DrawSite1->Scaler()->SetScale(std::max(1, DrawSite1->GetFitScale(*DrawSite1->Canvas(), room, true, true)));
    }
}
