/*
 * A window for picking material shows one pane form at a time beside a tabbed column of lists and
 * folder trees. The active tab decides the pane: ShowPane releases the old one, creates the new
 * one, hands it the list boxes, search controls or folder of its tab, and embeds it in
 * fpnlListView. Toolbar and menu commands reach the pane through the interface that Pane finds,
 * and a selection is sent on through FHost. The menus must be built before the toolbar, and all
 * controls before the first ShowPane.
 */
#include "materials/FImageExplorer.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FIEFolderImageBrowser.h"
#include "materials/FIEIllustBrowser.h"
#include "materials/FIELabelDataBrowser.h"
#include "materials/FIETemplateBrowser.h"
#include "materials/shell/ShellTreeView.h"

#include "printing/PrintingServices.h"

#include "document/faces/UFaceInfo.h"
#include "document/faces/UPurpose.h"
#include "document/papers/UPapers.h"

#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "controls/FormParts.h"
#include "controls/UComCtrlsEx.h"
#include "controls/UFormPanel.h"

#include "foundation/UAppFrame.h"

#include "platform/graphics/Bitmap.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/metafile/Metafile.h"
#include "platform/core/NativePath.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"

#include <QFileInfo>

// These outlive the window: the next one opens with the tab, view style and thumbnail size that
// were last in use. Styles 0 and 1 are the thumbnail views.
int ExplorerTabKind = etIllust;
uint8_t ExplorerViewStyle = 0;
int ExplorerThumbnailSize = 80;

namespace {

const QString PlacementName = QStringLiteral("ImageExplorer");
const QString SplitterSetting = QStringLiteral("SplitterPos");
const QString DataFolderSetting = QStringLiteral("DataFolder");
const QString ImageFolderSetting = QStringLiteral("ImageFolder");
constexpr int LeftWidth = 212;
// The glyphs' cells: send, sort, view, 80, 150, 200 (34 x 22 on aqua).
constexpr int GlyphWidth = 34;
constexpr int GlyphHeight = 22;
// A TColor holds blue in its high byte and red in its low one, so 0xFFFF00 is full blue and green
// without red.
constexpr vcl::TColor GlyphMask = 0xFFFF00;

// Top-aligned controls stack in the order of their tops: each goes below those before it.
vcl::TPanel* AddAlignedPanel(vcl::TComponent* owner, QWidget* parent, const QString& name, vcl::TAlign align,
                             int size, int top = 0)
{
    // Size serves as width and height because the alignment decides which of them counts: the
    // height for alTop and alBottom, the width for alLeft. The other is stretched to the parent.
    auto* panel = AddPlainPanel(owner, parent, name, {0, top, size, size});
    panel->SetAlign(align);
    return panel;
}

// The kind word of the status line.
QString KindWord(const vcl::TGraphic* graphic, const QString& fileName)
{
    // The class of the loaded graphic wins over the extension, so a picture loaded as JPEG is
    // called JPEG whatever its file name. The extension only separates the remaining kinds; a null
    // graphic also gets this far.
    if (dynamic_cast<const vcl::TJPEGImage*>(graphic))
        return QStringLiteral("JPEG");
    if (dynamic_cast<const vcl::TMetafile*>(graphic))
        return QStringLiteral("メタファイル");
    if (dynamic_cast<const vcl::TGIFImage*>(graphic))
        return QStringLiteral("GIF");
    const QString extension = vcl::AnsiUpperCase(vcl::ExtractFileExt(fileName));
    if (extension == QLatin1String(".PNG"))
        return QStringLiteral("PNG");
    if (extension == QLatin1String(".PCD"))
        return QStringLiteral("PhotoCD");
    return QStringLiteral("ビットマップ");
}

} // namespace

// Depends on the remembered tab alone, so it answers without a window; the folder tab gives 3, and
// a kind not listed gives 0.
uint8_t GetExplorerSendType()
{
    switch (ExplorerTabKind) {
    case etIllust: return 5;
    case etBackImage: return 4;
    case etFolder: return 3;
    case etTemplate: return 2;
    case etLabelData: return 1;
    default: return 0;
    }
}

VCL_DEFINE_CLASS(TfrmImageExplorer, "TfrmImageExplorer")

