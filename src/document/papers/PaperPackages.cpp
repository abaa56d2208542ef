/*
 * Opens a paper package, checks it and merges it into the user's paper database. Control runs from
 * UpdatePaperDatabase through OpenPaperPackage to CheckPaperPackage, and a failed check ends in
 * the exception that Refuse throws. The merge then works on a scratch copy, and TakeContents is
 * the step that brings the result into the database. Both the package and the copy get their
 * stores attached before the merge.
 */
#include "document/papers/PaperPackages.h"

#include "foundation/Pathutil.h"
#include "foundation/UDocFile.h"

#include "platform/core/NativePath.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include <cstdint>

namespace {

const QString ExtraInfosName = QStringLiteral("ExtraInfos");
const QString PaperImagesName = QStringLiteral("PaperImages");

// Does not return, so code after a failed check can rely on the condition it tested.
[[noreturn]] void Refuse(const QString& reason)
{
    throw EPaperPackageError(QStringLiteral("用紙情報更新ファイルが正しくありません（%1）").arg(reason));
}

bool IsSideInRange(int32_t side)
{
    return side >= 1 && side <= MaxPackagePaperSide;
}

// The number of faces, without the overflow of a huge grid.
int64_t FaceCountOf(const TPaperInfo& paper)
{
    // Two negative counts would multiply to a positive one, so a negative count on either axis
    // gives -1. The 64-bit product holds 50000 x 50000 = 2500000000, which does not fit a 32-bit
    // int.
    if (const auto* matrix = dynamic_cast<const TMatrixPaperInfo*>(&paper))
        return matrix->FaceCountX() < 0 || matrix->FaceCountY() < 0
                   ? -1
                   : int64_t{matrix->FaceCountX()} * int64_t{matrix->FaceCountY()};
    return paper.GetFaceCount();
}

void CheckFaces(const TPaperInfo& paper)
{
    const int64_t count = FaceCountOf(paper);
    if (count < 0 || count > MaxPackageFaces)
        Refuse(QStringLiteral("「%1」の面の数").arg(paper.PaperName()));
    // The count is at most 9801 here, so the narrowing loses nothing. A count of 0 passes with no
    // face to look at.
    for (int i = 0; i < static_cast<int>(count); ++i) {
        vcl::TRect rect;
        paper.GetFaceRect(i, rect);
        // Subtracting in 64 bits keeps far-apart edges from wrapping round to a false width or
        // height.
        if (int64_t{rect.Right} - rect.Left <= 0 || int64_t{rect.Bottom} - rect.Top <= 0)
            Refuse(QStringLiteral("「%1」の面の大きさ").arg(paper.PaperName()));
    }
}

} // namespace

void AddPaperStores(TPapersV2& database)
{
    database.AddExtraInfo(std::make_unique<TExInfoBase>(ExtraInfosName));
    database.AddExtraInfo(std::make_unique<TImageInfoBase>(PaperImagesName));
}

std::unique_ptr<TPapersV2> OpenPaperPackage(const QString& fileName)
{
    // A missing file would open as an empty database.
    if (!QFile::exists(vcl::ToNativePath(fileName)))
        Refuse(QStringLiteral("ファイルがありません"));
    std::unique_ptr<TPapersV2> package;
    try {
        package = std::make_unique<TPapersV2>(fileName, true, false);
    } catch (const vcl::Exception& e) {
        // A vcl::Exception from opening the file becomes an EPaperPackageError that keeps the
        // first message in its reason.
        Refuse(QStringLiteral("用紙情報ファイルとして読めません: %1").arg(e.Message()));
    }
    for (const QString& store : {ExtraInfosName, PaperImagesName})
        if (!package->Root().StorageExists(store))
            Refuse(QStringLiteral("「%1」がありません").arg(store));
    AddPaperStores(*package);
    CheckPaperPackage(*package);
    return package;
}

void CheckPaperPackage(const TPapersV2& package)
{
    if (package.GetCount() == 0)
        Refuse(QStringLiteral("用紙がありません"));
    if (package.GetUpdateInfo().PPRNo() <= 0)
        Refuse(QStringLiteral("パターン番号がありません"));
    QSet<QString> names;
    for (int i = 0; i < package.GetCount(); ++i) {
        const TPaperInfo& paper = *package.GetPaper(i);
        if (paper.PaperName().isEmpty())
            Refuse(QStringLiteral("名前のない用紙"));
        if (!paper.ReadOnly())
            Refuse(QStringLiteral("「%1」がシステム用紙ではありません").arg(paper.PaperName()));
        // Folding makes "A4" and "a4" the same name, so the second of them is refused.
        const QString folded = paper.PaperName().toCaseFolded();
        if (names.contains(folded))
            Refuse(QStringLiteral("「%1」が重複しています").arg(paper.PaperName()));
        names.insert(folded);
        if (!IsSideInRange(paper.StoredWidth()) || !IsSideInRange(paper.StoredHeight()))
            Refuse(QStringLiteral("「%1」の用紙の大きさ").arg(paper.PaperName()));
        CheckFaces(paper);
    }
}

void UpdatePaperDatabase(TPapersV2& database, const QString& packageFile, const TMergeProgress& progress)
{
    // A package that fails its checks stops the update here, before a scratch file exists.
    const std::unique_ptr<TPapersV2> package = OpenPaperPackage(packageFile);
    const QString scratch = MakeTempFileName(QStringLiteral("PPR"));
    if (scratch.isEmpty())
        throw vcl::Exception(QStringLiteral("一時ファイルを作成できません"));
    // Declared before the copy, so it runs after the copy that uses the file is destroyed.
    const auto removeScratch = qScopeGuard([&scratch] { QFile::remove(vcl::ToNativePath(scratch)); });
    // Saving records the working copy as unchanged: unsaved changes must still count.
    const bool modified = database.Root().IsModified();
    {
        const auto keepModified = qScopeGuard([&] { database.Root().SaveTimeStamp(modified); });
        static_cast<TTemporaryStorage&>(database.Root()).SaveToFile(scratch);
    }
    // Read-only: the copy is never written back; after the exchange it holds the old contents.
    TPapersV2 copy(scratch, true, false);
    AddPaperStores(copy);
    // The merge takes the package's texts only into a "GlobalInfo" that exists.
    TDocStorage(copy.Root(), QStringLiteral("GlobalInfo"), true);
    copy.UpdateFrom(*package, progress);
    // An exception from the merge or from progress leaves before this line, so the database keeps
    // its contents.
    database.TakeContents(copy);
}
