/*
 * Registers an ASCII and a Japanese clipboard format, checks the MIME type each one maps to, and
 * passes data through the clipboard under the Japanese one.
 */
#include "platform/ui/ClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstring>

using namespace vcl;

// X11 names the clipboard's targets by Latin-1 atoms: a Japanese format name would reach
// another program as question marks.
TEST(ClipboardFormatName, ANameBeyondAsciiTravelsPercentEncodedAndStillRoundTrips)
{
    const uint16_t ascii = RegisterClipboardFormat(QStringLiteral("Labels.SheetLabel"));
    EXPECT_EQ(ClipboardFormatMimeType(ascii), QStringLiteral("application/x-qt-windows-mime;value=\"Labels.SheetLabel\""));
    const uint16_t japanese = RegisterClipboardFormat(QStringLiteral("ラベル.SheetLabel"));
    const QString mime = ClipboardFormatMimeType(japanese);
    // Each of the three kana is three bytes in UTF-8, so it becomes three percent groups, while
    // the ASCII rest stays readable.
    EXPECT_EQ(mime, QStringLiteral("application/x-qt-windows-mime;value=\"%E3%83%A9%E3%83%99%E3%83%AB.SheetLabel\""));
    for (QChar c : mime)
        EXPECT_LT(c.unicode(), 0x80);
    // The name comes back decoded, so callers do not see the percent form.
    EXPECT_EQ(GetClipboardFormatName(japanese), QStringLiteral("ラベル.SheetLabel"));

    const QByteArray bytes("face");
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.constData(), static_cast<size_t>(bytes.size()));
    GlobalUnlock(block);
    SetClipboardData(japanese, block);
    EXPECT_TRUE(IsClipboardFormatAvailable(japanese));
    // Reading through Qt with the encoded type checks the name under which the data is really
    // offered.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(mime), bytes);
}
