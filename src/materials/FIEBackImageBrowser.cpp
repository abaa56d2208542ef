/*
 * Shows the pictures of one background folder, chosen through an entry selector and a sub-genre
 * selector that belong to the host. A choice runs down one chain: FillSubGenres settles the entry
 * and refills the second selector, ApplySubGenre marks the sub-genre, ShowFolder finds the folder
 * and FillBrowser hands its files to the thumbnail browser. Clicks, purposes, file names and ID
 * searches all enter this chain. The two chosen indexes are globals, so they outlast the pane, and
 * the handlers set on the host's controls must be taken off before it goes.
 */
#include "materials/FIEBackImageBrowser.h"

#include "materials/BrowserWarning.h"
#include "materials/FImageBrowser.h"
#include "materials/IDSearchControls.h"
#include "materials/FolderImageBrowsing.h"
#include "materials/UBackGroundList.h"
#include "materials/UImageIDList.h"

#include "imaging/UFileImagePack.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/ULabelEx.h"

#include "foundation/UAppFrame.h"

#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

// Can be out of range for the catalogue at hand, or -1 after a click without a selection;
// FillSubGenres brings it back to 0.
int BackEntryIndex = 0;
int BackSubGenreIndex = 0;

namespace {

const QString CatalogueFile = QStringLiteral("Data\\BackGrnd\\BackGrnd.dat");
const QString IDFile = QStringLiteral("Data\\BackGrnd\\BackGrnd.ids");
const QString NotFoundMessage = QStringLiteral("「%1」は見つかりませんでした");

// A host selector: a list box or a combo box; anything else has no items.
vcl::TStrings* ItemsOf(QWidget* control)
{
    // The casts also accept a null control, so callers need not check for one before using these
    // helpers.
    if (auto* list = dynamic_cast<vcl::TCustomListBox*>(control))
        return list->Items();
    if (auto* box = dynamic_cast<vcl::TComboBox*>(control))
        return box->Items();
    return nullptr;
}

int ItemIndexOf(QWidget* control)
{
    if (auto* list = dynamic_cast<vcl::TCustomListBox*>(control))
        return list->ItemIndex();
    if (auto* box = dynamic_cast<vcl::TComboBox*>(control))
        return box->ItemIndex();
    return -1;
}

void SetItemIndexOf(QWidget* control, int index)
{
    if (auto* list = dynamic_cast<vcl::TCustomListBox*>(control))
        list->SetItemIndex(index);
    else if (auto* box = dynamic_cast<vcl::TComboBox*>(control))
        box->SetItemIndex(index);
}

// A list box's OnClick, a combo box's OnChange.
void SetClickOf(QWidget* control, vcl::TNotifyEvent handler)
{
    if (auto* list = dynamic_cast<vcl::TCustomListBox*>(control))
        list->OnClick = std::move(handler);
    else if (auto* box = dynamic_cast<vcl::TComboBox*>(control))
        box->OnChange = std::move(handler);
}

QString FindMaterial(const QString& fileName)
{
    // Stays empty when there is no AppFrame or nothing is found; callers take empty as "not
    // found".
    QString found;
    if (AppFrame)
        AppFrame->FindCDFile(fileName, QString(), found);
    return found;
}

} // namespace

VCL_DEFINE_CLASS(TfrmIEBackImageBrowser, "TfrmIEBackImageBrowser")

TfrmIEBackImageBrowser::TfrmIEBackImageBrowser(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmIEBackImageBrowser"));
    SetHelpContext(5008);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(480, 360);
    SetDialogFont(this);
    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 0, 480, 360});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    const TBrowserWarning warning = AddBrowserWarning(this, FormPanel1, {40, 90, 400, 120});
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
    AddMaterialMissingLines(*lblWarning->Lines(), QStringLiteral("背景集が見つかりません。"));

    FolderImagePack1 = AddFolderImagePack(this);
    Browser = AddFolderImageBrowser(this, FormPanel1, FolderImagePack1);
    // The warning panel shares the form panel with the browser and must lie above it to be seen.
    pnlWarning->raise();

    // Without the catalogue FBackGroundList stays null, and ShowFolder then shows the warning
    // instead of pictures.
    if (const QString catalogue = FindMaterial(CatalogueFile); !catalogue.isEmpty()) {
        FBackGroundList = std::make_unique<TBackGroundList>(catalogue);
        // A catalogue without entries has no pictures to show: it counts as none.
        if (FBackGroundList->GetCount() == 0)
            FBackGroundList.reset();
        else if (const QString ids = FindMaterial(IDFile); !ids.isEmpty())
            FIDList = std::make_unique<TImageIDList>(ids);
    }
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        action = vcl::TCloseAction::caFree;
        // The host's selectors outlive the pane.
        SetClickOf(FEntryControl, nullptr);
        SetClickOf(FSubGenreControl, nullptr);
        // Forgetting the selectors here keeps the destructor from clearing handlers that a newer
        // pane may have set on them by then.
        FEntryControl = nullptr;
        FSubGenreControl = nullptr;
        // The explorer may make the next background pane before this one is freed.
        SetName(QString());
    };
}

