#include "materials/BrowserWarning.h"

#include "controls/FormParts.h"
#include "controls/ULabelEx.h"

#include "foundation/UAppFrame.h"

#include "platform/core/StringList.h"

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

void AddMaterialMissingLines(vcl::TStrings& lines, const QString& missing)
{
    // One change for all of them: a label told line by line drops a trailing empty line.
    const auto update = vcl::UpdateScope(lines);
    for (const QString& line : {missing, QString(), QStringLiteral("$(AppName)の"), QStringLiteral("CDを正しくセットしてください。")})
        lines.Add(ExpandMacroString(line));
}
