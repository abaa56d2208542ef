/*
 * Exercises string lists: order and duplicates, index errors, attached objects, the text forms,
 * change events and storage in streams and files. Most tests fill a list, apply an operation and
 * compare the snapshot that Lines takes; MessageOf turns an expected exception into its message so
 * that it can be compared as text. TCountingList separates internal change calls from fired
 * events. TLinesHolder puts a list inside a component, which allows a component stream that breaks
 * off to be tried.
 */
#include "platform/core/Component.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/StringList.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Copies line by line through the TStrings interface, so the snapshot does not follow later
// changes to the list.
QStringList Lines(const TStrings& list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

// Clears first, then goes through Add, so a sorted list would put each line in its sorted place.
void Fill(TStrings& list, const QStringList& lines)
{
    list.Clear();
    for (const QString& line : lines)
        list.Add(line);
}

// Only an exception of type E, or one derived from it, is caught; another type leaves the function
// and fails the test. If nothing is raised, the marker text differs from the expected message and
// the comparison fails.
template <class E>
QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("(no exception)");
}

// Counts its Changed calls beside the events.
class TCountingList : public TStringList {
public:
    int ChangedCalls = 0;

protected:
    // Counts the call and passes it on. The base class decides whether OnChange fires.
    void Changed() override
    {
        ++ChangedCalls;
        TStringList::Changed();
    }
};

// A component that publishes a string list, for reading lines from a component stream.
class TLinesHolder : public TComponent {
    VCL_CLASS(TLinesHolder, TComponent)
    using TComponent::TComponent;

    // The holder keeps ownership; callers must not delete the list.
    TStringList* Lines() const { return FLines.get(); }
    // Copies the contents into the holder's own list instead of keeping the pointer, so the caller
    // still owns the list passed in.
    void SetLines(TStringList* lines) { FLines->Assign(lines); }

private:
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
};

// Written out by hand because the class publishes a property. The description is built once, on
// the first call, and ties the name "Lines" to the getter and setter through which a component
// stream reaches the list.
const TClassInfo& TLinesHolder::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TLinesHolder>, QStringLiteral("TLinesHolder"), [](auto& p) {
        p.template Object<TStringList>(QStringLiteral("Lines"), &TLinesHolder::Lines, &TLinesHolder::SetLines);
    });
    return info;
}

} // namespace

TEST(StringList, SortedListsKeepOrderAndFindByBinarySearch)
{
    TStringList list;
    Fill(list, {QStringLiteral("pear"), QStringLiteral("Apple"), QStringLiteral("fig")});
    // Turning sorting on orders the lines already present. From then on Add chooses the place and
    // returns it.
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (QStringList{"Apple", "fig", "pear"}));
    EXPECT_EQ(list.Add(QStringLiteral("banana")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("PEAR")), 3); // case is ignored by default
    EXPECT_EQ(list.IndexOf(QStringLiteral("kiwi")), -1);
    int index = -1;
    // On a miss Find still sets the index, to the place where the text would go: "grape" belongs
    // between "fig" at 2 and "pear" at 3, hence 3.
    EXPECT_FALSE(list.Find(QStringLiteral("grape"), index));
    EXPECT_EQ(index, 3);

    // Insert, Put and Move let the caller choose what stands where, which could break the order
    // that the binary search needs. A sorted list refuses them and stays unchanged.
    EXPECT_EQ(MessageOf<EStringListError>([&] { list.Insert(0, QStringLiteral("x")); }),
              QStringLiteral("ソートされたリストに対しては実行できません"));
    EXPECT_THROW(list.Put(0, QStringLiteral("x")), EStringListError);
    EXPECT_THROW(list.Move(0, 2), EStringListError);
    EXPECT_EQ(Lines(list), (QStringList{"Apple", "banana", "fig", "pear"}));
    list.CustomSort([](TStringList&, int, int) { return 0; }); // a sorted list stays as it is
    EXPECT_EQ(list.Strings(0), QStringLiteral("Apple"));
}