TfrmImageExplorer::TfrmImageExplorer(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmImageExplorer"));
    SetCaption(QStringLiteral("ぴこりんブラウザ"));
    SetHelpContext(6006);
    resize(697, 523);
    SetDialogFont(this);
    // First, because BuildToolBar attaches the send action and the three popup menus to its
    // buttons.
    BuildMenus();

    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, 499, 697, 24});
    StatusBar1->SetAlign(vcl::TAlign::alBottom);
    StatusBar1->Panels()->Add()->SetWidth(697);
    pnlLeftBase = AddAlignedPanel(this, this, QStringLiteral("pnlLeftBase"), vcl::TAlign::alLeft, LeftWidth);
    BuildLeft();
    Splitter1 = AddControl<vcl::TSplitter>(this, this, QStringLiteral("Splitter1"), {LeftWidth, 0, 3, 499});
    Splitter1->SetAlign(vcl::TAlign::alLeft);
    auto* right = AddAlignedPanel(this, this, QStringLiteral("pnlRight"), vcl::TAlign::alClient, 400);
    auto* tools = AddAlignedPanel(this, right, QStringLiteral("pnlToolBar"), vcl::TAlign::alTop, 44);
    BuildToolBar(tools);
    fpnlListView = AddControl<TFormPanel>(this, right, QStringLiteral("fpnlListView"), {2, 46, 400, 400});
    fpnlListView->SetAlign(vcl::TAlign::alClient);

    RestoreWindowPlacementAs(this, 697, 523, PlacementName);
    FStatusFileName.clear();
    // Without a saved width the read gives -1, and the left column keeps its LeftWidth of 212.
    if (const int splitter = ReadSettingInteger(SplitterSetting, -1); splitter > 0)
        pnlLeftBase->resize(splitter, pnlLeftBase->height());
    // Needed before ShowPane below: on the template tab it calls UpdatePurposeLabels, which reads
    // FFace.
    FFace = std::make_unique<TFaceInfo>();
    // The tab kind serves as page index here, so the kinds must follow the order in which
    // BuildLeft creates the pages; the clamp maps a value outside the range to the first or last
    // page. OnChange is attached afterwards, so this selection cannot build a pane of its own.
    PageControl1->SetActivePageIndex(std::clamp(ExplorerTabKind, 0, PageControl1->PageCount() - 1));
    PageControl1->OnChange = [this](vcl::TObject*) {
        const vcl::TTabSheet* page = PageControl1->ActivePage();
        ShowPane(page == tsIllust ? etIllust : page == tsBackImage ? etBackImage
                 : page == tsTemplate                              ? etTemplate
                 : page == tsLabelData                             ? etLabelData
                                                                   : etFolder);
    };
    ShowPane(ExplorerTabKind);
    // SetThumbnailSize does not touch the buttons' down state, so the remembered size is matched
    // to their tags here. With 150, only btnViewMiddle is down.
    for (vcl::TToolButton* button : {btnViewSmall, btnViewMiddle, btnViewLarge})
        button->SetDown(button->Tag() == ExplorerThumbnailSize);

    // Not while a tree is still copying or moving what was dropped onto it.
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        // The label data tree is asked only when the folder tree has agreed.
        const bool folderCanClose = tvexFolder->CanClose();
        canClose = folderCanClose && tvexLabelData->CanClose();
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        // Called while the form still exists. With caFree the form is freed after closing, so this
        // is where a holder of its pointer can drop it.
        if (OnClosed)
            OnClosed(this);
        action = vcl::TCloseAction::caFree;
    };
}

