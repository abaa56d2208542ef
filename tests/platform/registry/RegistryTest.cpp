/*
 * Exercises the registry replacement, which keeps each root key in a JSON hive file, and the
 * ini-style class built on top of it. An environment variable names the folder of the hives; the
 * fixture points it at a temporary folder, so tests never touch the user's own settings. Tests
 * mostly work through registry objects that hold a current key, and some also read, replace or
 * damage the hive file directly to check what is stored. Several objects may work on one hive at
 * once, and each must see what the others, or another program, last wrote.
 */
#include "platform/core/Exceptions.h"
#include "platform/registry/RegIniFile.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace vcl;

namespace {

// Every test gets hives of its own in a fresh folder.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        // Saved before the variable is overwritten, so that TearDown can put it back.
        FSavedFolder = qgetenv("LABELDESIGNER_REGISTRY_DIR");
        qputenv("LABELDESIGNER_REGISTRY_DIR", FFolder.path().toUtf8());
    }
    // Needed also after tests that point the variable elsewhere or unset it.
    void TearDown() override { qputenv("LABELDESIGNER_REGISTRY_DIR", FSavedFolder); }

    QString FolderFile(const QString& name) const { return QDir(FFolder.path()).filePath(name); }
    // An unopenable file gives empty bytes, so a missing hive simply fails the comparison or
    // search made on it.
    static QByteArray Contents(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Removes the old file first, so the content arrives in a newly created file. The bytes are
    // flushed when the QFile goes out of scope, so the hive is complete on return.
    static void Replace(const QString& fileName, const QByteArray& bytes)
    {
        QFile::remove(fileName);
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The message of the ERegistryException that Action raises.
    static QString RegistryError(const std::function<void()>& action)
    {
        // Only registry exceptions are caught; another kind escapes and fails the test. Without an
        // exception the returned text matches none of the expected messages.
        try {
            action();
        } catch (const ERegistryException& e) {
            return e.Message();
        }
        return QStringLiteral("(no exception)");
    }

    QTemporaryDir FFolder;
    QByteArray FSavedFolder;
};

} // namespace

TEST_F(RegistryTest, KeysAreCreatedOpenedListedAndDeletedWithTheirSubkeys)
{
    TRegistry reg;
    EXPECT_EQ(reg.ClassName(), "TRegistry");
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.OpenKey("\\Software\\Test", false));
    EXPECT_FALSE(reg.KeyExists("\\Software"));

    // Missing parent keys are created along the way, but nothing is opened, so the current path
    // stays empty.
    EXPECT_TRUE(reg.CreateKey("\\Software\\Test\\Beta\\Deep"));
    EXPECT_TRUE(reg.CreateKey("\\Software\\Test\\alpha"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\Test\\Beta\\Deep"));
    EXPECT_EQ(reg.CurrentPath(), "");

    ASSERT_TRUE(reg.OpenKey("\\Software\\Test", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Test");
    EXPECT_TRUE(reg.HasSubKeys());
    // Subkeys are listed in alphabetical order without regard to case: alpha was created after
    // Beta, and a plain byte comparison would put the capital B first.
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"alpha", "Beta"}));
    reg.WriteString("Kept", "x");

    // Deleting a key takes its subkeys with it, here Deep. The open parent and its value Kept must
    // survive.
    EXPECT_TRUE(reg.DeleteKey("Beta"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Test\\Beta\\Deep"));
    EXPECT_FALSE(reg.DeleteKey("Beta"));
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"alpha"}));
    EXPECT_EQ(reg.ReadString("Kept"), "x");
    // The root itself cannot be deleted.
    EXPECT_FALSE(reg.DeleteKey("\\"));

    // Relative to the key that is open now, so this opens Software\Test\alpha.
    ASSERT_TRUE(reg.OpenKey("alpha", false));
    EXPECT_FALSE(reg.HasSubKeys());
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
    // With no key open there are no names to list, and asking for them is not an error.
    EXPECT_TRUE(reg.GetKeyNames().isEmpty());
}