TfrmIEBackImageBrowser::~TfrmIEBackImageBrowser()
{
    // These handlers capture this pane. After a close the two selector pointers are already null
    // and the calls do nothing.
    SetClickOf(FEntryControl, nullptr);
    SetClickOf(FSubGenreControl, nullptr);
    if (FSearchButton)
        FSearchButton->OnClick = nullptr;
    if (FSearchEdit)
        FSearchEdit->OnChange = nullptr;
    // The loader is stopped and the browser taken out of the panel before the components are
    // destroyed.
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmIEBackImageBrowser::SetIDSearchControls(vcl::TBitBtn* button, vcl::TEdit* edit)
{
    // Kept so that the destructor can unhook both controls and FillBrowser can show or hide the
    // button's parent.
    FSearchButton = button;
    FSearchEdit = edit;
    WireIDSearchControls(button, edit, [this] { SearchID(); });
}

void TfrmIEBackImageBrowser::SetGenreControls(QWidget* entryControl, QWidget* subGenreControl)
{
    FEntryControl = entryControl;
    FSubGenreControl = subGenreControl;
    SetClickOf(entryControl, [this](vcl::TObject*) { EntryClick(); });
    SetClickOf(subGenreControl, [this](vcl::TObject*) { SubGenreClick(); });
    FillEntries();
    // The sub-genre is kept here, so a new pane opens where the last one stood; the other callers
    // start the entry at its first sub-genre.
    FillSubGenres(true);
}

void TfrmIEBackImageBrowser::SelectPurpose(const QString& purposeID)
{
    if (!FBackGroundList)
        return;
    const TBackGroundInfo* entry = FBackGroundList->GetInfo(FBackGroundList->IndexOfPurpose(purposeID));
    // No entry serves the purpose and none serves every purpose: the choice stays.
    if (!entry)
        return;
    vcl::TStrings* items = ItemsOf(FEntryControl);
    // Looked up by caption in the host's selector, whose rows FillEntries adds in catalogue order,
    // so the row found serves as the entry index. A selector without that caption leaves the
    // choice alone.
    const int index = items ? items->IndexOf(entry->Caption) : -1;
    if (index < 0)
        return;
    BackEntryIndex = index;
    FillSubGenres(false);
}

void TfrmIEBackImageBrowser::SelectFile(const QString& fileName)
{
    if (!FBackGroundList)
        return;
    int entry = -1;
    int subGenre = -1;
    if (!FBackGroundList->FindFile(fileName, entry, subGenre))
        return;
    BackEntryIndex = entry;
    // Fills the sub-genre selector for the new entry and resets the index to 0, so the sub-genre
    // found can only be set afterwards.
    FillSubGenres(false);
    // A file found without a sub-genre gives -1, which becomes 0.
    BackSubGenreIndex = std::max(subGenre, 0);
    ApplySubGenre();
    // Only the name is compared, without regard to case, because the folder has already been
    // chosen. The position in the pack's file list is used as the thumbnail index.
    const QString name = vcl::LowerCase(vcl::ExtractFileName(fileName));
    const vcl::TStrings* files = FolderImagePack1->FileList();
    for (int i = 0; i < files->Count(); ++i)
        if (vcl::LowerCase(vcl::ExtractFileName(files->Strings(i))) == name) {
            Browser->SetSelectedIndex(i);
            return;
        }
}

int TfrmIEBackImageBrowser::GetSelectedIndex() const
{
    return Browser->GetSelectedIndex();
}

void TfrmIEBackImageBrowser::SetDblClickAction(vcl::TBasicAction* action)
{
    Browser->DblClickAction = action;
}

void TfrmIEBackImageBrowser::SetClickAction(vcl::TBasicAction* action)
{
    Browser->ClickAction = action;
}

void TfrmIEBackImageBrowser::SetViewStyle(uint8_t style)
{
    SetBrowserViewStyle(style);
    // The new style takes effect through a refill, which reads the folder again.
    ShowFolder();
}

void TfrmIEBackImageBrowser::GetSelectedFileName(QString& name)
{
    name = SelectedPackFile(*Browser, *FolderImagePack1);
}

void TfrmIEBackImageBrowser::FillEntries()
{
    vcl::TStrings* items = ItemsOf(FEntryControl);
    if (!items)
        return;
    // Cleared before the catalogue check, so that entries left by an earlier pane vanish even when
    // this one has no catalogue.
    items->Clear();
    if (!FBackGroundList)
        return;
    for (int i = 0; i < FBackGroundList->GetCount(); ++i)
        items->Add(FBackGroundList->GetInfo(i)->Caption);
}

void TfrmIEBackImageBrowser::FillSubGenres(bool keepSubGenre)
{
    if (!FBackGroundList)
        return ShowFolder();
    // A choice made on a longer catalogue (or another host's) starts again at the first entry.
    if (BackEntryIndex < 0 || BackEntryIndex >= FBackGroundList->GetCount())
        BackEntryIndex = 0;
    SetItemIndexOf(FEntryControl, BackEntryIndex);
    const TBackGroundInfo* entry = FBackGroundList->GetInfo(BackEntryIndex);
    if (vcl::TStrings* items = ItemsOf(FSubGenreControl)) {
        items->Clear();
        for (int i = 0; entry && i < entry->GetSubGenreCount(); ++i)
            items->Add(entry->GetSubGenre(i).Name);
    }
    if (FSubGenreControl) {
        FSubGenreControl->setEnabled(entry && entry->GetSubGenreCount() > 0);
        SetItemIndexOf(FSubGenreControl, -1);
    }
    const int count = entry ? entry->GetSubGenreCount() : 0;
    // With 3 sub-genres the indexes 0 to 2 survive; with none only 0 does, as the limit is then 1.
    if (!keepSubGenre || BackSubGenreIndex < 0 || BackSubGenreIndex >= std::max(count, 1))
        BackSubGenreIndex = 0;
    ApplySubGenre();
}

void TfrmIEBackImageBrowser::ApplySubGenre()
{
    SetItemIndexOf(FSubGenreControl, BackSubGenreIndex);
    ShowFolder();
}

void TfrmIEBackImageBrowser::ShowFolder()
{
    const TBackGroundInfo* entry = FBackGroundList ? FBackGroundList->GetInfo(BackEntryIndex) : nullptr;
    QString found;
    // Reset first, so that an entry without sub-genres, or one whose folder is missing, never
    // reports the previous folder's tiling.
    FArrangement = 0;
    if (entry) {
        QString folder = entry->Genre;
        // An entry without sub-genres is shown from its own Genre folder. So is one with
        // sub-genres when the host gave no usable selector for them.
        if (entry->GetSubGenreCount() > 0 && FSubGenreControl && FSubGenreControl->isEnabled()) {
            // A cleared selection gives -1, which the clamp turns into 0; with 3 sub-genres, 5
            // would become 2.
            const TBackGroundGenre genre = entry->GetSubGenre(std::clamp(BackSubGenreIndex, 0, entry->GetSubGenreCount() - 1));
            folder = genre.Folder;
            FArrangement = genre.Tile ? 1 : 0;
        }
        if (!folder.isEmpty())
            found = FindMaterial(folder + QStringLiteral("\\*.*"));
    }
    if (found.isEmpty()) {
        // Emptying the mask before the refill leaves the browser no pictures of the former folder
        // beneath the warning.
        FolderImagePack1->SetFileMask(QString());
        Browser->FillItems();
        ShowWarning(true);
        return;
    }
    // The search returned the path of some file in the folder; its directory part becomes the mask
    // for all files, which the extension filter then narrows to pictures.
    FolderImagePack1->SetFileMask(vcl::ExtractFilePath(found) + QStringLiteral("*.*"));
    FolderImagePack1->FilterByExtensions(ExpandMacroString(QStringLiteral("$(ImageFileExtentions)")));
    FillBrowser();
    ShowWarning(false);
}

void TfrmIEBackImageBrowser::FillBrowser()
{
    vcl::TStringList ids;
    bool anyID = false;
    if (FIDList) {
        const vcl::TStrings* files = FolderImagePack1->FileList();
        for (int i = 0; i < files->Count(); ++i) {
            const QString id = FIDList->FindIDByFile(files->Strings(i));
            anyID = anyID || !id.isEmpty();
            // Files without an ID add an empty string, so that each caption stays at the index of
            // its file.
            ids.Add(id);
        }
    }
    if (anyID)
        Browser->FillItemsFromStrings(&ids);
    else
        Browser->FillItems();
    // The search controls are of use only where IDs are shown, so their common parent is hidden
    // for folders without any.
    if (FSearchButton && FSearchButton->parentWidget())
        FSearchButton->parentWidget()->setVisible(anyID);
}

void TfrmIEBackImageBrowser::EntryClick()
{
    const int index = ItemIndexOf(FEntryControl);
    // A click on the entry already shown must not reset the sub-genre to 0.
    if (index == BackEntryIndex)
        return;
    BackEntryIndex = index;
    FillSubGenres(false);
}

void TfrmIEBackImageBrowser::SubGenreClick()
{
    const int index = ItemIndexOf(FSubGenreControl);
    if (index == BackSubGenreIndex)
        return;
    BackSubGenreIndex = index;
    ApplySubGenre();
}

void TfrmIEBackImageBrowser::SearchID()
{
    if (!FSearchEdit || !FIDList)
        return;
    const QString id = FSearchEdit->Text();
    const QString file = FIDList->FindFileByID(id);
    if (file.isEmpty()) {
        InformMessage(NotFoundMessage.arg(id));
        return;
    }
    // The extension is replaced by a wildcard, "a.bmp" becoming "a.*", so the picture is found in
    // whatever format it is present. SelectFile then moves the selectors and the thumbnail to it.
    const QString found = FindMaterial(vcl::ChangeFileExt(file, QStringLiteral(".*")));
    if (!found.isEmpty())
        SelectFile(found);
}

void TfrmIEBackImageBrowser::ShowWarning(bool visible)
{
    pnlWarning->setVisible(visible);
}
