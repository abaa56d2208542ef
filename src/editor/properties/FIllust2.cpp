/*
 * Lets the user take a picture from one of five sources, each on its own notebook page, and puts
 * it into image data. SelectIllustIntoData hands the dialog the current picture and source, runs
 * it and fetches the result only after mrOk, so a cancel leaves the image data alone. Inside the
 * dialog, FPicture and FSource hold the pending result. CanOK and TakePicture both branch on the
 * page shown, so a new page needs a case in each of them.
 */
#include "editor/properties/FIllust2.h"

#include "editor/properties/FOnePointBrowser.h"

#include "materials/ClipboardPictureBox.h"
#include "materials/DialogButtonBar.h"
#include "materials/FImageFileBrowser2004.h"
#include "materials/FPluginImprt.h"
#include "materials/FSelectUserImage.h"
#include "materials/FTwain.h"
#include "materials/PictureSourceTabs.h"

#include "foundation/USupportUtil.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UImagePanel.h"
#include "controls/UMiscUtils.h"
#include "controls/UTabPanel.h"

#include "platform/pictures/Picture.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/StatusBar.h"

namespace {

constexpr int DialogWidth = 644;
constexpr int DialogHeight = 512;
constexpr vcl::TColor IllustrationGround = 0xF0F0F0;

} // namespace

bool SelectImageIntoData(TImageData* imageData, TImageSelectSource& source)
{
    // Source is updated only on the illustration path; the user image path never receives it and
    // leaves it as it was.
    return source.Mode == TImageSelectSource::IllustMode ? SelectIllustIntoData(imageData, source)
                                                         : SelectUserImageIntoData(imageData);
}

bool SelectUserImageIntoData(TImageData* imageData)
{
    TPictureEx picture;
    // The selection works on a copy, so imageData keeps its picture when the user cancels.
    picture.Assign(imageData->Picture());
    if (!SelectUserImage(nullptr, picture))
        return false;
    imageData->SetPicture(&picture);
    return true;
}

bool SelectIllustIntoData(TImageData* imageData, TImageSelectSource& source)
{
    TfrmIllust2 dialog(nullptr);
    dialog.AfterConstruction();
    // Has to precede ShowModal, which decides from the stored source and picture how the dialog
    // starts, or whether it is shown at all.
    dialog.SetPicture(source.Source, imageData->Picture());
    if (dialog.ShowModal() != vcl::mrOk)
        return false;
    TPictureEx picture;
    // The source goes back to the caller together with the picture, so a later call with the same
    // structure opens on the page that fits it.
    source.Source = dialog.GetPicture(&picture);
    imageData->SetPicture(&picture);
    // Only pictures from the illustration collection get this grey as their transparent colour.
    // The other sources deliver pictures with no such agreed ground.
    if (source.Source == TImageSource::isOnePoint)
        imageData->SetTransparentColor(IllustrationGround);
    return true;
}

VCL_DEFINE_CLASS(TfrmIllust2, "TfrmIllust2")

