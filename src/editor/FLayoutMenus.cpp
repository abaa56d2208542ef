// The layout editor's actions, menus and tool bars.

#include "editor/FLayout.h"

#include "editor/FMain.h"
#include "editor/ViewBars.h"
#include "editor/properties/PropertyDialogServices.h"

#include "controls/UExSpeedButton.h"
#include "controls/UFillImage.h"
#include "document/draw/UGhost.h"
#include "imaging/UImagePack.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

#include "document/draw/UDrawSiteEx.h"

namespace {

// Builds the editor's command surface in three layers: actions, the popup menus that list them,
// and the bars whose buttons and menu headings point to both. The order of calls follows from
// this, as menus and bars take the action pointers as they are when built: CreateActions, then
// CreateMenus, then CreateToolBars. ApplyGlyphs comes after the bars and finds the images by the
// Tags given to the buttons there. Some entries belong to the main form, which must have its own
// actions and menus ready first.
const QString ViewCategory = QStringLiteral("表示");
// The zoom actions share one check-mark group.
constexpr int ZoomGroup = 1;
// The creation tools form one radio group of buttons, the select tool among them.
constexpr int CreationToolGroup = 10;
// Images of the style glyph pack (by the style buttons' Tags).
constexpr int StyleBringToFront = 11;
constexpr int StyleSendToBack = 12;
constexpr int StyleZoomIn = 13;
constexpr int StyleZoomOut = 14;
// The delete button's two-look glyph in the pack of the strip under the tool bar.
constexpr int UnderToolBarDelete = 1;

// The owner and the action list are separate: the first is the component the action is created
// under, the second brings it under the list's OnUpdate. Category, group and handler are left to
// the caller.
vcl::TAction* NewAction(vcl::TComponent* owner, vcl::TActionList* list, const QString& name, const QString& caption,
                        const QString& hint = QString())
{
    auto* action = new vcl::TAction(owner);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetActionList(list);
    return action;
}

vcl::TPopupMenu* NewPopup(vcl::TComponent* owner, const QString& name)
{
    auto* menu = new vcl::TPopupMenu(owner);
    menu->SetName(name);
    return menu;
}

} // namespace

