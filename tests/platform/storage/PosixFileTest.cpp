// The file helper under the compound files: errno translation, opening and replacing.

#include "platform/core/OleError.h"
#include "platform/storage/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

using namespace vcl;

namespace {

// The fixture gives each test its own temporary folder, since gtest builds a new fixture object
// per test. File names such as "target" can therefore repeat between tests, and the folder is
// removed when FDir is destroyed.
class PosixFile : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return FDir.filePath(name); }

    // The ASSERT needs a function returning void, and on failure it leaves only this helper: the
    // calling test goes on.
    void WriteFile(const QString& name, const QByteArray& contents) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // An unreadable file and an empty one both come back as an empty array, so callers should
    // compare against contents that are not empty.
    QByteArray ReadFile(const QString& name) const
    {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir FDir;
};

// Counts the process's open descriptors from the entries of /proc/self/fd, so it needs Linux.
// Listing the folder itself takes a descriptor, which is counted too. That share is the same in
// each call, so compare two counts and don't read one as an absolute number. QDir::System keeps
// links to pipes, sockets and other special files in the count.
qsizetype OpenDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

} // namespace

TEST(PosixFileErrors, MapEveryErrnoForEachOperation)
{
    // One row per errno with the code expected for opening, reading and writing. Rows for named
    // errors repeat one code, because the operation must not matter there. The last four rows
    // differ by column, and 0 is treated as one more unnamed error.
    const struct {
        int error;
        HRESULT open, read, write;
    } cases[] = {
        {ENOENT, STG_E_FILENOTFOUND, STG_E_FILENOTFOUND, STG_E_FILENOTFOUND},
        {ENOTDIR, STG_E_PATHNOTFOUND, STG_E_PATHNOTFOUND, STG_E_PATHNOTFOUND},
        {ENAMETOOLONG, STG_E_PATHNOTFOUND, STG_E_PATHNOTFOUND, STG_E_PATHNOTFOUND},
        {EACCES, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED},
        {EPERM, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED},
        {EISDIR, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED},
        {EROFS, STG_E_DISKISWRITEPROTECTED, STG_E_DISKISWRITEPROTECTED, STG_E_DISKISWRITEPROTECTED},
        {EEXIST, STG_E_FILEALREADYEXISTS, STG_E_FILEALREADYEXISTS, STG_E_FILEALREADYEXISTS},
        {EMFILE, STG_E_TOOMANYOPENFILES, STG_E_TOOMANYOPENFILES, STG_E_TOOMANYOPENFILES},
        {ENFILE, STG_E_TOOMANYOPENFILES, STG_E_TOOMANYOPENFILES, STG_E_TOOMANYOPENFILES},
        {ENOSPC, STG_E_MEDIUMFULL, STG_E_MEDIUMFULL, STG_E_MEDIUMFULL},
        {EDQUOT, STG_E_MEDIUMFULL, STG_E_MEDIUMFULL, STG_E_MEDIUMFULL},
        {EFBIG, STG_E_MEDIUMFULL, STG_E_MEDIUMFULL, STG_E_MEDIUMFULL},
        {ENOMEM, STG_E_INSUFFICIENTMEMORY, STG_E_INSUFFICIENTMEMORY, STG_E_INSUFFICIENTMEMORY},
        // Errors the map does not name fall back by operation.
        {EIO, STG_E_UNKNOWN, STG_E_READFAULT, STG_E_WRITEFAULT},
        {EINVAL, STG_E_UNKNOWN, STG_E_READFAULT, STG_E_WRITEFAULT},
        {EXDEV, STG_E_UNKNOWN, STG_E_READFAULT, STG_E_WRITEFAULT},
        {0, STG_E_UNKNOWN, STG_E_READFAULT, STG_E_WRITEFAULT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileErrorCode(c.error, TFileOperation::Open), c.open) << "errno " << c.error;
        EXPECT_EQ(FileErrorCode(c.error, TFileOperation::Read), c.read) << "errno " << c.error;
        EXPECT_EQ(FileErrorCode(c.error, TFileOperation::Write), c.write) << "errno " << c.error;
    }
}

