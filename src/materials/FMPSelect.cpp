#include "materials/FMPSelect.h"

#include "materials/FImageBrowser.h"
#include "materials/UAVIFrameInfo.h"

#include "controls/FormParts.h"
#include "controls/UImageEx.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ApplicationEvents.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ScrollBar.h"

VCL_DEFINE_CLASS(TfrmMPSelect, "TfrmMPSelect")

namespace {

constexpr int PackCacheLimit = 32;

vcl::TBitBtn* AddButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                        const QRect& bounds, const QString& hint = QString())
{
    auto* button = AddCaptionedControl<vcl::TBitBtn>(owner, parent, name, caption, bounds);
    button->setToolTip(hint);
    return button;
}

} // namespace

TfrmMPSelect::TfrmMPSelect(vcl::TComponent* owner) : vcl::TForm(owner), FFrameInfo(std::make_unique<TAVIFrameInfo>())
{
    SetName(QStringLiteral("frmMPSelect"));
    SetCaption(QStringLiteral("動画の切出し"));
    SetHelpContext(7002);
    resize(640, 504);
    SetDialogFont(this);
    CreatePacks();
    CreateControls();
    PrepareForm(this);
    SetPictureCount(PictureCountMemory());
}

TfrmMPSelect::~TfrmMPSelect()
{
    frmImageBrowser->SetImagePack(nullptr);
}

void TfrmMPSelect::CreatePacks()
{
    ipFrame = new TCustomImagePack(this);
    ipFrame->SetName(QStringLiteral("ipFrame"));
    ipFrame->SetCacheLimit(PackCacheLimit);
    ipFrame->OnGetCount = [this](vcl::TObject*, int& count) { count = FPictureCount; };
    ipFrame->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int no) {
        if (MovieOpen())
            GrabFrame(*picture, FPositions[static_cast<size_t>(no)]);
        else
            picture->Bitmap()->SetSize(1, 1);
    };
    ipThumbnail = new TCustomImagePack(this);
    ipThumbnail->SetName(QStringLiteral("ipThumbnail"));
    ipThumbnail->SetCacheLimit(PackCacheLimit);
    ipThumbnail->OnGetCount = [this](vcl::TObject*, int& count) { count = FPictureCount; };
    ipThumbnail->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int no) { ipFrame->GetImage(*picture, no); };
    ipPreview = new TCustomImagePack(this);
    ipPreview->SetName(QStringLiteral("ipPreview"));
    ipPreview->OnGetCount = [](vcl::TObject*, int& count) { count = 1; };
    ipPreview->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int) {
        ipThumbnail->GetImage(*picture, std::max(frmImageBrowser->GetSelectedIndex(), 0));
    };
}

