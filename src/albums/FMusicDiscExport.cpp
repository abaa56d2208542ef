/*
 * Offers the sources of the loaded exporters as targets and sends one album, held as an XML
 * document, to the one selected. FormCreate loads the plug-ins before listing them; SetAlbum must
 * come before OK is pressed. List rows and FSources share their order, so a row index also picks
 * the source.
 */
#include "albums/FMusicDiscExport.h"

#include "albums/AlbumFormParts.h"
#include "albums/MusicDiscFormParts.h"
#include "albums/UMusicDiscAlbums.h"

#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"

#include "platform/core/ScopeExit.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"

VCL_DEFINE_CLASS(TfrmMusicDiscExport, "TfrmMusicDiscExport")

namespace {

// Holds the text of the chosen target rather than its index, so the choice survives a change in
// order.
const QString DefaultSetting = QStringLiteral("MusicDiscDefaultExporter");

} // namespace

TfrmMusicDiscExport::TfrmMusicDiscExport(vcl::TComponent* owner)
    : TfrmMusicDiscDialog(owner, QStringLiteral("frmMusicDiscExport"), QStringLiteral("曲名データの登録"))
{
    lbTarget = AddControl<vcl::TListBox>(this, this, QStringLiteral("lbTarget"), ListBounds);
    lbTarget->OnClick = [this](vcl::TObject*) { UpdateOk(); };
    AddListLabel(QStringLiteral("lblTarget"), QStringLiteral("登録先"), lbTarget);
    FAlbum = CreateXMLIniFile();
    OnCreate = [this](vcl::TObject*) { FormCreate(); };
}

void TfrmMusicDiscExport::FormCreate()
{
    FExporters = LoadMusicDataPlugins<vq::ImMusicDataExporter>(vq::CATID_MusicDataExporters);
    ListTargets(ReadSettingString(DefaultSetting, QString()));
    ShowDriveState(*lblWarning, *cmbDrive);
    PrepareForm(this);
}

void TfrmMusicDiscExport::SetAlbum(const TAlbumInfo& album)
{
    // A new document each time, so nothing of an earlier album remains in it.
    FAlbum = CreateXMLIniFile();
    AlbumToXml(*FAlbum, album);
}

void TfrmMusicDiscExport::ListTargets(const QString& selected)
{
    FSources = ListMusicDiscSources(FExporters);
    lbTarget->Items()->Clear();
    for (const TMusicDiscSource& source : FSources)
        lbTarget->Items()->Add(source.Text());
    const int index = lbTarget->Items()->IndexOf(selected);
    // A text no longer listed gives -1 and falls back to row 0; with no sources the selection is
    // -1 and UpdateOk disables OK.
    lbTarget->SetItemIndex(index >= 0 ? index : FSources.empty() ? -1 : 0);
    UpdateOk();
}

QString TfrmMusicDiscExport::SelectedText() const
{
    const int index = lbTarget->ItemIndex();
    return index >= 0 && size_t(index) < FSources.size() ? FSources[size_t(index)].Text() : QString();
}

void TfrmMusicDiscExport::UpdateOk()
{
    btnOk->setEnabled(lbTarget->ItemIndex() >= 0);
}

void TfrmMusicDiscExport::OkClick()
{
    const bool succeeded = Run();
    // Both choices are stored even when the run failed.
    WriteSettingString(QStringLiteral("MusicDiscTarget"), cmbDrive->Text());
    WriteSettingString(DefaultSetting, SelectedText());
    if (succeeded)
        SetModalResult(vcl::mrOk);
}

bool TfrmMusicDiscExport::Run()
{
    if (!DriveReadyForRun())
        return false;
    const int selected = lbTarget->ItemIndex();
    if (selected < 0)
        return false;
    Timer1->SetEnabled(false);
    // Restarts the drive check on each way out of Run from here on, an exception included.
    const vcl::TScopeExit restart([this] { Timer1->SetEnabled(true); });
    const bool succeeded = RunMusicDiscExport(FExporters, FSources, selected, cmbDrive->Text(), *FAlbum);
    InformMessage(succeeded ? QStringLiteral("情報を登録しました") : QStringLiteral("情報を登録できませんでした"));
    return succeeded;
}

void TfrmMusicDiscExport::SettingClick()
{
    // Taken first, since ListTargets clears the list and can restore the selection only by its
    // text.
    const QString selected = SelectedText();
    if (EditServerSettings(FExporters))
        ListTargets(selected);
}
