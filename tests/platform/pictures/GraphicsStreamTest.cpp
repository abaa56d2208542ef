/*
 * Checks how fonts and pictures travel as properties of a component in the binary component
 * stream. Two small holder classes publish one object property each through their class
 * information, which WriteComponent and ReadComponent work from. The font test compares the
 * written bytes exactly, while the picture test looks for key parts of them; both then read the
 * stream into a fresh holder.
 */
#include "platform/core/Component.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Cp932.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/pictures/Picture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// A component with a font, as labels and texts have.
class TFontHolder : public TComponent {
    VCL_CLASS(TFontHolder, TComponent)
    using TComponent::TComponent;
    TFont* Font() const { return FFont.get(); }
    // The holder keeps its own font object for life and assigns from the given one, so the passed
    // pointer is not stored.
    void SetFont(TFont* font) { FFont->Assign(font); }

private:
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};

// The information is built once, on first use. The name given here is the prefix of the stored
// names, as in Font.Color.
const TClassInfo& TFontHolder::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TFontHolder>, QStringLiteral("TFontHolder"), [](auto& p) {
        p.template Object<TFont>(QStringLiteral("Font"), &TFontHolder::Font, &TFontHolder::SetFont);
    });
    return info;
}

// One length byte followed by the text, so the text may have at most 255 bytes. An empty text
// gives a single zero byte, which stands for the unnamed component below.
QByteArray Short(const QByteArray& text)
{
    return char(text.size()) + text;
}

} // namespace

TEST(FontStream, TheFontWritesItsPublishedPropertiesInTheLibrarysOrder)
{
    TFontHolder holder(nullptr);
    TMemoryStream stream;
    WriteComponent(stream, holder);
    const QByteArray name = ToCp932(holder.Font()->Name());
    // After the signature, class name and component name, each property is its name, a type byte
    // and the value: 0x07 an identifier, 0x02 a one-byte integer, 0x06 a short string, 0x0B a set.
    // The zero after 0x0B is the empty name that ends the set. The last two zeros end the list of
    // properties and the list of child components. The height is written as one signed byte, so
    // the default must lie between -128 and 127.
    const QByteArray expected = QByteArray("TPF0") + Short("TFontHolder") + Short("")
                                + Short("Font.Charset") + '\x07' + Short("SHIFTJIS_CHARSET")
                                + Short("Font.Color") + '\x07' + Short("clWindowText")
                                + Short("Font.Height") + '\x02' + char(holder.Font()->Height())
                                + Short("Font.Name") + '\x06' + Short(name)
                                + Short("Font.Style") + '\x0B' + '\x00' // Pitch is at its default, Size is not stored
                                + '\x00' + '\x00';
    EXPECT_EQ(QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size())), expected);
    EXPECT_EQ(holder.Font()->Name(), QStringLiteral("ＭＳ Ｐゴシック"));

    holder.Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    holder.Font()->SetHeight(-20);
    TMemoryStream again;
    WriteComponent(again, holder);
    // Writing leaves the position at the end, so the stream is wound back before reading.
    again.SetPosition(0);
    TFontHolder read(nullptr);
    ReadComponent(again, read);
    EXPECT_EQ(read.Font()->Height(), -20);
    EXPECT_TRUE(read.Font()->Style().Contains(TFontStyle::fsBold));
}

namespace {

// A component with a picture, as image objects have.
class TPictureHolder : public TComponent {
    VCL_CLASS(TPictureHolder, TComponent)
    using TComponent::TComponent;
    TPicture* Picture() const { return FPicture.get(); }
    // As with the font, the holder's own picture object stays and only takes over the content.
    void SetPicture(TPicture* picture) { FPicture->Assign(picture); }

private:
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
};

const TClassInfo& TPictureHolder::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TPictureHolder>, QStringLiteral("TPictureHolder"), [](auto& p) {
        p.template Object<TPicture>(QStringLiteral("Picture"), &TPictureHolder::Picture, &TPictureHolder::SetPicture);
    });
    return info;
}

} // namespace

TEST(PictureStream, APictureTravelsAsItsDataPropertyAndAnEmptyOneNotAtAll)
{
    TPictureHolder empty(nullptr);
    TMemoryStream none;
    WriteComponent(none, empty);
    EXPECT_FALSE(QByteArray(none.Memory(), static_cast<qsizetype>(none.Size())).contains("Picture.Data"));

    TPictureHolder holder(nullptr);
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(3, 2);
    bitmap.ScanLine(1)[0] = 0x12; // the blue of the first pixel of the second row
    holder.Picture()->SetGraphic(&bitmap);
    TMemoryStream stream;
    WriteComponent(stream, holder);
    const QByteArray bytes(stream.Memory(), static_cast<qsizetype>(stream.Size()));
    // The type byte 0x0A, a binary block, must follow the name directly.
    EXPECT_TRUE(bytes.contains(Short("Picture.Data") + '\x0A'));
    EXPECT_TRUE(bytes.contains(Short("TBitmap"))); // the class name leads the picture stream

    stream.SetPosition(0);
    TPictureHolder read(nullptr);
    ReadComponent(stream, read);
    ASSERT_NE(read.Picture()->Graphic(), nullptr);
    EXPECT_EQ(read.Picture()->Width(), 3);
    // The marked byte lies in the second row, so a picture that came back with its rows exchanged
    // would fail.
    EXPECT_EQ(read.Picture()->Bitmap()->ScanLine(1)[0], 0x12);
}