// Fills the action members that CreateMenus and CreateToolBars hand on. The list is made first,
// since the actions enter it as they are created.
void TfrmLayout::CreateActions()
{
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    // One handler for the list as a whole, which is told the action in question.
    ActionList1->OnUpdate = [this](vcl::TBasicAction* action, bool& handled) { ActionListUpdate(action, handled); };

    actSelectTool = NewAction(this, ActionList1, QStringLiteral("actSelectTool"), QStringLiteral("選択"),
                              QStringLiteral("オブジェクトを選択できる通常のモードにします"));
    // Selecting sets no mode of its own: the tool just ends what the ghost list has under way.
    actSelectTool->OnExecute = [](vcl::TObject*) {
        if (GhostList)
            GhostList->CancelDrag();
    };

    // Pairs each member with the zoom step at the same index, so the order must match ZoomSteps. A
    // step added there needs a member here, or its entry would be a null pointer.
    std::array<vcl::TAction**, ZoomSteps.size()> zoomActions{&act25, &act50, &act75, &act100,
                                                             &act150, &act200, &act400};
    for (size_t i = 0; i < ZoomSteps.size(); ++i) {
        const int percent = ZoomSteps[i];
        // A step of 25 gives the name act25 and the caption 25%.
        vcl::TAction* action = NewAction(this, ActionList1, QStringLiteral("act%1").arg(percent),
                                         QStringLiteral("%1%").arg(percent));
        action->SetCategory(ViewCategory);
        action->SetGroupIndex(ZoomGroup);
        // The percentage travels in the Tag, so that one handler can serve all the steps and tell
        // them apart by the sender.
        action->SetTag(percent);
        action->OnExecute = [this](vcl::TObject* sender) { ZoomStepExecute(sender); };
        *zoomActions[i] = action;
    }
    actAutoScale = NewAction(this, ActionList1, QStringLiteral("actAutoScale"), QStringLiteral("自動(&A)"),
                             QStringLiteral("自動的に最適な倍率で表示します"));
    actAutoScale->SetCategory(ViewCategory);
    // In the same group as the fixed steps, so checking one of them takes the mark off the
    // automatic zoom and the reverse.
    actAutoScale->SetGroupIndex(ZoomGroup);
    actAutoScale->OnExecute = [this](vcl::TObject* sender) { AutoScaleExecute(sender); };
    // Magnify and reduce have a hint but no caption; here they appear on glyph buttons and not in
    // the menus.
    actMagnify = NewAction(this, ActionList1, QStringLiteral("actMagnify"), QString(),
                           QStringLiteral("ラベルを拡大表示します"));
    actMagnify->SetCategory(ViewCategory);
    actMagnify->OnExecute = [this](vcl::TObject* sender) { MagnifyExecute(sender); };
    actReduce = NewAction(this, ActionList1, QStringLiteral("actReduce"), QString(),
                          QStringLiteral("ラベルを縮小表示します"));
    actReduce->SetCategory(ViewCategory);
    actReduce->OnExecute = [this](vcl::TObject* sender) { ReduceExecute(sender); };
    actOpenBrowser = NewAction(this, ActionList1, QStringLiteral("actOpenBrowser"), QStringLiteral("ブラウザを開く"),
                               QString());
    actOpenBrowser->OnExecute = [](vcl::TObject*) { frmMain->ShowImageExplorer(true); };

    // The standard set is created under this form and in its list; what follows gives the actions
    // their names and stores them in members.
    const TStandardDSASet set = CreateStandardDSASet(this, ActionList1);
    // Returns the action in its own type, so each member keeps the concrete class. The second text
    // is for the undo history; copy, select all, undo and redo get an empty one.
    const auto place = [](auto* action, const QString& name, const QString& undoCaption) {
        action->SetName(name);
        action->SetActionString(undoCaption);
        return action;
    };
    const QString changeCaption = QStringLiteral("設定変更");
    DSABringToFront1 = place(set.BringToFront, QStringLiteral("DSABringToFront1"), QStringLiteral("最前面"));
    // The two stacking actions carry an image index because the object menu shows images; the
    // number is the same as the Tag of their style buttons.
    DSABringToFront1->SetImageIndex(StyleBringToFront);
    DSASendToBack1 = place(set.SendToBack, QStringLiteral("DSASendToBack1"), QStringLiteral("最背面"));
    DSASendToBack1->SetImageIndex(StyleSendToBack);
    DSACopy1 = place(set.Copy, QStringLiteral("DSACopy1"), QString());
    DSACut1 = place(set.Cut, QStringLiteral("DSACut1"), QStringLiteral("切り取り"));
    DSAClear1 = place(set.Clear, QStringLiteral("DSAClear1"), QStringLiteral("クリア"));
    DSAPaste1 = place(set.Paste, QStringLiteral("DSAPaste1"), QStringLiteral("貼り付け"));
    DSASelectAll1 = place(set.SelectAll, QStringLiteral("DSASelectAll1"), QString());
    DSALock1 = place(set.Lock, QStringLiteral("DSALock1"), QStringLiteral("オブジェクト固定"));
    DSAUnlock1 = place(set.Unlock, QStringLiteral("DSAUnlock1"), QStringLiteral("オブジェクト固定解除"));
    DSAUndo1 = place(set.Undo, QStringLiteral("DSAUndo1"), QString());
    DSARedo1 = place(set.Redo, QStringLiteral("DSARedo1"), QString());
    DSADoPrint1 = place(set.PrintOn, QStringLiteral("DSADoPrint1"), changeCaption);
    DSADontPrint1 = place(set.PrintOff, QStringLiteral("DSADontPrint1"), changeCaption);
    DSAVertText1 = place(set.VertText, QStringLiteral("DSAVertText1"), changeCaption);
    DSAHorzText1 = place(set.HorzText, QStringLiteral("DSAHorzText1"), changeCaption);
    DSAEditProperty1 = place(set.EditProperty, QStringLiteral("DSAEditProperty1"), changeCaption);
    DSARotate90 = place(set.TurnRight90, QStringLiteral("DSARotate90"), changeCaption);
    DSARotate180 = place(set.Turn180, QStringLiteral("DSARotate180"), changeCaption);
    // A turn of 270 degrees to the right is the same as 90 to the left, hence the differing names.
    DSARotate270 = place(set.TurnLeft90, QStringLiteral("DSARotate270"), changeCaption);
    // These make further actions, and CreateGuideActions adds to ActionList1, so they too have to
    // run before any menu is built.
    CreateCreationActions();
    CreateStyleOperations();
    CreateSelectionCommands();
    CreateGuideActions();
}

