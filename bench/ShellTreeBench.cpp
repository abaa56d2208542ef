// The shell tree view over a folder of 2,000 sub-folders and 20,000 files (offscreen):
// expanding it (reading, sorting and merging its children into nodes, the view laid out
// down to its last row), and refreshing the tree after one folder was added beside them
// (every expanded folder read again and merged, the others' marks looked up again).
#include "BenchSupport.h"

#include "materials/shell/ShellRoots.h"
#include "materials/shell/ShellTreeView.h"

#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int SubFolders = 2000;
constexpr int Files = 20000;

// The namespace's roots in a temporary folder whose home holds "big", made once per run.
struct TBigFolder {
    TBigFolder()
    {
        const QString home = Root.filePath(QStringLiteral("home"));
        Big = home + QStringLiteral("/big");
        QDir().mkpath(Big);
        for (int i = 0; i < SubFolders; ++i)
            QDir().mkdir(Big + QStringLiteral("/folder%1").arg(i, 4, 10, QLatin1Char('0')));
        for (int i = 0; i < Files; ++i) {
            QFile file(Big + QStringLiteral("/file%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
            (void)file.open(QIODevice::WriteOnly);
        }
        TShellRoots roots;
        roots.Home = home;
        roots.Trash = Root.filePath(QStringLiteral("trash"));
        QDir().mkpath(roots.Trash);
        SetShellRootsProvider([roots] { return roots; });
    }
    ~TBigFolder() { SetShellRootsProvider({}); }

    QTemporaryDir Root;
    QString Big;
    vcl::TApplication Application{nullptr};
};

TBigFolder& Folder()
{
    static TBigFolder folder;
    return folder;
}

// A tree whose home is expanded; Big is its node of the big folder.
struct TBenchTree {
    TBenchTree() : Tree(std::make_unique<TShellTreeView>(nullptr))
    {
        Tree->resize(300, 600);
        Tree->show();
        Big = Tree->FindNode(GetIDListFromPath(Folder().Big));
    }

    std::unique_ptr<TShellTreeView> Tree;
    vcl::TTreeNode* Big = nullptr;
};

void BM_ExpandBigFolder(benchmark::State& state)
{
    Folder();
    for (auto _ : state) {
        state.PauseTiming();
        TBenchTree tree;
        state.ResumeTiming();
        tree.Big->SetExpanded(true);
        benchmark::DoNotOptimize(tree.Big->GetLastChild()->DisplayRect(false));
        state.PauseTiming();
        if (tree.Big->Count() != SubFolders)
            state.SkipWithError("the sub-folders are not all shown");
        tree.Tree.reset();
        state.ResumeTiming();
    }
}

void BM_RefreshAfterNewFolder(benchmark::State& state)
{
    TBenchTree tree;
    tree.Big->SetExpanded(true);
    const QString added = Folder().Big + QStringLiteral("/added");
    for (auto _ : state) {
        state.PauseTiming();
        QDir().mkdir(added);
        state.ResumeTiming();
        tree.Tree->RefreshTree();
        state.PauseTiming();
        if (tree.Big->Count() != SubFolders + 1)
            state.SkipWithError("the new folder is not shown");
        QDir().rmdir(added);
        tree.Tree->RefreshTree();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ExpandBigFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefreshAfterNewFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
