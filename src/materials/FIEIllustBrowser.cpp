/*
 * Shows the illustrations of one genre, or of all genres together, with the genre chosen in a list
 * box lent by the host. SetGenreList starts everything: it takes over the list's drawing and
 * clicks, fills it from the catalogue and calls Refresh, which lists the files in the image pack
 * and refills the browser. Each list item holds both the genre's name and its folder, and row 0
 * stands for all genres. The chosen row is a global that outlasts the pane, while the handlers on
 * the list are removed when the pane closes or is destroyed.
 */
#include "materials/FIEIllustBrowser.h"

#include "materials/BrowserWarning.h"
#include "materials/ExplorerPaneForm.h"
#include "materials/FImageBrowser.h"
#include "materials/FolderImageBrowsing.h"
#include "materials/UMaterialFolder.h"

#include "imaging/UFileImagePack.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/ULabelEx.h"

#include "foundation/UAppFrame.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/text/IniFiles.h"
#include "platform/ui/ListBox.h"

// 0 or less means all illustrations; from 1 on it is the row of a genre in the host's list.
int IllustGenreIndex = 0;

namespace {

const QString CatalogueFile = QStringLiteral("Data\\Illust\\Illust.dat");
// The trailing comma gives this item an empty folder part, in the same "name,folder" form as the
// genres.
const QString AllIllustrations = QStringLiteral("すべてのイラスト,");
constexpr vcl::TColor IllustrationGround = 0xF0F0F0;

QString GenreName(const QString& item)
{
    // Split at the first comma: "A,B" gives the name "A" and the folder "B". An item without a
    // comma gives neither.
    const int comma = item.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : item.left(comma);
}

QString GenreFolder(const QString& item)
{
    const int comma = item.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : item.mid(comma + 1);
}

} // namespace

VCL_DEFINE_CLASS(TfrmIEIllustBrowser, "TfrmIEIllustBrowser")

TfrmIEIllustBrowser::TfrmIEIllustBrowser(vcl::TComponent* owner) : vcl::TForm(owner)
{
    PrepareExplorerPaneForm(*this, QStringLiteral("frmIEIllustBrowser"));
    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 0, 480, 360});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    const TBrowserWarning warning = AddBrowserWarning(this, FormPanel1, {40, 90, 400, 120});
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
    AddMaterialMissingLines(*lblWarning->Lines(), QStringLiteral("イラスト集が見つかりません。"));

    FolderImagePack1 = AddFolderImagePack(this);
    Browser = AddFolderImageBrowser(this, FormPanel1, FolderImagePack1);
    Browser->TransparentColor = IllustrationGround;
    pnlWarning->raise();
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        action = vcl::TCloseAction::caFree;
        // Done at closing already, since the pane is freed later and the next one may take over
        // the same list box meanwhile.
        ReleaseGenreList();
        // The explorer may make the next illustration pane before this one is freed.
        SetName(QString());
    };
}

