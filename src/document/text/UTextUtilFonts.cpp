/*
 * Classifies the installed faces and uses the result to replace unusable canvas fonts and to turn
 * fonts for vertical or rotated text. The shared FontLists exists between InitializeTextUtil and
 * FinalizeTextUtil; without it the queries ask vcl::FindFace directly and no fallback is chosen.
 * IsFontUnusable also extends the lists, so a name is looked up once and answered from them
 * afterwards.
 */
#include "document/text/UTextUtil.h"

#include "platform/core/StringList.h"
#include "platform/graphics/FontSubstitution.h"

#include <memory>

namespace {

// The classification of the installed faces, made by InitializeTextUtil.
struct TFontLists {
    vcl::TStringList Horizontal; // TrueType, sorted
    vcl::TStringList Vertical;   // TrueType "@" faces, in the order found
    vcl::TStringList Unusable;   // sorted
    QStringList Fallbacks;
};

std::unique_ptr<TFontLists> FontLists;

bool InScreenFonts(const QString& name)
{
    return vcl::FindFace(name) != nullptr;
}

bool IsVerticalFace(const QString& name)
{
    if (FontLists)
        return FontLists->Vertical.IndexOf(name) >= 0;
    const vcl::TFaceInfo* face = vcl::FindFace(name);
    return face && face->TrueType && name.startsWith(u'@');
}

// Sets escapement and orientation (and the face) of Font, making a new font only
// when one of them changes.
void SetFontDirection(vcl::TFont& font, const QString& face, int escapement)
{
    // Works on a copy, so the font keeps its old handle unless the angle or face really differs.
    // Escapement and orientation get the same value to turn the characters together with their
    // baseline.
    vcl::TLogFont lf = font.Handle()->LogFont;
    if (lf.lfEscapement == escapement && lf.lfOrientation == escapement && lf.lfFaceName == face)
        return;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfFaceName = face;
    font.SetHandle(vcl::CreateFontIndirect(lf));
}

} // namespace

void InitializeTextUtil()
{
    // A second call keeps the existing lists, including the names IsFontUnusable has added to
    // them.
    if (FontLists)
        return;
    auto lists = std::make_unique<TFontLists>();
    // The order is the order of preference in CheckCanvasFont.
    lists->Fallbacks = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("ＭＳ ゴシック"),
                        QStringLiteral("ＭＳ 明朝"),       QStringLiteral("標準ゴシック"), QStringLiteral("標準明朝"),
                        QStringLiteral("System")};
    lists->Horizontal.SetSorted(true);
    lists->Unusable.SetSorted(true);
    const std::unique_ptr<vcl::TDeviceContext> dc = vcl::CreateCompatibleDC(nullptr);
    for (const vcl::TFaceInfo& face : vcl::InstalledFaces()) {
        if (!IsTrueTypeFont(dc.get(), face.Name))
            lists->Unusable.Add(face.Name);
        else if (face.Name.startsWith(u'@'))
            lists->Vertical.Add(face.Name);
        else
            lists->Horizontal.Add(face.Name);
    }
    FontLists = std::move(lists);
}

void FinalizeTextUtil()
{
    FontLists.reset();
}

bool IsFontUnusable(const QString& name)
{
    if (!FontLists) {
        const vcl::TFaceInfo* face = vcl::FindFace(name);
        return !face || !face->TrueType;
    }
    if (FontLists->Unusable.IndexOf(name) >= 0)
        return true;
    if (FontLists->Horizontal.IndexOf(name) >= 0)
        return false;
    // The name is in neither list, so it is looked up once and the answer is stored for the next
    // call.
    if (!InScreenFonts(name)) {
        FontLists->Unusable.Add(name);
        return true;
    }
    FontLists->Horizontal.Add(name);
    return false;
}

void CheckCanvasFont(vcl::TCanvas& canvas)
{
    vcl::TFont& font = *canvas.Font();
    QString name = font.Name();
    // The fallbacks are part of FontLists; before initialization an unusable name stays and just
    // the charset is set.
    if (IsFontUnusable(name) && FontLists) {
        // Stops at the first usable face. If none is usable, the last entry is taken all the same.
        for (const QString& fallback : FontLists->Fallbacks) {
            name = fallback;
            if (!IsFontUnusable(name))
                break;
        }
        font.SetName(name);
    }
    // Uses the name finally chosen, so that the charset belongs to the replacement and not to the
    // face asked for.
    font.SetCharset(GetFontCharset(name));
}

bool IsTrueTypeFont(vcl::HDC, const QString& name)
{
    // The installed faces enumerate alike on every device.
    const vcl::TFaceInfo* face = vcl::FindFace(name);
    return face && face->TrueType;
}

vcl::TFontCharset GetFontCharset(const QString& name)
{
    const vcl::TFaceInfo* face = vcl::FindFace(name);
    return face ? face->Charset : vcl::DEFAULT_CHARSET;
}

void GetTrueTypeFontNames(vcl::TStrings& strings)
{
    if (FontLists)
        strings.Assign(&FontLists->Horizontal);
    else
        strings.Clear();
}

void SetVerticalFont(vcl::TFont& font, int angle10)
{
    QString face = font.Handle()->LogFont.lfFaceName;
    if (!face.startsWith(u'@'))
        face.prepend(u'@');
    // Without a vertical version the mark is taken off again, so the plain face is turned instead.
    // This also turns a missing "@" face into its plain name.
    if (!IsVerticalFace(face))
        face.remove(0, 1);
    // Angles are in tenths of a degree. Angle 0 gives 2700, a line running downwards, and 900
    // gives 1800.
    SetFontDirection(font, face, 2700 - angle10);
}

void SetFontEscapement(vcl::TFont& font, int angle10)
{
    // The sign is reversed: 450 becomes an escapement of -450.
    SetFontDirection(font, font.Handle()->LogFont.lfFaceName, -angle10);
}
