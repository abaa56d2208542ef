#include "materials/FLabelDataBrowser.h"

#include "materials/BrowserWarning.h"
#include "materials/FImageBrowser.h"
#include "materials/FolderPathBar.h"
#include "materials/ThumbnailSizeGroup.h"
#include "materials/TemplateThumbnail.h"
#include "materials/UTemplateList.h"

#include "document/faces/UFaceInfo.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/ULabelEx.h"
#include "controls/UMiscUtils.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"
#include "foundation/USupportUtil.h"

#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioGroup.h"

namespace {

const QString ViewStyleSetting = QStringLiteral("LabelDataViewStyle");
constexpr vcl::TColor BrowserColor = 0xE6E6E6;

} // namespace

VCL_DEFINE_CLASS(TfrmLabelDataBrowser, "TfrmLabelDataBrowser")

TfrmLabelDataBrowser::TfrmLabelDataBrowser(vcl::TComponent* owner)
    : vcl::TForm(owner), FTemplates(std::make_unique<TTemplateList>()), FFilter(std::make_unique<TFaceInfo>())
{
    SetName(QStringLiteral("frmLabelDataBrowser"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(469, 357);
    setMinimumSize(300, 200);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, vcl::ColorToQColor(BrowserColor));
    setPalette(palette);
    setAutoFillBackground(true);
    SetKeyPreview(true);
    SetDialogFont(this);

    auto* top = AddPlainPanel(this, this, QString(), {0, 0, 469, 32});
    top->SetAlign(vcl::TAlign::alTop);
    PathBar = std::make_unique<TFolderPathBar>(
        this, top, 469,
        TFolderPathTexts{QStringLiteral("フォルダ"), QStringLiteral("ファイルのパスを入力して下さい"),
                         QStringLiteral("履歴の表示をします"), QStringLiteral("参照"), QString(),
                         QStringLiteral("$(LabelDataHistory)")});
    PathBar->OnFolderButton = [this] { FolderButton(); };
    PathBar->OnHistoryChosen = [this](const QString& entry) {
        if (entry == PathBar->edtPath->Text())
            return;
        PathBar->edtPath->SetText(entry);
        Refresh();
    };

    pnlBottom = AddPlainPanel(this, this, QStringLiteral("pnlBottom"), {0, 301, 469, 56});
    pnlBottom->SetAlign(vcl::TAlign::alBottom);
    rgSize = AddThumbnailSizeGroup(this, pnlBottom, {8, 2, 320, 50}, Browser);
    gbViewStyle = AddCaptionedControl<vcl::TGroupBox>(this, pnlBottom, QStringLiteral("gbViewStyle"),
                                                      QStringLiteral("表示形式"), {336, 2, 125, 50});
    cbViewReport = AddCaptionedControl<vcl::TCheckBox>(this, gbViewStyle, QStringLiteral("cbViewReport"),
                                                       QStringLiteral("詳細表示"), {12, 20, 100, 20});
    cbViewReport->OnClick = [this](vcl::TObject*) { ViewReportClick(); };

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 32, 469, 269});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    const TBrowserWarning warning = AddBrowserWarning(this, FormPanel1, {40, 60, 389, 120});
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
    lblWarning->Font()->SetStyle({vcl::TFontStyle::fsBold});

    CustomImagePack1 = AddTemplateImagePack(this, *FTemplates, FMark);
    MatrixImagePack1 = AddPlaceholderPack(this);

    Browser = AddTemplateBrowser(this, FormPanel1, CustomImagePack1, *FTemplates);
    pnlWarning->raise();

    FFilter->FacePurpose = QStringLiteral("*");
    ApplyThumbnailSize(*rgSize, *Browser);
    const QString first = PathBar->FirstHistoryEntry();
    PathBar->edtPath->SetText(first.isEmpty() ? GetSpecialFolderPath(CSIDL_PERSONAL, false) : first);
    cbViewReport->SetChecked(ReadSettingBool(ViewStyleSetting, false));
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
}

TfrmLabelDataBrowser::~TfrmLabelDataBrowser()
{
    if (!FFixedMode)
        WriteSettingBool(ViewStyleSetting, cbViewReport->Checked());
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmLabelDataBrowser::SetWarningLines(const vcl::TStrings* lines)
{
    lblWarning->SetLines(lines);
}

void TfrmLabelDataBrowser::SetFixedThumbnails()
{
    gbViewStyle->setVisible(false);
    FFixedMode = true;
    cbViewReport->SetChecked(false);
    rgSize->setGeometry(8, 2, pnlBottom->width() - 16, 50);
    rgSize->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});
    rgSize->setEnabled(true);
    Refresh();
}

void TfrmLabelDataBrowser::SelectInfo(const TTemplateInfo* info)
{
    if (!info)
        return;
    for (int i = 0; i < FTemplates->GetCount(); ++i) {
        const TTemplateInfo* entry = FTemplates->GetItem(i);
        if (entry->FileName == info->FileName && entry->SheetNo == info->SheetNo && entry->FaceNo == info->FaceNo) {
            Browser->SetSelectedIndex(i);
            return;
        }
    }
}

void TfrmLabelDataBrowser::Refresh()
{
    const auto cursor = CreateWatchCursor();
    LoadMark();
    CustomImagePack1->NotifyChanging();
    const QString path = PathBar->edtPath->Text();
    FCurrentFolder = AddBackslash(path);
    if (!FFixedMode)
        FTemplates->FilesOnly = cbViewReport->Checked();
    FTemplates->Scan(path, FFilter.get());
    pnlWarning->setVisible(FTemplates->GetCount() == 0 && lblWarning->Lines()->Count() > 0);
    Browser->SetReportView(cbViewReport->Checked());
    vcl::TStringList names;
    for (int i = 0; i < FTemplates->GetCount(); ++i)
        names.Add(vcl::ExtractFileName(FTemplates->GetItem(i)->FileName));
    Browser->FillItemsFromStrings(&names);
    CustomImagePack1->Refresh();
}

bool TfrmLabelDataBrowser::HasSelection() const
{
    return Browser->GetSelectedIndex() != -1;
}

TTemplateInfo* TfrmLabelDataBrowser::GetSelected() const
{
    return FTemplates->GetItem(Browser->GetSelectedIndex());
}

void TfrmLabelDataBrowser::SetDblClickAction(vcl::TBasicAction* action)
{
    Browser->DblClickAction = action;
}

void TfrmLabelDataBrowser::SetPurposeFilter(const QString& purposeID)
{
    FFilter->FacePurpose = purposeID;
}

void TfrmLabelDataBrowser::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    if (FPainted)
        return;
    Refresh();
    FPainted = true;
    SelectInfo(FInitialSelection);
}

void TfrmLabelDataBrowser::FolderButton()
{
    const QString folder = PathBar->ChooseFolder();
    if (folder.isEmpty() || folder.compare(FCurrentFolder, Qt::CaseInsensitive) == 0)
        return;
    PathBar->edtPath->SetText(folder);
    PathBar->HistoryManager1->Add(folder);
    Refresh();
}

void TfrmLabelDataBrowser::ViewReportClick()
{
    if (!FPainted || FFixedMode)
        return;
    rgSize->setEnabled(!cbViewReport->Checked());
    Refresh();
}

void TfrmLabelDataBrowser::LoadMark()
{
    if (FMarkLoaded)
        return;
    FMarkLoaded = true;
    FMark = PlaceholderMark(*MatrixImagePack1);
}
