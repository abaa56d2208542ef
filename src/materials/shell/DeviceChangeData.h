#pragma once
// TDeviceChangeData: one device report for the shell tree views: a volume mounted or
// unmounted (kind 1, with the volume's text and its absolute ID list) or a network file
// system mounted or unmounted (kind 2, without either).

#include "materials/shell/ShellIDFunc.h"

#include <QString>

// The event codes of a report.
constexpr int DBT_DEVICEARRIVAL = 0x8000;
constexpr int DBT_DEVICEREMOVECOMPLETE = 0x8004;

struct TDeviceChangeData {
    static constexpr int MediaKind = 1;
    static constexpr int NetworkKind = 2;

    // Arrival: the volume's display name ("Music (/media/cd)"); removal: the bracketed
    // mount point alone (" (/media/cd)"); empty for the network.
    QString Text;
    int EventCode = DBT_DEVICEARRIVAL;
    int Kind = MediaKind;
    // The volume's absolute list (the computer, then the volume); null for the network.
    TItemIDList IDList;
};
