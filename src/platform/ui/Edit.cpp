#include "platform/ui/Edit.h"

#include <QLineEdit>

namespace vcl {

VCL_DEFINE_CLASS(TCustomEdit, "TCustomEdit")

TCustomEdit::TCustomEdit(TComponent* owner) : TCustomControl(owner), FEdit(new QLineEdit(this))
{
    setFocusProxy(FEdit);
    resize(121, 21);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { Change(); });
}

TCustomEdit::~TCustomEdit()
{
    DestroyComponents();
}

QString TCustomEdit::Text() const
{
    return FEdit->text();
}

void TCustomEdit::SetText(const QString& text)
{
    FEdit->setText(text);
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    FEdit->setGeometry(rect());
}

VCL_DEFINE_CLASS(TEdit, "TEdit")

} // namespace vcl
