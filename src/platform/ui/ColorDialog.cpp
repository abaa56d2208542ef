/*
 * Runs Qt's color dialog and keeps its custom colors in a string list, as lines named ColorA to
 * ColorP with hexadecimal values. The list is loaded into Qt before the dialog opens; the chosen
 * color and the list change only when the user accepts.
 */
#include "platform/ui/ColorDialog.h"

#include "platform/ui/Application.h"

#include <QColorDialog>

namespace vcl {

namespace {

constexpr int CustomColorCount = 16;

QString CustomColorName(int index)
{
    return QStringLiteral("Color") + QChar(u'A' + index);
}

} // namespace

VCL_DEFINE_CLASS(TColorDialog, "TColorDialog")

TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute()
{
    for (int i = 0; i < CustomColorCount; ++i) {
        bool ok = false;
        const uint value = FCustomColors->Values(CustomColorName(i)).toUInt(&ok, 16);
        // A missing or unreadable entry becomes white. The mask keeps the low 24 bits.
        QColorDialog::setCustomColor(i, ColorToQColor(ok ? static_cast<TColor>(value & 0xFFFFFF) : clWhite));
    }
    QColorDialog dialog(ColorToQColor(FColor), QApplication::activeWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    FColor = QColorToColor(dialog.currentColor());
    const auto update = UpdateScope(*FCustomColors);
    FCustomColors->Clear();
    // Six padded digits: 255 in the first slot is written as "ColorA=0000FF".
    for (int i = 0; i < CustomColorCount; ++i)
        FCustomColors->Add(CustomColorName(i) + u'=' +
                           QStringLiteral("%1").arg(QColorToColor(QColorDialog::customColor(i)), 6, 16, QChar(u'0'))
                               .toUpper());
    return true;
}

} // namespace vcl
