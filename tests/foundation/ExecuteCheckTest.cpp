/*
 * Checks the conditions a program tests before it starts: colours, user rights, a printer and a
 * single running instance. The fixture supplies a frame whose message boxes are recorded and
 * answered by the test, while probes and the global hooks stand in for the machine. Instance locks
 * are real files in a scratch folder, and a second holder is played within the same process.
 */
#include "foundation/UAppFrameHooks.h"
#include "foundation/UExecuteCheck.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/storage/PosixFile.h"

#include "support/ApplicationFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>

#include <vector>

using vcl::TBitBtnKind;
using Flag = TExecuteConditionFlag;

namespace {

// Takes the instance lock of Name as another instance would.
class TOtherInstance {
public:
    explicit TOtherInstance(const QString& name)
    {
        // If the lock file cannot be opened, Holds stays false, so callers that need the lock must
        // check it.
        if (vcl::OpenFile(InstanceLockPath(name), O_RDWR | O_CREAT, FLock) != vcl::S_OK)
            return;
        // Zeroed start and length make the record cover the whole file, and the zero process id is
        // what this kind of lock requires.
        struct flock record{};
        record.l_type = F_WRLCK;
        record.l_whence = SEEK_SET;
        // An open-file-description lock belongs to the descriptor and not to the process, so two
        // of them conflict even inside this one test program. Ordinary record locks would not.
        // Closing FLock on destruction gives the lock back.
        Holds = fcntl(FLock.Get(), F_OFD_SETLK, &record) == 0;
    }

    bool Holds = false;

private:
    vcl::TFileDescriptor FLock;
};

// A frame with the messages of the conditions, its boxes recorded and answered in turn,
// and the instance locks in a scratch runtime folder.
class ExecuteCheckTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        // Set before any test asks for a lock path, so locks of a real installation are not
        // touched.
        qputenv("LABELDESIGNER_RUNTIME_DIR", RuntimeFolder.path().toUtf8());
        Frame = std::make_unique<TAppFrame>(nullptr);
        // The mutex name is put together from AppName and Instance. Instance is not set here: a
        // test that uses the lock supplies its own.
        const char* const macros[][2] = {
            {"AppName", "ラベル"},
            {"SysMutexID", "$(AppName).$(Instance)"},
            {"SysMsgNotEnoughColor", "色"},
            {"SysMsgNotPowerUsers", "権限"},
            {"SysMsgNotDefaultPrinter", "プリンタ"},
            {"SysMsgAlreadyRun", "$(AppName)は、すでに実行中です"},
        };
        for (const auto& macro : macros)
            Frame->Macro()->SetValues(QString::fromUtf8(macro[0]), QString::fromUtf8(macro[1]));
        Frame->OnMessageBox = [this](const QString& message, const TBitBtnKinds& buttons, int def, int cancel) {
            Shown.push_back(message);
            // The colour message is the one real question and offers Yes and No; the others just
            // inform and offer OK.
            const TBitBtnKinds question{TBitBtnKind::bkYes, TBitBtnKind::bkNo};
            const TBitBtnKinds refusal{TBitBtnKind::bkOK};
            EXPECT_EQ(buttons, message == QStringLiteral("色") ? question : refusal);
            EXPECT_EQ(def, 0);
            EXPECT_EQ(cancel, 0);
            return Answer;
        };
    }
    void TearDown() override
    {
        Frame.reset();
        // The hooks are global, so a replacement left in place would reach the following tests.
        AppFrameHooks() = TAppFrameHooks();
        qunsetenv("LABELDESIGNER_RUNTIME_DIR");
        ApplicationFixture::TearDown();
    }

    QTemporaryDir RuntimeFolder;
    std::unique_ptr<TAppFrame> Frame;
    std::vector<QString> Shown;
    vcl::TModalResult Answer = vcl::mrOk;
};

// A folder nobody can write, root included: it lies under a file.
QString FolderUnderAFile(const QTemporaryDir& scratch)
{
    const QString file = scratch.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    return vcl::FromNativePath(file + QStringLiteral("/folder"));
}

} // namespace