TfrmImageExplorer::~TfrmImageExplorer()
{
    // The order matters: the settings are read from the trees and the left panel, and the pane
    // must let go of the host's lists and buttons while they still exist. The components go last,
    // but before members such as FFace, which their handlers may still use.
    SaveSettings();
    fpnlListView->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmImageExplorer::BuildMenus()
{
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actSendImage = new vcl::TAction(this);
    actSendImage->SetName(QStringLiteral("actSendImage"));
    actSendImage->SetCaption(QStringLiteral("ラベルに送る"));
    actSendImage->SetHint(QStringLiteral("選択画像を編集中のラベルに送ります"));
    actSendImage->SetActionList(ActionList1);
    actSendImage->OnExecute = [this](vcl::TObject*) { Send(false); };
    // The update also refreshes the status line, so the file details follow the selection without
    // an event from the pane.
    actSendImage->OnUpdate = [this](vcl::TObject*) { SendUpdate(); };
    const std::pair<vcl::TAction**, std::pair<const char*, const char*>> styles[] = {
        {&actThumbnail, {"actThumbnail", "サムネイル"}},       {&actThumbnailReport, {"actThumbnailReport", "サムネイル(情報あり)"}},
        {&actLargeIcon, {"actLargeIcon", "大きいアイコン"}},   {&actListView, {"actListView", "一覧"}},
        {&actReportView, {"actReportView", "詳細"}},           {&actSmallIcon, {"actSmallIcon", "小さいアイコン"}},
    };
    // The position in the table is the style number, from 0 for actThumbnail to 5 for
    // actSmallIcon; StylePopup counts through the actions in the same order, so both lists must
    // change together. Each handler captures its number by value, before the increment.
    uint8_t style = 0;
    for (const auto& [action, texts] : styles) {
        *action = new vcl::TAction(this);
        (*action)->SetName(QString::fromLatin1(texts.first));
        (*action)->SetCaption(QString::fromUtf8(texts.second));
        (*action)->SetActionList(ActionList1);
        (*action)->OnExecute = [this, style](vcl::TObject*) { SetViewStyle(style); };
        ++style;
    }

    pmSendType = new vcl::TPopupMenu(this);
    pmSendType->SetName(QStringLiteral("pmSendType"));
    miSendIllust = new vcl::TMenuItem(this);
    miSendIllust->SetName(QStringLiteral("miSendIllust"));
    miSendIllust->SetCaption(QStringLiteral("イラストとして送る"));
    miSendIllust->OnClick = [this](vcl::TObject*) { Send(false); };
    miSendBackImage = new vcl::TMenuItem(this);
    miSendBackImage->SetName(QStringLiteral("miSendBackImage"));
    miSendBackImage->SetCaption(QStringLiteral("背景柄として送る"));
    miSendBackImage->OnClick = [this](vcl::TObject*) { Send(true); };
    pmSendType->Items()->Add(miSendIllust);
    pmSendType->Items()->Add(miSendBackImage);
    pmSendType->OnPopup = [this](vcl::TObject*) {
        // Only the folder tab leaves a choice between illustration and background; on other tabs
        // both items are disabled.
        for (vcl::TMenuItem* item : {miSendIllust, miSendBackImage})
            item->SetEnabled(ExplorerTabKind == etFolder);
    };

    pmViewSort = new vcl::TPopupMenu(this);
    pmViewSort->SetName(QStringLiteral("pmViewSort"));
    // The sort column passed to the pane is the item's position: 0 name, 1 size, 2 kind, 3 date.
    uint8_t column = 0;
    for (const char* caption : {"名前順", "サイズ順", "種類順", "日付順"}) {
        auto* item = new vcl::TMenuItem(this);
        item->SetCaption(QString::fromUtf8(caption));
        item->OnClick = [this, column](vcl::TObject*) { SortBy(column); };
        pmViewSort->Items()->Add(item);
        ++column;
    }

    pmViewStyle = new vcl::TPopupMenu(this);
    pmViewStyle->SetName(QStringLiteral("pmViewStyle"));
    // The null entry becomes the separator. It needs the cast because the elements of a braced
    // list in a range loop must share one type. The menu order is free of the style numbers, which
    // the actions carry themselves.
    for (vcl::TAction* action : {actThumbnailReport, actThumbnail, static_cast<vcl::TAction*>(nullptr), actLargeIcon,
                                 actSmallIcon, actListView, actReportView}) {
        auto* item = new vcl::TMenuItem(this);
        if (action) {
            vcl::SetMenuItemAction(item, action);
            item->SetRadioItem(true);
        } else {
            item->SetCaption(QStringLiteral("-"));
        }
        // The item for the thumbnails with information is created but hidden, so this menu does
        // not offer style 1. The separator stays visible, as null differs from that action.
        item->SetVisible(action != actThumbnailReport);
        pmViewStyle->Items()->Add(item);
    }
    pmViewStyle->OnPopup = [this](vcl::TObject*) { StylePopup(); };
}

vcl::TPanel* TfrmImageExplorer::AddTitle(QWidget* parent, const QString& caption, int top)
{
    auto* title = AddAlignedPanel(this, parent, QString(), vcl::TAlign::alTop, 20, top);
    title->SetCaption(caption);
    title->SetBevelOuter(vcl::TBevelCut::bvRaised);
    return title;
}

// Returns the lower label, which stays empty until UpdatePurposeLabels writes the purpose into it;
// the caller gives it its name.
vcl::TLabel* TfrmImageExplorer::AddPurposeBox(QWidget* parent, int top)
{
    auto* box = AddAlignedPanel(this, parent, QString(), vcl::TAlign::alTop, 40, top);
    AddLabel(this, box, QString(), QStringLiteral("※編集中のラベル用途"), {6, 4});
    return AddLabel(this, box, QString(), QString(), {16, 21});
}

// Edit and Button are handed back through the references, for ShowPane to pass to the pane of that
// tab. Suffix keeps the component names apart, since the form owns both boxes and names must be
// unique within an owner. The button starts disabled, and nothing in this form enables it.
void TfrmImageExplorer::AddIDSearchBox(QWidget* parent, vcl::TEdit*& edit, vcl::TBitBtn*& button, const QString& suffix)
{
    auto* box = AddAlignedPanel(this, parent, QStringLiteral("pnlIDSearch") + suffix, vcl::TAlign::alBottom, 52);
    AddLabel(this, box, QString(), QStringLiteral("素材IDからの検索"), {6, 4});
    AddLabel(this, box, QString(), QStringLiteral("ID"), {10, 27});
    edit = AddControl<vcl::TEdit>(this, box, QStringLiteral("edtImageID") + suffix, {30, 23, 80, 21});
    edit->SetMaxLength(4);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->SetHint(QStringLiteral("素材マニュアルの検索IDを入力して下さい"));
    button = AddCaptionedControl<vcl::TBitBtn>(this, box, QStringLiteral("btnImageID") + suffix, QStringLiteral("検索"),
                                               {118, 21, 60, 25});
    button->setEnabled(false);
    // The handler copies the button pointer, so it has to be set after the button is created.
    // Enter acts as a click only while the button is enabled; the key is cleared first, so that
    // the edit does not process it as well.
    edit->OnKeyPress = [button](vcl::TObject*, QChar& key) {
        if (key == u'\r' && button->isEnabled()) {
            key = QChar();
            button->click();
        }
    };
}

void TfrmImageExplorer::BuildLeft()
{
    PageControl1 = AddControl<vcl::TPageControl>(this, pnlLeftBase, QStringLiteral("PageControl1"), {0, 0, LeftWidth, 499});
    PageControl1->SetAlign(vcl::TAlign::alClient);
    // The order gives the page indexes that the constructor relies on: tsIllust is 0, tsFolder is
    // 2 and tsLabelData is 4.
    const std::pair<vcl::TTabSheet**, std::pair<const char*, const char*>> tabs[] = {
        {&tsIllust, {"tsIllust", "イラスト集"}},     {&tsBackImage, {"tsBackImage", "背景集"}},
        {&tsFolder, {"tsFolder", "フォルダ"}},       {&tsTemplate, {"tsTemplate", "テンプレート"}},
        {&tsLabelData, {"tsLabelData", "ラベルデータ"}},
    };
    for (const auto& [sheet, texts] : tabs) {
        *sheet = new vcl::TTabSheet(this);
        (*sheet)->SetName(QString::fromLatin1(texts.first));
        (*sheet)->SetCaption(QString::fromUtf8(texts.second));
        (*sheet)->SetPageControl(PageControl1);
    }

    AddTitle(tsIllust, QStringLiteral("イラストジャンルの選択"), 0);
    lstIllustGenre = AddControl<vcl::TListBox>(this, tsIllust, QStringLiteral("lstIllustGenre"), {0, 20, 200, 300});
    lstIllustGenre->SetItemHeight(15);
    lstIllustGenre->SetAlign(vcl::TAlign::alClient);

    AddIDSearchBox(tsBackImage, edtImageIDBackImage, btnImageIDBackImage, QStringLiteral("BackImage"));
    AddTitle(tsBackImage, QStringLiteral("ラベル用途の選択"), 0);
    // The tops add up the heights above so that the stack keeps its order: a title of 20, this
    // list of 120 ending at 140, the purpose box of 40 ending at 180, and a title of 20 ending at
    // 200. The second list fills what remains above the search box.
    lstBackMain = AddControl<vcl::TListBox>(this, tsBackImage, QStringLiteral("lstBackMain"), {0, 20, 200, 120});
    lstBackMain->SetAlign(vcl::TAlign::alTop);
    lblBackPurpose = AddPurposeBox(tsBackImage, 140);
    lblBackPurpose->SetName(QStringLiteral("lblBackPurpose"));
    AddTitle(tsBackImage, QStringLiteral("素材種類の選択"), 180);
    lstBackSub = AddControl<vcl::TListBox>(this, tsBackImage, QStringLiteral("lstBackSub"), {0, 200, 200, 200});
    lstBackSub->SetAlign(vcl::TAlign::alClient);

    AddIDSearchBox(tsTemplate, edtImageIDTemplate, btnImageIDTemplate, QStringLiteral("Template"));
    AddTitle(tsTemplate, QStringLiteral("テンプレートジャンルの選択"), 0);
    lstTemplate = AddControl<vcl::TListBox>(this, tsTemplate, QStringLiteral("lstTemplate"), {0, 20, 200, 300});
    // Aligned to the top with a fixed height of 300, so that the purpose box can follow at 20 +
    // 300 = 320.
    lstTemplate->SetAlign(vcl::TAlign::alTop);
    lblTemplatePurpose = AddPurposeBox(tsTemplate, 320);
    lblTemplatePurpose->SetName(QStringLiteral("lblTemplatePurpose"));

    tvexLabelData = AddFolderTree(tsLabelData, QStringLiteral("tvexLabelData"), etLabelData, DataFolderSetting);
    tvexFolder = AddFolderTree(tsFolder, QStringLiteral("tvexFolder"), etFolder, ImageFolderSetting);
}

TShellTreeView* TfrmImageExplorer::AddFolderTree(vcl::TTabSheet* sheet, const QString& name, int kind, const QString& setting)
{
    auto* tree = AddControl<TShellTreeView>(this, sheet, name, {0, 0, 200, 400});
    tree->SetAlign(vcl::TAlign::alClient);
    tree->SetHideSelection(false);
    tree->SetIndent(19);
    tree->SetReadOnly(true);
    tree->SetIncludeHidden(false);
    tree->SetShVirtuaItems(TShVirtuaItems{itNetWork});
    // Nothing can be dragged out of the tree.
    tree->OnShBeginDrag = [](vcl::TObject*, vcl::TTreeNode*, QPoint, int, int, bool& canDrag) { canDrag = false; };
    // The pane that opens asks for the tree's folder itself.
    tree->SetSelectedPath(ReadSettingString(setting, QString()));
    // Attached only after the saved path is selected: fpnlListView, which FolderSelected asks for
    // its hosted form, is created later than the trees.
    tree->OnChange = [this, tree, kind](vcl::TObject*, vcl::TTreeNode*) { FolderSelected(kind, tree->GetSelectedPath()); };
    return tree;
}

void TfrmImageExplorer::BuildToolBar(QWidget* parent)
{
    ImageList1 = new vcl::TImageList(this);
    ImageList1->SetName(QStringLiteral("ImageList1"));
    ImageList1->SetSize(GlyphWidth, GlyphHeight);
    TPictureEx glyphs;
    TResourceImageLoader loader(&glyphs);
    loader.SetResType(QStringLiteral("RT_BITMAP"));
    loader.SetResName(QStringLiteral("EXPLORERICON"));
    loader.LoadImage();
    // The strip is cut into cells of GlyphWidth, six of them making 204 pixels; the image list
    // keeps its own copy, so the picture may go at the end of this method. Without a usable bitmap
    // the list stays empty and the buttons have only their captions.
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(glyphs.Graphic()); bitmap && !bitmap->Empty())
        ImageList1->AddMasked(bitmap, GlyphMask);

    ToolBar1 = AddControl<TToolBarEx>(this, parent, QStringLiteral("ToolBar1"), {0, 0, 480, 44});
    ToolBar1->SetAlign(vcl::TAlign::alClient);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetButtonWidth(73);
    ToolBar1->SetButtonHeight(41);
    ToolBar1->SetImages(ImageList1);
    const auto addButton = [this](const QString& name, const QString& caption, const QString& hint, int image) {
        auto* button = new vcl::TToolButton(this);
        button->SetName(name);
        button->SetCaption(caption);
        button->SetHint(hint);
        button->SetImageIndex(image);
        button->SetParent(ToolBar1);
        return button;
    };
    // Caption and hint are left empty because the action attached below supplies them, along with
    // the enabled state and the click.
    btnSendImage = addButton(QStringLiteral("btnSendImage"), QString(), QString(), 0);
    btnSendImage->SetStyle(vcl::TToolButtonStyle::tbsDropDown);
    btnSendImage->SetAction(actSendImage);
    btnSendImage->SetDropdownMenu(pmSendType);
    btnViewSort = addButton(QStringLiteral("btnViewSort"), QStringLiteral("並べ替え"),
                            QStringLiteral("アイコンの整列（並べ替え）を行います"), 1);
    btnViewSort->SetDropdownMenu(pmViewSort);
    btnViewStyle = addButton(QStringLiteral("btnViewStyle"), QStringLiteral("　 表示 　"),
                             QStringLiteral("表示方法を変更します"), 2);
    btnViewStyle->SetDropdownMenu(pmViewStyle);
    const std::pair<vcl::TToolButton**, std::pair<const char*, const char*>> sizes[] = {
        {&btnViewSmall, {"  80x80 ", "プレビューサイズ小"}},
        {&btnViewMiddle, {"150x150", "プレビューサイズ中"}},
        {&btnViewLarge, {"200x200", "プレビューサイズ大"}},
    };
    // The glyph index also selects the size: 3 gives 80, 4 gives 150 and 5 gives 200. The size is
    // worked out before the index moves on, and goes into the tag that the constructor compares
    // with the remembered size. As grouped check buttons, they release one another.
    int image = 3;
    for (const auto& [button, texts] : sizes) {
        const int size = image == 3 ? 80 : image == 4 ? 150 : 200;
        *button = addButton(QString(), QString::fromUtf8(texts.first), QString::fromUtf8(texts.second), image++);
        (*button)->SetStyle(vcl::TToolButtonStyle::tbsCheck);
        (*button)->SetGrouped(true);
        (*button)->SetTag(size);
        (*button)->OnClick = [this, size](vcl::TObject*) { SetThumbnailSize(size); };
    }
    btnViewSmall->SetName(QStringLiteral("btnViewSmall"));
    btnViewMiddle->SetName(QStringLiteral("btnViewMiddle"));
    btnViewLarge->SetName(QStringLiteral("btnViewLarge"));
}

