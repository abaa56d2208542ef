/*
 * Builds a hidden panel filled by a centred message and returns both parts. The caller shows the
 * panel when the material is missing.
 */
#include "materials/MissingMaterialWarning.h"

#include "controls/FormParts.h"

#include "foundation/UAppFrame.h"

#include "platform/ui/ControlAlign.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <QStringList>

TMissingMaterialWarning AddMissingMaterialWarning(vcl::TComponent* owner, QWidget* parent, const QRect& bounds,
                                                  const QString& missing)
{
    TMissingMaterialWarning warning;
    warning.Panel = AddPlainPanel(owner, parent, QStringLiteral("pnlWarning"), bounds);
    warning.Panel->SetAlign(vcl::TAlign::alClient);
    warning.Panel->SetVisible(false);
    // The empty second entry makes the blank line. Macros are expanded over the joined text, so
    // those in missing are replaced too, once, at creation.
    const QString text = ExpandMacroString(
        QStringList{missing, QString(), QStringLiteral("$(AppName)の"), QStringLiteral("CDを正しくセットしてください。")}.join(
            QLatin1Char('\n')));
    warning.Label = AddLabel(owner, warning.Panel, QStringLiteral("lblWarning"), text, {0, 0});
    // With automatic sizing off, the label can fill the panel, which the centring and word wrap
    // need.
    warning.Label->SetAutoSize(false);
    warning.Label->SetAlign(vcl::TAlign::alClient);
    warning.Label->SetAlignment(vcl::TAlignment::taCenter);
    warning.Label->SetLayout(vcl::TTextLayout::tlCenter);
    warning.Label->SetWordWrap(true);
    return warning;
}
