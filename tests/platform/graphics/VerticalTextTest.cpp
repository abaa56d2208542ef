/*
 * Checks how Japanese face names map to installed fonts and how names starting with '@' select
 * vertical text. A name is resolved to a family plus a vertical flag, and the family's font is
 * then asked for vertical glyphs. The last test compares the glyph metrics of a plain face and its
 * '@' form, where glyphs are turned within a frame that still advances along x. The expected
 * families must be installed for these tests to pass.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FontSubstitution.h"
#include "platform/graphics/FontVerticalForms.h"
#include "platform/graphics/Text.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace vcl;

TEST(FontSubstitution, JapaneseFacesResolveToInstalledIpaFonts)
{
    struct TCase {
        QString Face, Family;
        bool Vertical;
    } cases[] = {
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), false},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"), false},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), false},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"), false},
        {QStringLiteral("標準ゴシック"), QStringLiteral("IPAGothic"), false},
        {QStringLiteral("標準明朝"), QStringLiteral("IPAMincho"), false},
        {QStringLiteral("System"), QStringLiteral("IPAGothic"), false},
        {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"), false},
        {QStringLiteral("@ＭＳ 明朝"), QStringLiteral("IPAMincho"), true},
        {QStringLiteral("No Such Face"), QStringLiteral("IPAPGothic"), false},
    };
    for (const TCase& c : cases) {
        // The flag starts as the opposite of the expected value, so a call that leaves it unset
        // fails the case.
        bool vertical = !c.Vertical;
        EXPECT_EQ(FamilyOfFace(c.Face, &vertical), c.Family) << c.Face.toStdString();
        EXPECT_EQ(vertical, c.Vertical) << c.Face.toStdString();
    }
    const QStringList installed = QFontDatabase::families();
    // Qt silently draws with some other font when a family is missing, so each substitute is
    // checked against the installed list.
    for (const TFaceSubstitute& s : FaceSubstitutes())
        EXPECT_TRUE(installed.contains(s.Family)) << s.FaceName.toStdString() << " draws " << s.Family.toStdString();
}

TEST(FontSubstitution, FacesWithVerticalFormsEnumerateInTheirAtForm)
{
    for (const char* name : {"@ＭＳ 明朝", "@ＭＳ Ｐゴシック", "@標準ゴシック", "@IPAGothic", "@IPAexMincho"}) {
        const TFaceInfo* face = FindFace(QString::fromUtf8(name));
        ASSERT_NE(face, nullptr) << name;
        EXPECT_TRUE(face->TrueType) << name;
        EXPECT_EQ(face->Charset, SHIFTJIS_CHARSET) << name;
    }
    EXPECT_EQ(FindFace(QStringLiteral("@DejaVu Sans")), nullptr) << "a face without vertical forms";
    EXPECT_EQ(FindFace(QStringLiteral("@System")), nullptr) << "not TrueType";
    EXPECT_NE(FindFace(QStringLiteral("DejaVu Sans")), nullptr);
    EXPECT_FALSE(FamilyHasVerticalForms(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(FamilyHasVerticalForms(QStringLiteral("No Such Family")));
}

TEST(FontVerticalForms, TheFaceGivesVerticalGlyphsForPunctuationOnly)
{
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("IPAMincho")));
    const TVerticalForms forms(font);
    // Without this stop, a font lacking vertical forms would fail once for every character below.
    ASSERT_TRUE(forms.Available());
    // A non-zero result is the index of a separate vertical glyph; 0 says the character has none.
    for (char32_t ch : {U'、', U'。', U'ー', U'「', U'」', U'…', U'ゃ'})
        EXPECT_NE(forms.VerticalGlyph(ch), 0u) << static_cast<uint32_t>(ch);
    for (char32_t ch : {U'あ', U'漢', U'A', U' '})
        EXPECT_EQ(forms.VerticalGlyph(ch), 0u) << static_cast<uint32_t>(ch);
    // An invalid font must yield an object that can still be asked, and that answers 0 for every
    // lookup tried here.
    EXPECT_FALSE(TVerticalForms(QRawFont()).Available());
    EXPECT_EQ(TVerticalForms(QRawFont()).VerticalGlyph(U'。'), 0u);
}

namespace {

// The glyph metrics of one character on a 40-pixel face.
TGlyphMetrics MetricsOf(const QString& face, char32_t ch)
{
    TBitmap bitmap;
    // Only metrics are requested, so the bitmap merely supplies a canvas and its size does not
    // affect the result.
    bitmap.SetSize(8, 8);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->SetName(face);
    canvas->Font()->SetHeight(-40);
    TGlyphMetrics gm;
    // This is EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    EXPECT_NE(GetGlyphOutline(canvas->Handle(), ch, GGO_METRICS, &gm, 0, nullptr, nullptr), GDI_ERROR);
    return gm;
}

} // namespace

TEST(VerticalFaces, GlyphsInTheFontFrameStandUprightOnceTheLineRunsDown)
{
    const QString plain = QStringLiteral("ＭＳ 明朝"), vertical = QStringLiteral("@ＭＳ 明朝");
    // 一 turned a quarter: tall in the frame, so level on the page.
    EXPECT_GT(MetricsOf(plain, U'一').gmBlackBoxX, 4 * MetricsOf(plain, U'一').gmBlackBoxY);
    // The same stroke's box is now over 4 times as high as wide, the reverse of the plain face
    // above.
    EXPECT_GT(MetricsOf(vertical, U'一').gmBlackBoxY, 4 * MetricsOf(vertical, U'一').gmBlackBoxX);
    // Latin letters keep the baseline's direction.
    EXPECT_EQ(MetricsOf(vertical, U'l').gmBlackBoxY, MetricsOf(plain, U'l').gmBlackBoxY);
    EXPECT_GT(MetricsOf(vertical, U'l').gmBlackBoxY, 3 * MetricsOf(vertical, U'l').gmBlackBoxX);
    // The comma sits low at the start of a horizontal cell; its vertical form at the
    // top right of the upright cell, which is high at the start of the frame.
    EXPECT_LT(MetricsOf(plain, U'、').gmptGlyphOrigin.Y, 10);
    // Y is the height of the glyph's top above the baseline. On the 40-pixel face the comma moves
    // from below 10 to above 25, while X stays under 10, near the start of the advance.
    EXPECT_GT(MetricsOf(vertical, U'、').gmptGlyphOrigin.Y, 25);
    EXPECT_LT(MetricsOf(vertical, U'、').gmptGlyphOrigin.X, 10);
    // The advance remains the full 40-pixel cell, so vertical characters follow one another at the
    // same pitch as horizontal ones.
    EXPECT_EQ(MetricsOf(vertical, U'、').gmCellIncX, 40);
}
