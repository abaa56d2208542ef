#pragma once
// The system image lists: one small (16 x 16) and one large (32 x 32) list of icons for
// the whole process, which every file list and shell control shares; an icon has the
// same index in both. A file gets the icon of the MIME type its name gives (the file is
// never read), each type added once; icons come from the icon theme (Adwaita when the
// platform names none), Qt's standard icons where the theme has none. Type names are
// the MIME types' comments in Japanese. GUI thread only; the lists go with the
// application object.

#include <QMimeType>
#include <QString>
#include <QStyle>

namespace vcl {

class TImageList;

TImageList* SystemSmallImages();
TImageList* SystemLargeImages();

struct TSystemFileInfo {
    int IconIndex = -1;     // in both lists
    int OpenIconIndex = -1; // the open folder's for folders, else the icon's
    QString TypeName;
};

// The icons and type name of a file by its name (Folder: of a folder).
TSystemFileInfo SystemFileInfo(const QString& fileName, bool folder);
// The index of the theme icon IconName, added once; Fallback's where the theme has none.
int SystemIconIndex(const QString& iconName, QStyle::StandardPixmap fallback);
// The index of the mark drawn over the icon of a link.
int SystemLinkOverlayIndex();
// The overlay number (TImageList::Overlay) of that mark in both lists.
inline constexpr int SystemLinkOverlay = 1;
// Makes the mark that overlay of both lists (once); for the views that draw overlays.
void UseSystemLinkOverlay();
// Reads every icon of both lists again from the theme (after the theme changed), each
// under its index, so that the indexes handed out stay good; the views showing the lists
// draw the new icons.
void ReloadSystemImages();
// The same, unless the lists were read again since the event loop last turned: the
// controls that heard of one change of the system's settings read them once between them.
void ReloadSystemImagesOnce();
// The Japanese comment of a MIME type (its own comment where it has none in Japanese).
QString MimeTypeComment(const QMimeType& type);

} // namespace vcl
