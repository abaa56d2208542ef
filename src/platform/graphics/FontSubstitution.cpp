/*
 * Translates face names into the families that draw them, and lists the faces an enumeration
 * shows. Both answers start from the same table: FamilyOfFace looks there first and then among the
 * installed families, and InstalledFaces puts the table's names ahead of the rest. FindFace
 * searches that finished list. Names are compared without regard to case.
 */
#include "platform/graphics/FontSubstitution.h"

#include "platform/graphics/FontVerticalForms.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

#include <mutex>

namespace vcl {

const std::vector<TFaceSubstitute>& FaceSubstitutes()
{
    // The first row doubles as the fallback of FamilyOfFace, so new rows belong after it. Several
    // names may share a family, but a repeated FaceName would be found only at its first row.
    static const std::vector<TFaceSubstitute> table{
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("メイリオ"), QStringLiteral("IPAexGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("Meiryo"), QStringLiteral("IPAexGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("Meiryo UI"), QStringLiteral("IPAexGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("標準ゴシック"), QStringLiteral("IPAGothic"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("標準明朝"), QStringLiteral("IPAMincho"), true, SHIFTJIS_CHARSET},
        {QStringLiteral("Arial"), QStringLiteral("IPAPGothic"), true, ANSI_CHARSET},
        {QStringLiteral("Tahoma"), QStringLiteral("IPAPGothic"), true, ANSI_CHARSET},
        {QStringLiteral("Verdana"), QStringLiteral("IPAPGothic"), true, ANSI_CHARSET},
        {QStringLiteral("Times New Roman"), QStringLiteral("IPAPMincho"), true, ANSI_CHARSET},
        {QStringLiteral("Century"), QStringLiteral("IPAPMincho"), true, ANSI_CHARSET},
        {QStringLiteral("Courier New"), QStringLiteral("IPAGothic"), true, ANSI_CHARSET},
        {QStringLiteral("System"), QStringLiteral("IPAGothic"), false, SHIFTJIS_CHARSET},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("IPAPGothic"), false, ANSI_CHARSET},
        {QStringLiteral("Terminal"), QStringLiteral("IPAGothic"), false, SHIFTJIS_CHARSET},
        {QStringLiteral("Courier"), QStringLiteral("IPAGothic"), false, ANSI_CHARSET},
    };
    return table;
}

namespace {

// The result points into the static table and stays valid for the life of the program.
const TFaceSubstitute* FindSubstitute(QStringView face)
{
    for (const TFaceSubstitute& s : FaceSubstitutes())
        if (face.compare(s.FaceName, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QStringList InstalledFamilies()
{
    // The font database needs a QGuiApplication. Without one the list is empty and only the
    // table's names are known.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QFontDatabase::families();
}

} // namespace

QString FamilyOfFace(const QString& face, bool* vertical)
{
    const bool isVertical = face.startsWith(u'@');
    if (vertical)
        *vertical = isVertical;
    // A view into face, so "@MS Gothic" is looked up as "MS Gothic" without a copy and draws with
    // IPAGothic.
    const QStringView name = isVertical ? QStringView(face).mid(1) : QStringView(face);
    // The table wins over the installed families: Arial draws with IPAPGothic even where a real
    // Arial is installed.
    if (const TFaceSubstitute* s = FindSubstitute(name))
        return s->Family;
    // Returns the database's own spelling of the name, not the caller's.
    for (const QString& family : InstalledFamilies())
        if (name.compare(family, Qt::CaseInsensitive) == 0)
            return family;
    return FaceSubstitutes().front().Family;
}

const std::vector<TFaceInfo>& InstalledFaces()
{
    static std::once_flag built;
    static std::vector<TFaceInfo> faces;
    // Runs once per process, so fonts installed later are not seen. If the first call comes before
    // the QGuiApplication exists, the installed families stay out for good.
    std::call_once(built, [] {
        const QStringList installed = InstalledFamilies();
        for (const TFaceSubstitute& s : FaceSubstitutes())
            faces.push_back({s.FaceName, s.TrueType, s.Charset});
        // A second pass over the table, so that its plain names all come before its "@" names.
        // Rows not marked TrueType, such as System, get no "@" form.
        for (const TFaceSubstitute& s : FaceSubstitutes())
            if (s.TrueType && FamilyHasVerticalForms(s.Family))
                faces.push_back({QLatin1Char('@') + s.FaceName, true, s.Charset});
        // Collects the "@" names apart, since appending them inside the loop would mix them with
        // the plain ones.
        std::vector<TFaceInfo> vertical;
        for (const QString& family : installed) {
            // Compares with FaceName, not Family: an installed Arial is skipped as already listed,
            // while an installed IPAGothic still appears under its own name.
            if (FindSubstitute(family))
                continue;
            const bool japanese = QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
            const TFontCharset charset = japanese ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
            faces.push_back({family, true, charset});
            if (FamilyHasVerticalForms(family))
                vertical.push_back({QLatin1Char('@') + family, true, charset});
        }
        faces.insert(faces.end(), vertical.begin(), vertical.end());
    });
    return faces;
}

// Expects the name as enumerated, with its "@" for a vertical face. The pointer stays valid
// because the list is not altered once built.
const TFaceInfo* FindFace(const QString& name)
{
    for (const TFaceInfo& face : InstalledFaces())
        if (name.compare(face.Name, Qt::CaseInsensitive) == 0)
            return &face;
    return nullptr;
}

} // namespace vcl
