/*
 * Measures and draws text whose letters are pictures. A character becomes a glyph number, the font
 * number turns that into a picture index, and the picture's proportions give the width at the
 * current height. All fonts share one file image pack, which is made on first use and lives until
 * FinalizeImageFont. Because a picture is known only by its place in the sorted file list, that
 * order decides which letter appears.
 */
#include "document/text/UImageFont.h"

#include "document/text/UTextUtil.h"

#include "imaging/UFileImagePack.h"

#include "foundation/UAppFrame.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/MathUtil.h"

#include <QCoreApplication>
#include <QDirIterator>

#include <algorithm>
#include <memory>

const vcl::TClassInfo& TImageFont::StaticClassInfo()
{
    using T = TImageFont;
    // The default of 16 must stay equal to the initial FHeight: a height at its default is left
    // out of the stream, so a loaded object then keeps the value it was constructed with.
    static const vcl::TClassInfo info(std::in_place_type<TImageFont>, QStringLiteral("TImageFont"), [](auto& p) {
        p.Integer(QStringLiteral("FontNo"), &T::FontNo, &T::SetFontNo);
        p.Integer(QStringLiteral("Height"), &T::Height, &T::SetHeight).Default(16);
    });
    return info;
}

namespace {

constexpr vcl::TColor GlyphTransparentColor = 0xF0F0F0;
constexpr int GlyphCacheLimit = 64;

std::unique_ptr<TFileImagePack> GlyphPack;

// The folder of the glyph pictures, located as a material; empty when it is not found.
QString LocateImageFontFolder()
{
    QString folder = ExpandMacroString(QStringLiteral("$(ImageFontFolder:inessential)"));
    if (folder.isEmpty())
        folder = QStringLiteral("Data\\Font");
    QString found;
    if (AppFrame)
        AppFrame->FindCDFile(folder, QStringLiteral("飾り文字データ"), found);
    return found;
}

// Every file of Folder and its sub-folders, sorted by full path.
void ListGlyphFiles(const QString& folder, vcl::TStrings& files)
{
    // The directory iterator promises no order, and a picture's index is its place in this list,
    // so the list is sorted. Accepting duplicates keeps entries that compare equal, which would
    // otherwise drop out and shift every later picture.
    vcl::TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetDuplicates(vcl::TDuplicates::dupAccept);
    QDirIterator entries(vcl::ToNativePath(folder), QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext())
        sorted.Add(vcl::FromNativePath(entries.next()));
    files.Assign(&sorted);
}

} // namespace

QStringView ImageFontGlyphs()
{
    // 26 + 26 + 10 + 2 characters, which must agree with ImageFontGlyphCount. The string is static
    // because callers receive only a view of it.
    static const QString glyphs = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?");
    return glyphs;
}

int GlyphIndex(QStringView ch)
{
    // A character of two UTF-16 units, such as a surrogate pair, has no glyph. The search is
    // case-sensitive: 'A' is 0, 'a' is 26, '0' is 52 and '?' is 63.
    if (ch.size() != 1)
        return -1;
    return static_cast<int>(ImageFontGlyphs().indexOf(ch.front()));
}

TFileImagePack& ImageFontPack()
{
    if (!GlyphPack) {
        // Kept before it is filled: the locator's prompt runs the event loop, and a paint
        // meanwhile finds the pack (still empty) instead of making a second one.
        GlyphPack = std::make_unique<TFileImagePack>(nullptr);
        // Freed at the latest when the application object goes, before its Qt resources.
        static bool postRoutineAdded = false;
        // The flag outlives the pack, so a pack freed and made again does not register the routine
        // a second time.
        if (!postRoutineAdded) {
            qAddPostRoutine(FinalizeImageFont);
            postRoutineAdded = true;
        }
        GlyphPack->SetCacheLimit(GlyphCacheLimit);
        GlyphPack->SetTransparent(true);
        GlyphPack->SetTransparentColor(GlyphTransparentColor);
        const QString folder = LocateImageFontFolder();
        if (!folder.isEmpty())
            ListGlyphFiles(folder, *GlyphPack->FileList());
    }
    return *GlyphPack;
}

