#include "platform/core/Cp932.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(Cp932, RoundTripsJapaneseTextWithItsWindowsMappings)
{
    // U+FF5E (fullwidth tilde) and U+2460 (circled one) are the Windows forms of the code page.
    const QString text = QStringLiteral("表示～①ｱA");
    const QByteArray bytes = ToCp932(text);
    EXPECT_EQ(bytes, QByteArray("\x95\x5C\x8E\xA6\x81\x60\x87\x40\xB1\x41"));
    EXPECT_EQ(FromCp932(bytes), text);
    EXPECT_EQ(Cp932Length(text), 10);
}

TEST(Cp932, LimitsCountBytesAndNeverCutACharacter)
{
    const QString text = QStringLiteral("aあいb");
    const struct { int max; const char* expected; } cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "aあ"}, {4, "aあ"}, {5, "aあい"}, {6, "aあいb"}, {99, "aあいb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncateToCp932Bytes(text, c.max), QString::fromUtf8(c.expected)) << c.max;
    EXPECT_EQ(Cp932ByteOffset(text, 2), 3); // "い" begins at byte 3
    EXPECT_TRUE(IsCp932LeadByte(0x95));
    EXPECT_FALSE(IsCp932LeadByte(0x5C));
    EXPECT_FALSE(IsCp932LeadByte(0xB1)); // a half-width katakana is one byte
}