TEST_F(RegistryTest, PathsAreRelativeToTheCurrentKeyUnlessTheyBeginWithABackslash)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Top", true)); // no key open: from the root
    EXPECT_EQ(reg.CurrentPath(), "Top");
    // The closing backslash is dropped and does not make an empty last part.
    ASSERT_TRUE(reg.OpenKey("Sub\\Leaf\\", true));
    EXPECT_EQ(reg.CurrentPath(), "Top\\Sub\\Leaf");
    EXPECT_TRUE(reg.KeyExists("\\Top\\Sub\\Leaf"));
    // Shows that the relative path above was not taken from the root.
    EXPECT_FALSE(reg.KeyExists("\\Sub"));

    // Creating a relative key leaves the current key where it was.
    EXPECT_TRUE(reg.CreateKey("Child"));
    EXPECT_EQ(reg.CurrentPath(), "Top\\Sub\\Leaf");
    EXPECT_TRUE(reg.KeyExists("\\Top\\Sub\\Leaf\\Child"));

    ASSERT_TRUE(reg.OpenKey("\\Other", true));
    EXPECT_EQ(reg.CurrentPath(), "Other");
    EXPECT_TRUE(reg.KeyExists("\\Other"));
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.CurrentPath(), "Other"); // a failed open keeps the current key
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheCaseTheyWereCreatedWith)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\MixedCase\\Inner", true));
    reg.WriteString("Value", "first");
    // Finds the value written above, since names ignore case, and changes its data but not its
    // spelling.
    reg.WriteString("vALUE", "second");
    EXPECT_EQ(reg.GetValueNames(), QStringList({"Value"}));
    EXPECT_EQ(reg.ReadString("VALUE"), "second");
    EXPECT_TRUE(reg.ValueExists("value"));

    // Opens with the create flag set, yet must find the existing key: a second one in this
    // spelling would not hold "second".
    ASSERT_TRUE(reg.OpenKey("\\MIXEDCASE\\inner", true));
    EXPECT_EQ(reg.ReadString("Value"), "second");
    ASSERT_TRUE(reg.OpenKey("\\mixedcase", false));
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"Inner"}));
    EXPECT_TRUE(reg.DeleteKey("INNER"));
    EXPECT_FALSE(reg.HasSubKeys());
}

TEST_F(RegistryTest, TypedValuesRoundTrip)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Values", true));
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    const QByteArray bytes("\x00\x01\xff\x7f", 4);
    // The empty name stands for the key's default value, which is stored and listed like the
    // others.
    reg.WriteString("", "既定の値");
    reg.WriteString("Empty", "");
    reg.WriteInteger("Min", std::numeric_limits<int32_t>::min());
    reg.WriteInteger("Max", std::numeric_limits<int32_t>::max());
    reg.WriteBool("Yes", true);
    reg.WriteBool("No", false);
    reg.WriteFloat("Pi", 3.141592653589793);
    reg.WriteBinaryData("Bytes", bytes);

    // Values are listed in the order they were written, unlike subkeys, which are sorted.
    EXPECT_EQ(reg.GetValueNames(), QStringList({"", "Empty", "Min", "Max", "Yes", "No", "Pi", "Bytes"}));
    EXPECT_EQ(reg.ReadString(""), "既定の値");
    EXPECT_EQ(reg.ReadString("Empty"), "");
    // An empty string is still a stored value, different from a missing one even though both read
    // as "".
    EXPECT_TRUE(reg.ValueExists("Empty"));
    EXPECT_EQ(reg.ReadInteger("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reg.ReadInteger("Max"), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(reg.ReadBool("Yes"));
    EXPECT_FALSE(reg.ReadBool("No"));
    // Booleans have no type of their own; they are stored as the integers 1 and 0.
    EXPECT_EQ(reg.ReadInteger("Yes"), 1);
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Pi"), 3.141592653589793);
    // Floats are stored as the eight raw bytes of the double. Pi is 0x400921FB54442D18, so the
    // lowest byte, 18, comes first.
    EXPECT_EQ(reg.ReadBinaryData("Pi"), QByteArray::fromHex("182d4454fb210940")); // little-endian double
    EXPECT_EQ(reg.ReadBinaryData("Bytes"), bytes);

    EXPECT_EQ(reg.GetDataType(""), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("Max"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Yes"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Pi"), TRegDataType::rdBinary);
    EXPECT_EQ(reg.GetDataType("Missing"), TRegDataType::rdUnknown);

    reg.WriteInteger("Empty", 5); // a value may change its type
    EXPECT_EQ(reg.GetDataType("Empty"), TRegDataType::rdInteger);
    EXPECT_TRUE(reg.DeleteValue("empty"));
    // The first delete, in another spelling, already removed the value, so this one reports false.
    EXPECT_FALSE(reg.DeleteValue("Empty"));
    EXPECT_FALSE(reg.ValueExists("Empty"));
}

TEST_F(RegistryTest, ReadingAnotherTypeOrAMissingNumberRaises)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Types", true));
    reg.WriteString("Text", "12");
    reg.WriteInteger("Number", 12);
    // Four bytes are too short for a double, so reading a float fails although the type is binary.
    // Reading an integer fails as well, despite the fitting length, because the type decides.
    reg.WriteBinaryData("Short", QByteArray("\x01\x02\x03\x04", 4));

    struct Case {
        const char* Name;
        std::function<void()> Read;
    };
    // The text "12" is not converted to a number, nor the number 12 to text. Missing values raise
    // the same error for the number readers, which here have no default to return.
    const Case cases[] = {
        {"Text", [&] { reg.ReadInteger("Text"); }},
        {"Text", [&] { reg.ReadBool("Text"); }},
        {"Text", [&] { reg.ReadFloat("Text"); }},
        {"Text", [&] { reg.ReadBinaryData("Text"); }},
        {"Number", [&] { reg.ReadString("Number"); }},
        {"Number", [&] { reg.ReadFloat("Number"); }},
        {"Number", [&] { reg.ReadBinaryData("Number"); }},
        {"Short", [&] { reg.ReadFloat("Short"); }},
        {"Short", [&] { reg.ReadInteger("Short"); }},
        {"Short", [&] { reg.ReadString("Short"); }},
        {"Missing", [&] { reg.ReadInteger("Missing"); }},
        {"Missing", [&] { reg.ReadBool("Missing"); }},
        {"Missing", [&] { reg.ReadFloat("Missing"); }},
    };
    // The message begins with the value's name, so each row checks both that the read raises and
    // that the right value is named.
    for (const Case& c : cases)
        EXPECT_EQ(RegistryError(c.Read), QString::fromLatin1(c.Name) + " のデータ型が不正です") << c.Name;

    // A missing string or binary value reads as empty.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_TRUE(reg.ReadBinaryData("Missing").isEmpty());
}