TEST(StringList, DuplicatesOfASortedList)
{
    // Case is ignored, so "b" duplicates the "B" already in the list {a, B}. An accepted duplicate
    // goes in before its equal, at index 1; an ignored one returns the index of "B", also 1;
    // dupError raises and adds nothing.
    const struct { TDuplicates mode; QStringList after; bool fails; } cases[] = {
        {TDuplicates::dupIgnore, {"a", "B"}, false},
        {TDuplicates::dupAccept, {"a", "b", "B"}, false},
        {TDuplicates::dupError, {"a", "B"}, true},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.mode);
        list.Add(QStringLiteral("B"));
        list.Add(QStringLiteral("a"));
        if (c.fails) {
            EXPECT_EQ(MessageOf<EStringListError>([&] { list.Add(QStringLiteral("b")); }),
                      QStringLiteral("重複は許されていません"));
        } else {
            EXPECT_EQ(list.Add(QStringLiteral("b")), 1); // the existing line's index, or the new line's
        }
        EXPECT_EQ(Lines(list), c.after) << int(c.mode);
    }
    TStringList unsorted; // duplicates matter only to sorted lists
    unsorted.SetDuplicates(TDuplicates::dupError);
    unsorted.Add(QStringLiteral("x"));
    // The second "x" is appended at index 1 although the mode is dupError.
    EXPECT_EQ(unsorted.Add(QStringLiteral("x")), 1);
}

TEST(StringList, CaseSensitiveListsTellCasesApartAndSortAgain)
{
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add(QStringLiteral("A"));
    list.Add(QStringLiteral("b"));
    // Equal to "A" while case is ignored, so it is inserted in front of it.
    list.Add(QStringLiteral("a"));
    EXPECT_EQ(Lines(list), (QStringList{"a", "A", "b"}));
    list.Exchange(0, 1); // Exchange ignores the order: "A", "a", "b"
    // Changing the case rule of a sorted list sorts it again, which also repairs the order that
    // Exchange disturbed. Without this the binary search would run over lines ordered by another
    // rule.
    list.SetCaseSensitive(true);
    EXPECT_EQ(Lines(list), (QStringList{"a", "A", "b"})); // lower case first
    EXPECT_EQ(list.IndexOf(QStringLiteral("A")), 1);
    // Only "b" is in the list, and it no longer matches "B".
    EXPECT_EQ(list.IndexOf(QStringLiteral("B")), -1);

    TStringList plain;
    Fill(plain, {QStringLiteral("Abc")});
    EXPECT_EQ(plain.IndexOf(QStringLiteral("aBC")), 0);
    // The setting governs searches in unsorted lists as well.
    plain.SetCaseSensitive(true);
    EXPECT_EQ(plain.IndexOf(QStringLiteral("aBC")), -1);
}