// Null when nothing is embedded or the hosted form does not implement the interface, so callers
// must test the result.
IExplorerPane* TfrmImageExplorer::Pane() const
{
    return dynamic_cast<IExplorerPane*>(fpnlListView->HostedForm());
}

void TfrmImageExplorer::GetSelectedFileName(QString& name)
{
    // Cleared first, so the caller gets an empty name rather than its old value when there is no
    // pane.
    name.clear();
    if (IExplorerPane* pane = Pane())
        pane->GetSelectedFileName(name);
}

uint8_t TfrmImageExplorer::GetBackArrangement()
{
    // Only a pane with the IBackImagePane interface has an arrangement; for the others the answer
    // is 0.
    auto* pane = dynamic_cast<IBackImagePane*>(fpnlListView->HostedForm());
    return pane ? pane->GetArrangement() : 0;
}

TTemplateInfo* TfrmImageExplorer::GetSelectedTemplateInfo()
{
    vcl::TCustomForm* hosted = fpnlListView->HostedForm();
    // The form and the tab kind must agree. ShowPane changes the kind before it releases the old
    // pane, so a call made during a change to another tab gets null instead of a selection from
    // the outgoing pane.
    if (auto* templates = dynamic_cast<TfrmIETemplateBrowser*>(hosted); templates && ExplorerTabKind == etTemplate)
        return templates->GetSelectedTemplateInfo();
    if (auto* documents = dynamic_cast<TfrmIELabelDataBrowser*>(hosted); documents && ExplorerTabKind == etLabelData)
        return documents->GetSelectedTemplateInfo();
    return nullptr;
}

