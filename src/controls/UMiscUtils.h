#pragma once
// What nearly every form and several loaders share: the common preparation of forms
// (macros, placement, help button, colours, tiled background, centring), the picture
// loader of every image import with its size limit, a date formatter with English
// month names, the hourglass guard, file kinds by extension and data folder, colour
// swatches, form bounds under a name, string splitting, and the form names of a
// printer's paper forms.

#include "foundation/UPrinterInterfaces.h"

#include "platform/core/Events.h"
#include "platform/core/Interface.h"
#include "platform/graphics/Color.h"
#include "platform/pictures/Picture.h"
#include "platform/text/DateTime.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TImagePack;
class TPictureEx;
class TSafetyBitmap;

namespace vcl {
class TComponent;
class TCustomForm;
class TStringList;
} // namespace vcl

// Pictures loaded from files that are larger than this (in pixels) are shrunk to fit.
extern int ImageLimitSize;

// The file kinds GetFileKind tells.
inline constexpr int FileKindOther = 0;
inline constexpr int FileKindLabelDocument = 1;
inline constexpr int FileKindTemplate = 2;
inline constexpr int FileKindImage = 3;
inline constexpr int FileKindBackground = 4;
inline constexpr int FileKindIllustration = 5;

// The common set-up of a form at the end of its construction: its macros expanded;
// then, for a form at its designed position, the main window's saved placement, or
// for any other form the help button, the colours, the tiled background and the
// place centred on the main form within the screen.
void PrepareForm(vcl::TCustomForm* form);
// The pack whose image 0 lies tiled behind prepared forms (null: none).
void SetFormBackgroundPack(TImagePack* pack);
// The click handler of every help button; the main window binds itself into it.
void SetHelpButtonHandler(vcl::TNotifyEvent handler);
// Gives the first speed button named "btnHelp" under Control the help handler.
void AttachHelpButton(QWidget* control);
// Control and its children follow no parent colour, "TPage" pages excepted.
void ClearParentColor(QWidget* control);
// Replaces the design-time colours in every stored colour property of Component,
// of the objects its properties hold and of the components it owns.
void ReplaceDesignColors(vcl::TComponent* component);

// The Photo CD import, installed by the image-import subsystem: the picture class
// registered for Photo CD files, and the dialog that shows such a file modally and
// answers whether the user took an image (then in Picture).
struct TPhotoCDImport {
    vcl::TGraphicClass PictureClass = nullptr;
    std::function<bool(vcl::TComponent* owner, const QString& fileName, vcl::TPicture& picture)> ShowDialog;
};
TPhotoCDImport& PhotoCDImport();

// Loads the file into Picture, through the Photo CD dialog for Photo CD files, shrunk
// to ImageLimitSize; the image ID is the file name. False when the dialog was
// cancelled (Picture is then empty). Any failure raises Exception
// "イメージの読み込みに失敗しました".
bool LoadPictureFromFile(vcl::TComponent* owner, vcl::TPicture* picture, const QString& fileName);
// The metafile fall-back of the Windows 9x family: false on this platform.
bool LoadMetafileSpecial(vcl::TPicture* picture, const QString& fileName);
// Makes the picture a 24-bit safety bitmap that fits ImageLimitSize square, the
// aspect ratio kept.
void ShrinkPicture(TPictureEx* picture);

// FormatDateTime of Format, where "$(LongMonthA)" (January), "$(LongMonthB)" (january),
// "$(LongMonthC)" (JANUARY), "$(ShortMonthA)" (Jan), "$(ShortMonthB)" (jan) and
// "$(ShortMonthC)" (JAN) stand for the date's month; any other macro raises EMacroString.
QString FormatDateWithMonthNames(const QString& format, vcl::TDateTime date);
// Shows the hourglass until the last reference to the guard goes.
vcl::TIntf<vcl::IUnknown> CreateWatchCursor();

// Whether the file's extension is one of "$(ImageFileExtentions)", in any case.
bool IsImageFileExt(const QString& fileName);
// The kind of a file (FileKind...) by its extension and folder.
int GetFileKind(const QString& fileName);
// Whether FileName lies in a "\data\" folder whose part from "\data\" on ends Folder's
// folder, and a file of its name exists in Folder's folder.
bool DataFileExistsIn(const QString& fileName, const QString& folder);

// A W x H 24-bit swatch: a white ground (black for white) with a Color rectangle
// from (1, 0) outlined in grey ($C0C0C0 for the grey $808080 itself).
std::unique_ptr<TSafetyBitmap> CreateColorSwatch(vcl::TColor color, int width, int height);

// The form's bounds saved and restored as SaveWindowPlacement and RestoreWindowPlacement
// do, under Name (the form's name when Name is empty) instead of the form's name.
void SaveFormBounds(vcl::TCustomForm* form, const QString& name);
void RestoreFormBounds(vcl::TCustomForm* form, int width, int height, const QString& name);

// The pieces of Text between occurrences of Separator: consecutive separators give
// empty pieces, a separator at the end no empty last piece. An empty separator gives
// the whole text as one piece.
std::unique_ptr<vcl::TStringList> SplitString(const QString& text, const QString& separator);

// The form names of the printer, one per line; the user-defined form's line is
// "ユーザー定義(W x Hmm)" with its size. A failing printer call raises EOleSysError.
QString GetPrinterFormNames(ImPrinterForm& forms);
