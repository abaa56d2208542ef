/*
 * Lets the user pick a picture from a file, the clipboard, a TWAIN device or a plug-in, in one
 * modal dialog. SelectUserImage runs the dialog and copies the result to the caller only after OK
 * and only if it is not empty. The notebook's current page steers everything between: HasPicture
 * asks that page whether it has something to offer, and TakePicture copies from it into FPicture.
 * TSource values serve as page and tab numbers alike.
 */
#include "materials/FSelectUserImage.h"

#include "materials/ClipboardPictureBox.h"
#include "materials/DialogButtonBar.h"
#include "materials/FImageFileBrowser2004.h"
#include "materials/FPluginImprt.h"
#include "materials/FTwain.h"
#include "materials/PictureSourceTabs.h"

#include "imaging/UPictureEx.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"
#include "controls/UTabPanel.h"

#include "foundation/UGeometry.h"

#include "platform/pictures/Picture.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/PaintBox.h"

namespace {

constexpr int DialogWidth = 600;
constexpr int DialogHeight = 480;

// Draws the picture fitted into the paint box, its aspect ratio kept; nothing while it is empty.
void PaintFitted(vcl::TPaintBox& box, const vcl::TPicture& picture)
{
    if (!picture.Graphic() || picture.Graphic()->Empty())
        return;
    // A 1600 x 1200 picture in a box of 584 x 364 is limited by the height and drawn at about 485
    // x 364.
    const vcl::TRect fitted = AspectFitRect({0, 0, picture.Width(), picture.Height()}, box.width(), box.height());
    box.Canvas()->StretchDraw(fitted, picture.Graphic());
}

} // namespace

bool SelectUserImage(QWidget* owner, TPictureEx& picture)
{
    // An owner that is null or no TComponent gives a null pointer here, and the dialog then runs
    // without an owner.
    TfrmSelectUserImage dialog(dynamic_cast<vcl::TComponent*>(owner));
    // C++ does not run this step by itself after the constructor. In the VCL it is what fires
    // OnCreate, where the constructor has hooked in PrepareForm.
    dialog.AfterConstruction();
    dialog.SetPicture(&picture);
    if (dialog.ShowModal() != vcl::mrOk)
        return false;
    // OK alone does not prove there is a picture, as a load may have been cancelled. The caller's
    // picture is then left unchanged and the answer is false.
    const vcl::TGraphic* chosen = dialog.Picture()->Graphic();
    if (!chosen || chosen->Empty())
        return false;
    // Copied while the dialog still exists, since its picture goes away with it on return.
    picture.Assign(dialog.Picture());
    return true;
}

VCL_DEFINE_CLASS(TfrmSelectUserImage, "TfrmSelectUserImage")

