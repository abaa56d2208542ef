/*
 * Formats one album as text lines under many option sets and compares whole lists, then checks the
 * defaults that InitASOptRec fills in.
 */
#include "albums/AlbumFixtures.h"

TEST(AlbumText, FlagsOrderTypesAndSeparators)
{
    // The second track is empty on purpose: its line shows that separators are written for chosen
    // fields even without text.
    const auto album = MakeAlbum(QStringLiteral("Album"), QStringLiteral("Band"),
                                 {{"Title", "Artist", "4:05", "From"}, {"", "", "", ""}});
    struct Case {
        uint8_t items;
        int order;
        const char* separator;
        QStringList lines;
    };
    // 127 chooses everything, and 124 leaves out the two album lines at the top. The number is a
    // prefix without a separator after it, and the track's album stays last in each order. With no
    // track field chosen, each track still gives an empty line.
    const Case cases[] = {
        {127, 0, " ", {"Album", "Band", "1.Title 4:05 Artist From", "2.   "}},
        {aiNumber | aiTitle, 0, "-", {"1.Title", "2."}},
        {aiNumber | aiTitle | aiArtist, 0, "-", {"1.Title-Artist", "2.-"}},
        {aiAlbumTitle | aiTitle, 2, "/", {"Album", "Title", ""}},
        {124, 1, "\t", {"1.4:05\tTitle\tArtist\tFrom", "2.\t\t\t"}},
        {124, 2, " / ", {"1.Title / Artist / 4:05 / From", "2. /  /  / "}},
        {124, 3, "・", {"1.Artist・Title・4:05・From", "2.・・・"}},
        {124, 4, " ", {"1.4:05 Title Artist From", "2.   "}},
        {124, 5, " ", {"1.4:05 Artist Title From", "2.   "}},
        {aiTime | aiAlbum, 0, "_", {"4:05_From", "_"}},
        {aiAlbumTitle | aiAlbumArtist, 0, " ", {"Album", "Band", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "items " << int(c.items) << " order " << c.order);
        TASOptRec options;
        options.Items = c.items;
        options.OrderType = c.order;
        options.Separator = QString::fromUtf8(c.separator);
        // The old line must be gone afterwards, as the list is replaced and not appended to.
        QStringList lines{QStringLiteral("old")};
        FormatAlbumText(*album, lines, options);
        EXPECT_EQ(lines, c.lines);
    }
    TASOptRec defaults;
    defaults.Items = 0;
    InitASOptRec(defaults);
    EXPECT_EQ(defaults.Items, 127);
    EXPECT_EQ(defaults.Separator, QStringLiteral(" "));
    EXPECT_EQ(defaults.OrderType, 0);
}
