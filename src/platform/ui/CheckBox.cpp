/*
 * Wraps Qt's check box as a component with three states. User clicks reach nextCheckState and code
 * reaches SetState; both end in setCheckState, whose stateChanged signal calls Click and then
 * OnClick. Qt's own state is the only record, so State reads it back instead of keeping a copy.
 */
#include "platform/ui/CheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace vcl {

namespace {

Qt::CheckState QtStateOf(TCheckBoxState state)
{
    switch (state) {
    case TCheckBoxState::cbUnchecked: return Qt::Unchecked;
    case TCheckBoxState::cbChecked: return Qt::Checked;
    case TCheckBoxState::cbGrayed: return Qt::PartiallyChecked;
    }
    return Qt::Unchecked;
}

} // namespace

VCL_DEFINE_CLASS(TCheckBox, "TCheckBox")

TCheckBox::TCheckBox(TComponent* owner) : QCheckBox(nullptr), TComponent(owner)
{
    // Qt sends stateChanged only for a real change, so setting the state already shown fires no
    // OnClick, while a new state set from code does.
    resize(97, 17);
    // Every change of the state, however it came, is one click.
    connect(this, &QCheckBox::stateChanged, this, [this] { Click(); });
}

TCheckBox::~TCheckBox()
{
    DestroyComponents();
}

void TCheckBox::SetName(const QString& name)
{
    TComponent::SetName(name);
    setObjectName(name);
}

void TCheckBox::SetChecked(bool value)
{
    SetState(value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

TCheckBoxState TCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Unchecked: return TCheckBoxState::cbUnchecked;
    case Qt::PartiallyChecked: return TCheckBoxState::cbGrayed;
    case Qt::Checked: break;
    }
    return TCheckBoxState::cbChecked;
}

void TCheckBox::SetState(TCheckBoxState value)
{
    setCheckState(QtStateOf(value));
}

void TCheckBox::SetAlignment(TAlignment value)
{
    FAlignment = value;
    // With taLeftJustify the caption stands left and the box right, which is Qt's right-to-left
    // layout; other values put the box on the left.
    setLayoutDirection(value == TAlignment::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::Click()
{
    if (OnClick)
        OnClick(this);
}

void TCheckBox::nextCheckState()
{
    // Replaces Qt's own cycle so that FAllowGrayed decides. With it the order is unchecked,
    // grayed, checked, unchecked; without it clicks skip grayed, yet a grayed state set from code
    // still moves on to checked.
    switch (State()) {
    case TCheckBoxState::cbUnchecked:
        SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    }
}

void TCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    // Copies the widget's layout direction into the option, so the box keeps its side although the
    // painter is set to left-to-right next.
    initStyleOption(&option);
    // The layout direction only puts the box on the other side: the caption still reads
    // left to right, its brackets unmirrored.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawControl(QStyle::CE_CheckBox, option);
}

} // namespace vcl
