#pragma once
// What the property dialogs need of the main window above them: its style glyphs, the
// document being edited and its advanced mode. The main window fills these when it is
// made and empties them when it goes; until then the dialogs go without.

#include <QStringList>

#include <functional>

class QWidget;

class TImagePack;
class TLabelData;
class TPictureEx;

namespace vcl {
class TSpeedButton;
}

struct TPropertyDialogServices {
    // The style glyphs, by a button's Tag.
    TImagePack* StyleImages = nullptr;
    std::function<TLabelData*()> Document;
    std::function<bool()> AdvancedMode;
    // The bulk line editor: edits Values, captioned by Captions; true on OK.
    std::function<bool(QWidget* owner, const QStringList& captions, QStringList& values)> EditInputList;
    // The user-image dialog on Picture's folder: Picture takes the image chosen; false when
    // nothing was taken (Picture as it was).
    std::function<bool(QWidget* owner, TPictureEx& picture)> SelectUserImage;
};

TPropertyDialogServices& PropertyDialogServices();

// Gives Button image Index of Pack as its glyph (of NumGlyphs states); nothing for a
// missing pack or an index it does not have.
void SetPackGlyph(vcl::TSpeedButton* button, TImagePack* pack, int index, int numGlyphs = 1);
