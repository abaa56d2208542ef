// Our compound files in the other readers on this machine (olefile, gsf), and their
// files in ours.

#include "CompoundFileTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

using namespace cfbtest;

namespace {

// Type, size and SHA-256 of each element by path ("a/b"); storages have size 0 and no hash.
struct TElement {
    QString Type;
    qint64 Size = 0;
    QString Hash;
};
using TListing = std::map<QString, TElement>;

// One line per element, for comparisons that show what differs.
std::string Describe(const TListing& listing)
{
    // The map is sorted by path, so two equal listings give the same text in whatever order they
    // were filled.
    std::string text;
    for (const auto& [path, element] : listing)
        text += (path + " " + element.Type + " " + QString::number(element.Size) + " " + element.Hash + "\n").toStdString();
    return text;
}

QString Sha256(const QByteArray& bytes)
{
    // The digest is lower-case hex, and hashes are compared as text, so the listing script has to
    // write them in the same form.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

const QString python = QStringLiteral("/usr/bin/python3");

QString InteropScript(const QString& name)
{
    // LD_TEST_SOURCE_DIR has to be defined by the build as a string literal with the directory
    // that holds the scripts.
    return QDir(QStringLiteral(LD_TEST_SOURCE_DIR)).filePath(name);
}

// Runs Program and answers its standard output; fails the test when it does not succeed.
QByteArray RunTool(const QString& program, const QStringList& arguments, const QString& workingDirectory = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The sample names are not ASCII. The UTF-8 locale lets the tools print them in the encoding
    // GsfListing decodes.
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    // Waits up to four minutes. QProcess collects the output meanwhile, so a long dump does not
    // block the tool on a full pipe.
    const bool finished = process.waitForFinished(240000);
    const QByteArray output = process.readAllStandardOutput();
    // A failure is recorded but does not end the test. The caller still gets whatever output there
    // was, and an incomplete listing then differs from the expected one.
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return output;
}

// Missing is set only when the answer is false, and names the first tool not found. A Python that
// cannot be started also gives a nonzero result, so it is reported as olefile missing.
bool ToolsPresent(QString& missing)
{
    if (QProcess::execute(python, {"-c", "import olefile"}) != 0)
        missing = "olefile for /usr/bin/python3";
    else if (QFileInfo::exists("/usr/bin/gsf"))
        return true;
    else
        missing = "gsf";
    return false;
}

TListing OlefileListing(const QString& file)
{
    TListing listing;
    // Output that is not a JSON array gives no records, so the listing stays empty and the
    // comparison fails.
    const QJsonArray records = QJsonDocument::fromJson(RunTool(python, {InteropScript("olefile_listing.py"), file})).array();
    for (const QJsonValue& value : records) {
        const QJsonObject record = value.toObject();
        listing[record["path"].toString()] = {record["type"].toString(), record["size"].toInteger(),
                                              record["sha256"].toString()};
    }
    return listing;
}

// The bytes of a gsf hex dump: "offset | hex bytes | text" lines, "XX" past the end.
QByteArray ParseDump(const QByteArray& dump)
{
    QByteArray bytes;
    for (const QByteArray& line : dump.split('\n')) {
        const QList<QByteArray> columns = line.split('|');
        // Lines without all three columns carry no data. The text column may itself contain "|",
        // which only adds columns at the end, and the hex bytes stay in column 1.
        if (columns.size() < 3)
            continue;
        // Runs of blanks are reduced to one before splitting. A column of "4d 5a XX" gives the two
        // bytes 4D and 5A.
        for (const QByteArray& token : columns[1].simplified().split(' ')) {
            if (!token.isEmpty() && token != "XX")
                bytes += char(token.toInt(nullptr, 16));
        }
    }
    return bytes;
}

TListing GsfListing(const QString& file)
{
    TListing listing;
    // The groups are the kind (d or f), the size and the path. The date and time between kind and
    // size may be absent, and the path runs to the end of the line, so it may contain blanks.
    static const QRegularExpression line(
        QStringLiteral(R"(^([df])\s+(?:\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\s+)?(\d+)\s+(.+)$)"));
    for (const QString& text : QString::fromUtf8(RunTool("/usr/bin/gsf", {"list", file})).split('\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch() || match.captured(3) == "*root*")
            continue;
        const bool stream = match.captured(1) == "f";
        TElement element{stream ? "stream" : "storage", match.captured(2).toLongLong(), QString()};
        // The list gives no hash, so each stream is dumped by a run of its own and hashed here.
        if (stream)
            element.Hash = Sha256(ParseDump(RunTool("/usr/bin/gsf", {"dump", file, match.captured(3)})));
        listing[match.captured(3)] = element;
    }
    return listing;
}

// Goes down through the storages and builds paths such as "a/b" from the prefix. A storage that
// does not open ends only the current call, and the callers go on with their remaining elements.
void AddListing(IStorage& storage, const QString& prefix, TListing& listing)
{
    for (const STATSTG& element : Elements(storage)) {
        const QString path = prefix + element.pwcsName;
        if (element.type == STGTY_STREAM) {
            // Size and hash both come from the bytes read, so a stream that reads short shows up
            // as a wrong size.
            const QByteArray contents = ReadStream(storage, element.pwcsName);
            listing[path] = {"stream", contents.size(), Sha256(contents)};
        } else {
            listing[path] = {"storage", 0, QString()};
            TIntf<IStorage> sub;
            ASSERT_EQ(storage.OpenStorage(element.pwcsName, readOnly, sub), S_OK);
            AddListing(*sub, path + "/", listing);
        }
    }
}

// Path separates levels with "/". A storage has to stand before its contents in the table, because
// the writing test opens parents without creating them.
struct TSample {
    QString Path;
    qsizetype Size;  // -1 for a storage
};

// Nested storages, an empty storage, empty streams, sizes about the mini-stream cutoff,
// and one stream large enough for more than 109 FAT sectors.
const TSample samples[] = {
    {"日本語の名前", 4095},
    {"空", 0},
    {"境界4096", 4096},
    {"境界4097", 4097},
    {"小", 1},
    {"大きな流れ", 7600000},
    {"親", -1},
    {"親/子", -1},
    {"親/子/孫", 64},
    {"親/子/空の流れ", 0},
    {"親/中", 63},
    {"空の箱", -1},
};

TListing SampleListing()
{
    TListing listing;
    // The seed counts every sample, storages included. The loops that write the samples count the
    // same way, and without that the hashes would not match. The fifth sample, for example, is
    // always Pattern(1, 5).
    int seed = 0;
    for (const TSample& sample : samples) {
        ++seed;
        if (sample.Size < 0)
            listing[sample.Path] = {"storage", 0, QString()};
        else
            listing[sample.Path] = {"stream", sample.Size, Sha256(Pattern(sample.Size, seed))};
    }
    return listing;
}

TEST(CompoundFileInterop, OurFileListsAndDumpsTheSameInOlefileAndGsf)
{
    QString missing;
    if (!ToolsPresent(missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath("ours.cfb");
    {
        // The root lives only in this scope, so our file is closed before the other readers open
        // it.
        TIntf<IStorage> root = CreateStorageFile(file);
        int seed = 0;
        for (const TSample& sample : samples) {
            ++seed;
            QStringList parts = sample.Path.split('/');
            const QString name = parts.takeLast();
            // Chain holds the root and then each opened parent, so all of them stay open while the
            // element is made in the last one. For "親/子/孫" it holds the root, "親" and "子".
            std::vector<TIntf<IStorage>> chain{root};
            for (const QString& part : parts)
                chain.push_back(SubStorage(*chain.back(), part, false));
            if (sample.Size < 0)
                SubStorage(*chain.back(), name, true);
            else
                WriteStream(*chain.back(), name, Pattern(sample.Size, seed));
        }
    }
    const TListing expected = SampleListing();
    EXPECT_EQ(Describe(OlefileListing(file)), Describe(expected));
    // gsf lists a storage without elements as an empty stream, also in files it wrote itself.
    TListing expectedByGsf = expected;
    for (auto& [path, element] : expectedByGsf) {
        // The added slash keeps a name from matching a longer one that merely starts the same, as
        // "空" does with "空の箱".
        const QString prefix = path + "/";
        const bool hasElements = std::any_of(expected.begin(), expected.end(),
                                             [&](const auto& other) { return other.first.startsWith(prefix); });
        if (element.Type == "storage" && !hasElements)
            element = {"stream", 0, Sha256(QByteArray())};
    }
    EXPECT_EQ(Describe(GsfListing(file)), Describe(expectedByGsf));
}

TEST(CompoundFileInterop, AFileMadeByGsfReadsBackTheSame)
{
    QString missing;
    if (!ToolsPresent(missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    QTemporaryDir dir;
    const QString sources = dir.filePath("src");
    TListing expected;
    int seed = 0;
    for (const TSample& sample : samples) {
        ++seed;
        const QString path = sources + "/" + sample.Path;
        if (sample.Size < 0) {
            ASSERT_TRUE(QDir().mkpath(path));
            expected[sample.Path] = {"storage", 0, QString()};
            continue;
        }
        // The parent directories are made here as well, so a file does not depend on an earlier
        // row for its directory.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        const QByteArray contents = Pattern(sample.Size, seed);
        // The file is closed when Out goes out of scope at the end of each round, so all contents
        // are on disk before gsf runs.
        out.write(contents);
        expected[sample.Path] = {"stream", sample.Size, Sha256(contents)};
    }
    // Only names without a slash are passed on. The nested elements have to come in through their
    // directories.
    QStringList topLevel;
    for (const TSample& sample : samples) {
        if (!sample.Path.contains('/'))
            topLevel << sample.Path;
    }
    const QString file = dir.filePath("gsf.ole");
    // Running in the source directory lets the arguments be bare names, so the elements get the
    // paths used as keys in the expected listing.
    RunTool("/usr/bin/gsf", QStringList{"createole", file} + topLevel, sources);
    EXPECT_EQ(StgIsStorageFile(file), S_OK);
    TIntf<IStorage> root = OpenStorageFile(file);
    // The listing below dereferences Root, so the test stops here if the file did not open.
    ASSERT_TRUE(root);
    TListing ours;
    AddListing(*root, QString(), ours);
    EXPECT_EQ(Describe(ours), Describe(expected));
}

} // namespace
