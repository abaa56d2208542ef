/*
 * Checks both directions of the CSV helpers: album rows built from a store under changing column
 * options, and lines split into fields and unquoted. The row cases share a store of two albums
 * whose texts contain commas and quotes, the characters that force a field to be enclosed.
 */
#include "albums/AlbumFixtures.h"

#include "albums/UCsvUtil.h"

namespace {

class CsvRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Albums = std::make_unique<TAlbums>(Folder.File(QStringLiteral("Albums.dat")), false);
        Albums->StoreAlbum(*MakeAlbum(QStringLiteral("Best, Vol.1"), QStringLiteral("X"), {{"A", "", "3:00", ""}}), -1);
        Albums->StoreAlbum(*MakeAlbum(QStringLiteral("12\" single"), QStringLiteral("say \"hi\", all"),
                                      {{"7\" EP", "a,b", "", "\"q\""}}),
                           -1);
    }

    ScratchFolder Folder;
    // Declared after Folder and therefore destroyed first, so the store is closed before its
    // folder is removed.
    std::unique_ptr<TAlbums> Albums;
};

} // namespace

TEST_F(CsvRows, RowsByKindsOrderAndSwitches)
{
    struct Case {
        const char* what;
        std::function<void(TCsvOptions&)> options;
        int album;
        QStringList rows;
    };
    // Rows come as heading, album, tracks. The number column has an empty heading and holds "アルバム"
    // in the album's row. Moving or switching off a kind affects all rows alike. An enclosed field
    // doubles its inner quotes, so 12" single becomes "12"" single".
    const Case cases[] = {
        {"all kinds in kind order", [](TCsvOptions&) {}, 0,
         {",タイトル,時間,アーティスト,アルバム", "アルバム,\"Best, Vol.1\",,X,", "1,A,3:00,,"}},
        {"the title moved first", [](TCsvOptions& o) { o.Order.swapItemsAt(0, 1); }, 0,
         {"タイトル,,時間,アーティスト,アルバム", "\"Best, Vol.1\",アルバム,,X,", "A,1,3:00,,"}},
        {"No. switched off", [](TCsvOptions& o) { o.Enabled[ckNumber] = false; }, 0,
         {"タイトル,時間,アーティスト,アルバム", "\"Best, Vol.1\",,X,", "A,3:00,,"}},
        {"quotes are enclosed and doubled", [](TCsvOptions& o) { o.Enabled[ckTime] = false; }, 1,
         {",タイトル,アーティスト,アルバム", "アルバム,\"12\"\" single\",\"say \"\"hi\"\", all\",",
          "1,\"7\"\" EP\",\"a,b\",\"\"\"q\"\"\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCsvOptions options;
        c.options(options);
        EXPECT_EQ(CsvAlbumRows(*Albums, c.album, options, true, true), c.rows);
    }
    TCsvOptions options;
    // The two switches drop the heading and the album's row, leaving only the track.
    EXPECT_EQ(CsvAlbumRows(*Albums, 0, options, false, false), QStringList{QStringLiteral("1,A,3:00,,")});
    // Moving the fifth kind to the front pushes the number from column 0 to column 1.
    options.Order.move(4, 0);
    EXPECT_EQ(ColumnOfKind(ckAlbum, options), 0);
    EXPECT_EQ(ColumnOfKind(ckNumber, options), 1);
}

TEST(CsvSplit, FieldsKeepTheirQuotesUntilUnquoted)
{
    struct Case {
        const char* line;
        QStringList fields;
        QStringList unquoted;
    };
    // Quotes enclose a field only when they open it, so those in say "hi" are plain text. An empty
    // line still gives one empty field, and four quotes in a row unquote to a single one.
    const Case cases[] = {
        {"a,\"b,c\",d", {"a", "\"b,c\"", "d"}, {"a", "b,c", "d"}},
        {"", {""}, {""}},
        {",,", {"", "", ""}, {"", "", ""}},
        {"1,\"12\"\" single\",\"7\"\" EP\"", {"1", "\"12\"\" single\"", "\"7\"\" EP\""}, {"1", "12\" single", "7\" EP"}},
        {"say \"hi\",x", {"say \"hi\"", "x"}, {"say \"hi\"", "x"}},
        {"a\"b,c", {"a\"b", "c"}, {"a\"b", "c"}},
        {"\"\",\"\"\"\"", {"\"\"", "\"\"\"\""}, {"", "\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // SplitCsvLine appends to the list it is given, so the comparisons skip this first entry.
        QStringList fields{QStringLiteral("kept")};
        SplitCsvLine(fields, QString::fromUtf8(c.line));
        EXPECT_EQ(fields.mid(1), c.fields);
        QStringList unquoted;
        for (const QString& field : fields.mid(1))
            unquoted << UnquoteCsvField(field);
        EXPECT_EQ(unquoted, c.unquoted);
    }
    QStringList many;
    QStringList parts;
    for (int i = 0; i < 100; ++i)
        parts << QStringLiteral("field%1").arg(i);
    // A line of a hundred fields checks that none are lost in a long row.
    SplitCsvLine(many, parts.join(QLatin1Char(',')));
    EXPECT_EQ(many, parts);
}
