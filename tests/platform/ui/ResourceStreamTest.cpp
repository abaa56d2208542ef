/*
 * Checks how a resource name and type become a path, and how TResourceStream reads the resource
 * found there. TModuleResources supplies the resources for the reading tests, so a stream is made
 * only after it and after its Error has been checked.
 */
#include "platform/core/ResourceStream.h"

#include "support/ModuleResources.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(ResourceStreamTest, ModuleResourcePathsAreUpperCasedWithNumbersForIdentifiers)
{
    // The type comes before the name in the path. Text is upper-cased, and a number is written as
    // # and its digits.
    EXPECT_EQ(ModuleResourcePath(QStringLiteral("Logo"), RT_BITMAP), QStringLiteral(":/resources/#2/LOGO"));
    EXPECT_EQ(ModuleResourcePath(QStringLiteral("frame"), QStringLiteral("cbm")), QStringLiteral(":/resources/CBM/FRAME"));
    EXPECT_EQ(ModuleResourcePath(uint16_t(101), RT_ICON), QStringLiteral(":/resources/#3/#101"));
}

TEST(ResourceStreamTest, ReadsACopyOfTheModuleResource)
{
    TModuleResources resources({{QStringLiteral("resources/#2/LOGO"), QByteArray("BITMAPDATA")}});
    ASSERT_TRUE(resources.Error().isEmpty()) << resources.Error().toStdString();

    TResourceStream stream(QStringLiteral("logo"), RT_BITMAP);
    EXPECT_EQ(stream.Size(), 10);
    EXPECT_EQ(stream.Position(), 0);
    char bytes[16] = {};
    EXPECT_EQ(stream.Read(bytes, 6), 6);
    EXPECT_EQ(QByteArray(bytes, 6), QByteArray("BITMAP"));
    // Six of the ten bytes are gone, so a request for 16 gives the 4 that remain, and the next one
    // gives 0 instead of failing.
    EXPECT_EQ(stream.Read(bytes, 16), 4);
    EXPECT_EQ(stream.Read(bytes, 16), 0);
    // Four back from the end of 10 is position 6, the D that begins "DATA".
    EXPECT_EQ(stream.Seek(-4, TSeekOrigin::soEnd), 6);
    EXPECT_EQ(stream.Read(bytes, 1), 1);
    EXPECT_EQ(bytes[0], 'D');
    EXPECT_THROW(stream.Write("x", 1), EStreamError);
}

TEST(ResourceStreamTest, MissingResourceRaisesResNotFound)
{
    TModuleResources resources({{QStringLiteral("resources/CBM/FRAME"), QByteArray("x")}});
    // Stops here if the set-up failed, since the missing resource expected below would then prove
    // nothing.
    ASSERT_TRUE(resources.Error().isEmpty()) << resources.Error().toStdString();
    try {
        // FRAME does exist, but under the type CBM, so a lookup has to match the type as well as
        // the name.
        TResourceStream stream(QStringLiteral("FRAME"), RT_BITMAP);
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("FRAME リソースが見つかりません"));
    }
    // A type is a folder of resources, not a resource.
    EXPECT_THROW(TResourceStream(QString(), QStringLiteral("CBM")), EResNotFound);
}