TfrmIllust2::TfrmIllust2(vcl::TComponent* owner)
    : vcl::TForm(owner), FPicture(std::make_unique<TPictureEx>())
{
    SetName(QStringLiteral("frmIllust2"));
    SetCaption(QStringLiteral("イラストの選択"));
    SetHelpContext(5005);
    resize(DialogWidth, DialogHeight);
    setMinimumSize(532, 347);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    SetDialogFont(this);

    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, DialogHeight - 20, DialogWidth, 20});
    StatusBar1->SetAlign(vcl::TAlign::alBottom);
    // The first callback decides whether OK is available, the second carries it out; both look at
    // the page that is shown at that moment.
    const TDialogButtonBar bar = AddDialogButtonBar(
        this, DialogWidth, true, [this] { return CanOK(); }, [this] { TakePicture(); });
    ActionList1 = bar.ActionList1;
    actOK = bar.actOK;
    btnOk = bar.btnOk;
    btnCancel = bar.btnCancel;
    btnHelp = bar.btnHelp;

    // Titles and page names must stay in the order of the TPage values, because ShowPage uses one
    // number for the tab and for the notebook page.
    const TPictureSourceTabs tabs = AddPictureSourceTabs(
        this, DialogWidth,
        {QStringLiteral("イラスト集"), QStringLiteral("ファイル"), QStringLiteral("クリップボード"), QStringLiteral("TWAIN"),
         QStringLiteral("プラグイン")},
        {QStringLiteral("OnePoint"), QStringLiteral("File"), QStringLiteral("Clipboard"), QStringLiteral("Twain"),
         QStringLiteral("Plugin")});
    TabbedPanel1 = tabs.Tabs;
    Notebook1 = tabs.Notebook;

    pnlOnePoint = AddPlainPanel<TFormPanel>(this, Notebook1->Page(ipOnePoint), QStringLiteral("pnlOnePoint"),
                                            {0, 0, DialogWidth, 428});
    pnlOnePoint->SetAlign(vcl::TAlign::alClient);
    OnePointBrowser = new TfrmOnePointBrowser(this);
    OnePointBrowser->AfterConstruction();
    pnlOnePoint->EmbedForm(OnePointBrowser);
    // A double click takes the same way as the OK button and ends in TakePicture.
    OnePointBrowser->SetDoubleClickAction(actOK);

    pnlFile = AddPlainPanel<TFormPanel>(this, Notebook1->Page(ipFile), QStringLiteral("pnlFile"), {0, 0, DialogWidth, 428});
    pnlFile->SetAlign(vcl::TAlign::alClient);
    FileBrowser = new TfrmImageFileBrowser2004(this);
    FileBrowser->AfterConstruction();
    pnlFile->EmbedForm(FileBrowser);
    FileBrowser->SetDoubleClickAction(actOK);

    pbClipboard = AddControl<TClipboardPictureBox>(this, Notebook1->Page(ipClipboard), QStringLiteral("pbClipboard"),
                                                   {8, 8, DialogWidth - 16, 360});
    pbClipboard->SetAlign(vcl::TAlign::alClient);

    auto* twainBar = AddPlainPanel(this, Notebook1->Page(ipTwain), QStringLiteral("pnlTwainBar"), {0, 388, DialogWidth, 40});
    twainBar->SetAlign(vcl::TAlign::alBottom);
    btnTwain = AddCaptionedControl<vcl::TBitBtn>(this, twainBar, QStringLiteral("btnTwain"), QStringLiteral("取り込み"),
                                                 {8, 8, 100, 25});
    btnTwain->setToolTip(QStringLiteral("ﾃﾞｼﾞｶﾒなどのTWAIN機器からｲﾒｰｼﾞを取込みます"));
    btnTwain->OnClick = [this](vcl::TObject*) { AcquireFromTwain(); };
    pnlTwain = AddControl<TImagePanel>(this, Notebook1->Page(ipTwain), QStringLiteral("pnlTwain"),
                                       {8, 8, DialogWidth - 16, 372});
    pnlTwain->SetAlign(vcl::TAlign::alClient);

    pnlPlugin = AddPlainPanel<TFormPanel>(this, Notebook1->Page(ipPlugin), QStringLiteral("pnlPlugin"),
                                          {0, 0, DialogWidth, 428});
    pnlPlugin->SetAlign(vcl::TAlign::alClient);
    PluginImprt = new TfrmPluginImprt(this);
    PluginImprt->AfterConstruction();
    pnlPlugin->EmbedForm(PluginImprt);

    // The starting page, until SetPicture picks the one that fits the source.
    ShowPage(ipOnePoint);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmIllust2::~TfrmIllust2()
{
    // The embedded forms leave their panels before the components are destroyed. DestroyComponents
    // is called here, and not left to the base class, so that the components go while this class's
    // own members, such as FPicture, still exist.
    pnlOnePoint->EmbedForm(nullptr);
    pnlFile->EmbedForm(nullptr);
    pnlPlugin->EmbedForm(nullptr);
    DestroyComponents();
}

bool TfrmIllust2::SetPicture(TImageSource source, const vcl::TPicture* picture)
{
    FPicture->Assign(picture);
    FSource = source;
    switch (source) {
    case TImageSource::isOnePoint: ShowPage(ipOnePoint); break;
    // Also the page for a picture that came from the clipboard, since TakePicture records that one
    // as isFile.
    case TImageSource::isFile: ShowPage(ipFile); break;
    case TImageSource::isTwain: ShowPage(ipTwain); break;
    case TImageSource::isPlugin: ShowPage(ipPlugin); break;
    }
    return true;
}