void TfrmImageExplorer::SetFaceInfo(const TFaceInfo& face)
{
    // Kept in the form because a template pane may be created later; ShowPane then passes the face
    // on through UpdatePurposeLabels.
    FFace->Assign(&face);
    UpdatePurposeLabels();
}

// Writes what the constructor and AddFolderTree read back. It needs the left panel and both trees
// alive, so the destructor calls it before anything else.
void TfrmImageExplorer::SaveSettings()
{
    SaveWindowPlacementAs(this, PlacementName);
    WriteSettingInteger(SplitterSetting, pnlLeftBase->width());
    WriteSettingString(DataFolderSetting, tvexLabelData->GetSelectedPath());
    WriteSettingString(ImageFolderSetting, tvexFolder->GetSelectedPath());
}

void TfrmImageExplorer::ShowPane(int kind)
{
    ExplorerTabKind = kind;
    // The outgoing pane closes first: it lets go of the host's list boxes and buttons (and
    // of its name) before the new one takes them, also when the same tab is shown again.
    fpnlListView->EmbedForm(nullptr);
    vcl::TForm* pane = nullptr;
    // Each branch completes its form with AfterConstruction and then hands over the controls or
    // the folder, all before the form is embedded. A kind that matches no branch opens the folder
    // pane.
    if (kind == etIllust) {
        auto* illustrations = new TfrmIEIllustBrowser(this);
        illustrations->AfterConstruction();
        illustrations->SetGenreList(lstIllustGenre);
        pane = illustrations;
    } else if (kind == etBackImage) {
        auto* background = new TfrmIEBackImageBrowser(this);
        background->AfterConstruction();
        background->SetIDSearchControls(btnImageIDBackImage, edtImageIDBackImage);
        background->SetGenreControls(lstBackMain, lstBackSub);
        pane = background;
    } else if (kind == etTemplate) {
        auto* templates = new TfrmIETemplateBrowser(this);
        templates->AfterConstruction();
        templates->SetIDSearchControls(btnImageIDTemplate, edtImageIDTemplate);
        templates->SetGenreList(lstTemplate);
        pane = templates;
    } else if (kind == etLabelData) {
        auto* documents = new TfrmIELabelDataBrowser(this);
        documents->AfterConstruction();
        // The tree is read anew because FolderSelected passes a choice only to a pane that is
        // already hosted.
        documents->SetFolder(CurrentTreePath(etLabelData));
        pane = documents;
    } else {
        auto* folder = new TfrmIEFolderImageBrowser(this);
        folder->AfterConstruction();
        folder->SetFolder(CurrentTreePath(etFolder));
        pane = folder;
    }
    fpnlListView->EmbedForm(pane);
    // The new template pane has not received the face yet. The other panes take none from
    // UpdatePurposeLabels.
    if (kind == etTemplate)
        UpdatePurposeLabels();
    // A fresh pane knows nothing of the remembered size and style. Both calls find it through
    // Pane, so they must follow the embedding; the second also sets which toolbar buttons are
    // enabled.
    SetThumbnailSize(ExplorerThumbnailSize);
    SetViewStyle(ExplorerViewStyle);
}

