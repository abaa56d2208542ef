/*
 * Finds the glyph a font substitutes for a character in vertical text by shaping that one
 * character top to bottom. The constructor builds a HarfBuzz font only when the face lists a
 * 'vert' feature, so lookups on other faces return 0 at once. The family check creates such an
 * object just to ask whether the feature exists.
 */
#include "platform/graphics/FontVerticalForms.h"

#include <QFont>

#include <hb-ot.h>
#include <hb.h>

#include <array>

namespace vcl {

namespace {

constexpr hb_tag_t VertTag = HB_TAG('v', 'e', 'r', 't');
constexpr hb_tag_t Vrt2Tag = HB_TAG('v', 'r', 't', '2');

// HarfBuzz reads the face's tables through Qt's raw font, which keeps them alive.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData)
{
    const auto* font = static_cast<const QRawFont*>(userData);
    char name[4];
    hb_tag_to_string(tag, name);
    // The copy lives on the heap because the blob points into its bytes; the blob's destroy
    // callback frees it.
    auto* table = new QByteArray(font->fontTable(name));
    return hb_blob_create(table->constData(), static_cast<unsigned>(table->size()), HB_MEMORY_MODE_READONLY, table,
                          [](void* data) { delete static_cast<QByteArray*>(data); });
}

bool HasVertFeature(hb_face_t* face)
{
    std::array<hb_tag_t, 64> tags{};
    unsigned offset = 0;
    while (true) {
        unsigned count = static_cast<unsigned>(tags.size());
        const unsigned total = hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GSUB, offset, &count, tags.data());
        for (unsigned i = 0; i < count; ++i)
            if (tags[i] == VertTag)
                return true;
        // Tags arrive in pages of 64: with 100 tags the first pass reads 64, the second 36, and
        // offset 100 ends the loop.
        offset += count;
        if (count == 0 || offset >= total)
            return false;
    }
}

} // namespace

TVerticalForms::TVerticalForms(const QRawFont& font)
{
    if (!font.isValid())
        return;
    // The face reads tables after this call, so it owns a heap copy of the raw font, deleted
    // together with the face.
    hb_face_t* face = hb_face_create_for_tables(ReferenceTable, new QRawFont(font),
                                                [](void* data) { delete static_cast<QRawFont*>(data); });
    FAvailable = HasVertFeature(face);
    if (FAvailable)
        FFont = hb_font_create(face);
    // Drops only this function's reference; FFont holds its own, which keeps the face and the
    // copied raw font alive.
    hb_face_destroy(face);
}

TVerticalForms::~TVerticalForms()
{
    hb_font_destroy(FFont);
}

uint32_t TVerticalForms::VerticalGlyph(char32_t ch) const
{
    if (!FFont)
        return 0;
    hb_codepoint_t nominal = 0;
    if (!hb_font_get_nominal_glyph(FFont, ch, &nominal))
        return 0;
    hb_buffer_t* buffer = hb_buffer_create();
    const hb_codepoint_t code = ch;
    hb_buffer_add_codepoints(buffer, &code, 1, 0, 1);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    // Only the vertical forms: the rotated alternates of 'vrt2' would turn Latin
    // letters that vertical text turns itself.
    const hb_feature_t features[] = {{VertTag, 1, 0, static_cast<unsigned>(-1)},
                                     {Vrt2Tag, 0, 0, static_cast<unsigned>(-1)}};
    hb_shape(FFont, buffer, features, 2);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    // An unchanged glyph means no vertical form: nominal 120 shaped to 950 gives 950, shaped to
    // 120 gives 0. Several glyphs also give 0, since one index cannot express them.
    const uint32_t vertical = count == 1 && glyphs[0].codepoint != nominal ? glyphs[0].codepoint : 0;
    hb_buffer_destroy(buffer);
    return vertical;
}

bool FamilyHasVerticalForms(const QString& family)
{
    QFont font(family);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    const QRawFont raw = QRawFont::fromFont(font);
    // Qt may substitute another family for a missing one, so the resolved name must match before
    // its features count.
    return raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0 &&
           TVerticalForms(raw).Available();
}

} // namespace vcl
