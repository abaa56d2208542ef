#pragma once
// The design wizard's picture buttons: bitmap buttons over the strips of "Images.res"
// ("BTNWIZARD..."), one cell per look, the caption written over the face.

#include <QRect>
#include <QString>

class QWidget;
class TBitmapButton;
class TImagePack;

namespace vcl {
class TBasicAction;
class TComponent;
} // namespace vcl

// The strips and where a button's cells begin in them.
enum class TWizardButton {
    wbNext,
    wbPrev,
    wbDone,
    wbLabelWizard,
    wbSheetWizard,
    wbOther,
    wbTab,
    wbCurrentTab,
    wbCancel,
    wbOpen,
    wbExit
};

// The pack of the button's strip, made once per owner (a component named after the strip).
TImagePack* WizardButtonPack(vcl::TComponent* owner, TWizardButton button);
// Sets the button's pack and the cells of its looks: up, hot, down and disabled (strips
// without a face of a look give the up face; a disabled caption is embossed).
void SetWizardButtonImages(TBitmapButton& control, TWizardButton button);
// A picture button owned by Owner at Bounds on Parent, with Caption or, given one, Action.
// A genre button of the first page: the faces of Row of "BTNWIZARDSTART", the caption (lines
// split at line breaks) right of the pictogram.
TBitmapButton* AddWizardGenreButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                                    int row, const QString& caption);
TBitmapButton* AddWizardButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                               TWizardButton button, const QString& caption, vcl::TBasicAction* action = nullptr);
