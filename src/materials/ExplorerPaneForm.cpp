/*
 * Gives an explorer pane form its name, frame, size, background colour and font.
 */
#include "materials/ExplorerPaneForm.h"

#include "controls/FormParts.h"

#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"

namespace {

constexpr vcl::TColor PaneColor = 0xE6E6E6;

} // namespace

void PrepareExplorerPaneForm(vcl::TForm& form, const QString& name)
{
    form.SetName(name);
    form.setWindowFlags(form.windowFlags() | Qt::FramelessWindowHint);
    form.resize(480, 360);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, vcl::ColorToQColor(PaneColor));
    form.setPalette(palette);
    // Qt paints the palette's Window colour over the form's background by itself only with this
    // switched on.
    form.setAutoFillBackground(true);
    SetDialogFont(&form);
}
