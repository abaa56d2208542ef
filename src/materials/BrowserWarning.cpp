#include "materials/BrowserWarning.h"

#include "controls/FormParts.h"
#include "controls/ULabelEx.h"

TBrowserWarning AddBrowserWarning(vcl::TComponent* owner, QWidget* host, const QRect& bounds)
{
    TBrowserWarning warning;
    warning.Panel = AddPlainPanel(owner, host, QStringLiteral("pnlWarning"), bounds);
    warning.Panel->SetAnchors({});
    warning.Panel->setVisible(false);
    warning.Label = AddControl<TLabelEx>(owner, warning.Panel, QStringLiteral("lblWarning"),
                                         {0, 0, bounds.width(), bounds.height()});
    warning.Label->SetAlign(vcl::TAlign::alClient);
    warning.Label->SetAlignment(vcl::TAlignment::taCenter);
    warning.Label->SetLayout(vcl::TTextLayout::tlCenter);
    warning.Label->SetWordWrap(true);
    return warning;
}