TfrmSelectUserImage::TfrmSelectUserImage(vcl::TComponent* owner)
    : vcl::TForm(owner), FPicture(std::make_unique<TPictureEx>()), FTwainPicture(std::make_unique<TPictureEx>())
{
    SetName(QStringLiteral("frmSelectUserImage"));
    SetCaption(QStringLiteral("イメージファイルの選択"));
    SetHelpContext(5019);
    resize(DialogWidth, DialogHeight);
    setMinimumSize(480, 360);
    SetDialogFont(this);

    // Both callbacks read Notebook1 and the controls on its pages, which are created further down,
    // so neither may run before the constructor is through.
    const TDialogButtonBar bar = AddDialogButtonBar(
        this, DialogWidth, true, [this] { return HasPicture(); }, [this] { TakePicture(); });
    ActionList1 = bar.ActionList1;
    actOK = bar.actOK;
    btnOk = bar.btnOk;
    btnCancel = bar.btnCancel;
    btnHelp = bar.btnHelp;

    // The order of the captions and page names must match the values of TSource, because
    // Page(usFile) and ShowSource use those values as indexes.
    const TPictureSourceTabs tabs = AddPictureSourceTabs(
        this, DialogWidth, {QStringLiteral("ファイル"), QStringLiteral("クリップボード"), QStringLiteral("TWAIN"), QStringLiteral("プラグイン")},
        {QStringLiteral("File"), QStringLiteral("Clipboard"), QStringLiteral("Twain"), QStringLiteral("Plugin")});
    TabbedPanel1 = tabs.Tabs;
    Notebook1 = tabs.Notebook;

    FormPanel1 = AddControl<TFormPanel>(this, Notebook1->Page(usFile), QStringLiteral("FormPanel1"), {0, 0, DialogWidth, 416});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    FileBrowser = new TfrmImageFileBrowser2004(this);
    FileBrowser->AfterConstruction();
    FormPanel1->EmbedForm(FileBrowser);
    // A double click in the browser takes the same way as the OK button and ends in TakePicture.
    FileBrowser->SetDoubleClickAction(actOK);

    pbClipboard = AddControl<TClipboardPictureBox>(this, Notebook1->Page(usClipboard), QStringLiteral("pbClipboard"),
                                                   {8, 8, DialogWidth - 16, 400});
    pbClipboard->SetAlign(vcl::TAlign::alClient);

    PluginPanel = AddControl<TFormPanel>(this, Notebook1->Page(usPlugin), QStringLiteral("PluginPanel"),
                                         {0, 0, DialogWidth, 416});
    PluginPanel->SetAlign(vcl::TAlign::alClient);
    PluginImprt = new TfrmPluginImprt(this);
    PluginImprt->AfterConstruction();
    PluginPanel->EmbedForm(PluginImprt);

    btnTwain = AddCaptionedControl<vcl::TBitBtn>(this, Notebook1->Page(usTwain), QStringLiteral("btnTwain"),
                                                 QStringLiteral("取り込み"), {8, 8, 96, 28});
    btnTwain->setToolTip(QStringLiteral("ﾃﾞｼﾞｶﾒなどのTWAIN機器からｲﾒｰｼﾞを取込みます"));
    btnTwain->OnClick = [this](vcl::TObject*) { AcquireFromTwain(); };
    pbTwain = AddControl<vcl::TPaintBox>(this, Notebook1->Page(usTwain), QStringLiteral("pbTwain"),
                                         {8, 44, DialogWidth - 16, 364});
    // FTwainPicture is created in the initializer list and empty until the first acquisition, so
    // early paints draw nothing.
    pbTwain->OnPaint = [this](vcl::TObject*) { PaintFitted(*pbTwain, *FTwainPicture); };

    // Comes after all pages are filled, so the dialog opens on the file page with its controls in
    // place.
    ShowSource(usFile);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmSelectUserImage::~TfrmSelectUserImage()
{
    // Both forms are owned by the dialog and also sit in a panel. They are detached first, so that
    // neither panel still holds a form while DestroyComponents takes the components down.
    FormPanel1->EmbedForm(nullptr);
    PluginPanel->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmSelectUserImage::SetPicture(const TPictureEx* picture)
{
    // Only the image ID is used, as the path of a file whose folder the browser opens. The picture
    // itself is not shown, and without an ID the browser keeps its folder.
    if (picture && !picture->ImageID().isEmpty())
        FileBrowser->ShowFolderOfFile(picture->ImageID());
}

void TfrmSelectUserImage::ShowSource(TSource source)
{
    // Tab strip and notebook hold their own index; setting just one would show a page under the
    // wrong tab.
    TabbedPanel1->SetTabIndex(source);
    Notebook1->SetPageIndex(source);
}

const vcl::TPicture& TfrmSelectUserImage::ClipboardPicture() const
{
    return pbClipboard->Picture();
}

bool TfrmSelectUserImage::HasPicture() const
{
    // Only the current page counts: a scanned picture on the TWAIN page does not help while the
    // file page, with nothing selected, is in front.
    switch (Notebook1->PageIndex()) {
    case usFile: return FileBrowser->HasSelection();
    case usClipboard: return pbClipboard->HasPicture();
    case usPlugin: return PluginImprt->HasImage();
    case usTwain: return FTwainPicture->Graphic() && !FTwainPicture->Graphic()->Empty();
    default: return false;
    }
}

void TfrmSelectUserImage::TakePicture()
{
    // This runs inside ShowModal, so the copying below is finished before SelectUserImage sees the
    // result.
    SetModalResult(vcl::mrOk);
    // Three pages already hold their picture in memory and are copied here. Any other page index
    // falls through to the file browser, which has to load its selection first.
    if (Notebook1->PageIndex() == usClipboard) {
        FPicture->Assign(&pbClipboard->Picture());
        return;
    }
    if (Notebook1->PageIndex() == usPlugin) {
        FPicture->Assign(PluginImprt->GetPicture());
        return;
    }
    if (Notebook1->PageIndex() == usTwain) {
        FPicture->Assign(FTwainPicture.get());
        return;
    }
    // A cancelled load (a Photo CD file) still ends with OK and leaves Picture empty.
    FileBrowser->GetSelectedPicture(this, FPicture.get());
}

void TfrmSelectUserImage::AcquireFromTwain()
{
    // The picture is filled in place; the box is repainted only when the acquisition reports
    // success.
    if (AcquireTwainPicture(this, *FTwainPicture))
        pbTwain->update();
}