vcl::TModalResult TfrmIllust2::ShowModal()
{
    // With TWAIN as the source the dialog is never shown: the acquisition starts at once and OK is
    // executed right after it. The result is mrOk only if TakePicture got through to its end; a
    // failed or cancelled acquisition is reported as mrCancel.
    if (FSource == TImageSource::isTwain) {
        ShowPage(ipTwain);
        btnTwain->Click();
        actOK->Execute();
        return ModalResult() == vcl::mrOk ? vcl::mrOk : vcl::mrCancel;
    }
    if (FSource == TImageSource::isPlugin) {
        ShowPage(ipPlugin);
    } else if (!FPicture->ImageID().isEmpty()) {
        // The picture's ID names the file it came from, so the matching browser can go to it. With
        // an empty ID the browsers stay where they are.
        if (FSource == TImageSource::isOnePoint)
            OnePointBrowser->LocateFile(FPicture->ImageID());
        else
            FileBrowser->ShowFolderOfFile(FPicture->ImageID());
    }
    return vcl::TForm::ShowModal();
}

TImageSource TfrmIllust2::GetPicture(vcl::TPicture* picture) const
{
    picture->Assign(FPicture.get());
    return FSource;
}

void TfrmIllust2::ShowPage(TPage page)
{
    // Sets tab and page together so that they cannot disagree; CanOK and TakePicture go by the
    // notebook's page alone.
    TabbedPanel1->SetTabIndex(page);
    Notebook1->SetPageIndex(page);
}

bool TfrmIllust2::CanOK() const
{
    // Only the visible page counts: a picture waiting on another page does not enable OK.
    switch (Notebook1->PageIndex()) {
    case ipOnePoint: return OnePointBrowser->HasSelection();
    case ipFile: return FileBrowser->HasSelection();
    case ipClipboard: return pbClipboard->HasPicture();
    case ipTwain: return !IsPictureEmpty(pnlTwain->Picture());
    case ipPlugin: return PluginImprt->HasImage();
    default: return false;
    }
}

void TfrmIllust2::TakePicture()
{
    // A case that gets no picture returns before the modal result is set, which leaves the dialog
    // open for another try.
    switch (Notebook1->PageIndex()) {
    case ipOnePoint: {
        QString fileName;
        OnePointBrowser->GetSelectedFileName(fileName);
        // The file is loaded into a temporary, so a failed load leaves FPicture as it was.
        // ApplySwapColor then gets both the loaded picture and FPicture, which receives the
        // result.
        TPictureEx loaded;
        if (!LoadPictureFromFile(this, &loaded, fileName))
            return;
        OnePointBrowser->ApplySwapColor(&loaded, FPicture.get());
        // A recoloured picture still names the file it was taken from.
        FPicture->SetImageID(loaded.ImageID());
        FSource = TImageSource::isOnePoint;
        break;
    }
    case ipFile:
        if (!FileBrowser->GetSelectedPicture(this, FPicture.get()))
            return;
        FSource = TImageSource::isFile;
        break;
    case ipClipboard:
        FPicture->Assign(&pbClipboard->Picture());
        FSource = TImageSource::isFile;
        break;
    case ipTwain:
        FPicture->Assign(pnlTwain->Picture());
        FSource = TImageSource::isTwain;
        break;
    case ipPlugin:
        FPicture->Assign(PluginImprt->GetPicture());
        FSource = TImageSource::isPlugin;
        break;
    default: return;
    }
    // Reached only once FPicture and FSource have both been set from the page shown.
    SetModalResult(vcl::mrOk);
}

void TfrmIllust2::AcquireFromTwain()
{
    // Nothing changes when no picture arrives. Otherwise it sits in the panel alone, and FPicture
    // gets it when TakePicture runs.
    if (!AcquireTwainPicture(this, *pnlTwain->Picture()))
        return;
    // The picture was filled in place through a reference, so the panel is asked to repaint.
    pnlTwain->update();
    FSource = TImageSource::isTwain;
}