TEST_F(RegistryTest, WritesNeedAKeyOpenForWriting)
{
    TRegistry reg;
    // No key is open yet, so the write has nowhere to go. It must raise, while the reads below
    // just find nothing.
    EXPECT_EQ(RegistryError([&] { reg.WriteString("Name", "x"); }), "Name の値を書き込めません");
    EXPECT_FALSE(reg.ValueExists("Name"));
    EXPECT_EQ(reg.ReadString("Name"), "");

    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Guarded"));
    EXPECT_FALSE(reg.KeyExists("\\Guarded"));
    EXPECT_FALSE(QFile::exists(FolderFile("current-user.json"))); // nothing was created

    ASSERT_TRUE(reg.OpenKey("\\Guarded", true));
    reg.WriteInteger("Count", 3);
    // Opening again on the same object replaces the writable key by a read-only one, and from here
    // on its writes fail.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Guarded"));
    EXPECT_EQ(reg.ReadInteger("Count"), 3);
    EXPECT_EQ(RegistryError([&] { reg.WriteInteger("Count", 4); }), "Count の値を書き込めません");
    EXPECT_EQ(RegistryError([&] { reg.WriteBinaryData("Blob", "x"); }), "Blob の値を書き込めません");
    // Deleting reports false here, where the writes raise.
    EXPECT_FALSE(reg.DeleteValue("Count"));
    EXPECT_EQ(reg.ReadInteger("Count"), 3);

    // A key deleted while open takes no more values.
    ASSERT_TRUE(reg.OpenKey("\\Guarded", false));
    // A second object on the same hive deletes the key while the first still has it open.
    TRegistry other;
    ASSERT_TRUE(other.DeleteKey("\\Guarded"));
    EXPECT_EQ(RegistryError([&] { reg.WriteString("Late", "x"); }), "Late の値を書き込めません");
    // The failed write must not have brought the key back.
    EXPECT_FALSE(reg.KeyExists("\\Guarded"));
}