QString TfrmImageExplorer::CurrentTreePath(int kind)
{
    // Kinds without a folder tree give an empty path.
    const TShellTreeView* tree = kind == etLabelData ? tvexLabelData : kind == etFolder ? tvexFolder : nullptr;
    return tree ? tree->GetSelectedPath() : QString();
}

void TfrmImageExplorer::FolderSelected(int kind, const QString& path)
{
    // A node that is no file-system folder (an empty path) leaves the pane on the last folder.
    if (path.isEmpty())
        return;
    // A choice counts only when the hosted pane belongs to the tree it came from; otherwise it is
    // dropped here, and ShowPane reads the tree when that tab opens.
    vcl::TCustomForm* hosted = fpnlListView->HostedForm();
    if (auto* folder = dynamic_cast<TfrmIEFolderImageBrowser*>(hosted); folder && kind == etFolder)
        folder->SetFolder(path);
    else if (auto* documents = dynamic_cast<TfrmIELabelDataBrowser*>(hosted); documents && kind == etLabelData)
        documents->SetFolder(path);
}

void TfrmImageExplorer::SetViewStyle(uint8_t style)
{
    if (IExplorerPane* pane = Pane()) {
        // An unchanged style is not set again, which spares the pane the work; the buttons are
        // still brought up to date.
        if (pane->GetViewStyle() != style)
            pane->SetViewStyle(style);
        ExplorerViewStyle = style;
        // Thumbnail sizes matter only in styles 0 and 1, and sorting is offered from 2 upwards.
        // Style 4, the report, disables the three size buttons and enables btnViewSort; style 0
        // does the reverse.
        for (vcl::TToolButton* button : {btnViewSmall, btnViewMiddle, btnViewLarge})
            button->SetEnabled(style < 2);
    }
    btnViewSort->SetEnabled(style >= 2);
}

