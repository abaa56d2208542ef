/*
 * Shows the pictures of one folder as captioned thumbnails and opens the selected one in a modal
 * viewer on a double click. SetFolder stores the path and Refresh does the work: it lists the
 * files in the image pack, filters them by extension and passes the names to the browser. A change
 * of view style runs the same refresh. The pack's file list and the browser's items must stay in
 * the same order, because a selection is turned back into a file through both.
 */
#include "materials/FIEFolderImageBrowser.h"

#include "materials/BrowserWarning.h"
#include "materials/ExplorerPaneForm.h"
#include "materials/FImageBrowser.h"
#include "materials/FPicViewer.h"
#include "materials/FolderImageBrowsing.h"

#include "imaging/UFileImagePack.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/ULabelEx.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"

#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"

#include <memory>

VCL_DEFINE_CLASS(TfrmIEFolderImageBrowser, "TfrmIEFolderImageBrowser")

TfrmIEFolderImageBrowser::TfrmIEFolderImageBrowser(vcl::TComponent* owner) : vcl::TForm(owner)
{
    PrepareExplorerPaneForm(*this, QStringLiteral("frmIEFolderImageBrowser"));
    SetHelpContext(5008);
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actDoubleClick = new vcl::TAction(this);
    actDoubleClick->SetName(QStringLiteral("actDoubleClick"));
    actDoubleClick->SetActionList(ActionList1);
    // Bound to the browser below as its double-click action.
    actDoubleClick->OnExecute = [this](vcl::TObject*) { ShowSelectedPicture(); };

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 0, 480, 360});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    const TBrowserWarning warning = AddBrowserWarning(this, FormPanel1, {40, 120, 400, 60});
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
    lblWarning->Lines()->Add(QStringLiteral("このフォルダに画像ファイルはありません。"));

    FolderImagePack1 = AddFolderImagePack(this);
    Browser = AddFolderImageBrowser(this, FormPanel1, FolderImagePack1);
    Browser->DblClickAction = actDoubleClick;
    // Placed above the browser, which fills the same panel and would otherwise cover it.
    pnlWarning->raise();
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        action = vcl::TCloseAction::caFree;
        // The explorer may make the next folder pane before this one is freed.
        SetName(QString());
    };
}

TfrmIEFolderImageBrowser::~TfrmIEFolderImageBrowser()
{
    // The loader must stop before the pack and browser it works with are destroyed.
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmIEFolderImageBrowser::SetFolder(const QString& path)
{
    FFolder = path;
    Refresh();
}

void TfrmIEFolderImageBrowser::Refresh()
{
    // Emptied up front, so that an empty path ends with no files and the warning shown.
    FolderImagePack1->FileList()->Clear();
    if (FFolder.isEmpty()) {
        Browser->FillItems();
    } else {
        // Cleared first, so that the folder is read anew even under the same mask.
        FolderImagePack1->SetFileMask(QString());
        FolderImagePack1->SetFileMask(CombinePath(FFolder, QStringLiteral("*.*")));
        FolderImagePack1->FilterByExtensions(ExpandMacroString(QStringLiteral("$(ImageFileExtentions)")));
        vcl::TStringList names;
        const vcl::TStrings* files = FolderImagePack1->FileList();
        // One name is added per file in list order, so caption i belongs to file i.
        for (int i = 0; i < files->Count(); ++i)
            names.Add(vcl::ExtractFileName(files->Strings(i)));
        Browser->FillItemsFromStrings(&names);
    }
    // Counted after filtering: a folder that holds only other kinds of files shows the warning
    // too.
    pnlWarning->setVisible(FolderImagePack1->FileList()->Count() == 0);
}

void TfrmIEFolderImageBrowser::ShowSelectedPicture()
{
    // Empty when nothing is selected, and the double click then does nothing.
    const QString fileName = SelectedPackFile(*Browser, *FolderImagePack1);
    if (fileName.isEmpty())
        return;
    // Held by the unique_ptr, so the viewer is destroyed on return, whether or not it was shown.
    const auto viewer = std::make_unique<TfrmPicViewer>(this);
    viewer->AfterConstruction();
    // A picture that cannot be read opens no viewer.
    if (viewer->LoadPicture(fileName))
        viewer->ShowModal();
}

void TfrmIEFolderImageBrowser::SetViewStyle(uint8_t style)
{
    // Styles above 5 are taken as 5 before the cast.
    Browser->SetViewStyle(static_cast<TImageBrowserViewStyle>(std::min<uint8_t>(style, 5)));
    Refresh();
}

uint8_t TfrmIEFolderImageBrowser::GetViewStyle()
{
    return static_cast<uint8_t>(Browser->ViewStyle());
}

void TfrmIEFolderImageBrowser::SetThumbnailSize(int size)
{
    Browser->SetThumbnailSize(size);
}

int TfrmIEFolderImageBrowser::GetThumbnailSize()
{
    return Browser->GetThumbnailSize();
}

void TfrmIEFolderImageBrowser::SortBy(uint8_t column)
{
    Browser->SortByColumn(column);
}

void TfrmIEFolderImageBrowser::GetSelectedFileName(QString& name)
{
    name = SelectedPackFile(*Browser, *FolderImagePack1);
}

bool TfrmIEFolderImageBrowser::HasSelection()
{
    return Browser->GetSelectedIndex() >= 0;
}
