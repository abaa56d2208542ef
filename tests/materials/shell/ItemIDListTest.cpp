// The item-ID list's byte layout and its arithmetic.

#include "materials/shell/ShellIDFunc.h"

#include <gtest/gtest.h>

namespace {

TItemIDList Folder(const QString& name)
{
    return TItemIDList::Item(TShellItemKind::Folder, name);
}

TItemIDList Path(std::initializer_list<const char*> names)
{
    TItemIDList list = TItemIDList::Desktop();
    for (const char* name : names)
        list = ConcatIDLists(list, Folder(QString::fromUtf8(name)));
    return list;
}

TEST(ItemIDList, KeepsTheLayoutOfCountsAndTerminator)
{
    const TItemIDList item = TItemIDList::Item(TShellItemKind::File, QStringLiteral("é.txt"));
    // count 9 (2 + kind + 6 bytes of UTF-8), kind 8, name, zero count.
    EXPECT_EQ(item.Bytes(), QByteArray("\x09\x00\x08\xC3\xA9.txt\x00\x00", 11));
    EXPECT_EQ(item.Kind(0), TShellItemKind::File);
    EXPECT_EQ(item.Name(0), QStringLiteral("é.txt"));
    EXPECT_EQ(TItemIDList::Desktop().Bytes(), QByteArray(2, '\0'));
    EXPECT_TRUE(TItemIDList().IsNull());
}

TEST(ItemIDList, ArithmeticOverNullDesktopAndDeeperLists)
{
    struct TCase {
        const char* what;
        TItemIDList list;
        int count, size, firstSize, nextCount, parentCount;
        QString last;
    };
    const TItemIDList ab = Path({"a", "bb"});
    const TCase cases[] = {
        // Parent and next of null are null (-1); of the desktop: no parent, next itself.
        {"null", TItemIDList(), -1, 0, 0, -1, -1, QString()},
        {"desktop", TItemIDList::Desktop(), 0, 2, 0, 0, -1, QString()},
        {"one item", Path({"a"}), 1, 6, 6, 0, -1, QStringLiteral("a")},
        {"two items", ab, 2, 11, 6, 1, 1, QStringLiteral("bb")},
        {"three items", Path({"a", "bb", "ccc"}), 3, 17, 6, 2, 2, QStringLiteral("ccc")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IDListItemCount(c.list), c.count);
        EXPECT_EQ(IDListSize(c.list), c.size);
        EXPECT_EQ(FirstItemSize(c.list), c.firstSize);
        EXPECT_EQ(IDListItemCount(NextItem(c.list)), c.nextCount);
        EXPECT_EQ(IDListItemCount(ParentIDList(c.list)), c.parentCount);
        EXPECT_EQ(LastItem(c.list).Name(0), c.last);
        EXPECT_EQ(IDListItemCount(LastItem(c.list)), c.last.isEmpty() ? -1 : 1);
        EXPECT_EQ(IDListItemCount(CopyFirstItem(c.list)), c.count > 0 ? 1 : -1);
    }
    EXPECT_EQ(ParentIDList(Path({"a", "bb", "ccc"})), ab);
    EXPECT_EQ(NextItem(ab), Path({"bb"}));
    EXPECT_TRUE(NextNonEmptyItem(Path({"a"})).IsNull());
    EXPECT_EQ(NextNonEmptyItem(ab), Path({"bb"}));
    EXPECT_EQ(CopyFirstItem(ab), Path({"a"}));
}

TEST(ItemIDList, ConcatenationJoinsWithoutTheFirstTerminator)
{
    EXPECT_EQ(ConcatIDLists(Path({"a"}), Path({"bb", "ccc"})), Path({"a", "bb", "ccc"}));
    EXPECT_EQ(ConcatIDLists(TItemIDList::Desktop(), Path({"a"})), Path({"a"}));
    EXPECT_EQ(ConcatIDLists(Path({"a"}), TItemIDList::Desktop()), Path({"a"}));
    EXPECT_TRUE(ConcatIDLists(TItemIDList(), Path({"a"})).IsNull());
    EXPECT_TRUE(ConcatIDLists(Path({"a"}), TItemIDList()).IsNull());
}

TEST(ItemIDList, RefusesMalformedBytesAndNamesBeyondTheCount)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"no terminator", QByteArray("\x04\x00\x07x", 4)},
        {"count past the end", QByteArray("\x09\x00\x07x\x00\x00", 6)},
        {"count below an item's least", QByteArray("\x02\x00\x00\x00", 4)},
        {"unknown kind", QByteArray("\x04\x00\x63x\x00\x00", 6)},
        {"bytes after the terminator", QByteArray("\x00\x00\x01", 3)},
        {"half a terminator", QByteArray("\x04\x00\x07x\x00", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(TItemIDList::FromBytes(c.bytes).IsNull());
    }
    EXPECT_EQ(TItemIDList::FromBytes(Path({"a", "bb"}).Bytes()), Path({"a", "bb"}));
    EXPECT_FALSE(TItemIDList::Item(TShellItemKind::Folder, QString(0xFFFF - 3, u'x')).IsNull());
    EXPECT_TRUE(TItemIDList::Item(TShellItemKind::Folder, QString(0xFFFF - 2, u'x')).IsNull());
}

} // namespace
