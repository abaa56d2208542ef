/*
 * Gives forms built in code their common font, input-method setting and labels.
 */
#include "controls/FormParts.h"

#include "platform/graphics/FontSubstitution.h"

#include <QLineEdit>

void SetDialogFont(QWidget* form)
{
    QFont font(vcl::FamilyOfFace(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPixelSize(12);
    form->setFont(font);
}

void SetInputMethodOff(QWidget* edit)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // An edit that wraps a QLineEdit takes its keys in that child, so the attribute has to go off
    // on both; without such a child the first call is enough.
    if (auto* line = edit->findChild<QLineEdit*>())
        line->setAttribute(Qt::WA_InputMethodEnabled, false);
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
