/*
 * Runs the exclusion among the radio buttons of one parent by hand. A change of state, from a
 * click, an arrow key or code, arrives through Qt's toggled signal in Toggled, which turns the
 * siblings off and then calls Click. The siblings are read from the parent's child list on each
 * use, so no group has to be kept up to date.
 */
#include "platform/ui/RadioButton.h"

#include <QKeyEvent>

#include <algorithm>

namespace vcl {

VCL_DEFINE_CLASS(TRadioButton, "TRadioButton")

TRadioButton::TRadioButton(TComponent* owner) : QRadioButton(nullptr), TComponent(owner)
{
    // Qt's own exclusion takes in the radio buttons of nested widgets too.
    setAutoExclusive(false);
    setFocusPolicy(Qt::ClickFocus);
    resize(113, 17);
    connect(this, &QRadioButton::toggled, this, [this](bool checked) { Toggled(checked); });
}

TRadioButton::~TRadioButton()
{
    DestroyComponents();
}

void TRadioButton::SetName(const QString& name)
{
    TComponent::SetName(name);
    setObjectName(name);
}

void TRadioButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TRadioButton::nextCheckState()
{
    setChecked(true);
}

void TRadioButton::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    default: QRadioButton::keyPressEvent(event); return;
    }
    const std::vector<TRadioButton*> siblings = Siblings();
    const int count = static_cast<int>(siblings.size());
    const int own = static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    for (int distance = 1; distance < count; ++distance) {
        // Adding count keeps the sum from going negative, so the search wraps: from button 0 of 3,
        // one step back is (0 + 3 - 1) % 3 = 2.
        TRadioButton* next = siblings[static_cast<size_t>((own + count + step * distance) % count)];
        if (next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            next->SetChecked(true);
            return;
        }
    }
}

void TRadioButton::Toggled(bool checked)
{
    setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    if (!checked)
        return;
    // The siblings turned off come back here with false and return early; Click follows them, so
    // its handler finds just this button checked.
    for (TRadioButton* sibling : Siblings())
        if (sibling != this)
            sibling->setChecked(false);
    Click();
}

std::vector<TRadioButton*> TRadioButton::Siblings()
{
    if (!parentWidget())
        return {this};
    std::vector<TRadioButton*> siblings;
    for (QObject* child : parentWidget()->children())
        if (auto* button = qobject_cast<TRadioButton*>(child))
            siblings.push_back(button);
    return siblings;
}

} // namespace vcl
