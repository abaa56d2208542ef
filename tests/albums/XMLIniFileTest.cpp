/*
 * Checks the XML-backed settings object made by CreateXMLIniFile, where a section is an element
 * and a value is an attribute of it. The parameterized cases each run one step on a new file and
 * compare the whole document as text, which pins down line feeds as well as elements. The separate
 * tests cover typed reads with defaults, and saving and loading through a scratch folder. There
 * the object takes paths from File, while the helpers and xmllint take the Native form of the same
 * path.
 */
#include "albums/AlbumFixtures.h"

#include "albums/UmXMLIniFile.h"

#include "platform/core/Cp932.h"
#include "platform/core/OleError.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>

#include <functional>

namespace {

// Gives the whole document for a section at any depth, since it climbs from the section's node to
// the document that owns it. The indent of -1 makes Qt add no whitespace, so line feeds in the
// result are text nodes of the document itself.
QString Text(ImXMLIniSection& section)
{
    QDomNode node;
    vcl::OleCheck(section.GetNode(node));
    return (node.isDocument() ? node.toDocument() : node.ownerDocument()).toString(-1);
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void; a file that does not
// open is reported and gives empty bytes.
QByteArray ReadBytes(const QString& nativePath)
{
    QFile file(nativePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A failed ASSERT leaves only this helper, and the calling test goes on.
void WriteBytes(const QString& nativePath, const QByteArray& bytes)
{
    QFile file(nativePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct TEdgeCase {
    // Becomes part of the gtest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::function<void(ImXMLIniFile& file)> Step;
    const char* Expected; // the document afterwards
};

class XMLIniFileTest : public ::testing::TestWithParam<TEdgeCase> {};

} // namespace

TEST_P(XMLIniFileTest, GivesTheDocumentOfItsStep)
{
    const vcl::TIntf<ImXMLIniFile> file = CreateXMLIniFile();
    GetParam().Step(*file);
    EXPECT_EQ(Text(*file), QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sections, XMLIniFileTest,
    ::testing::Values(
        TEdgeCase{"NestedPathCreatesEachElementAfterALineFeed",
                  [](ImXMLIniFile& file) {
                      vcl::TIntf<ImXMLIniSection> b;
                      // Opening a missing path creates it, with a line feed before each new
                      // element but none before the closing tags.
                      vcl::OleCheck(file.OpenSection(QStringLiteral("a\\b"), b));
                      vcl::OleCheck(b->WriteString(QStringLiteral("v"), QStringLiteral("1")));
                  },
                  "<root>\n<a>\n<b v=\"1\"/></a></root>"},
        TEdgeCase{"ABackslashStartsAtTheDocument",
                  [](ImXMLIniFile& file) {
                      vcl::TIntf<ImXMLIniSection> a, root;
                      vcl::OleCheck(file.OpenSection(QStringLiteral("a"), a));
                      // The leading backslash makes the path start above the root element, so
                      // "\root" called on a finds the root itself and b is written there, not
                      // below a.
                      vcl::OleCheck(a->OpenSection(QStringLiteral("\\root"), root));
                      vcl::OleCheck(root->WriteBool(QStringLiteral("b"), true));
                      vcl::OleCheck(a->WriteBool(QStringLiteral("c"), false));
                  },
                  "<root b=\"1\">\n<a c=\"0\"/></root>"},
        TEdgeCase{"AssignAppendsCopiesOfChildrenInOrderAndAttributes",
                  [](ImXMLIniFile& file) {
                      QDomDocument other;
                      other.setContent(QStringLiteral("<x k=\"v\"><first/><second n=\"2\"/></x>"));
                      // The element x itself is not copied: its attributes and children move into
                      // the root, which keeps its own name.
                      vcl::OleCheck(file.Assign(other.documentElement()));
                  },
                  "<root k=\"v\"><first/><second n=\"2\"/></root>"},
        TEdgeCase{"MarkupInValuesIsKeptAsText",
                  [](ImXMLIniFile& file) {
                      vcl::OleCheck(file.WriteString(QStringLiteral("t"), QStringLiteral("<a & \"b\">")));
                  },
                  "<root t=\"&lt;a &amp; &quot;b&quot;>\"/>"},
        TEdgeCase{"EraseAndListsWorkOnDirectChildren",
                  [](ImXMLIniFile& file) {
                      vcl::TIntf<ImXMLIniSectionList> tracks;
                      vcl::OleCheck(file.Sections(QStringLiteral("track"), tracks));
                      vcl::TIntf<ImXMLIniSection> added;
                      for (int i = 0; i < 3; ++i) {
                          vcl::OleCheck(tracks->Add(added));
                          vcl::OleCheck(added->WriteInteger(QStringLiteral("n"), i));
                      }
                      // The index counts from 0, so this removes the track with n = 1. Its line
                      // feed stays behind, which explains the empty line in the expected text; the
                      // erased "gone" likewise leaves the line feed before the closing root tag.
                      vcl::OleCheck(tracks->Delete(1));
                      vcl::TIntf<ImXMLIniSection> other;
                      vcl::OleCheck(file.OpenSection(QStringLiteral("gone"), other));
                      vcl::OleCheck(file.EraseSection(QStringLiteral("gone")));
                  },
                  "<root>\n<track n=\"0\"/>\n\n<track n=\"2\"/>\n</root>"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(XMLIniFile, TypedValuesFallBackToTheDefaultForTextsThatDoNotConvert)
{
    const vcl::TIntf<ImXMLIniFile> file = CreateXMLIniFile();
    vcl::OleCheck(file->WriteString(QStringLiteral("x"), QStringLiteral("x")));
    vcl::OleCheck(file->WriteFloat(QStringLiteral("f"), 2.5));
    vcl::OleCheck(file->WriteDateTime(QStringLiteral("d"), vcl::EncodeDate(2026, 12, 28) + vcl::EncodeTime(3, 4, 5, 0)));
    // This and the later variables start with a value other than the expected one, so a read that
    // leaves its output untouched is noticed.
    int32_t number = 0;
    vcl::OleCheck(file->ReadInteger(QStringLiteral("x"), 7, number));
    EXPECT_EQ(number, 7);
    bool flag = false;
    vcl::OleCheck(file->ReadBool(QStringLiteral("missing"), true, flag));
    EXPECT_TRUE(flag);
    double value = 0;
    vcl::OleCheck(file->ReadFloat(QStringLiteral("f"), 0, value));
    // 2.5 has an exact binary form, so strict equality is fine here. The date below is compared
    // with a tolerance of 1e-6 days, about 0.09 seconds.
    EXPECT_EQ(value, 2.5);
    vcl::TDateTime when = 0;
    vcl::OleCheck(file->ReadDateTime(QStringLiteral("d"), 0, when));
    EXPECT_NEAR(when, vcl::EncodeDate(2026, 12, 28) + vcl::EncodeTime(3, 4, 5, 0), 1e-6);
    vcl::OleCheck(file->ReadDate(QStringLiteral("x"), 1.0, when));
    EXPECT_EQ(when, 1.0);
    QString names;
    vcl::OleCheck(file->GetValueNames(names));
    // Every name ends with CR LF, the last one too, so the split yields an extra empty string,
    // which sorting puts first. Sorting also keeps the check independent of the attribute order.
    QStringList sorted = names.split(QStringLiteral("\r\n"));
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"", "d", "f", "x"})) << "each name followed by CR LF";
    bool exists = true;
    vcl::OleCheck(file->SectionExists(QStringLiteral("a\\b"), exists));
    EXPECT_FALSE(exists);
    EXPECT_EQ(Text(*file).count(QStringLiteral("<a")), 0) << "SectionExists creates nothing";
}

TEST(XMLIniFile, SavesShiftJisThatXmllintReadsAndLoadsItBack)
{
    ScratchFolder folder;
    const vcl::TIntf<ImXMLIniFile> file = CreateXMLIniFile();
    vcl::TIntf<ImXMLIniSection> album;
    vcl::OleCheck(file->OpenSection(QStringLiteral("album"), album));
    // Mixes characters that need escaping in XML with ①, which code page 932 has but strict
    // Shift_JIS lacks.
    const QString title = QStringLiteral("曲名 <&> ①");
    vcl::OleCheck(album->WriteString(QStringLiteral("title"), title));
    // Neither character exists in code page 932, so they cannot be stored as plain bytes of that
    // encoding, yet they must come back unchanged.
    vcl::OleCheck(album->WriteString(QStringLiteral("rare"), QStringLiteral("\u00E9\U0001F600")));
    vcl::OleCheck(file->SaveToFile(folder.File(QStringLiteral("saved.xml"))));

    const QByteArray bytes = ReadBytes(folder.Native(QStringLiteral("saved.xml")));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"));
    EXPECT_TRUE(bytes.contains(vcl::ToCp932(QStringLiteral("曲名"))));
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), folder.Native(QStringLiteral("saved.xml"))});
    // Needs xmllint on the search path: if it cannot start, this fails the test rather than
    // skipping the check.
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // A second object, so the values read below can only come from the saved file.
    const vcl::TIntf<ImXMLIniFile> loaded = CreateXMLIniFile();
    vcl::OleCheck(loaded->LoadFromFile(folder.File(QStringLiteral("saved.xml"))));
    vcl::TIntf<ImXMLIniSection> back;
    vcl::OleCheck(loaded->OpenSection(QStringLiteral("album"), back));
    EXPECT_EQ(ReadXMLString(*back, QStringLiteral("title")), title);
    EXPECT_EQ(ReadXMLString(*back, QStringLiteral("rare")), QStringLiteral("\u00E9\U0001F600"));
}

TEST(XMLIniFile, SavingKeepsAnExistingDeclarationWithShiftJisAsItsEncoding)
{
    ScratchFolder folder;
    // The three escaped bytes are 曲 in UTF-8, so loading has to follow the declared encoding,
    // although saving writes Shift_JIS.
    WriteBytes(folder.Native(QStringLiteral("in.xml")),
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><top a=\"\xE6\x9B\xB2\"/>");
    const vcl::TIntf<ImXMLIniFile> file = CreateXMLIniFile();
    vcl::OleCheck(file->LoadFromFile(folder.File(QStringLiteral("in.xml"))));
    QString name;
    vcl::OleCheck(file->GetName(name));
    EXPECT_EQ(name, QStringLiteral("top"));
    EXPECT_EQ(ReadXMLString(*file, QStringLiteral("a")), QStringLiteral("曲"));
    vcl::OleCheck(file->SaveToFile(folder.File(QStringLiteral("out.xml"))));
    const QByteArray bytes = ReadBytes(folder.Native(QStringLiteral("out.xml")));
    EXPECT_TRUE(bytes.startsWith("<?xml version=")) << bytes.left(80).toStdString();
    // Looks for both parts separately, so their order within the declaration does not matter.
    EXPECT_TRUE(bytes.left(80).contains("encoding=\"Shift_JIS\"") && bytes.left(80).contains("standalone"));
    // The old declaration has to be changed in place; adding a second one would make the XML
    // malformed.
    EXPECT_EQ(bytes.count("<?xml"), 1);

    // A missing file changes nothing; a file without an element gets "root".
    vcl::OleCheck(file->LoadFromFile(folder.File(QStringLiteral("missing.xml"))));
    // The load of the missing file also has to report success, as its result passes through
    // OleCheck.
    EXPECT_EQ(ReadXMLString(*file, QStringLiteral("a")), QStringLiteral("曲"));
    WriteBytes(folder.Native(QStringLiteral("empty.xml")), "not xml");
    // Unlike a missing file, one that exists but cannot be parsed discards the document with top,
    // again without an error result.
    vcl::OleCheck(file->LoadFromFile(folder.File(QStringLiteral("empty.xml"))));
    vcl::OleCheck(file->GetName(name));
    EXPECT_EQ(name, QStringLiteral("root"));
}
