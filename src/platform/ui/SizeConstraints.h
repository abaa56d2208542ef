#pragma once
// TSizeConstraints: the smallest and largest size a control may take (0: no limit). A
// widget that keeps them (ApplyTo) has them as its minimum and maximum size, so Qt holds
// every resize to them, the alignment of its parent included.

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

class QWidget;

namespace vcl {

class TSizeConstraints : public TPersistent {
    VCL_CLASS(TSizeConstraints, TPersistent)

    TSizeConstraints() = default;

    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int value) { SetLimit(FMaxHeight, value); }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int value) { SetLimit(FMaxWidth, value); }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int value) { SetLimit(FMinHeight, value); }
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value) { SetLimit(FMinWidth, value); }

    // Copies the limits of another TSizeConstraints.
    void Assign(const TPersistent* source) override;
    // The widget's minimum and maximum size become the limits; a maximum below the minimum
    // counts as the minimum.
    void ApplyTo(QWidget& widget) const;

    // A limit changed.
    TNotifyEvent OnChange;

private:
    // Negative limits count as 0.
    void SetLimit(int& field, int value);

    int FMaxHeight = 0;
    int FMaxWidth = 0;
    int FMinHeight = 0;
    int FMinWidth = 0;
};

} // namespace vcl