TEST_F(RegistryTest, HivesAreSeparateAndUnknownRootsHaveNoKeys)
{
    TRegistry user;
    ASSERT_TRUE(user.OpenKey("\\Shared", true));
    user.WriteString("Where", "user");

    TRegistry classes;
    // Each root has its own file, so the same path under another root is a different key.
    classes.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(classes.KeyExists("\\Shared"));
    ASSERT_TRUE(classes.OpenKey("\\Shared", true));
    classes.WriteString("Where", "classes");
    EXPECT_EQ(user.ReadString("Where"), "user");
    EXPECT_EQ(classes.ReadString("Where"), "classes");
    EXPECT_TRUE(Contents(FolderFile("classes-root.json")).contains("classes"));
    EXPECT_FALSE(Contents(FolderFile("current-user.json")).contains("classes"));

    user.SetRootKey(HKEY_CURRENT_USER); // unchanged: the key stays open
    EXPECT_EQ(user.CurrentPath(), "Shared");
    // Moving to another root closes the current key, because its path belongs to the old hive.
    user.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_EQ(user.CurrentPath(), "");

    TRegistry unknown;
    unknown.SetRootKey(0x80000002u);
    EXPECT_FALSE(unknown.OpenKey("\\Shared", true));
    // Under a root without a hive even the root key cannot be opened.
    EXPECT_FALSE(unknown.OpenKey("\\", false));
    // Unlike a failed open, a failed create raises, and the message repeats the path as given,
    // with its leading backslash.
    EXPECT_EQ(RegistryError([&] { unknown.CreateKey("\\New"); }), "キー \\New を作成できません");
}

TEST_F(RegistryTest, WritesAreStoredAtOnceAndTheFileIsReadAgainWhenItChanges)
{
    TRegistry writer;
    TRegistry reader;
    ASSERT_TRUE(writer.OpenKey("\\Persist", true));
    // Opened without the create flag, so this succeeds only if the writer's new key is already
    // visible to other objects.
    ASSERT_TRUE(reader.OpenKey("\\Persist", false));
    writer.WriteString("State", "A");
    EXPECT_EQ(reader.ReadString("State"), "A");

    // Another process rewriting the file: here, the earlier file put back.
    const QString hive = FolderFile("current-user.json");
    // A copy of the hive holding only State "A", taken before the writes below, to be put back
    // later.
    const QByteArray stateA = Contents(hive);
    writer.WriteString("State", "B");
    writer.WriteInteger("Extra", 1);
    EXPECT_EQ(reader.ReadString("State"), "B");
    Replace(hive, stateA);
    // Both objects last saw "B" and get no signal of the change; the read has to notice the new
    // file by itself.
    EXPECT_EQ(reader.ReadString("State"), "A");
    EXPECT_FALSE(reader.ValueExists("Extra"));

    // A write merges into what the file holds now.
    writer.WriteInteger("Later", 2);
    EXPECT_EQ(reader.ReadString("State"), "A");
    EXPECT_EQ(reader.ReadInteger("Later"), 2);
    // The writer itself had written Extra before the older file was put back. Finding it now would
    // mean that the write saved an outdated copy over the newer content.
    EXPECT_FALSE(reader.ValueExists("Extra"));

    // The file is readable UTF-8 text.
    writer.WriteString("日本語", "値");
    EXPECT_TRUE(Contents(hive).contains(QStringLiteral("\"日本語\"").toUtf8()));
}

TEST_F(RegistryTest, AnUnreadableHiveIsKeptAsideBeforeItIsReplaced)
{
    const QString hive = FolderFile("current-user.json");
    // Not valid JSON, so nothing can be read from the hive.
    Replace(hive, "not a hive {");
    TRegistry reg;
    // An unreadable hive acts as an empty one when read, and raises no error.
    EXPECT_FALSE(reg.KeyExists("\\Anything"));
    ASSERT_TRUE(reg.OpenKey("\\Fresh", true));
    reg.WriteInteger("Value", 7);
    // Writing has to replace the unreadable file, so its old bytes are first kept under a second
    // name for recovery.
    EXPECT_EQ(Contents(hive + ".damaged"), "not a hive {");

    // A value of an unknown type makes the file unreadable too.
    Replace(hive, R"({"keys": {"K": {"values": [{"name": "v", "type": "qword", "data": 1}]}}})");
    // The whole hive is rejected because of one value, so even the key around it is not found.
    EXPECT_FALSE(reg.KeyExists("\\K"));
    Replace(hive, R"({"keys": {"K": {"values": [{"name": "v", "type": "dword", "data": 4294967295},
                                                {"name": "b", "type": "binary", "data": "00ff"}]}}})");
    ASSERT_TRUE(reg.OpenKey("\\K", false));
    // Numbers are stored unsigned and read as signed 32-bit, so 4294967295, all bits set, comes
    // back as -1. The capital V also finds the value named v.
    EXPECT_EQ(reg.ReadInteger("V"), -1);
    // Binary data is stored as hex digits, two for each byte.
    EXPECT_EQ(reg.ReadBinaryData("b"), QByteArray("\x00\xff", 2));
}

