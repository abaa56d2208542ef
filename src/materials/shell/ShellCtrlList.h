#pragma once
// TShellCtrlList: the one process-wide list of live shell tree and list views. While it
// holds a control it follows the mount table and the GVfs mounts (TMountsNotifier; the
// GVfs folder as the roots name it when the first control came) and tells the tree views
// which volumes came and went, through their directory watchers, which deliver the
// reports once no more have come for a while. List views are listed but ignore reports.
//
// Threads: GUI thread only.

#include "materials/shell/DeviceChangeData.h"

#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

class TMountsNotifier;
class TShDirWatcher;

// What the list asks of a shell control it holds.
class TShellCtrl {
public:
    // The watcher that takes the control's device reports; null: the control ignores them
    // (list views).
    virtual TShDirWatcher* DeviceWatcher() = 0;

protected:
    ~TShellCtrl() = default;
};

class TShellCtrlList {
public:
    static TShellCtrlList& Instance();

    // The first control starts following the mount table (the volumes as they are now
    // are the ones known); the last one to leave ends it. A control is listed once.
    void Add(TShellCtrl& control);
    void Remove(TShellCtrl& control);
    int Count() const { return static_cast<int>(FControls.size()); }

    // Reads the namespace's roots again and hands every tree view one report for each
    // volume that went (first) or came, in mount-point order, and for the network mounts
    // one removal when some went and one arrival when some came. Nothing while the list
    // is empty.
    void MountsChanged();

    // How often the GVfs folder is read; from the next first control on.
    void SetGvfsPollInterval(std::chrono::milliseconds interval) { FGvfsPollInterval = interval; }

private:
    TShellCtrlList();
    ~TShellCtrlList();

    std::vector<TShellCtrl*> FControls;
    std::unique_ptr<TMountsNotifier> FNotifier;
    QStringList FVolumes;       // as last seen
    QStringList FNetworkMounts;
    std::chrono::milliseconds FGvfsPollInterval{2000};
};