void TfrmImageExplorer::SetThumbnailSize(int size)
{
    if (IExplorerPane* pane = Pane()) {
        if (pane->GetThumbnailSize() != size)
            pane->SetThumbnailSize(size);
        // Remembered only when a pane is there to take it.
        ExplorerThumbnailSize = size;
    }
}

void TfrmImageExplorer::SortBy(uint8_t column)
{
    if (IExplorerPane* pane = Pane())
        pane->SortBy(column);
}

void TfrmImageExplorer::UpdatePurposeLabels()
{
    // The template pane receives the whole face, while the labels below need just its purpose.
    if (auto* templates = dynamic_cast<TfrmIETemplateBrowser*>(fpnlListView->HostedForm()))
        templates->SetFaceInfo(*FFace);
    // Without a paper database or a purpose list the index stays -1, and the ID is shown as for an
    // unknown purpose.
    const TPurposeList* purposes = PrintingServices().Papers ? PrintingServices().Papers->PurposeList() : nullptr;
    const int index = purposes ? purposes->IndexOfID(FFace->FacePurpose) : -1;
    // A purpose the database does not know is shown by its ID.
    const QString name = index >= 0 ? purposes->GetItem(index)->DisplayName() : FFace->FacePurpose;
    // Both labels exist whichever tab is open, so both are set and neither is out of date when its
    // tab is shown.
    lblBackPurpose->SetCaption(name);
    lblTemplatePurpose->SetCaption(name);
}