TEST_F(ExecuteCheckTest, ConditionsAreCheckedInTheirFixedOrder)
{
    const TExecuteCondition all{Flag::ecNeedHighColor, Flag::ecNeedPrinter, Flag::ecExclusive, Flag::ecPowerUsers};
    struct TCase {
        const char* Name;
        TExecuteCondition Conditions;
        bool Palette, PowerUser, Printer, OtherInstance;
        vcl::TModalResult ColourAnswer;
        bool MayStart;
        std::vector<QString> Shown;
    };
    // The first refusal ends the check, so at most one refusing message appears, possibly after
    // the colour question. With neither printer nor free instance, just the printer is reported.
    // For colours, No alone stops the start; Yes and a closed box go on.
    const TCase cases[] = {
        {"all met", all, false, true, true, false, vcl::mrOk, true, {}},
        {"colours: Yes goes on to the rights", all, true, false, true, false, vcl::mrYes, false, {"色", "権限"}},
        {"colours: No ends", all, true, true, true, false, vcl::mrNo, false, {"色"}},
        {"colours: a closed box goes on", all, true, true, true, false, vcl::mrNone, true, {"色"}},
        {"no printer hides the other instance", all, false, true, false, true, vcl::mrOk, false, {"プリンタ"}},
        {"another instance", all, false, true, true, true, vcl::mrOk, false, {"ラベルは、すでに実行中です"}},
        {"nothing asked", {}, true, false, false, true, vcl::mrNo, true, {}},
        {"only the instance", {Flag::ecExclusive}, true, false, false, false, vcl::mrNo, true, {}},
    };
    QTemporaryDir scratch;
    const QString writable = vcl::FromNativePath(scratch.path());
    const QString blocked = FolderUnderAFile(scratch);
    int instance = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case is a program of its own name: a lock this process took stays taken.
        const QString instanceName = QString::number(++instance);
        Frame->Macro()->SetValues(QStringLiteral("Instance"), instanceName);
        // Must equal what the SysMutexID macro expands to, for example "ラベル.5" in the fifth case;
        // otherwise the two sides would lock different files.
        const QString mutexName = QStringLiteral("ラベル.") + instanceName;
        std::unique_ptr<TOtherInstance> other;
        if (c.OtherInstance) {
            other = std::make_unique<TOtherInstance>(mutexName);
            ASSERT_TRUE(other->Holds);
        }
        TExecuteProbes probes;
        probes.IsPaletteDisplay = [&c] { return c.Palette; };
        // The folder test runs for real, on a writable folder or on one that cannot exist.
        probes.IsPowerUser = [&] { return MayWriteFolder(c.PowerUser ? writable : blocked); };
        AppFrameHooks().TrySelectUsablePrinter = [&c] { return c.Printer; };
        Shown.clear();
        Answer = c.ColourAnswer;
        EXPECT_EQ(CheckExecuteConditions(c.Conditions, probes), c.MayStart);
        EXPECT_EQ(Shown, c.Shown);
        // When the check took the lock, the program holds it against other instances.
        const bool took = c.MayStart && c.Conditions.Contains(Flag::ecExclusive);
        // A further instance tries the lock and gets it just when nobody holds it. After "colours:
        // No ends" it succeeds; after "only the instance" the program has it, and in "nothing
        // asked" the other instance does.
        EXPECT_EQ(TOtherInstance(mutexName).Holds, !took && !c.OtherInstance);
    }
}

TEST_F(ExecuteCheckTest, TheFrameChecksItsOwnConditions)
{
    Frame->Macro()->SetValues(QStringLiteral("Instance"), QStringLiteral("frame"));
    // The conditions and the mutex name now come from the frame, not from arguments.
    Frame->SetExecuteCondition({Flag::ecExclusive});
    const TOtherInstance other(QStringLiteral("ラベル.frame"));
    ASSERT_TRUE(other.Holds);
    EXPECT_FALSE(Frame->CheckExecuteCondition());
    EXPECT_EQ(Shown, std::vector<QString>{"ラベルは、すでに実行中です"});
}

TEST_F(ExecuteCheckTest, MachineTests)
{
    QTemporaryDir scratch;
    EXPECT_TRUE(MayWriteFolder(vcl::FromNativePath(scratch.path())));
    EXPECT_FALSE(MayWriteFolder(FolderUnderAFile(scratch)));
    // A missing folder counts as not writable.
    EXPECT_FALSE(MayWriteFolder(vcl::FromNativePath(scratch.filePath(QStringLiteral("missing")))));
    // The test program's folder is the build's, which its user writes.
    EXPECT_TRUE(IsPowerUser());

    EXPECT_TRUE(TrySelectUsablePrinter()); // the built-in PDF printer until the printing subsystem selects one
    AppFrameHooks().TrySelectUsablePrinter = [] { return false; };
    EXPECT_FALSE(TrySelectUsablePrinter());
    // An exception from the hook is taken as no printer and does not reach the caller.
    AppFrameHooks().TrySelectUsablePrinter = []() -> bool { throw vcl::EInvalidOperation(QStringLiteral("x")); };
    EXPECT_FALSE(TrySelectUsablePrinter());

    // The lock lies in the runtime folder the variable names, one file per user.
    EXPECT_TRUE(InstanceLockPath(QStringLiteral("a/b")).startsWith(RuntimeFolder.path() + u'/'));
    // A slash in the instance name must not survive into the file name, or the lock would lie in a
    // subfolder. The 1 skips the separator behind the folder.
    EXPECT_FALSE(InstanceLockPath(QStringLiteral("a/b")).mid(RuntimeFolder.path().size() + 1).contains(u'/'));
    qputenv("LABELDESIGNER_RUNTIME_DIR", RuntimeFolder.filePath(QStringLiteral("missing")).toUtf8());
    EXPECT_TRUE(IsAlreadyRunning(QStringLiteral("nowhere"))); // a lock that cannot be made refuses the start
}