void FinalizeImageFont()
{
    // References handed out by ImageFontPack dangle from here on, so callers should fetch the pack
    // anew and not keep it.
    GlyphPack.reset();
}

TImageFont::TImageFont() : FNotifier(this)
{
}

TImageFont::~TImageFont() = default;

bool TImageFont::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IBroadcaster>(&FNotifier, iid, out) || inherited::GetInterface(iid, out);
}

void TImageFont::AssignTo(vcl::TPersistent* dest) const
{
    auto* target = dynamic_cast<TImageFont*>(dest);
    if (!target) {
        inherited::AssignTo(dest);
        return;
    }
    // Each setter announces its own change, so a copy that alters both values notifies twice.
    target->SetFontNo(FFontNo);
    target->SetHeight(FHeight);
}

void TImageFont::SetFontNo(int value)
{
    if (value == FFontNo)
        return;
    FFontNo = value;
    FNotifier.Changed();
}

void TImageFont::SetHeight(int value)
{
    if (value == FHeight)
        return;
    FHeight = value;
    FNotifier.Changed();
}

int TImageFont::PictureIndex(int glyph) const
{
    const int64_t count = ImageFontPack().GetCount();
    if (count == 0)
        return -1;
    // The product is taken in 64 bits so that a large font number cannot overflow. The remainder
    // keeps the sign of the dividend: with 128 pictures, glyph 5 of font 0 gives 5 - 64 = -59,
    // which becomes 69.
    const int64_t index = (glyph + int64_t{FFontNo} * ImageFontGlyphCount - ImageFontGlyphCount) % count;
    return static_cast<int>(index < 0 ? index + count : index);
}

int TImageFont::PictureOf(QStringView ch) const
{
    const int glyph = GlyphIndex(ch);
    // A missing glyph must stop here, because PictureIndex would wrap -1 round to some valid
    // picture.
    return glyph < 0 ? -1 : PictureIndex(glyph);
}

vcl::TSize TImageFont::GetCharSize(QStringView ch) const
{
    const int picture = PictureOf(ch);
    if (picture >= 0) {
        const vcl::TRect rect = ImageFontPack().GetImageRect(picture);
        const int width = rect.Right - rect.Left;
        const int height = rect.Bottom - rect.Top;
        // A picture without a size would mean dividing by zero, so it gets the fallback width. A
        // 40 x 80 picture at height 16 is 8 wide; a character without a picture is 16 / 3 = 5.
        if (width > 0 && height > 0)
            return {vcl::MulDiv(width, FHeight, height), FHeight};
    }
    return {FHeight / 3, FHeight};
}

vcl::TSize TImageFont::TextExtent(QStringView text) const
{
    vcl::TSize extent{0, 0};
    for (const QStringView ch : SplitChars(text)) {
        const vcl::TSize size = GetCharSize(ch);
        extent.cx += size.cx;
        extent.cy = std::max(extent.cy, size.cy);
    }
    return extent;
}

int TImageFont::DrawChar(vcl::TCanvas& canvas, int x, QStringView ch, int y) const
{
    const vcl::TSize size = GetCharSize(ch);
    const int picture = PictureOf(ch);
    // A space has no glyph, so it paints nothing but still advances.
    if (picture >= 0)
        ImageFontPack().StretchDraw(canvas, vcl::TRect{x, y, x + size.cx, y + size.cy}, picture);
    return size.cx;
}

void TImageFont::TextOut(vcl::TCanvas& canvas, int x, QStringView text, int y) const
{
    for (const QStringView ch : SplitChars(text))
        x += DrawChar(canvas, x, ch, y);
}

void TImageFont::Preload() const
{
    ImageFontPack().GetImageHeight(PictureIndex(0));
}