// Builds the popups from actions that must all exist by now, including the main form's. An entry
// takes its behaviour from its action, so one command can stand in several menus.
void TfrmLayout::CreateMenus()
{
    popupEdit = NewPopup(this, QStringLiteral("popupEdit"));
    vcl::TMenuItem* edit = popupEdit->Items();
    AddItem(edit, this, DSAUndo1);
    AddItem(edit, this, DSARedo1);
    AddSeparator(edit, this);
    AddItem(edit, this, DSACut1);
    AddItem(edit, this, DSACopy1);
    AddItem(edit, this, DSAPaste1);
    AddSeparator(edit, this);
    AddItem(edit, this, DSAClear1);
    AddSeparator(edit, this);
    AddItem(edit, this, DSASelectAll1);

    popupText = NewPopup(this, QStringLiteral("popupText"));
    AddItem(popupText->Items(), this, actCreator);
    AddItem(popupText->Items(), this, actProduct);
    AddSeparator(popupText->Items(), this);
    AddItem(popupText->Items(), this, DSAHorzText1);
    AddItem(popupText->Items(), this, DSAVertText1);
    AddSeparator(popupText->Items(), this);
    AddItem(popupText->Items(), this, DSASeparateText);

    // Used by the position menu and the object menu, so both offer the same turns in the same
    // order: right, left, half.
    const auto addTurns = [this](vcl::TMenuItem* parent) {
        vcl::TMenuItem* turn = AddSubMenu(parent, this, QStringLiteral("回転(&T)"));
        AddItem(turn, this, DSARotate90);
        AddItem(turn, this, DSARotate270);
        AddItem(turn, this, DSARotate180);
    };

    popupLocation = NewPopup(this, QStringLiteral("popupLocation"));
    AddItem(popupLocation->Items(), this, actAlign);
    AddItem(popupLocation->Items(), this, actOrder);
    AddSeparator(popupLocation->Items(), this);
    AddItem(popupLocation->Items(), this, actGroup);
    AddItem(popupLocation->Items(), this, actUngroup);
    AddSeparator(popupLocation->Items(), this);
    addTurns(popupLocation->Items());
    AddSeparator(popupLocation->Items(), this);
    AddItem(popupLocation->Items(), this, DSABringToFront1);
    AddItem(popupLocation->Items(), this, DSASendToBack1);

    popupSetting = NewPopup(this, QStringLiteral("popupSetting"));
    // The grid has its place in the move strip: its entries stay hidden.
    AddItem(popupSetting->Items(), this, actGrid)->SetVisible(false);
    AddItem(popupSetting->Items(), this, actSnapToGrid)->SetVisible(false);
    // A caption of "-" makes a separator. It is created this way to get hold of the item and hide
    // it along with the two entries above, which would otherwise leave a stray line at the top.
    AddSubMenu(popupSetting->Items(), this, QStringLiteral("-"))->SetVisible(false);
    AddItem(popupSetting->Items(), this, actGuideBar);
    AddSeparator(popupSetting->Items(), this);
    vcl::TMenuItem* lock = AddSubMenu(popupSetting->Items(), this, QStringLiteral("オブジェクト固定(&L)"));
    AddItem(lock, this, DSALock1);
    AddItem(lock, this, DSAUnlock1);
    vcl::TMenuItem* print = AddSubMenu(popupSetting->Items(), this, QStringLiteral("オブジェクト印刷禁止(&P)"));
    AddItem(print, this, DSADontPrint1);
    AddItem(print, this, DSADoPrint1);

    popupView = NewPopup(this, QStringLiteral("popupView"));
    // Listed again in the order of ZoomSteps, so that ZoomMenuItems[i] belongs to ZoomSteps[i].
    // The members are copied here and therefore have to be filled already.
    const std::array<vcl::TAction*, ZoomSteps.size()> zoomActions{act25, act50, act75, act100, act150, act200, act400};
    for (size_t i = 0; i < zoomActions.size(); ++i) {
        ZoomMenuItems[i] = AddItem(popupView->Items(), this, zoomActions[i]);
        // Shown with a dot instead of a tick, since one zoom setting excludes the others.
        ZoomMenuItems[i]->SetRadioItem(true);
    }
    AutoScaleMenuItem = AddItem(popupView->Items(), this, actAutoScale);
    AutoScaleMenuItem->SetRadioItem(true);
    AddSeparator(popupView->Items(), this);
    AddItem(popupView->Items(), this, frmMain->actSheet);
    AddItem(popupView->Items(), this, frmMain->actLayout);

    // PlaceFaceObjects gives this menu to every object it reads, so it has to exist before the
    // first face is loaded.
    popupObject = NewPopup(this, QStringLiteral("popupObject"));
    // A menu looks up its actions' image indexes in its own image list; without this the stacking
    // commands would appear without a picture.
    popupObject->SetImages(frmMain->ilStyle);
    vcl::TMenuItem* object = popupObject->Items();
    AddItem(object, this, DSACut1);
    AddItem(object, this, DSACopy1);
    AddItem(object, this, DSAPaste1);
    AddItem(object, this, DSAClear1);
    AddSeparator(object, this);
    AddItem(object, this, actAlign);
    AddItem(object, this, actOrder);
    addTurns(object);
    AddSeparator(object, this);
    AddItem(object, this, DSABringToFront1);
    AddItem(object, this, DSASendToBack1);
    CreateCreationMenus();
}

