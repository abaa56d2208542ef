#pragma once
// Face names: the Windows face names that the system's documents and forms carry
// ("ＭＳ Ｐゴシック", "ＭＳ 明朝", "MS UI Gothic", ...) and the installed families
// that stand for them, in one table. A leading "@" asks for the vertical form of a
// face (full-width characters and the face's vertical forms upright in top-to-bottom
// text).

#include "platform/graphics/Charset.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vcl {

struct TFaceSubstitute {
    QString FaceName;  // as documents name it
    QString Family;    // the installed family drawn instead
    bool TrueType;     // whether the face enumerates as a TrueType face
    TFontCharset Charset;
};

// The table, in its order.
const std::vector<TFaceSubstitute>& FaceSubstitutes();

// The family that draws Face (without its "@"); Vertical tells whether it had one.
// A face outside the table that is installed draws itself; any other face draws the
// table's first family.
QString FamilyOfFace(const QString& face, bool* vertical = nullptr);

struct TFaceInfo {
    QString Name;
    bool TrueType;
    TFontCharset Charset;
};
// The faces a font enumeration reports: the table's names, each TrueType one whose
// family has vertical forms also in its "@" form, then the installed families not in
// the table (TrueType, DEFAULT_CHARSET unless Japanese), then the "@" forms of those
// of them that have vertical forms.
const std::vector<TFaceInfo>& InstalledFaces();
// The enumeration's entry for Name (case-insensitive); null when it does not enumerate.
const TFaceInfo* FindFace(const QString& name);

} // namespace vcl
