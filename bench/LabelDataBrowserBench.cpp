// "ファイルを開く" over a folder of 200 label documents, each of two sheets of two faces
// (a paper of two 120 x 80 mm faces, four shapes and a text on every face, previews made
// by the save). The scan: the template list over the folder, face by face as the thumbnail
// view lists them, and file by file as the detail view does. The dialog: made, shown
// (offscreen; its first show scans), then the event loop runs with the thumbnail list
// painted after every pass, scrolling on to the next screenful whenever every thumbnail in
// sight has arrived. Counters: seconds to the end of the scan (the dialog shown), from
// there to the first thumbnail, and to the last.
#include "BenchSupport.h"
#include "BrowserSight.h"
#include "EditorBenchEnvironment.h"
#include "FaceUnits.h"

#include "materials/FImageBrowser.h"
#include "materials/FLabelDataBrowser.h"
#include "materials/FOpenFile.h"
#include "materials/FolderPathBar.h"
#include "materials/UTemplateList.h"

#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOText.h"
#include "document/papers/UPaperInfo.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "foundation/UGeometry.h"
#include "foundation/UHistoryManager.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/ui/ListView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr int Documents = 200;
constexpr int Sheets = 2;
constexpr int FacesPerSheet = 2;
constexpr int Thumbnails = Documents * Sheets * FacesPerSheet;

std::unique_ptr<TMatrixPaperInfo> Paper()
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetPaperName(QStringLiteral("ベンチ用紙"));
    paper->SetWidth(2100);
    paper->SetHeight(2970);
    paper->SetLeftOffset(300);
    paper->SetTopOffset(300);
    paper->SetFaceWidth(1200);
    paper->SetFaceHeight(800);
    paper->SetBottomMargin(200);
    paper->SetFaceCountX(1);
    paper->SetFaceCountY(FacesPerSheet);
    return paper;
}

// Everything the dialog stands on, and the documents, made once per run of the program.
struct TBenchFolder {
    TBenchFolder() : Environment(QStringLiteral("LabelDataBrowserBench"), *Paper())
    {
        const std::unique_ptr<TMatrixPaperInfo> paper = Paper();
        for (int d = 0; d < Documents; ++d) {
            TLabelData document(nullptr);
            document.SetPaperInfo(paper.get());
            for (int s = 0; s < Sheets; ++s) {
                if (s > 0)
                    document.NewSheet();
                for (int f = 0; f < FacesPerSheet; ++f) {
                    TDOList list;
                    for (int k = 0; k < 4; ++k) {
                        auto* box = new TLORect(nullptr);
                        box->SetLogRect({50 + k * 200 + d, 50 + f * 100, 300 + k * 200, 400 + s * 100});
                        list.Add(box);
                    }
                    auto* text = new TLOText(nullptr);
                    vcl::TStringList lines;
                    lines.Add(QStringLiteral("文書 %1 面 %2").arg(d).arg(s * FacesPerSheet + f));
                    text->SetText(&lines);
                    text->SetLogRect({100, 500, 1000, 700});
                    list.Add(text);
                    document.WriteFace(f, list);
                    list.FreeObjects();
                }
            }
            document.SaveToFile(Folder() + QStringLiteral("doc%1.vxf").arg(d, 3, 10, QLatin1Char('0')));
        }
    }
    QString Folder() const { return vcl::FromNativePath(DocumentFolder.path()) + u'\\'; }

    bench::TFaceUnits Units;
    TEditorBenchEnvironment Environment;
    QTemporaryDir DocumentFolder;
};

TBenchFolder& BenchFolder()
{
    static TBenchFolder folder;
    return folder;
}

void BM_TemplateScan(benchmark::State& state)
{
    TBenchFolder& folder = BenchFolder();
    TTemplateList list;
    list.FilesOnly = state.range(0) != 0;
    for (auto _ : state) {
        list.Scan(folder.Folder(), nullptr);
        benchmark::DoNotOptimize(list.GetCount());
    }
    if (list.GetCount() != (list.FilesOnly ? Documents : Thumbnails))
        state.SkipWithError("the scan missed entries");
}

// Whether item Index shows its own thumbnail rather than the pending one.
bool Arrived(TfrmImageBrowser& browser, int index, const vcl::TRect& pending)
{
    const TPictureEx* picture = browser.Thumbnails().GetCachedPicture(index);
    return picture && picture->Width() > 0
        && (picture->Width() != pending.Right - pending.Left || picture->Height() != pending.Bottom - pending.Top);
}

void BM_OpenDialogThumbnails(benchmark::State& state)
{
    TBenchFolder& folder = BenchFolder();
    THistoryManager history(nullptr);
    history.SetRegistryKey(QStringLiteral("$(LabelDataHistory)"));
    history.Add(folder.Folder());
    WriteSettingBool(QStringLiteral("LabelDataViewStyle"), false);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TfrmOpenFile dialog(nullptr);
        dialog.AfterConstruction();
        dialog.show();
        const double scanned = clock.nsecsElapsed() / 1e9;
        TfrmImageBrowser& browser = *dialog.LabelBrowser->Browser;
        const vcl::TPicture* pendingPicture = TfrmImageBrowser::PendingPicture();
        const int size = browser.GetThumbnailSize();
        const vcl::TRect pending = AspectFitRect(vcl::TRect{0, 0, pendingPicture->Width(), pendingPicture->Height()},
                                                 size - 2, size - 12);
        double first = 0;
        int arrived = 0;
        while (arrived < Thumbnails && clock.elapsed() < 120000) {
            QCoreApplication::processEvents();
            browser.ListView1->grab();
            if (first == 0 && Arrived(browser, 0, pending))
                first = clock.nsecsElapsed() / 1e9;
            const std::vector<int> sight = bench::ItemsInSight(browser);
            if (sight.empty()
                || !std::all_of(sight.begin(), sight.end(), [&](int i) { return Arrived(browser, i, pending); }))
                continue;
            arrived = sight.back() + 1;
            if (arrived < Thumbnails)
                browser.ListView1->Items()
                    ->Item(std::min(Thumbnails - 1, arrived + static_cast<int>(sight.size()) - 1))
                    ->MakeVisible();
        }
        if (arrived < Thumbnails)
            state.SkipWithError("not every thumbnail arrived");
        state.counters["scan_s"] = scanned;
        state.counters["first_after_scan_s"] = first - scanned;
        state.counters["last_s"] = clock.nsecsElapsed() / 1e9;
    }
}

BENCHMARK(BM_TemplateScan)->ArgName("files_only")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenDialogThumbnails)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
