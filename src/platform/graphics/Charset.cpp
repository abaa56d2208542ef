/*
 * Supplies the table that translates between character-set numbers and their identifier names,
 * built once on first use and shared by all callers.
 */
#include "platform/graphics/Charset.h"

namespace vcl {

const TIdentMap& CharsetIdents()
{
    // A character set added to the header needs an entry here too, at the place its number gives
    // it, since the table is kept in ascending order: GREEK_CHARSET (161) stands between
    // CHINESEBIG5_CHARSET (136) and TURKISH_CHARSET (162).
    static const TIdentMap idents(QStringLiteral("TFontCharset"), {
        {ANSI_CHARSET, QStringLiteral("ANSI_CHARSET")},
        {DEFAULT_CHARSET, QStringLiteral("DEFAULT_CHARSET")},
        {SYMBOL_CHARSET, QStringLiteral("SYMBOL_CHARSET")},
        {MAC_CHARSET, QStringLiteral("MAC_CHARSET")},
        {SHIFTJIS_CHARSET, QStringLiteral("SHIFTJIS_CHARSET")},
        {HANGEUL_CHARSET, QStringLiteral("HANGEUL_CHARSET")},
        {JOHAB_CHARSET, QStringLiteral("JOHAB_CHARSET")},
        {GB2312_CHARSET, QStringLiteral("GB2312_CHARSET")},
        {CHINESEBIG5_CHARSET, QStringLiteral("CHINESEBIG5_CHARSET")},
        {GREEK_CHARSET, QStringLiteral("GREEK_CHARSET")},
        {TURKISH_CHARSET, QStringLiteral("TURKISH_CHARSET")},
        {VIETNAMESE_CHARSET, QStringLiteral("VIETNAMESE_CHARSET")},
        {HEBREW_CHARSET, QStringLiteral("HEBREW_CHARSET")},
        {ARABIC_CHARSET, QStringLiteral("ARABIC_CHARSET")},
        {BALTIC_CHARSET, QStringLiteral("BALTIC_CHARSET")},
        {RUSSIAN_CHARSET, QStringLiteral("RUSSIAN_CHARSET")},
        {THAI_CHARSET, QStringLiteral("THAI_CHARSET")},
        {EASTEUROPE_CHARSET, QStringLiteral("EASTEUROPE_CHARSET")},
        {OEM_CHARSET, QStringLiteral("OEM_CHARSET")},
    });
    return idents;
}

} // namespace vcl