void TfrmMPSelect::CreateControls()
{
    gbMovieFile = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbMovieFile"),
                                                      QStringLiteral("動画ファイル選択"), {8, 4, 624, 52});
    edtFileName = AddControl<vcl::TEdit>(this, gbMovieFile, QStringLiteral("edtFileName"), {80, 20, 420, 22});
    edtFileName->SetReadOnly(true);
    AddLabel(this, gbMovieFile, QStringLiteral("lblFileName"), QStringLiteral("ファイル名:"), {12, 24});
    btnChangeMovie = AddButton(this, gbMovieFile, QStringLiteral("btnChangeMovie"), QStringLiteral("動画の変更"),
                               {512, 18, 100, 26});
    btnChangeMovie->OnClick = [this](vcl::TObject*) { ChangeMovieClick(); };

    gbScene = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbScene"), QStringLiteral("動画シーン"),
                                                  {8, 60, 380, 300});
    frmImageBrowser = new TfrmImageBrowser(this);
    frmImageBrowser->setParent(gbScene);
    frmImageBrowser->setGeometry(8, 18, 364, 274);
    frmImageBrowser->SetThreaded(false);
    frmImageBrowser->SetThumbnailSize(100);
    actThumbnailClick = new vcl::TAction(this);
    actThumbnailClick->OnExecute = [this](vcl::TObject*) { ThumbnailClick(); };
    frmImageBrowser->ClickAction = actThumbnailClick;
    frmImageBrowser->SetImagePack(ipThumbnail);
    frmImageBrowser->show();

    gbPreview = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbPreview"), QStringLiteral("フレーム"),
                                                    {396, 60, 236, 300});
    AddLabel(this, gbPreview, QStringLiteral("lblActualSize"), QStringLiteral("実際のサイズ:"), {12, 22});
    lblFrameSize = AddLabel(this, gbPreview, QStringLiteral("lblFrameSize"), QString(), {96, 22});
    imgPreview = AddControl<TImageEx>(this, gbPreview, QStringLiteral("imgPreview"), {8, 44, 220, 248});
    imgPreview->SetImagePack(ipPreview);

    gbFrames = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbFrames"),
                                                   QStringLiteral("フレーム(動画シーン)"), {8, 364, 624, 96});
    lblStartFrame = AddLabel(this, gbFrames, QStringLiteral("lblStartFrame"), QString(), {12, 18});
    lblEndFrame = AddLabel(this, gbFrames, QStringLiteral("lblEndFrame"), QString(), {560, 18});
    lblEndFrame->SetAlignment(vcl::TAlignment::taRightJustify);
    lblEndFrame->setGeometry(512, 18, 100, 14);
    sbFrame = AddControl<vcl::TScrollBar>(this, gbFrames, QStringLiteral("sbFrame"), {12, 34, 600, 17});
    sbFrame->SetLargeChange(10);
    sbFrame->OnChange = [this](vcl::TObject*) { ScrollChange(); };
    pnlCurrentFrame = AddPlainPanel(this, gbFrames, QStringLiteral("pnlCurrentFrame"), {212, 58, 200, 26});
    AddLabel(this, pnlCurrentFrame, QStringLiteral("lblCurrent"), QStringLiteral("現在のフレーム:"), {4, 6});
    lblCurrentFrame = AddLabel(this, pnlCurrentFrame, QStringLiteral("lblCurrentFrame"), QString(), {100, 6});
    sePictureCount = AddControl<TExSpinEdit>(this, gbFrames, QStringLiteral("sePictureCount"), {62, 60, 50, 22});
    sePictureCount->SetMinValue(1);
    sePictureCount->SetMaxValue(16);
    sePictureCount->OnChange = [this](vcl::TObject*) { PictureCountChange(); };
    AddLabel(this, gbFrames, QStringLiteral("lblPictureCount"), QStringLiteral("画像数:"), {12, 64}, sePictureCount);
    btnEvenly = AddButton(this, gbFrames, QStringLiteral("btnEvenly"), QStringLiteral("等間隔"), {428, 58, 88, 26},
                          QStringLiteral("先頭フレームと最終フレーム間で途中を等間隔に設定します"));
    btnEvenly->OnClick = [this](vcl::TObject*) { EvenlyClick(); };
    btnInitial = AddButton(this, gbFrames, QStringLiteral("btnInitial"), QStringLiteral("初期状態"),
                           {524, 58, 88, 26}, QStringLiteral("切り出し位置を初期状態にします"));
    btnInitial->OnClick = [this](vcl::TObject*) { InitialClick(); };

    btnOk = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"), {444, 470, 90, 26});
    btnOk->SetKind(vcl::TBitBtnKind::bkOK);
    btnOk->OnClick = [this](vcl::TObject*) { StorePictureCountMemory(FPictureCount); };
    btnCancel = AddButton(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"), {542, 470, 90, 26});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);

    OpenDialog1 = new vcl::TOpenDialog(this);
    OpenDialog1->SetName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetTitle(QStringLiteral("動画ファイルの選択"));
    OpenDialog1->SetFilter(QStringLiteral("動画ファイル|*.avi;*.mpg;*.wmv|aviファイル(*.avi)|*.avi|mpgファイル(*.mpg)|*.mpg|"
                                          "wmvファイル(*.wmv)|*.wmv|すべてのファイル(*.*)|*.*"));
    OpenDialog1->SetOptions({vcl::TOpenOption::ofHideReadOnly, vcl::TOpenOption::ofPathMustExist,
                             vcl::TOpenOption::ofFileMustExist, vcl::TOpenOption::ofEnableSizing});

    FApplicationEvents = new vcl::TApplicationEvents(this);
    FApplicationEvents->OnIdle = [this](vcl::TObject*, bool&) { ApplicationIdle(); };
}

void TfrmMPSelect::resizeEvent(QResizeEvent* event)
{
    vcl::TForm::resizeEvent(event);
    CentreCurrentFrame();
}

void TfrmMPSelect::CentreCurrentFrame()
{
    if (pnlCurrentFrame)
        pnlCurrentFrame->move((gbFrames->width() - pnlCurrentFrame->width()) / 2, pnlCurrentFrame->y());
}
