// A label document of 20 sheets, each on a paper of two 120 x 80 mm faces whose first
// face holds 30 layout objects: rectangles, circles and lines, texts, a JAN code and two
// photos (320 x 240 pixels, different on every sheet). Opened from its file, saved
// (the first save making every preview and compressing every face, and a save of the
// opened document), and switched from sheet to sheet with the face read as the layout
// editor reads it.

#include "BenchSupport.h"
#include "FaceUnits.h"

#include "document/draw/UDOList.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOJANCode.h"
#include "document/creator/ULOCreator.h"
#include "document/objects/ULOLine.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOText.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "imaging/UPictureEx.h"

#include "platform/core/NativePath.h"

#include <QDir>
#include <QRandomGenerator>

#include <memory>

namespace {

constexpr int SheetCount = 20;
constexpr int ObjectsPerFace = 30;
constexpr int FaceWidth = 1200;
constexpr int FaceHeight = 800;

// The face units, and every class the document stores entered once.
class TDocumentUnits : public bench::TFaceUnits {
public:
    TDocumentUnits()
    {
        RegisterPaperClasses();
        RegisterLayoutObjectClasses();
        RegisterLabelDataClasses();
    }
};

QString BenchFile(const char* name)
{
    return vcl::FromNativePath(QDir::temp().filePath(QString::fromLatin1(name)));
}

std::unique_ptr<TMatrixPaperInfo> Paper()
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetPaperName(QStringLiteral("ベンチ用紙"));
    paper->SetWidth(2100);
    paper->SetHeight(2970);
    paper->SetLeftOffset(300);
    paper->SetTopOffset(300);
    paper->SetFaceWidth(FaceWidth);
    paper->SetFaceHeight(FaceHeight);
    paper->SetBottomMargin(200);
    paper->SetFaceCountX(1);
    paper->SetFaceCountY(2);
    return paper;
}

vcl::TRect RandomRect(QRandomGenerator& random)
{
    const int left = random.bounded(FaceWidth - 300);
    const int top = random.bounded(FaceHeight - 200);
    return {left, top, left + 60 + random.bounded(240), top + 40 + random.bounded(160)};
}

// Face 0 of the current sheet: 30 objects, two of them photos of the sheet's own.
void WriteFace(TLabelData& doc, QRandomGenerator& random, unsigned sheet)
{
    std::vector<std::unique_ptr<TDrawObject>> objects;
    for (unsigned k = 0; k < 2; ++k) {
        const auto bitmap = bench::ShapesWithNoise(vcl::TPixelFormat::pf24bit, 320, 240, sheet * 2 + k);
        TPictureEx photo;
        photo.Assign(bitmap.get());
        auto image = std::make_unique<TLOImage>(nullptr);
        image->SetPicture(&photo);
        image->SetLogRect(RandomRect(random));
        objects.push_back(std::move(image));
    }
    auto jan = std::make_unique<TLOJANCode>(nullptr);
    jan->SetJANCode(QStringLiteral("4901234567894"));
    jan->SetLogRect({800, 560, 1180, 780});
    objects.push_back(std::move(jan));
    for (int i = 0; i < 3; ++i) {
        auto text = std::make_unique<TLOText>(nullptr);
        text->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        text->Text()->Add(QStringLiteral("シート%1 の文字 %2").arg(sheet).arg(i));
        text->SetLogRect(RandomRect(random));
        objects.push_back(std::move(text));
    }
    while (objects.size() < ObjectsPerFace) {
        const vcl::TRect r = RandomRect(random);
        switch (objects.size() % 3) {
        case 0: {
            auto rect = std::make_unique<TLORect>(nullptr);
            rect->SetLogRect(r);
            rect->FillColor()->SetColor(static_cast<vcl::TColor>(random.bounded(0x1000000)));
            rect->SetFillInside(true);
            objects.push_back(std::move(rect));
            break;
        }
        case 1: {
            auto circle = std::make_unique<TLOCircle>(nullptr);
            circle->SetLogRect(r);
            circle->SetFrameWidth(6);
            objects.push_back(std::move(circle));
            break;
        }
        default: {
            auto line = std::make_unique<TLOLine>(nullptr);
            line->SetStartPoint({r.Left, r.Top});
            line->SetEndPoint({r.Right, r.Bottom});
            line->SetLineWidth(5);
            objects.push_back(std::move(line));
            break;
        }
        }
    }
    TDOList list;
    for (const auto& obj : objects)
        list.Add(obj.get());
    doc.WriteFace(0, list);
}

std::unique_ptr<TLabelData> MakeDocument()
{
    auto doc = std::make_unique<TLabelData>(nullptr);
    doc->SetPaperInfo(Paper().get());
    QRandomGenerator random(11);
    for (unsigned sheet = 0; sheet < SheetCount; ++sheet) {
        if (sheet > 0)
            doc->NewSheet();
        WriteFace(*doc, random, sheet);
    }
    return doc;
}

// The document's file, made once.
const QString& DocumentFile()
{
    static const QString file = [] {
        const QString name = BenchFile("LabelDocumentBench.vxf");
        MakeDocument()->SaveToFile(name);
        return name;
    }();
    return file;
}

void BM_LabelDocument_Open(benchmark::State& state)
{
    const TDocumentUnits units;
    const QString& file = DocumentFile();
    for (auto _ : state) {
        TLabelData doc(nullptr);
        doc.LoadFromFile(file);
        benchmark::DoNotOptimize(doc.GetSheetCount());
    }
    state.SetItemsProcessed(state.iterations() * SheetCount);
}
BENCHMARK(BM_LabelDocument_Open)->UseRealTime()->Unit(benchmark::kMillisecond);

// A new document's first save: every face's preview is rendered and every face compressed.
void BM_LabelDocument_FirstSave(benchmark::State& state)
{
    const TDocumentUnits units;
    const QString file = BenchFile("LabelDocumentBench-first.vxf");
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = MakeDocument();
        state.ResumeTiming();
        doc->SaveToFile(file);
    }
    state.SetItemsProcessed(state.iterations() * SheetCount);
}
BENCHMARK(BM_LabelDocument_FirstSave)->UseRealTime()->Unit(benchmark::kMillisecond);

// An opened document saved again: previews and compressed faces are there already.
void BM_LabelDocument_SaveOpened(benchmark::State& state)
{
    const TDocumentUnits units;
    TLabelData doc(nullptr);
    doc.LoadFromFile(DocumentFile());
    const QString file = BenchFile("LabelDocumentBench-again.vxf");
    for (auto _ : state)
        doc.SaveToFile(file);
    state.SetItemsProcessed(state.iterations() * SheetCount);
}
BENCHMARK(BM_LabelDocument_SaveOpened)->UseRealTime()->Unit(benchmark::kMillisecond);

// To the next sheet, and its first face read into objects.
void BM_LabelDocument_SwitchSheet(benchmark::State& state)
{
    const TDocumentUnits units;
    TLabelData doc(nullptr);
    doc.LoadFromFile(DocumentFile());
    int sheet = 0;
    for (auto _ : state) {
        sheet = (sheet + 1) % SheetCount;
        doc.SetCurrentSheetNo(sheet);
        TDOList face;
        doc.ReadFace(0, face);
        benchmark::DoNotOptimize(face.Count());
        face.FreeObjects();
    }
}
BENCHMARK(BM_LabelDocument_SwitchSheet)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
