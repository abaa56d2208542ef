/*
 * Checks how MIME data on Qt's clipboard appears as Windows clipboard formats, and how a metafile
 * loads itself from it. Each test offers a list of types with their bytes, then asks the clipboard
 * wrapper for its formats or assigns it to a metafile.
 */
#include "support/ApplicationFixture.h"
#include "support/MetafileRecords.h"

#include "platform/graphics/GraphicsExceptions.h"
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vcl;
using namespace metafiletest;

namespace {

// Puts the MIME types with their data on Qt's clipboard, as another program would.
void Offer(std::initializer_list<std::pair<QString, QByteArray>> entries)
{
    auto* data = new QMimeData;
    for (const auto& [mime, bytes] : entries)
        data->setData(mime, bytes);
    // Qt's clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray Emf()
{
    return TEmfWriter().Finish(TRect{0, 0, 1000, 500});
}

QByteArray Wmf()
{
    return TWmfWriter().Finish(TRect{0, 0, 300, 200}, 1440);
}

class ClipboardTest : public ::testing::Test {
protected:
    // The clipboard is shared by the whole process, so it is emptied to keep one test's data out
    // of the next.
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(ClipboardTest, WindowsMetafilesAreMetafilePicturesNotBitmaps)
{
    Offer({{QStringLiteral("image/x-wmf"), Wmf()}, {QStringLiteral("image/png"), QByteArray("png")}});
    const std::vector<uint16_t> formats = Clipboard()->Formats();
    // The WMF type also begins with "image/", yet it must not be listed as a bitmap. The formats
    // follow the order offered.
    EXPECT_EQ(formats, (std::vector<uint16_t>{CF_METAFILEPICT, CF_BITMAP}));
    EXPECT_EQ(Clipboard()->GetAsData(CF_METAFILEPICT), Wmf());
}

TEST_F(ClipboardTest, PlainTextIsListedAsTextInTheClipboardsOrder)
{
    Offer({{QStringLiteral("image/png"), QByteArray("png")}, {QStringLiteral("text/plain"), QByteArray("abc")}});
    EXPECT_EQ(Clipboard()->Formats(), (std::vector<uint16_t>{CF_BITMAP, CF_TEXT}));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
}

TEST_F(ClipboardTest, AMetafileTakesTheEnhancedFormFirstThenTheWindowsForm)
{
    const struct {
        std::initializer_list<std::pair<QString, QByteArray>> offered;
        bool enhanced;
    } cases[] = {
        {{{QStringLiteral("image/x-wmf"), Wmf()}, {QStringLiteral("image/x-emf"), Emf()}}, true},
        {{{QStringLiteral("image/x-wmf"), Wmf()}}, false},
    };
    for (const auto& c : cases) {
        Offer(c.offered);
        TMetafile metafile;
        metafile.Assign(Clipboard());
        EXPECT_FALSE(metafile.Empty()) << c.enhanced;
        EXPECT_EQ(metafile.Enhanced(), c.enhanced);
    }
    Offer({{QStringLiteral("text/plain"), QByteArray("x")}});
    TMetafile metafile;
    // Text gives a metafile nothing to load, so the assignment raises and the target stays empty.
    EXPECT_THROW(metafile.Assign(Clipboard()), EInvalidGraphic);
    EXPECT_TRUE(metafile.Empty());
}

} // namespace
