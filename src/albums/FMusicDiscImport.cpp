#include "albums/FMusicDiscImport.h"

#include "albums/AlbumFormParts.h"
#include "albums/FMusicDiscResult.h"
#include "albums/MusicDiscFormParts.h"
#include "albums/UMusicDiscAlbums.h"

#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"

#include "platform/core/ScopeExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Timer.h"

#include <memory>

VCL_DEFINE_CLASS(TfrmMusicDiscImport, "TfrmMusicDiscImport")

namespace {

const QString DisabledSetting = QStringLiteral("MusicDiscDisableImporters");

} // namespace

TfrmMusicDiscImport::TfrmMusicDiscImport(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmMusicDiscImport"));
    SetCaption(QStringLiteral("曲名データの取得"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(420, 300);
    SetDialogFont(this);
    cmbDrive = AddDriveList(this, this, {96, 12, 312, 22});
    lblDrive = AddLabel(this, this, QStringLiteral("lblDrive"), QStringLiteral("CDドライブ"), {12, 16}, cmbDrive);
    clbSource = AddControl<vcl::TCheckListBox>(this, this, QStringLiteral("clbSource"), {96, 44, 312, 150});
    clbSource->OnClickCheck = [this](vcl::TObject*) { UpdateOk(); };
    lblSource = AddLabel(this, this, QStringLiteral("lblSource"), QStringLiteral("参照先"), {12, 48}, clbSource);
    lblWarning = AddLabel(this, this, QStringLiteral("lblWarning"), QString(), {96, 202});
    lblWarning->resize(312, 16);
    btnSetting = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnSetting"), QStringLiteral("設定"),
                                                   {12, 228, 92, 28});
    btnSetting->OnClick = [this](vcl::TObject*) { vcl::Application->GuardEvent(this, [this] { SettingClick(); }); };
    AddHelpButton(this, this, {12, 262, 92, 28});
    btnOk = AddOkButton(this, this, {216, 262, 92, 28});
    btnOk->SetModalResult(vcl::mrNone);
    btnOk->OnClick = [this](vcl::TObject*) { vcl::Application->GuardEvent(this, [this] { OkClick(); }); };
    btnCancel = AddCancelButton(this, this, {316, 262, 92, 28});
    Timer1 = new vcl::TTimer(this);
    Timer1->SetName(QStringLiteral("Timer1"));
    Timer1->SetInterval(500);
    Timer1->OnTimer = [this](vcl::TObject*) { ShowDriveState(*lblWarning, *cmbDrive); };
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
    QString unchecked;
    for (const QString& text : UncheckedTexts())
        unchecked += text + QStringLiteral("\r\n");
    WriteSettingString(DisabledSetting, unchecked);
    if (chosen)
        SetModalResult(vcl::mrOk);
}

bool TfrmMusicDiscImport::Run()
{
    FAlbum = nullptr;
    FAlbums.clear();
    if (!SelectedDriveReady(*cmbDrive)) {
        InformMessage(DriveNotReadyMessage);
        return false;
    }
    Timer1->SetEnabled(false);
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
    if (result->GetAlbumCount() == 1 || result->ShowModal() == vcl::mrOk) {
        if (MultiSelect)
            FAlbums = result->GetCheckedAlbums();
        else
            FAlbum = result->GetSelectedAlbum();
    }
    return FAlbum || !FAlbums.empty();
}

void TfrmMusicDiscImport::SettingClick()
{
    const QStringList unchecked = UncheckedTexts();
    if (EditServerSettings(FImporters))
        ListSources(unchecked);
}

void TfrmMusicDiscImport::GetAlbum(TAlbumInfo& album) const
{
    if (FAlbum)
        AlbumFromXml(album, *FAlbum);
}

void TfrmMusicDiscImport::AddAlbumsTo(TAlbums& albums) const
{
    StoreMusicDiscAlbums(albums, FAlbums);
}
