#pragma once
// The end points and switches of a line's position page, shared by the line dialogs: the
// group "位置" with "始点Ｘ(&A)", "始点Ｙ(&B)", "終点Ｘ(&C)", "終点Ｙ(&D)" (0.0 to 1000.0 mm)
// and the group "設定" with "ロックする(&K)" and "印刷しない(&P)".

#include "platform/core/Events.h"

#include <functional>

class QWidget;
class TLOLine;
class TLoadedSpinEdit;

namespace vcl {
class TCheckBox;
class TComponent;
class TGroupBox;
} // namespace vcl

struct TLinePointControls {
    vcl::TGroupBox* gbPosition = nullptr;
    TLoadedSpinEdit* seStartX = nullptr;
    TLoadedSpinEdit* seStartY = nullptr;
    TLoadedSpinEdit* seEndX = nullptr;
    TLoadedSpinEdit* seEndY = nullptr;
    vcl::TGroupBox* gbSetting = nullptr;
    vcl::TCheckBox* cbLock = nullptr;
    vcl::TCheckBox* cbDontPrint = nullptr;

    // The two groups, owned by Owner, at Top of Page; Changed runs when a point edit takes
    // a valid value.
    void Build(vcl::TComponent* owner, QWidget* page, int top, const std::function<void()>& changed);
    // The points, the lock (the inverse of Movable) and DontPrint.
    void Load(const TLOLine& line);
    void Store(TLOLine& line) const;
    void EnablePoints(bool enabled);
};