TEST_F(PosixFile, OpenAnswersTheMappedErrorAndClosesWithItsObject)
{
    // The helper closes its file before the baseline is counted, so any later difference comes
    // from TFileDescriptor.
    WriteFile("there", "x");
    const qsizetype before = OpenDescriptors();
    // Row order matters: the second row creates "new", which is opened again further down.
    // "missing" and "no/such/folder/new" both fail with ENOENT, yet different codes are expected.
    // OpenFile therefore has to tell a missing file from a missing folder when O_CREAT is given,
    // which the errno alone cannot do.
    const struct {
        const char* name;
        int flags;
        HRESULT expected;
    } cases[] = {
        {"there", O_RDONLY, S_OK},
        {"new", O_RDWR | O_CREAT | O_EXCL, S_OK},
        {"missing", O_RDONLY, STG_E_FILENOTFOUND},
        // Creating in a folder that is not there.
        {"no/such/folder/new", O_RDWR | O_CREAT, STG_E_PATHNOTFOUND},
        {"there/below", O_RDONLY, STG_E_PATHNOTFOUND},
        {"there", O_RDWR | O_CREAT | O_EXCL, STG_E_FILEALREADYEXISTS},
        {".", O_RDWR, STG_E_ACCESSDENIED},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that its destructor runs on each pass. The count after the
        // loop relies on this.
        TFileDescriptor file;
        EXPECT_EQ(OpenFile(PathOf(c.name), c.flags, file), c.expected) << c.name;
        EXPECT_EQ(file.IsOpen(), c.expected == S_OK) << c.name;
        if (file.IsOpen()) {
            // No row passes O_CLOEXEC, so the flag seen here must have been added by OpenFile.
            // Without it, child processes would inherit the descriptor.
            EXPECT_EQ(::fcntl(file.Get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC) << c.name;
        }
    }

    EXPECT_EQ(OpenDescriptors(), before);

    {
        TFileDescriptor file;
        ASSERT_EQ(OpenFile(PathOf("there"), O_RDONLY, file), S_OK);
        // Opening again into the same object closes what it held.
        ASSERT_EQ(OpenFile(PathOf("new"), O_RDONLY, file), S_OK);
        // Two opens but only one more descriptor: the one for "there" was released when "new" was
        // opened into the same object.
        EXPECT_EQ(OpenDescriptors(), before + 1);
        const int fd = file.Get();
        TFileDescriptor moved(std::move(file));
        // The moved-from object is read on purpose. It must give up its descriptor, or both
        // destructors would close the same number, which might by then belong to another file.
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(moved.Get(), fd);
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(PosixFile, ReplaceFileRenamesOverTheTarget)
{
    WriteFile("copy.tmp", "new contents");
    WriteFile("target", "old contents");
    EXPECT_EQ(ReplaceFile(PathOf("copy.tmp"), PathOf("target")), S_OK);
    EXPECT_EQ(ReadFile("target"), QByteArray("new contents"));
    // Only "target" may be left. A copy that kept "copy.tmp" would pass the contents check above
    // but fail here.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("target")});

    // A failed rename answers the mapped error and leaves both files as they were.
    EXPECT_EQ(ReplaceFile(PathOf("missing"), PathOf("target")), STG_E_FILENOTFOUND);
    // The subfolder makes "folder" a directory that is not empty, and its survival is checked at
    // the end to show that the failed replace removed nothing.
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("folder/inside")));
    EXPECT_EQ(ReplaceFile(PathOf("target"), PathOf("folder")), STG_E_ACCESSDENIED);
    EXPECT_EQ(ReadFile("target"), QByteArray("new contents"));
    EXPECT_TRUE(QFileInfo(PathOf("folder/inside")).isDir());
}
