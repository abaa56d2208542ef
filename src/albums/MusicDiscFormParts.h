#pragma once
// The parts the music-disc dialogs share: the drive list with its readiness warning, and
// the server settings of their plug-ins.

#include "albums/UMusicDiscPlugins.h"

#include <QRect>

#include <vector>

namespace vcl {
class TComboBox;
class TComponent;
class TLabel;
} // namespace vcl

inline const QString DriveNotReadyMessage = QStringLiteral("ドライブの準備ができていません");

// A drop-down list of the optical drives at Bounds, the one of "MusicDiscTarget" selected
// when present, otherwise the first.
vcl::TComboBox* AddDriveList(vcl::TComponent* owner, QWidget* parent, const QRect& bounds);
// Whether the selected drive holds a disc.
bool SelectedDriveReady(const vcl::TComboBox& drives);
// The warning while the selected drive is not ready; empty otherwise.
void ShowDriveState(vcl::TLabel& warning, const vcl::TComboBox& drives);

// The server settings dialog with one tab per plug-in that has a settings page (captioned
// with its info's "name"); whether the user left it with OK.
template <class I>
bool EditServerSettings(const std::vector<vq::TComPtr<I>>& plugins);
