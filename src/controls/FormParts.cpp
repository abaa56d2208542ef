#include "controls/FormParts.h"

#include "platform/graphics/FontSubstitution.h"

namespace {

template <typename TWidget>
TWidget* AddWidget(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds)
{
    auto* widget = new TWidget(caption, parent);
    widget->setObjectName(name);
    widget->setGeometry(bounds);
    return widget;
}

} // namespace

void SetDialogFont(QWidget* form)
{
    QFont font(vcl::FamilyOfFace(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPixelSize(12);
    form->setFont(font);
}

QGroupBox* AddGroupBox(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds)
{
    return AddWidget<QGroupBox>(parent, name, caption, bounds);
}

QRadioButton* AddRadioButton(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds)
{
    return AddWidget<QRadioButton>(parent, name, caption, bounds);
}

QCheckBox* AddCheckBox(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds)
{
    return AddWidget<QCheckBox>(parent, name, caption, bounds);
}

vcl::TLabel* AddLabel(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                      const QPoint& at, vcl::TComponent* focusControl)
{
    auto* label = new vcl::TLabel(owner);
    label->SetName(name);
    label->setParent(parent);
    label->move(at);
    label->SetCaption(caption);
    label->SetFocusControl(focusControl);
    return label;
}
