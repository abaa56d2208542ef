/*
 * Lists the label documents of one folder in an image browser. SetFolder and SetViewStyle both end
 * in Refresh, which scans the folder into FTemplates and gives the browser one name per entry,
 * while the image pack is built over the same FTemplates. An item's index therefore doubles as the
 * index into FTemplates, and GetSelectedTemplateInfo relies on that. FTemplates may change only
 * between the pack's NotifyChanging and Refresh, since a loader thread may be drawing from it.
 */
#include "materials/FIELabelDataBrowser.h"

#include "materials/BrowserWarning.h"
#include "materials/ExplorerPaneForm.h"
#include "materials/FImageBrowser.h"
#include "materials/TemplateThumbnail.h"
#include "materials/UTemplateList.h"

#include "document/faces/UFaceInfo.h"

#include "imaging/UImagePack.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/ULabelEx.h"
#include "controls/UMiscUtils.h"

#include "foundation/Pathutil.h"

#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"

VCL_DEFINE_CLASS(TfrmIELabelDataBrowser, "TfrmIELabelDataBrowser")

TfrmIELabelDataBrowser::TfrmIELabelDataBrowser(vcl::TComponent* owner)
    : vcl::TForm(owner), FTemplates(std::make_unique<TTemplateList>()), FFace(std::make_unique<TFaceInfo>())
{
    PrepareExplorerPaneForm(*this, QStringLiteral("frmIELabelDataBrowser"));
    SetHelpContext(5015);
    setMinimumSize(300, 200);
    // Every face of every paper.
    FFace->FacePurpose = QStringLiteral("*");

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 0, 480, 360});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    const TBrowserWarning warning = AddBrowserWarning(this, FormPanel1, {40, 120, 400, 60});
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
    lblWarning->Lines()->Add(QStringLiteral("このフォルダにラベルデータはありません。"));
    CustomImagePack1 = AddTemplateImagePack(this, *FTemplates, FMark);
    MatrixImagePack1 = AddPlaceholderPack(this);
    Browser = AddTemplateBrowser(this, FormPanel1, CustomImagePack1, *FTemplates);
    Browser->SetDragEnabled(true);
    pnlWarning->raise();
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        action = vcl::TCloseAction::caFree;
        // The explorer may make the next label-document pane before this one is freed.
        SetName(QString());
    };
}

TfrmIELabelDataBrowser::~TfrmIELabelDataBrowser()
{
    // The loader stops first, while the pack and FTemplates it draws from still exist; only then
    // is the browser taken out of the panel and the components destroyed.
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmIELabelDataBrowser::SetFolder(const QString& path)
{
    FFolder = AddBackslash(path);
    Refresh();
}

void TfrmIELabelDataBrowser::Refresh()
{
    const auto cursor = CreateWatchCursor();
    if (FMark.isNull())
        FMark = PlaceholderMark(*MatrixImagePack1);
    // On this notice the browser lets its loader finish, so no image is being made from entries
    // that Scan replaces. The pack's Refresh below then drops the thumbnails of the former folder.
    CustomImagePack1->NotifyChanging();
    FTemplates->Scan(FFolder, FFace.get());
    vcl::TStringList names;
    for (int i = 0; i < FTemplates->GetCount(); ++i)
        names.Add(vcl::ExtractFileName(FTemplates->GetItem(i)->FileName));
    Browser->FillItemsFromStrings(&names);
    pnlWarning->setVisible(FTemplates->GetCount() == 0);
    CustomImagePack1->Refresh();
}

TTemplateInfo* TfrmIELabelDataBrowser::GetSelectedTemplateInfo() const
{
    const int index = Browser->GetSelectedIndex();
    // Covers both -1, the browser's answer without a selection, and an index beyond the present
    // list.
    return index >= 0 && index < FTemplates->GetCount() ? FTemplates->GetItem(index) : nullptr;
}

void TfrmIELabelDataBrowser::SetViewStyle(uint8_t style)
{
    // Styles above 5 become 5, so a 9 is shown as 5.
    Browser->SetViewStyle(static_cast<TImageBrowserViewStyle>(std::min<uint8_t>(style, 5)));
    // FilesOnly takes effect at the next scan, and the browser empties its items when the style
    // changes, so Refresh is needed for both.
    FTemplates->FilesOnly = style != 0 && style != 1;
    Refresh();
}

uint8_t TfrmIELabelDataBrowser::GetViewStyle()
{
    return static_cast<uint8_t>(Browser->ViewStyle());
}

void TfrmIELabelDataBrowser::SetThumbnailSize(int size)
{
    Browser->SetThumbnailSize(size);
}

int TfrmIELabelDataBrowser::GetThumbnailSize()
{
    return Browser->GetThumbnailSize();
}

void TfrmIELabelDataBrowser::SortBy(uint8_t column)
{
    Browser->SortByColumn(column);
}

void TfrmIELabelDataBrowser::GetSelectedFileName(QString& name)
{
    const TTemplateInfo* entry = GetSelectedTemplateInfo();
    name = entry ? entry->FileName : QString();
}

bool TfrmIELabelDataBrowser::HasSelection()
{
    return Browser->GetSelectedIndex() >= 0;
}
