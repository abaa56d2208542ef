/*
 * Supplies the drive list and the plug-in settings dialog that several forms use.
 * EditServerSettings asks each plug-in for its settings page, adds the pages to one dialog and
 * runs it modally.
 */
#include "albums/MusicDiscFormParts.h"

#include "albums/FMusicDiscImporterEnv.h"

#include "controls/FormParts.h"
#include "foundation/UAppFrame.h"

#include "platform/optical/OpticalDrives.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"

#include <memory>

vcl::TComboBox* AddDriveList(vcl::TComponent* owner, QWidget* parent, const QRect& bounds)
{
    auto* drives = AddControl<vcl::TComboBox>(owner, parent, QStringLiteral("cmbDrive"), bounds);
    drives->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    for (const QString& drive : vcl::OpticalDrives())
        drives->Items()->Add(drive);
    const int last = drives->Items()->IndexOf(ReadSettingString(QStringLiteral("MusicDiscTarget"), QString()));
    // With D: and E: listed, a remembered E: selects 1 and an unknown drive selects 0; with no
    // drives the index is -1.
    drives->SetItemIndex(last >= 0 ? last : drives->Items()->Count() > 0 ? 0 : -1);
    return drives;
}

bool SelectedDriveReady(const vcl::TComboBox& drives)
{
    return vcl::IsDriveReady(drives.Text());
}

void ShowDriveState(vcl::TLabel& warning, const vcl::TComboBox& drives)
{
    warning.SetCaption(SelectedDriveReady(drives) ? QString() : DriveNotReadyMessage);
}

template <class I>
bool EditServerSettings(const std::vector<vq::TComPtr<I>>& plugins)
{
    auto dialog = std::make_unique<TfrmMusicDiscImporterEnv>(nullptr);
    // Must precede AddPluginPage: it fires OnCreate, which builds the embedded proxy form that OK
    // later saves.
    dialog->AfterConstruction();
    for (const auto& plugin : plugins) {
        const QString name = ReadXMLString(*MusicPluginInfo(*plugin.Get()), QStringLiteral("name"));
        // This reference ends with each pass of the loop; the dialog holds the page in its own
        // TComPtr.
        vq::TComPtr<vq::ImPropertyPage> page;
        CheckMusicPluginCall(plugin->GetSettingsPage(reinterpret_cast<vq::ImPropertyPage**>(page.Out())), name);
        dialog->AddPluginPage(name, page.Get());
    }
    return dialog->ShowModal() == vcl::mrOk;
}

// The template's body is in this source file, so each further plug-in interface needs its own
// instantiation here to link.
template bool EditServerSettings(const std::vector<vq::TComPtr<vq::ImMusicDataImporter>>&);
template bool EditServerSettings(const std::vector<vq::TComPtr<vq::ImMusicDataExporter>>&);