void TfrmImageExplorer::SendUpdate()
{
    IExplorerPane* pane = Pane();
    const bool selected = pane && pane->HasSelection();
    actSendImage->SetEnabled(selected);
    QString name;
    // Only the folder tab shows file details. In the other cases the name stays empty, which makes
    // ShowFileInfo clear the status line.
    if (ExplorerTabKind == etFolder && selected)
        pane->GetSelectedFileName(name);
    ShowFileInfo(name);
}

void TfrmImageExplorer::Send(bool asBackground)
{
    IExplorerPane* pane = Pane();
    // Checked again because the popup items call Send directly, and their enabled state depends on
    // the tab, not on a selection.
    if (!FHost || !pane || !pane->HasSelection())
        return;
    if (asBackground)
        FHost->SetBackgroundFromExplorer();
    else
        FHost->ApplyExplorerSelection();
}

void TfrmImageExplorer::StylePopup()
{
    IExplorerPane* pane = Pane();
    // Without a pane the current style is -1, which matches no action, so none is checked. With 3,
    // actListView is.
    const int current = pane ? pane->GetViewStyle() : -1;
    int style = 0;
    for (vcl::TAction* action : {actThumbnail, actThumbnailReport, actLargeIcon, actListView, actReportView, actSmallIcon})
        action->SetChecked(style++ == current);
}

void TfrmImageExplorer::ShowFileInfo(const QString& fileName)
{
    // SendUpdate calls this again and again; the comparison keeps the file from being loaded each
    // time.
    if (fileName == FStatusFileName)
        return;
    // Remembered before the load: a file that fails is not tried again on the next idle.
    FStatusFileName = fileName;
    QString text;
    const QFileInfo file(vcl::ToNativePath(fileName));
    // An empty name, a folder or a file that has gone leaves the text empty, and the status line
    // is cleared.
    if (!fileName.isEmpty() && file.isFile()) {
        TPictureEx picture;
        picture.LoadFromFile(fileName);
        // For PhotoCD files the line gives a fixed 768 by 512 instead of the size of the loaded
        // picture.
        const bool photoCD = vcl::AnsiUpperCase(vcl::ExtractFileExt(fileName)) == QLatin1String(".PCD");
        // Adding 512 before the division rounds the size to the nearest KB: 1535 bytes show as 1,
        // 1536 as 2, and fewer than 512 as 0.
        text = vcl::Format(QStringLiteral(" %sイメージ  大きさ%d*%dピクセル  サイズ%dKB  更新日時%s"),
                           {KindWord(picture.Graphic(), fileName), photoCD ? 768 : picture.Width(),
                            photoCD ? 512 : picture.Height(), static_cast<int>((file.size() + 512) / 1024),
                            vcl::DateTimeToStr(vcl::QDateTimeToDateTime(file.lastModified()))});
    }
    StatusBar1->Panels()->Items(0)->SetText(text);
}
