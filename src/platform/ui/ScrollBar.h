#pragma once
// TScrollBar: a stand-alone scroll bar that is a component: its range, position, steps and
// direction as the class library names them, and OnChange whenever the position changes.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <QScrollBar>

namespace vcl {

enum class TScrollBarKind { sbHorizontal, sbVertical };
const TEnumInfo& ScrollBarKindTypeInfo();

class TScrollBar : public QScrollBar, public TComponent {
    Q_OBJECT
    VCL_CLASS(TScrollBar, TComponent)

    // Horizontal, 121 x 16, range 0..100, steps 1.
    explicit TScrollBar(TComponent* owner);
    ~TScrollBar() override;

    void SetName(const QString& name) override;

    TScrollBarKind Kind() const;
    void SetKind(TScrollBarKind kind);
    int Min() const { return minimum(); }
    void SetMin(int value) { setMinimum(value); }
    int Max() const { return maximum(); }
    void SetMax(int value) { setMaximum(value); }
    int Position() const { return value(); }
    void SetPosition(int value) { setValue(value); }
    int SmallChange() const { return singleStep(); }
    void SetSmallChange(int value) { setSingleStep(value); }
    int LargeChange() const { return pageStep(); }
    void SetLargeChange(int value) { setPageStep(value); }

    TNotifyEvent OnChange;
};

} // namespace vcl
