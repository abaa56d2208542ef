#include "materials/shell/ShellCtrlList.h"

#include "materials/shell/MountsNotifier.h"
#include "materials/shell/ShDirWatcher.h"
#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellRoots.h"
#include "materials/shell/ShellUtils.h"

#include <algorithm>

namespace {

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// The entries of A that B lacks, in A's order.
QStringList Missing(const QStringList& a, const QStringList& b)
{
    QStringList missing;
    for (const QString& entry : a)
        if (!b.contains(entry))
            missing << entry;
    return missing;
}

TDeviceChangeData VolumeReport(const QString& mountPoint, int eventCode)
{
    TDeviceChangeData report;
    report.EventCode = eventCode;
    report.Kind = TDeviceChangeData::MediaKind;
    // A volume that went has no name left to show.
    report.Text = eventCode == DBT_DEVICEARRIVAL ? VolumeDisplayName(mountPoint)
                                                 : QStringLiteral(" (%1)").arg(mountPoint);
    report.IDList = ConcatIDLists(GetSpecialFolderIDList(sfMyComputer), TItemIDList::Item(TShellItemKind::Volume, mountPoint));
    return report;
}

TDeviceChangeData NetworkReport(int eventCode)
{
    TDeviceChangeData report;
    report.EventCode = eventCode;
    report.Kind = TDeviceChangeData::NetworkKind;
    return report;
}

std::vector<TDeviceChangeData> MountChangeReports(const QStringList& volumesBefore, const QStringList& volumesAfter,
                                                  const QStringList& networkBefore, const QStringList& networkAfter)
{
    std::vector<TDeviceChangeData> reports;
    for (const QString& volume : Missing(volumesBefore, volumesAfter))
        reports.push_back(VolumeReport(volume, DBT_DEVICEREMOVECOMPLETE));
    for (const QString& volume : Missing(volumesAfter, volumesBefore))
        reports.push_back(VolumeReport(volume, DBT_DEVICEARRIVAL));
    if (!Missing(networkBefore, networkAfter).isEmpty())
        reports.push_back(NetworkReport(DBT_DEVICEREMOVECOMPLETE));
    if (!Missing(networkAfter, networkBefore).isEmpty())
        reports.push_back(NetworkReport(DBT_DEVICEARRIVAL));
    return reports;
}

} // namespace

TShellCtrlList::TShellCtrlList() = default;
TShellCtrlList::~TShellCtrlList() = default;

TShellCtrlList& TShellCtrlList::Instance()
{
    static TShellCtrlList list;
    return list;
}

void TShellCtrlList::Add(TShellCtrl& control)
{
    if (std::find(FControls.begin(), FControls.end(), &control) != FControls.end())
        return;
    FControls.push_back(&control);
    if (FControls.size() > 1)
        return;
    // Nobody followed the mounts until now: the roots may be old.
    RefreshShellRoots();
    const TShellRoots roots = CurrentShellRoots();
    FVolumes = Sorted(roots.Volumes);
    FNetworkMounts = Sorted(roots.NetworkMounts);
    FNotifier = std::make_unique<TMountsNotifier>(roots.GvfsFolder, FGvfsPollInterval, [this] { MountsChanged(); });
}

void TShellCtrlList::Remove(TShellCtrl& control)
{
    const auto listed = std::find(FControls.begin(), FControls.end(), &control);
    if (listed == FControls.end())
        return;
    FControls.erase(listed);
    if (FControls.empty())
        FNotifier.reset();
}

void TShellCtrlList::MountsChanged()
{
    if (FControls.empty())
        return;
    RefreshShellRoots();
    const TShellRoots roots = CurrentShellRoots();
    const QStringList volumes = Sorted(roots.Volumes);
    const QStringList networkMounts = Sorted(roots.NetworkMounts);
    const std::vector<TDeviceChangeData> reports = MountChangeReports(FVolumes, volumes, FNetworkMounts, networkMounts);
    FVolumes = volumes;
    FNetworkMounts = networkMounts;
    for (TShellCtrl* control : FControls) {
        if (TShDirWatcher* watcher = control->DeviceWatcher())
            for (const TDeviceChangeData& report : reports)
                watcher->DeviceChanged(report);
    }
}
