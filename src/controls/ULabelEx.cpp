#include "controls/ULabelEx.h"

#include "platform/core/ClassRegistry.h"

#include <QScopeGuard>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Forms read these labels from their streams.
[[maybe_unused]] const bool LabelExRegistered = [] {
    vcl::RegisterClass(TLabelEx::StaticClassInfo());
    return true;
}();

} // namespace

const vcl::TClassInfo& TLabelEx::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TLabelEx>, QStringLiteral("TLabelEx"), [](auto& p) {
        p.Boolean(QStringLiteral("AutoSize"), &TLabelEx::AutoSize, &TLabelEx::SetAutoSize).Default(0);
        // The text is stored once, as the lines.
        p.String(QStringLiteral("Caption"), &TLabelEx::Caption, &TLabelEx::SetCaption).Stored(false);
        p.template Object<vcl::TStrings>(QStringLiteral("Lines"), &TLabelEx::Lines, &TLabelEx::SetLines);
    });
    return info;
}

TLabelEx::TLabelEx(vcl::TComponent* owner) : vcl::TCustomLabel(owner)
{
    SetAutoSize(false);
    FLines.OnChange = [this](vcl::TObject*) { LinesChanged(); };
}

void TLabelEx::CaptionChanged()
{
    FLines.OnChange = nullptr;
    const auto reattach = qScopeGuard([this] { FLines.OnChange = [this](vcl::TObject*) { LinesChanged(); }; });
    FLines.SetText(Caption());
}

void TLabelEx::LinesChanged()
{
    QString text = FLines.Text();
    if (text.size() > LineBreak.size() && text.endsWith(LineBreak))
        text.chop(LineBreak.size());
    SetCaption(text);
}
