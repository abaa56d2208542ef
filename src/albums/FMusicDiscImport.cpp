/*
 * Collects albums from the checked sources into a result form and keeps the chosen ones as XML
 * sections. OkClick calls Run, which fills FAlbum, or FAlbums when MultiSelect is set; after mrOk
 * the caller fetches them with GetAlbum or AddAlbumsTo to match the mode. Rows of the list and
 * FSources share their order, which the checks by index rely on.
 */
#include "albums/FMusicDiscImport.h"

#include "albums/AlbumFormParts.h"
#include "albums/FMusicDiscResult.h"
#include "albums/MusicDiscFormParts.h"
#include "albums/UMusicDiscAlbums.h"

#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"

#include "platform/core/ScopeExit.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Timer.h"

#include <memory>

VCL_DEFINE_CLASS(TfrmMusicDiscImport, "TfrmMusicDiscImport")

namespace {

// Stores the unchecked sources rather than the checked ones, so a source not seen before starts
// out checked.
const QString DisabledSetting = QStringLiteral("MusicDiscDisableImporters");

} // namespace

TfrmMusicDiscImport::TfrmMusicDiscImport(vcl::TComponent* owner)
    : TfrmMusicDiscDialog(owner, QStringLiteral("frmMusicDiscImport"), QStringLiteral("曲名データの取得"))
{
    clbSource = AddControl<vcl::TCheckListBox>(this, this, QStringLiteral("clbSource"), ListBounds);
    clbSource->OnClickCheck = [this](vcl::TObject*) { UpdateOk(); };
    AddListLabel(QStringLiteral("lblSource"), QStringLiteral("参照先"), clbSource);
    OnCreate = [this](vcl::TObject*) { FormCreate(); };
}

void TfrmMusicDiscImport::FormCreate()
{
    FImporters = LoadMusicDataPlugins<vq::ImMusicDataImporter>(vq::CATID_MusicDataImporters);
    ListSources(ReadSettingString(DisabledSetting, QString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    ShowDriveState(*lblWarning, *cmbDrive);
    PrepareForm(this);
}

void TfrmMusicDiscImport::ListSources(const QStringList& unchecked)
{
    FSources = ListMusicDiscSources(FImporters);
    clbSource->Items()->Clear();
    for (const TMusicDiscSource& source : FSources) {
        const int index = clbSource->Items()->Add(source.Text());
        clbSource->SetChecked(index, !unchecked.contains(source.Text()));
    }
    UpdateOk();
}

QStringList TfrmMusicDiscImport::UncheckedTexts() const
{
    QStringList texts;
    for (int i = 0; i < int(FSources.size()); ++i)
        if (!clbSource->Checked(i))
            texts << FSources[size_t(i)].Text();
    return texts;
}

void TfrmMusicDiscImport::UpdateOk()
{
    bool any = false;
    for (int i = 0; i < int(FSources.size()) && !any; ++i)
        any = clbSource->Checked(i);
    btnOk->setEnabled(any);
}

void TfrmMusicDiscImport::OkClick()
{
    const bool chosen = Run();
    WriteSettingString(QStringLiteral("MusicDiscTarget"), cmbDrive->Text());
    // Each text ends in a line break: unchecked A and B give "A\r\nB\r\n", and FormCreate skips
    // the empty part after the last break when it splits the value.
    QString unchecked;
    for (const QString& text : UncheckedTexts())
        unchecked += text + QStringLiteral("\r\n");
    WriteSettingString(DisabledSetting, unchecked);
    if (chosen)
        SetModalResult(vcl::mrOk);
}

bool TfrmMusicDiscImport::Run()
{
    // An earlier choice is dropped first, so a run that fails leaves nothing for GetAlbum or
    // AddAlbumsTo.
    FAlbum = nullptr;
    FAlbums.clear();
    if (!DriveReadyForRun())
        return false;
    Timer1->SetEnabled(false);
    // Declared before the result form and so destroyed after it: the drive check stays off while
    // that form exists.
    const vcl::TScopeExit restart([this] { Timer1->SetEnabled(true); });
    auto result = std::make_unique<TfrmResult>(this);
    result->AfterConstruction();
    result->SetCheckMode(MultiSelect);
    std::vector<bool> checked;
    for (int i = 0; i < int(FSources.size()); ++i)
        checked.push_back(clbSource->Checked(i));
    if (!RunMusicDiscImport(FImporters, FSources, checked, cmbDrive->Text(),
                            [&result](ImXMLIniSection& found) { result->AddAlbums(found); }))
        return false;
    if (result->GetAlbumCount() == 0) {
        InformMessage(QStringLiteral("曲名データが見つかりませんでした"));
        return false;
    }
    // A single album is taken without showing the form; with two or more the user decides.
    if (result->GetAlbumCount() == 1 || result->ShowModal() == vcl::mrOk) {
        if (MultiSelect)
            FAlbums = result->GetCheckedAlbums();
        else
            FAlbum = result->GetSelectedAlbum();
    }
    // False after a cancel or when no album was picked; the dialog then stays open for another
    // try.
    return FAlbum || !FAlbums.empty();
}

void TfrmMusicDiscImport::SettingClick()
{
    // Read before the settings are edited, because ListSources rebuilds the list and its checks
    // from these texts.
    const QStringList unchecked = UncheckedTexts();
    if (EditServerSettings(FImporters))
        ListSources(unchecked);
}

void TfrmMusicDiscImport::GetAlbum(TAlbumInfo& album) const
{
    // Without a choice, or in MultiSelect mode, FAlbum is null and the given album stays as it is.
    if (FAlbum)
        AlbumFromXml(album, *FAlbum);
}

void TfrmMusicDiscImport::AddAlbumsTo(TAlbums& albums) const
{
    StoreMusicDiscAlbums(albums, FAlbums);
}