TEST(StringList, IndexErrorsNameTheIndex)
{
    TStringList list;
    Fill(list, {QStringLiteral("a"), QStringLiteral("b")});
    // All actions share one list of two lines, so each has to fail without changing it. Insert
    // accepts 0 to 2 and refuses 3, while the target of Move must be an existing line, so 2 is
    // already out of range.
    const struct { std::function<void()> action; int index; } cases[] = {
        {[&] { (void)list.Strings(2); }, 2},
        {[&] { (void)list.Objects(-1); }, -1},
        {[&] { list.Delete(5); }, 5},
        {[&] { list.Insert(3, QString()); }, 3},
        {[&] { list.Put(-2, QString()); }, -2},
        {[&] { list.Exchange(0, 7); }, 7},
        {[&] { list.Move(0, 2); }, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf<EStringListError>(c.action),
                  QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(c.index));
    EXPECT_EQ(Lines(list), (QStringList{"a", "b"})); // a failed Move loses nothing
    list.Insert(2, QStringLiteral("c"));           // the end is a valid place to insert
    EXPECT_EQ(list.Strings(2), QStringLiteral("c"));
}

TEST(StringList, ObjectsTravelWithTheirLines)
{
    // The objects live on the stack and are declared before the list, so they outlive it. The list
    // only refers to them and must not free them.
    TObject one, two, three;
    TStringList list;
    list.AddObject(QStringLiteral("one"), &one);
    list.AddObject(QStringLiteral("two"), &two);
    list.InsertObject(0, QStringLiteral("three"), &three);
    // The lines stand as three, one, two. Move gives one, two, three, and Exchange then gives two,
    // one, three.
    list.Move(0, 2);
    list.Exchange(0, 1);
    EXPECT_EQ(Lines(list), (QStringList{"two", "one", "three"}));
    EXPECT_EQ(list.Objects(0), &two);
    EXPECT_EQ(list.Objects(2), &three);
    EXPECT_EQ(list.IndexOfObject(&one), 1);
    // Detaches the object from its line; the line itself stays.
    list.PutObject(1, nullptr);
    EXPECT_EQ(list.IndexOfObject(&one), -1);

    TStringList copy;
    copy.Add(QStringLiteral("old"));
    // Replaces the old content, so "old" is gone, and brings the objects along.
    copy.Assign(&list);
    EXPECT_TRUE(copy.Equals(list));
    EXPECT_EQ(copy.Objects(2), &three);
    // Appends three lines behind the three already there. Index 3 is thus the first line of the
    // source again, with its object.
    copy.AddStrings(list);
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy.Objects(3), &two);
    copy.Put(0, QStringLiteral("TWO"));
    EXPECT_FALSE(copy.Equals(list)); // Equals compares exactly
    copy.Assign(&copy);               // assigning a list to itself keeps it
    EXPECT_EQ(copy.Count(), 6);
    // A null source raises an exception; it does not count as an empty list.
    EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

TEST(StringList, CustomSortSeesTheLinesWhereTheyStand)
{
    TStringList list;
    Fill(list, {"ccc", "a", "bbbb", "dd", "eeeee", "f", "gg"});
    // The comparison receives indices, so during the sort each line must be readable at the index
    // passed for it. A positive result puts the second line first: for "ccc" against "bbbb" it is
    // 4 - 3 = 1, and "bbbb" goes ahead.
    list.CustomSort([](TStringList& l, int i, int j) {
        return int(l.Strings(j).size() - l.Strings(i).size()); // longest first
    });
    // The lengths 5, 4 and 3 occur once each, so these three places are certain. After them "dd"
    // ties with "gg" and "a" with "f".
    EXPECT_EQ(Lines(list).mid(0, 3), (QStringList{"eeeee", "bbbb", "ccc"}));
    for (int i = 1; i < list.Count(); ++i) // lines of equal length may come in any order
        EXPECT_GE(list.Strings(i - 1).size(), list.Strings(i).size()) << i;
    list.Sort();
    EXPECT_EQ(Lines(list), (QStringList{"a", "bbbb", "ccc", "dd", "eeeee", "f", "gg"}));
}

TEST(StringList, CommaTextQuotesWhatItMust)
{
    // A single empty line is written as a pair of quotes to tell it from a list without lines; two
    // empty lines need none, because the comma shows them. Blanks, tabs, commas and double quotes
    // cause quoting, and a double quote inside is doubled. Single quotes mean nothing here.
    const struct { QStringList lines; QString text; } cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", ""}, "a,"},
        {{"a", "", "b"}, "a,,b"},
        {{"plain", "日本語"}, "plain,日本語"},
        {{"a b"}, "\"a b\""},
        {{" lead"}, "\" lead\""},
        {{"x,y"}, "\"x,y\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"a\"", "'q'"}, "\"a\"\"\",'q'"},
    };
    for (const auto& c : cases) {
        TStringList list;
        Fill(list, c.lines);
        EXPECT_EQ(list.CommaText(), c.text) << c.text.toStdString();
        TStringList back;
        // Reading the text back must give the same lines, whichever quoting was used.
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Lines(back), c.lines) << c.text.toStdString();
    }
}

TEST(StringList, CommaTextReading)
{
    // Blanks around items are dropped, and a text of blanks alone gives no items. A closing quote
    // ends its item even without a delimiter, so "a"b gives two items. An unclosed quote runs to
    // the end of the text. The length 6 is passed because the text contains a zero character,
    // which would otherwise end the literal early.
    const struct { QString text; QStringList lines; } cases[] = {
        {"", {}},
        {"   ", {}},
        {"  a , b  ", {"a", "b"}},
        {"a b\tc", {"a", "b", "c"}},       // blanks end unquoted items
        {",", {"", ""}},
        {"a,  ,b", {"a", "", "b"}},
        {"a, ", {"a"}},                    // a delimiter only adds an empty item as the last character
        {"\"x \"\"y\"\"\" , z", {"x \"y\"", "z"}},
        {"\"a\"b", {"a", "b"}},
        {"\"unclosed item", {"unclosed item"}},
        {QString::fromLatin1("a,b\0,c", 6), {"a", "b"}}, // a zero character ends the text
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text.toStdString();
    }
}

