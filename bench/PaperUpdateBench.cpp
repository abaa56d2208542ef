// The paper update's merge: a package of 1,000 shipped papers (half of them new, half
// replacing the user database's), each with its "ExtraInfos" record, merged by
// UpdatePaperDatabase into a user database of 1,000 papers (500 shipped, 500 the user's):
// the package checked, the copy written, opened and updated, and swapped in.

#include "BenchSupport.h"

#include "document/papers/PaperPackages.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "platform/core/NativePath.h"

#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int PaperCount = 1000;

void StorePaper(TPapersV2& papers, const QString& name, bool readOnly)
{
    TMatrixPaperInfo paper(nullptr);
    paper.SetPaperName(name);
    paper.SetGroupName(QStringLiteral("グループ"));
    paper.SetReadOnly(readOnly);
    paper.SetWidth(2100);
    paper.SetHeight(2970);
    paper.SetFaceCountX(2);
    paper.SetFaceCountY(5);
    paper.SetFaceWidth(900);
    paper.SetFaceHeight(500);
    papers.StorePaper(paper);
    TExPaperInfo info(nullptr);
    info.SetPaperName(name);
    info.SetCompany(QStringLiteral("メーカー"));
    papers.StoreExtraPaperInfo(QStringLiteral("ExtraInfos"), info);
}

// The user database and the package, written once.
struct TFiles {
    TFiles()
    {
        RegisterPaperClasses();
        User = vcl::FromNativePath(Folder.filePath(QStringLiteral("user.ppr")));
        Package = vcl::FromNativePath(Folder.filePath(QStringLiteral("package.ppr")));
        {
            TPapersV2 user(User, false, false);
            AddPaperStores(user);
            for (int i = 0; i < PaperCount; ++i)
                StorePaper(user, i % 2 ? QStringLiteral("ユーザー%1").arg(i) : QStringLiteral("用紙%1").arg(i), i % 2 == 0);
            user.Save();
        }
        TPapersV2 package(Package, false, false);
        AddPaperStores(package);
        for (int i = 0; i < PaperCount; ++i)
            StorePaper(package, QStringLiteral("用紙%1").arg(i), true);
        TPaperUpdate edition(nullptr);
        edition.SetPPRNo(2);
        package.SetUpdateInfo(edition);
        package.Save();
    }
    QTemporaryDir Folder;
    QString User;
    QString Package;
};

void BM_UpdatePaperDatabase(benchmark::State& state)
{
    static const TFiles files;
    for (auto _ : state) {
        state.PauseTiming();
        auto user = std::make_unique<TPapersV2>(files.User, true, false);
        AddPaperStores(*user);
        state.ResumeTiming();
        UpdatePaperDatabase(*user, files.Package, nullptr);
        benchmark::DoNotOptimize(user->GetCount());
        state.PauseTiming();
        user.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdatePaperDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
