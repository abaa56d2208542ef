/*
 * Shows the catalogue templates that fit the edited face, one genre at a time. SetFaceInfo stores
 * the face, takes its purpose as the catalogue section and fills the host's genre list; Refresh
 * then scans the folder of genre TemplateGenreIndex against that face. A genre click and
 * SelectTemplate both set TemplateGenreIndex before they call Refresh. The list box, button and
 * edit belong to the host, so the pane only borrows them and unhooks its handlers when it closes.
 * The host should hand over its list before the face, because SetFaceInfo is what fills it.
 */
#include "materials/FIETemplateBrowser.h"

#include "materials/BrowserWarning.h"
#include "materials/ExplorerPaneForm.h"
#include "materials/FImageBrowser.h"
#include "materials/IDSearchControls.h"
#include "materials/TemplateGroupBrowsing.h"
#include "materials/TemplateThumbnail.h"
#include "materials/UImageIDList.h"
#include "materials/UTemplateList.h"

#include "document/faces/UFaceInfo.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/ULabelEx.h"
#include "controls/UMiscUtils.h"
#include "controls/UStringHolder.h"

#include "foundation/UAppFrame.h"

#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

int TemplateGenreIndex = 0;

VCL_DEFINE_CLASS(TfrmIETemplateBrowser, "TfrmIETemplateBrowser")

TfrmIETemplateBrowser::TfrmIETemplateBrowser(vcl::TComponent* owner)
    : vcl::TForm(owner), FFace(std::make_unique<TFaceInfo>()), FTemplates(std::make_unique<TTemplateList>()),
      FGroup(std::make_unique<TTemplateGroup>())
{
    PrepareExplorerPaneForm(*this, QStringLiteral("frmIETemplateBrowser"));
    FGroup->Open(TemplateCatalogueFile);

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 0, 480, 360});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    const TBrowserWarning warning = AddBrowserWarning(this, FormPanel1, {40, 90, 400, 120});
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
    pnlWarning->SetBorderStyle(vcl::TBorderStyle::bsSingle);
    AddCatalogueMissingLines(*lblWarning->Lines());
    shDataNothing = AddDataNothingHolder(this);
    CustomImagePack1 = AddTemplateImagePack(this, *FTemplates, FMark);
    MatrixImagePack1 = AddPlaceholderPack(this);

    pnlWarning->setVisible(FGroup->NotFound());
    // FIDList stays null without a catalogue; captions and the ID search receive it as a plain
    // pointer.
    if (!FGroup->NotFound())
        FIDList = OpenTemplateIDList();
    Browser = AddTemplateBrowser(this, FormPanel1, CustomImagePack1, *FTemplates);
    Browser->SetDragEnabled(true);
    pnlWarning->raise();
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        action = vcl::TCloseAction::caFree;
        // Done at close and not left to the destructor alone: the next pane may hook the same
        // controls before this one is freed, and a late release would then wipe the new pane's
        // handlers.
        ReleaseHostControls();
        // The explorer may make the next template pane before this one is freed.
        SetName(QString());
    };
}