TEST(StringList, DelimitedTextUsesTheListsDelimiterAndQuote)
{
    TStringList list;
    list.SetDelimiter(QLatin1Char(';'));
    list.SetQuoteChar(QLatin1Char('\''));
    Fill(list, {"a;b", "c,d", "it's", "e f"});
    // Quoting follows the delimiter and quote character of the list: "a;b" needs quotes, "c,d"
    // does not, the quote in "it's" is doubled, and the blank in "e f" still forces quotes.
    EXPECT_EQ(list.DelimitedText(), QStringLiteral("'a;b';c,d;'it''s';'e f'"));
    // CommaText works with comma and double quote whatever the list has set, so now "c,d" is
    // quoted and "a;b" is not.
    EXPECT_EQ(list.CommaText(), QStringLiteral("a;b,\"c,d\",it's,\"e f\""));
    EXPECT_EQ(list.Delimiter(), QLatin1Char(';')); // CommaText leaves them alone
    TStringList back;
    back.Assign(&list); // delimiter and quote character come along
    back.SetDelimitedText(list.DelimitedText());
    EXPECT_EQ(Lines(back), Lines(list));
}

TEST(StringList, TextEndsLinesWithCrLfAndReadsAnyLineEnd)
{
    TStringList list;
    Fill(list, {"a", "", "日本"});
    // The last line gets its line end too, and an empty line is a line end alone.
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\n\r\n日本\r\n"));
    // CR LF is one line end, but LF CR and CR CR are two, so "d\n\re" gives "d", an empty line and
    // "e". A line end at the close of the text adds no further line. A zero character ends the
    // text, as "b\0c" shows.
    const struct { QString text; QStringList lines; } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"one", {"one"}},
        {"a\r\nb\nc\rd\n\re\r\n", {"a", "b", "c", "d", "", "e"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {QString::fromLatin1("a\nb\0c\nd", 7), {"a", "b"}},
    };
    for (const auto& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text.toStdString();
    }
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    // Lines split at the first "=", so the value of "Path=a=b" is "a=b". "=anonymous" has an empty
    // name and is found by it. "plain" has no name at all, so the search for the empty name passes
    // it by although it comes first.
    Fill(list, {"Width=10", "plain", "=anonymous", "Path=a=b"});
    EXPECT_EQ(list.Values(QStringLiteral("WIDTH")), QStringLiteral("10"));
    EXPECT_EQ(list.Values(QStringLiteral("path")), QStringLiteral("a=b"));
    EXPECT_EQ(list.Values(QString()), QStringLiteral("anonymous"));
    EXPECT_EQ(list.Values(QStringLiteral("plain")), QString());
    EXPECT_EQ(list.Names(1), QString());
    EXPECT_EQ(list.Names(3), QStringLiteral("Path"));
    EXPECT_EQ(list.ValueFromIndex(3), QStringLiteral("a=b"));
    EXPECT_EQ(list.ValueFromIndex(1), QString()); // a line without "=" has no value
    EXPECT_EQ(list.IndexOfName(QStringLiteral("pATH")), 3);

    // The whole line is rewritten, so the name takes the case used here: "Width=10" becomes
    // "width=20". "Height" is not there yet and is added at the end.
    list.SetValues(QStringLiteral("width"), QStringLiteral("20"));
    list.SetValues(QStringLiteral("Height"), QStringLiteral("5"));
    list.SetValues(QStringLiteral("PATH"), QString()); // an empty value deletes the line
    // There is no such line to delete, and none is added for the empty value.
    list.SetValues(QStringLiteral("none"), QString());
    EXPECT_EQ(Lines(list), (QStringList{"width=20", "plain", "=anonymous", "Height=5"}));

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetValues(QStringLiteral("b"), QStringLiteral("1"));
    sorted.SetValues(QStringLiteral("a"), QStringLiteral("2"));
    EXPECT_EQ(Lines(sorted), (QStringList{"a=2", "b=1"}));
    // New names may be added to a sorted list, but changing an existing value would rewrite a line
    // in place, which a sorted list refuses. The old line stays.
    EXPECT_THROW(sorted.SetValues(QStringLiteral("a"), QStringLiteral("3")), EStringListError);
    EXPECT_EQ(Lines(sorted), (QStringList{"a=2", "b=1"}));
}