TfrmIEIllustBrowser::~TfrmIEIllustBrowser()
{
    // Does nothing after a normal close, which has already dropped the list; it serves a pane
    // destroyed without being closed.
    ReleaseGenreList();
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmIEIllustBrowser::ReleaseGenreList()
{
    // The host's list box outlives the pane; it stays owner-drawn for the next one.
    if (FGenreList) {
        FGenreList->OnDrawItem = nullptr;
        FGenreList->OnClick = nullptr;
    }
    FGenreList = nullptr;
}

void TfrmIEIllustBrowser::SetGenreList(vcl::TListBox* list)
{
    FGenreList = list;
    if (!list)
        return Refresh();
    // The items carry the folder after the comma, so the list is drawn by hand to show the name
    // alone.
    list->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
    list->OnDrawItem = [list](vcl::TObject*, int index, const vcl::TRect& rect, vcl::TOwnerDrawState) {
        list->Canvas()->TextOut(rect.Left, rect.Top, GenreName(list->Items()->Strings(index)));
    };
    list->OnClick = [this](vcl::TObject*) { GenreClick(); };
    // Replaces all items, so the row for all illustrations can only be inserted afterwards.
    ReadCatalogue();
    if (list->Items()->Count() > 0) {
        list->Items()->Insert(0, AllIllustrations);
        // A row remembered from a longer list falls back to all illustrations: with 5 rows, 7
        // becomes 0.
        if (IllustGenreIndex >= list->Items()->Count())
            IllustGenreIndex = 0;
        list->SetItemIndex(IllustGenreIndex);
    }
    Refresh();
}

void TfrmIEIllustBrowser::ReadCatalogue()
{
    vcl::TStringList genres;
    QString found;
    if (AppFrame)
        AppFrame->FindCDFile(CatalogueFile, QString(), found);
    if (!found.isEmpty()) {
        const vcl::TMemIniFile catalogue(vcl::ToNativePath(found));
        // Each section is one genre, and its Name and Dir keys make up the item; a missing key
        // leaves its part empty.
        for (const QString& section : catalogue.ReadSections())
            genres.Add(catalogue.ReadString(section, QStringLiteral("Name"), QString()) + QLatin1Char(',')
                       + catalogue.ReadString(section, QStringLiteral("Dir"), QString()));
    }
    // Without a catalogue the list is emptied too: an earlier pane's items would otherwise
    // stay, with a second item for all illustrations.
    FGenreList->Items()->Assign(&genres);
}

// Gives the file mask of a genre row, or an empty string when the row has no folder or the folder
// cannot be located. Needs a list box, which Refresh ensures by asking only for rows below its
// count.
QString TfrmIEIllustBrowser::GenreMask(int index) const
{
    const QString folder = GenreFolder(FGenreList->Items()->Strings(index));
    const QString located = folder.isEmpty() ? QString() : LocateMaterialFolder(folder);
    return located.isEmpty() ? QString() : located + QStringLiteral("*.*");
}

void TfrmIEIllustBrowser::ListPictures(const QString& mask)
{
    // Cleared first, so that the folder is read anew even under the same mask.
    FolderImagePack1->SetFileMask(QString());
    FolderImagePack1->FileList()->Clear();
    // Sorted before the files are read, so that a genre's pictures come in name order. Refresh
    // switches this off for the merged list, hence the setting is renewed on each call.
    FolderImagePack1->FileList()->SetSorted(true);
    if (mask.isEmpty())
        return;
    FolderImagePack1->SetFileMask(mask);
    FolderImagePack1->FilterByExtensions(ExpandMacroString(QStringLiteral("$(ImageFileExtentions)")));
}

void TfrmIEIllustBrowser::Refresh()
{
    const int count = FGenreList ? FGenreList->Items()->Count() : 0;
    // The pack lists one folder at a time, so each genre is listed in turn and its files are
    // gathered in a separate list, which is put into the pack at the end.
    if (IllustGenreIndex <= 0) {
        vcl::TStringList all;
        // Starts at 1 to pass over the row for all illustrations; genres whose folder is missing
        // are skipped.
        for (int genre = 1; genre < count; ++genre)
            if (const QString mask = GenreMask(genre); !mask.isEmpty()) {
                ListPictures(mask);
                all.AddStrings(*FolderImagePack1->FileList());
            }
        // Drops the last genre's mask and files before the merged list goes in.
        ListPictures(QString());
        // Genre after genre, each in its folder's order.
        FolderImagePack1->FileList()->SetSorted(false);
        FolderImagePack1->FileList()->Assign(&all);
    } else {
        // A row beyond the list, or no list at all, gives an empty mask and so the warning.
        ListPictures(IllustGenreIndex < count ? GenreMask(IllustGenreIndex) : QString());
    }
    const bool empty = FolderImagePack1->FileList()->Count() == 0;
    Browser->FillItems();
    pnlWarning->setVisible(empty);
}

void TfrmIEIllustBrowser::GenreClick()
{
    const int index = FGenreList->ItemIndex();
    // A click on the genre already shown does not read its folder again.
    if (index == IllustGenreIndex)
        return;
    IllustGenreIndex = index;
    Refresh();
}

void TfrmIEIllustBrowser::SetViewStyle(uint8_t style)
{
    Browser->SetViewStyle(static_cast<TImageBrowserViewStyle>(std::min<uint8_t>(style, 5)));
    // Pictures cached under the old style are dropped before the refill.
    FolderImagePack1->ClearCache();
    Refresh();
}

uint8_t TfrmIEIllustBrowser::GetViewStyle()
{
    return static_cast<uint8_t>(Browser->ViewStyle());
}

void TfrmIEIllustBrowser::SetThumbnailSize(int size)
{
    Browser->SetThumbnailSize(size);
}

int TfrmIEIllustBrowser::GetThumbnailSize()
{
    return Browser->GetThumbnailSize();
}

void TfrmIEIllustBrowser::SortBy(uint8_t column)
{
    Browser->SortByColumn(column);
}

void TfrmIEIllustBrowser::GetSelectedFileName(QString& name)
{
    // Finds the file through the browser's selection and the pack's list, so it works alike for a
    // single genre and the merged list.
    name = SelectedPackFile(*Browser, *FolderImagePack1);
}

bool TfrmIEIllustBrowser::HasSelection()
{
    return Browser->GetSelectedIndex() >= 0;
}