TfrmIETemplateBrowser::~TfrmIETemplateBrowser()
{
    ReleaseHostControls();
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

// May run twice, at close and in the destructor. The first run sets the three pointers to null, so
// the second touches nothing.
void TfrmIETemplateBrowser::ReleaseHostControls()
{
    // The host's controls outlive the pane.
    if (FGenreList)
        FGenreList->OnClick = nullptr;
    if (FSearchButton)
        FSearchButton->OnClick = nullptr;
    if (FSearchEdit)
        FSearchEdit->OnChange = nullptr;
    FGenreList = nullptr;
    FSearchButton = nullptr;
    FSearchEdit = nullptr;
}

void TfrmIETemplateBrowser::SetIDSearchControls(vcl::TBitBtn* button, vcl::TEdit* edit)
{
    FSearchButton = button;
    FSearchEdit = edit;
    WireIDSearchControls(button, edit, [this] { SearchID(); });
}

void TfrmIETemplateBrowser::SetGenreList(vcl::TListBox* list)
{
    FGenreList = list;
    if (list)
        list->OnClick = [this](vcl::TObject*) { GenreClick(); };
}

void TfrmIETemplateBrowser::SetFaceInfo(const TFaceInfo& face)
{
    if (FGroup->NotFound())
        return;
    FFace->Assign(&face);
    // The section is set before GetNames, so the names listed and the folder Refresh asks for come
    // from the same purpose.
    FGroup->Section = face.FacePurpose;
    vcl::TStringList names;
    FGroup->GetNames(names);
    if (FGenreList) {
        FGenreList->Items()->Assign(&names);
        FGenreList->setEnabled(names.Count() > 0);
    }
    if (names.Count() > 0) {
        Refresh();
    } else {
        // No genre serves this purpose, so the entries are cleared between the same two notices
        // that surround a scan, and the browser is refilled from the emptied pack.
        CustomImagePack1->NotifyChanging();
        FTemplates->Clear();
        CustomImagePack1->Refresh();
        Browser->FillItems();
        lblWarning->SetLines(shDataNothing->Text());
    }
    pnlWarning->setVisible(FTemplates->GetCount() == 0);
}

void TfrmIETemplateBrowser::Refresh()
{
    vcl::TRect margin;
    FFace->GetMarginRect(margin);
    // A negative genre (a list without a selection gives -1) or a face whose margin rectangle has
    // no area ends here, before list, entries or items are touched.
    if (TemplateGenreIndex < 0 || margin.Right - margin.Left <= 0 || margin.Bottom - margin.Top <= 0)
        return;
    const auto cursor = CreateWatchCursor();
    // The run-wide index may stem from a section with more genres. With index 7 and a list of 5 it
    // falls back to 0 and the first genre is selected; an index within the list is just selected.
    if (FGenreList && FGenreList->ItemIndex() != TemplateGenreIndex) {
        if (TemplateGenreIndex < FGenreList->Items()->Count()) {
            FGenreList->SetItemIndex(TemplateGenreIndex);
        } else {
            TemplateGenreIndex = 0;
            if (FGenreList->Items()->Count() > 0)
                FGenreList->SetItemIndex(0);
        }
    }
    if (FMark.isNull())
        FMark = PlaceholderMark(*MatrixImagePack1);
    // The notice lets the loader finish before Scan replaces the entries it draws from.
    CustomImagePack1->NotifyChanging();
    FTemplates->Scan(FGroup->GetFolder(TemplateGenreIndex), FFace.get());
    CustomImagePack1->Refresh();
    // The result decides whether the search edit's parent is shown, so everything in that parent
    // appears and disappears together.
    const bool anyID = FillTemplateCaptions(*Browser, *FTemplates, FIDList.get());
    if (FSearchEdit && FSearchEdit->parentWidget())
        FSearchEdit->parentWidget()->setVisible(anyID);
    pnlWarning->setVisible(FTemplates->GetCount() == 0);
}

void TfrmIETemplateBrowser::GenreClick()
{
    const auto cursor = CreateWatchCursor();
    // Stored before Refresh, which then finds list and index equal and leaves the list's selection
    // alone.
    TemplateGenreIndex = FGenreList->ItemIndex();
    Refresh();
}

TTemplateInfo* TfrmIETemplateBrowser::GetSelectedTemplateInfo() const
{
    const int index = Browser->GetSelectedIndex();
    return index >= 0 && index < FTemplates->GetCount() ? FTemplates->GetItem(index) : nullptr;
}

bool TfrmIETemplateBrowser::SelectTemplate(const TTemplateInfo& info)
{
    const int count = FGenreList ? FGenreList->Items()->Count() : 0;
    const TTemplatePlace place = FindTemplatePlace(*FGroup, count, info, FFace.get());
    // Nothing has been selected yet, so a failed lookup keeps the current genre and the browser's
    // selection.
    if (place.Entry < 0)
        return false;
    FGenreList->SetItemIndex(place.Group);
    TemplateGenreIndex = place.Group;
    // place.Entry counts within the new genre's entries, so the browser must be refilled before
    // the entry can be selected.
    Refresh();
    Browser->SetSelectedIndex(place.Entry);
    return true;
}

void TfrmIETemplateBrowser::SearchID()
{
    if (FSearchEdit)
        SearchTemplateID(FIDList.get(), FSearchEdit->Text(),
                         [this](const TTemplateInfo& info) { return SelectTemplate(info); });
}

void TfrmIETemplateBrowser::SetViewStyle(uint8_t style)
{
    SetBrowserViewStyle(style);
    // Styles 0 and 1 list faces, the others files. The flag works only through a new scan, hence
    // the Refresh.
    FTemplates->FilesOnly = style != 0 && style != 1;
    Refresh();
}

void TfrmIETemplateBrowser::GetSelectedFileName(QString& name)
{
    const TTemplateInfo* entry = GetSelectedTemplateInfo();
    name = entry ? entry->FileName : QString();
}