TEST_F(RegistryTest, TheUsersHiveIsReadableAndWritableByItsOwnerOnly)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString hive = FolderFile("current-user.json");
    TRegistry user;
    ASSERT_TRUE(user.OpenKey("\\Secret", true));
    user.WriteString("Password", "x");
    // On Unix, Qt also reports what the current user may do. Those bits are masked out, which
    // leaves owner, group and others to compare.
    EXPECT_EQ(QFile::permissions(hive) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);

    // A file another program left open to everyone is closed at the next write, and a
    // damaged one is kept aside for the owner alone.
    ASSERT_TRUE(QFile::setPermissions(hive, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The write must not carry the wider permissions over to the new content.
    user.WriteString("Password", "y");
    EXPECT_EQ(QFile::permissions(hive) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    Replace(hive, "not a hive {");
    // The damaged file is made readable by others, so the check on the copy cannot pass by
    // accident.
    ASSERT_TRUE(QFile::setPermissions(hive, ownerOnly | QFileDevice::ReadOther));
    ASSERT_TRUE(user.OpenKey("\\Secret", true));
    user.WriteString("Password", "z");
    EXPECT_EQ(QFile::permissions(hive + ".damaged") & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              ownerOnly);
    EXPECT_EQ(QFile::permissions(hive) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
}

TEST_F(RegistryTest, HiveFilesFollowTheFolderVariable)
{
    EXPECT_EQ(TRegistryStore::HiveFileName(HKEY_CURRENT_USER), FolderFile("current-user.json"));
    EXPECT_EQ(TRegistryStore::HiveFileName(HKEY_CLASSES_ROOT), FolderFile("classes-root.json"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Moved", true));
    reg.WriteString("Here", "yes");
    EXPECT_TRUE(Contents(FolderFile("current-user.json")).contains("Moved"));

    QTemporaryDir second;
    // The folder is changed while the registry object is in use. It must look the folder up again
    // and not hold on to the first one, so \Moved is gone.
    qputenv("LABELDESIGNER_REGISTRY_DIR", second.path().toUtf8());
    EXPECT_FALSE(reg.KeyExists("\\Moved"));
    ASSERT_TRUE(reg.OpenKey("\\Elsewhere", true));
    reg.WriteString("Here", "too");
    EXPECT_TRUE(Contents(QDir(second.path()).filePath("current-user.json")).contains("Elsewhere"));

    // Without the variable the two hives go to different places: the user's to the configuration
    // folder, the classes to the folder of the program.
    qunsetenv("LABELDESIGNER_REGISTRY_DIR");
    EXPECT_EQ(TRegistryStore::HiveFileName(HKEY_CURRENT_USER),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + "/labeldesigner/registry/current-user.json");
    EXPECT_EQ(TRegistryStore::HiveFileName(HKEY_CLASSES_ROOT),
              QCoreApplication::applicationDirPath() + "/classes-root.json");
}

TEST_F(RegistryTest, IniFileKeepsEveryValueAsAString)
{
    // The constructor creates the key and opens it, so it exists before anything is written.
    TRegIniFile ini("Software\\Maker\\Settings");
    EXPECT_EQ(ini.ClassName(), "TRegIniFile");
    EXPECT_EQ(ini.FileName(), "Software\\Maker\\Settings");
    EXPECT_EQ(ini.CurrentPath(), "Software\\Maker\\Settings");
    EXPECT_TRUE(ini.KeyExists("\\Software\\Maker\\Settings"));

    // An empty section name means the key itself and no subkey.
    ini.WriteInteger("", "Width", -120);
    ini.WriteBool("", "On", true);
    ini.WriteBool("", "Off", false);
    ini.WriteString("", "Name", "ラベル");
    EXPECT_EQ(ini.GetDataType("Width"), TRegDataType::rdString);
    // The class name is needed to reach the inherited reader, which takes only a value name and
    // shows the text as it is stored.
    EXPECT_EQ(ini.TRegistry::ReadString("Width"), "-120");
    EXPECT_EQ(ini.TRegistry::ReadString("On"), "1");
    EXPECT_EQ(ini.TRegistry::ReadString("Off"), "0");
    EXPECT_EQ(ini.ReadInteger("", "Width", 0), -120);
    EXPECT_TRUE(ini.ReadBool("", "On", false));
    EXPECT_FALSE(ini.ReadBool("", "Off", true));
    EXPECT_EQ(ini.ReadString("", "Name", "x"), "ラベル");
    EXPECT_EQ(ini.ReadString("", "Missing", "fallback"), "fallback");

    // Each text is read as an integer and twice as a boolean, once with each default. Where the
    // two boolean columns differ, the text was not a number and the default came back.
    struct Case {
        const char* Text;
        int32_t Integer; // read with the default 99
        bool BoolWithTrue;
        bool BoolWithFalse;
    };
    // Both $ and 0x mark hex, so $1F is 16 + 15 = 31, and $FFFFFFFF wraps to -1. A decimal gets no
    // such wrap: 2147483648 is one above the largest value and gives the default 99. A space in
    // front is accepted, one behind is not. Any number but 0 counts as true.
    const Case cases[] = {
        {"0", 0, false, false},     {"1", 1, true, true},        {"7", 7, true, true},
        {"-3", -3, true, true},     {"+4", 4, true, true},       {"$1F", 31, true, true},
        {"0x10", 16, true, true},   {"$FFFFFFFF", -1, true, true}, {"2147483647", 2147483647, true, true},
        {"-2147483648", std::numeric_limits<int32_t>::min(), true, true},
        {"2147483648", 99, true, false}, {"abc", 99, true, false}, {"", 99, true, false},
        {"12abc", 99, true, false}, {" 5", 5, true, true},        {"5 ", 99, true, false},
        {"$", 99, true, false}, {"- 1", 99, true, false},
    };
    for (const Case& c : cases) {
        ini.WriteString("", "Probe", c.Text);
        EXPECT_EQ(ini.ReadInteger("", "Probe", 99), c.Integer) << c.Text;
        EXPECT_EQ(ini.ReadBool("", "Probe", true), c.BoolWithTrue) << c.Text;
        EXPECT_EQ(ini.ReadBool("", "Probe", false), c.BoolWithFalse) << c.Text;
    }

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Maker\\Settings", false));
    // Stores a real integer through the plain class. The ini reader expects a string, so it raises
    // and does not fall back to its default.
    reg.WriteInteger("Typed", 5);
    EXPECT_EQ(RegistryError([&] { ini.ReadInteger("", "Typed", 0); }), "Typed のデータ型が不正です");
}

TEST_F(RegistryTest, IniSectionsAreSubkeys)
{
    TRegIniFile ini("\\Software\\Maker\\Lists");
    // The section does not exist, so the default 42 comes back.
    EXPECT_EQ(ini.ReadInteger("Recent", "Item0", 42), 42);
    EXPECT_FALSE(ini.KeyExists("Recent")); // reading never creates a section

    ini.WriteString("Recent", "Item0", "a.lbl");
    ini.WriteString("Recent", "Item1", "b.lbl");
    ini.WriteInteger("Window", "Left", 10);
    ini.WriteString("", "Top", "value in the key itself");
    EXPECT_TRUE(ini.KeyExists("\\Software\\Maker\\Lists\\Recent"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Recent", "Window"}));
    EXPECT_EQ(ini.ReadSection("recent"), QStringList({"Item0", "Item1"}));
    // Only the values of the key itself are listed; the subkeys Recent and Window are not among
    // them.
    EXPECT_EQ(ini.ReadSection(""), QStringList({"Top"}));
    EXPECT_EQ(ini.ReadString("RECENT", "item1", ""), "b.lbl");
    EXPECT_EQ(ini.ReadInteger("Window", "Left", 0), 10);

    // With two arguments this deletes one value, not a key, and the section stays with its other
    // entry.
    ini.DeleteKey("Recent", "Item0");
    EXPECT_EQ(ini.ReadSection("Recent"), QStringList({"Item1"}));
    // Removes the whole subkey, after which reads in it give their defaults again.
    ini.EraseSection("Recent");
    EXPECT_FALSE(ini.KeyExists("Recent"));
    EXPECT_EQ(ini.ReadString("Recent", "Item1", "gone"), "gone");
    EXPECT_EQ(ini.ReadSections(), QStringList({"Window"}));
    ini.WriteString("Recent", "Item0", "again"); // writing brings the section back
    EXPECT_EQ(ini.ReadString("Recent", "Item0", ""), "again");
    // Reading and writing in sections must leave the current key where it was, or the next section
    // name would be looked up in the wrong place.
    EXPECT_EQ(ini.CurrentPath(), "Software\\Maker\\Lists");
}
