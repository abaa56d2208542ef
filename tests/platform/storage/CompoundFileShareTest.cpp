// Share modes between openings of one compound file, in this process and in another.

#include "CompoundFileTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

using namespace cfbtest;

namespace {

constexpr uint32_t readDenyWrite = STGM_READ | STGM_SHARE_DENY_WRITE;

class CompoundFileShare : public ::testing::Test {
protected:
    // Builds a one-stream file before each test. The root is released when SetUp returns, so no
    // opening is left over to disturb the modes under test.
    void SetUp() override
    {
        FFile = FDir.filePath("shared.cfb");
        TIntf<IStorage> root = CreateStorageFile(FFile);
        WriteStream(*root, "s", "contents");
    }

    // The result of opening the file with Mode in a child process.
    HRESULT OpenInChildProcess(uint32_t mode) const
    {
        const pid_t child = fork();
        if (child == 0) {
            TIntf<IStorage> root;
            const HRESULT result = StgOpenStorage(FFile, mode, root);
            // An exit status carries only eight bits, so the HRESULT travels as 0, 1 or 2 and is
            // mapped back in the parent. _exit ends the child at once, so it neither runs on into
            // the remaining tests nor flushes output buffers copied from the parent.
            _exit(result == S_OK ? 0 : result == STG_E_SHAREVIOLATION ? 1 : 2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit code and yields E_FAIL, which no test here
        // expects.
        if (!WIFEXITED(status))
            return E_FAIL;
        const int code = WEXITSTATUS(status);
        return code == 0 ? S_OK : code == 1 ? STG_E_SHAREVIOLATION : E_UNEXPECTED;
    }

    QTemporaryDir FDir;
    QString FFile;
};

TEST_F(CompoundFileShare, OpeningsInOneProcessHonourEachOthersSharing)
{
    struct TCase {
        uint32_t First;
        uint32_t Second;
        HRESULT Expected;
    };
    // Only two readers that both deny writing can coexist. readOnly also carries
    // STGM_SHARE_EXCLUSIVE, so even two of those refuse each other. Mixed pairs appear in both
    // orders.
    const TCase cases[] = {
        {readDenyWrite, readDenyWrite, S_OK},
        {readDenyWrite, readWrite, STG_E_SHAREVIOLATION},
        {readWrite, readDenyWrite, STG_E_SHAREVIOLATION},
        {readWrite, readWrite, STG_E_SHAREVIOLATION},
        {readOnly, readDenyWrite, STG_E_SHAREVIOLATION},
        {readDenyWrite, readOnly, STG_E_SHAREVIOLATION},
        {readOnly, readOnly, STG_E_SHAREVIOLATION},
    };
    for (const TCase& c : cases) {
        // Both openings end with each pass, so a row does not meet those of the row before.
        TIntf<IStorage> first = OpenStorageFile(FFile, c.First);
        TIntf<IStorage> second;
        EXPECT_EQ(StgOpenStorage(FFile, c.Second, second), c.Expected) << std::hex << c.First << " " << c.Second;
        if (second) {
            EXPECT_EQ(ReadStream(*second, "s"), QByteArray("contents"));
        }
    }
    // Nothing stays locked once the roots are released.
    TIntf<IStorage> last = OpenStorageFile(FFile, readWrite);
    EXPECT_TRUE(last);
}

TEST_F(CompoundFileShare, CreatingOverAnOpenFileIsRefusedAndLeavesItAlone)
{
    const qint64 size = QFileInfo(FFile).size();
    TIntf<IStorage> reader = OpenStorageFile(FFile, readDenyWrite);
    TIntf<IStorage> created;
    // createNew would replace the file, so the refusal has to come before anything is truncated;
    // the size taken beforehand and the reader's stream show that.
    EXPECT_EQ(StgCreateDocfile(FFile, createNew, created), STG_E_SHAREVIOLATION);
    EXPECT_EQ(QFileInfo(FFile).size(), size);
    EXPECT_EQ(ReadStream(*reader, "s"), QByteArray("contents"));
    EXPECT_EQ(StgIsStorageFile(FFile), S_OK);
}

TEST_F(CompoundFileShare, AnotherProcessIsRefusedWhereTheModeDeniesIt)
{
    {
        TIntf<IStorage> writer = OpenStorageFile(FFile, readWrite);
        EXPECT_EQ(OpenInChildProcess(readDenyWrite), STG_E_SHAREVIOLATION);
    }
    {
        TIntf<IStorage> reader = OpenStorageFile(FFile, readDenyWrite);
        EXPECT_EQ(OpenInChildProcess(readDenyWrite), S_OK);
        EXPECT_EQ(OpenInChildProcess(readWrite), STG_E_SHAREVIOLATION);
    }
    // Both openings above have ended with their blocks, so the mode refused a moment ago now
    // succeeds.
    EXPECT_EQ(OpenInChildProcess(readWrite), S_OK);
}

} // namespace