TEST(StringList, ChangeEventsFireOnceAroundNestedUpdates)
{
    TCountingList list;
    int changing = 0;
    int changed = 0;
    list.OnChanging = [&](TObject* sender) { EXPECT_EQ(sender, &list); ++changing; };
    list.OnChange = [&](TObject* sender) { EXPECT_EQ(sender, &list); ++changed; };

    list.Add(QStringLiteral("a"));
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);

    // With nested updates OnChanging fires once at the start and OnChange once at the end, however
    // many changes lie between. The inner EndUpdate fires nothing, so the count still stands at 1
    // after the Delete.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add(QStringLiteral("b"));
    list.EndUpdate();
    list.Delete(0);
    EXPECT_EQ(changed, 1);
    list.EndUpdate();
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    // The two additions and the deletion account for three of the calls, and the fourth comes from
    // closing the update.
    EXPECT_EQ(list.ChangedCalls, 4); // every change calls Changed; only the outermost EndUpdate fires

    // Each of these three calls alters several lines but counts as one change, so both counters go
    // from 2 to 5.
    list.SetText(QStringLiteral("x\ny\nz"));
    list.Move(0, 2);
    list.SetCommaText(QStringLiteral("p,q"));
    EXPECT_EQ(changing, 5);
    EXPECT_EQ(changed, 5);

    list.EndUpdate(); // unbalanced: ignored, and events still fire afterwards
    list.Clear();
    EXPECT_EQ(changed, 6);
    list.Clear(); // nothing to clear, nothing changes
    EXPECT_EQ(changed, 6);
}

TEST(StringList, LinesThatBreakOffInAComponentStreamEndTheirUpdate)
{
    TLinesHolder written(nullptr);
    written.Lines()->SetText(QStringLiteral("one\r\ntwo\r\n"));
    TMemoryStream whole;
    WriteComponent(whole, written);
    const QByteArray bytes(whole.Memory(), qsizetype(whole.Size()));
    TMemoryStream cut;
    // Cuts the data just after the first letter of "two": the first line is complete and the
    // second breaks off inside its text.
    cut.WriteBuffer(bytes.constData(), int32_t(bytes.indexOf("two") + 1));
    cut.SetPosition(0);

    TLinesHolder read(nullptr);
    int changes = 0;
    read.Lines()->OnChange = [&](TObject*) { ++changes; };
    // The failure comes in the middle of the list, after "one" has been stored. That line is kept.
    EXPECT_THROW(ReadComponent(cut, read), EReadError);
    EXPECT_EQ(Lines(*read.Lines()), QStringList{QStringLiteral("one")});
    EXPECT_EQ(changes, 1);    // the update ended with the failure
    // If the failed read had left the update open, this Add would change the list without firing
    // the event.
    read.Lines()->Add(QStringLiteral("three"));
    EXPECT_EQ(changes, 2);
}

TEST(StringList, StreamsAndFilesHoldCp932Lines)
{
    TStringList list;
    Fill(list, {"ラベル", "a"});
    TMemoryStream stream;
    // Put in front to show that saving starts at the current position and leaves earlier bytes
    // alone.
    stream.WriteBuffer("##", 2);
    list.SaveToStream(stream);
    // Each of the three katakana takes two bytes, and the lines end in CR LF. The second byte of a
    // character can be an ASCII value, such as 0x78 here, so the bytes cannot be searched like
    // plain ASCII.
    EXPECT_EQ(QByteArray(stream.Memory(), int(stream.Size())), QByteArray("##\x83\x89\x83\x78\x83\x8b\r\na\r\n"));

    TStringList loaded;
    // Skips the two marker bytes, which would otherwise become part of the first line.
    stream.SetPosition(2);
    loaded.LoadFromStream(stream); // from the position on
    EXPECT_EQ(Lines(loaded), Lines(list));

    QTemporaryDir dir;
    // The name uses backslashes, so saving and loading by name both have to convert it.
    const QString name = dir.filePath(QStringLiteral("lines.txt")).replace(QLatin1Char('/'), QLatin1Char('\\'));
    list.SaveToFile(name);
    loaded.Clear();
    loaded.LoadFromFile(name);
    EXPECT_EQ(Lines(loaded), Lines(list));

    EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("missing.txt"))), EFOpenError);
    // The file is opened before the old lines are dropped, so a failed load leaves the list as it
    // was.
    EXPECT_EQ(Lines(loaded), Lines(list));
    TFileStream readOnly(name, fmOpenRead);
    // A stream that cannot be written to raises an error, so the caller learns that nothing was
    // saved.
    EXPECT_THROW(list.SaveToStream(readOnly), EWriteError);
}