// Builds the menu bar and three strips inside one panel at the top. The popups and actions must
// exist, as their pointers are copied into the tables below.
void TfrmLayout::CreateToolBars()
{
    pnlTop = new vcl::TPanel(this);
    pnlTop->SetName(QStringLiteral("pnlTop"));
    pnlTop->setParent(this);
    pnlTop->SetBevelOuter(vcl::TBevelCut::bvNone);
    pnlTop->SetAlign(vcl::TAlign::alTop);

    // The file and help menus are the main form's and the others belong to this editor. The letter
    // after & opens the menu from the keyboard.
    tbMenu = CreateMenuBar(this, pnlTop,
                           {{QStringLiteral("ファイル(&F)"), frmMain->popupFile}, {QStringLiteral("編集(&E)"), popupEdit},
                            {QStringLiteral("文字(&S)"), popupText},             {QStringLiteral("図形(&R)"), popupFigure},
                            {QStringLiteral("画像(&I)"), popupImage},            {QStringLiteral("位置(&L)"), popupLocation},
                            {QStringLiteral("設定(&D)"), popupSetting},          {QStringLiteral("表示(&V)"), popupView},
                            {QStringLiteral("ヘルプ(&H)"), frmMain->popupHelp}});

    // The strips stack under the menu bar in the order they are made.
    int stripTop = tbMenu->height();
    // Strips aligned to the top are ordered by position, so each is first placed at the running
    // stripTop. With a menu bar 20 high the strips start at 20, 64 and 90, and the panel ends at
    // 114.
    const auto newStrip = [this, &stripTop](const QString& name, int height) {
        auto* strip = new TFillImage(this);
        strip->SetName(name);
        strip->setParent(pnlTop);
        strip->setGeometry(0, stripTop, strip->width(), height);
        strip->SetAlign(vcl::TAlign::alTop);
        stripTop += height;
        return strip;
    };
    const auto newButton = [this](QWidget* parent, const QString& name, int tag, const QString& hint) {
        auto* button = new vcl::TSpeedButton(this);
        button->SetName(name);
        button->setParent(parent);
        button->SetTag(tag);
        button->SetFlat(true);
        button->SetHint(hint);
        return button;
    };

    fimgCommand = newStrip(QStringLiteral("fimgCommand"), 44);
    // The print, paper and wizard buttons are reached by their names only.
    vcl::TSpeedButton* printButton = nullptr;
    vcl::TSpeedButton* selectPaperButton = nullptr;
    vcl::TSpeedButton* naviButton = nullptr;
    // The first field says where the new button's pointer goes and the third is its Tag, by which
    // ApplyGlyphs picks the image. SpeedButton3 has -1 and is skipped there.
    const TCommandButton commands[] = {
        {&ToolButton3, "ToolButton3", 0, "新規", "新しくラベルシートを開きます", frmMain->actNew},
        {&ToolButton4, "ToolButton4", 1, "開く", "保存されているデータを開きます", frmMain->actOpen},
        {&ToolButton5, "ToolButton5", 2, "保存", "編集したデータを保存します", frmMain->actSave},
        {&printButton, "ToolButton6", 3, "印刷", "ラベルシートを印刷します", frmMain->actPrint},
        {&btnSelect, "btnSelect", 4, "", "オブジェクトを選択できる通常のモードにします", actSelectTool},
        {&btnText, "btnText", 5, "文字", "ラベルに文字を追加します", actText},
        {&btnIllust, "btnIllust", 6, "イラスト", "イラストやワンポイントを追加します", actOnePoint},
        {&btnLine, "btnLine", 7, "直線", "直線を追加します", actLine},
        {&btnCurve, "btnCurve", 8, "円弧", "円弧を追加します", actArc},
        {&btnRectangle, "btnRectangle", 9, "四角", "四角図形を追加します", actRect},
        {&btnCircle, "btnCircle", 10, "円", "円図形を追加します", actCircle},
        {&btnBackground, "btnBackground", 13, "背景柄", "背景柄を選択します", actBackground},
        {&btnDate, "btnDate", 14, "シェード", "シェード図形を追加します", actAlphaMask},
        {&SpeedButton3, "SpeedButton3", -1, "複数画像", "複数画像を追加します", actArrangedImage},
        {&selectPaperButton, "SpeedButton1", 18, "用紙選択", "用紙を選択します", frmMain->actSelectPaper},
        {&SpeedButton2, "SpeedButton2", 17, "ﾃﾝﾌﾟﾚｰﾄ", "ラベルのテンプレートを呼び出します", frmMain->actTemplate},
        {&naviButton, "btnNavi", 19, "ナビ起動", "ぴこりんナビを起動します", frmMain->actStartMenu},
    };
    // Fills the button pointers through the table, so the members used in the next lines are valid
    // only after this call.
    CreateCommandButtons(this, fimgCommand, commands, 4, 44, 46);
    int left = 4;
    // In one group, pressing a tool releases the others. The file, print, paper and wizard buttons
    // stay out of it, as they trigger a command and do not stay down.
    for (vcl::TSpeedButton* button : {btnSelect, btnText, btnIllust, btnLine, btnCurve, btnRectangle, btnCircle,
                                      btnBackground, btnDate, SpeedButton3})
        button->SetGroupIndex(CreationToolGroup);
    // No tool is active at the start, which is the state the select button stands for.
    btnSelect->SetDown(true);

    fimgStyle = newStrip(QStringLiteral("fimgStyle"), 26);
    // Has to come before the style buttons, whose position is taken from btnBrushColor.
    CreateStyleControls(4);
    struct TStyleButton {
        // Address of the member to fill. It also serves to recognise a row, as the loop does for
        // btnAutoScale.
        vcl::TSpeedButton** Button;
        const char* Name;
        int Tag;
        vcl::TBasicAction* Action;
    };
    const TStyleButton styles[] = {
        {&btnBringToFront, "btnBringToFront", StyleBringToFront, DSABringToFront1},
        {&btnSendToBack, "btnSendToBack", StyleSendToBack, DSASendToBack1},
        {&btnMaximize, "btnMaximize", StyleZoomIn, actMagnify},
        {&btnMinimize, "btnMinimize", StyleZoomOut, actReduce},
        {&btnAutoScale, "btnAutoScale", -1, actAutoScale},
    };
    // Starts 5 pixels behind the right edge of the brush colour button: at x 200 and width 24 that
    // is 229.
    left = btnBrushColor->x() + btnBrushColor->width() + 5;
    for (const TStyleButton& style : styles) {
        // The feed angle buttons go between the reduce and the automatic zoom button. They are
        // made when the loop gets there, and the position then continues from the last of them.
        if (style.Button == &btnAutoScale) {
            CreateFeedAngleButtons(left + 4);
            left = btnFeedAngle45->x() + btnFeedAngle45->width() + 5;
        }
        // The style buttons show their glyphs only, whatever their actions' captions.
        auto* button = new TSpeedButtonBase(this);
        button->SetName(QString::fromLatin1(style.Name));
        button->setParent(fimgStyle);
        button->SetTag(style.Tag);
        button->SetFlat(true);
        button->SetDisableCaption(true);
        button->setGeometry(left, 1, 24, 24);
        vcl::SetSpeedButtonAction(button, style.Action);
        *style.Button = button;
        // The width of 24 plus a gap of 1.
        left += 25;
    }
    // The automatic zoom button shows whether the automatic zoom is on.
    btnAutoScale->SetGroupIndex(ZoomGroup);
    // Without this, a button with a group index could not be released again by clicking it.
    btnAutoScale->SetAllowAllUp(true);

    // Made before CreateMoveStrip, which places its controls on this strip.
    fimgUnderToolBar = newStrip(QStringLiteral("fimgUnderToolBar"), 24);
    btnDeleteObject = newButton(fimgUnderToolBar, QStringLiteral("btnDeleteObject"), UnderToolBarDelete, QString());
    btnDeleteObject->setGeometry(4, 1, 64, 22);
    vcl::SetSpeedButtonAction(btnDeleteObject, DSAClear1);
    // Set after the action, because assigning an action brings the action's caption along and
    // would replace this one.
    btnDeleteObject->SetCaption(QStringLiteral("削除"));
    // The controls start 8 pixels behind the delete button, at 4 + 64 + 8 = 76.
    CreateMoveStrip(btnDeleteObject->x() + btnDeleteObject->width() + 8);

    // By now stripTop is the sum of the menu bar and all strips, which is the height the panel
    // needs.
    pnlTop->resize(pnlTop->width(), stripTop);
}

