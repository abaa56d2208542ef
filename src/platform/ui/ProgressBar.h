#pragma once
// TProgressBar: the bar that shows how far a long step has come, Position between Min and
// Max (0 to 100 unless set). A position outside the range is taken as its nearest end.

#include "platform/core/Component.h"

#include <QProgressBar>

namespace vcl {

class TProgressBar : public QProgressBar, public TComponent {
    Q_OBJECT
    VCL_CLASS(TProgressBar, TComponent)

public:
    // 150 x 16, 0 to 100, at 0; no text.
    explicit TProgressBar(TComponent* owner);

    void SetName(const QString& name) override;

    int Min() const { return minimum(); }
    void SetMin(int value);
    int Max() const { return maximum(); }
    void SetMax(int value);
    int Position() const { return value(); }
    void SetPosition(int position);
    // Adds Delta to the position.
    void StepBy(int delta) { SetPosition(Position() + delta); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }
};

} // namespace vcl
