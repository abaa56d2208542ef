#pragma once
// TDeviceChangeData: one device report for the shell tree views: a volume mounted or
// unmounted (kind 1, with the volume's text and its absolute ID list) or a network file
// system mounted or unmounted (kind 2, without either).

#include <QString>

// The event codes of a report.
constexpr int DBT_DEVICEARRIVAL = 0x8000;
constexpr int DBT_DEVICEREMOVECOMPLETE = 0x8004;

struct TDeviceChangeData {
    static constexpr int MediaKind = 1;
    static constexpr int NetworkKind = 2;

    QString Text;
    int EventCode = DBT_DEVICEARRIVAL;
    int Kind = MediaKind;
};