// Gives the strip buttons their images by Tag. The strips must have been built; children that are
// not speed buttons, such as boxes and labels, are passed over by the cast.
void TfrmLayout::ApplyGlyphs()
{
    // A negative Tag means that the command pack has no image for the button.
    for (QObject* child : fimgCommand->children())
        if (auto* button = qobject_cast<vcl::TSpeedButton*>(child); button && button->Tag() >= 0)
            SetPackGlyph(button, frmMain->mipCommand, button->Tag());
    for (QObject* child : fimgStyle->children())
        if (auto* button = qobject_cast<vcl::TSpeedButton*>(child))
            SetPackGlyph(button, frmMain->mipStyle, button->Tag());
    // Only direct children are visited. The check buttons lie deeper, on the notebook's pages, and
    // keep the glyph CreateMoveStrip gave them.
    for (QObject* child : fimgUnderToolBar->children())
        if (auto* button = qobject_cast<vcl::TSpeedButton*>(child))
            SetPackGlyph(button, frmMain->mipUnderToolBar, button->Tag(), 2);
    // This button's image comes from a pack of its own. It has to be set after the loop over the
    // style strip, which also reaches this button, with its Tag of -1.
    SetPackGlyph(btnAutoScale, frmMain->ipAutoScale, 0);
}
