// The compound-file storage layer on a 100 MB file of 2,000 streams in nested storages
// (20 storages of 10 sub-storages of 10 streams each, 1 KB to 100 KB, 51,200 bytes on
// average): writing it whole, reading every stream back, and rewriting a tenth of the
// streams in place. The file stays behind for bench/olefile_read_all.py; it is
// $LD_BENCH_FILE, or CompoundFileBench.cfb in the temporary folder.

#include "BenchSupport.h"

#include "foundation/UDocFile.h"
#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>


#include <cstdio>
#include <vector>

namespace {

constexpr int topStorages = 20;
constexpr int subStorages = 10;
constexpr int streamsPerStorage = 10;
constexpr int streamCount = topStorages * subStorages * streamsPerStorage;
constexpr qsizetype averageSize = 51200;

// The path in the form Qt's file functions take; FileName converts it for the storage classes. An
// unset or empty variable selects the temporary folder.
QString NativeFileName()
{
    const QByteArray configured = qgetenv("LD_BENCH_FILE");
    return configured.isEmpty() ? QDir::temp().filePath(QStringLiteral("CompoundFileBench.cfb"))
                                : QString::fromLocal8Bit(configured);
}

QString FileName()
{
    return vcl::FromNativePath(NativeFileName());
}

// Sizes in pairs around the average, so that the whole comes to exactly 100 MB.
qsizetype StreamSize(int index)
{
    // Both streams of a pair get the same offset, one below and one above the average. Streams 2
    // and 3 have offset 7,919 and so 43,281 and 59,119 bytes, together 102,400. The offset stays
    // below 50,000, which keeps sizes between 1,201 and 101,199. The total is exact only while
    // streamCount is even.
    const qsizetype offset = (qsizetype(index / 2) * 7919) % 50000;
    return index % 2 == 0 ? averageSize - offset : averageSize + offset;
}

// Pseudo-random bytes that depend on the seed alone, so a stream's contents can be produced again.
// The top byte of the state is used because the low bits of such a generator repeat after short
// cycles.
QByteArray Contents(qsizetype size, uint32_t seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return bytes;
}

QString StoragePath(int top, int sub)
{
    return QStringLiteral("Group%1\\Part%2").arg(top).arg(sub);
}

QString StreamName(int index)
{
    return QStringLiteral("Stream%1").arg(index);
}

void WriteFile()
{
    // Creates the file and fills it storage by storage. The scopes close each stream before its
    // storage, and the storages before the root.
    TFileStorage root(FileName(), vcl::fmCreate);
    int index = 0;
    for (int top = 0; top < topStorages; ++top) {
        for (int sub = 0; sub < subStorages; ++sub) {
            TDocStorage node(root, StoragePath(top, sub), true);
            // The index runs on across the storages and does not restart, so stream names are
            // unique in the whole file: Group3\Part4 holds Stream340 to Stream349.
            // BM_RewriteTenthInPlace relies on this numbering to find its streams.
            for (int i = 0; i < streamsPerStorage; ++i, ++index) {
                const QByteArray contents = Contents(StreamSize(index), uint32_t(index));
                TDocStream stream(node, StreamName(index), vcl::fmCreate);
                stream.WriteBuffer(contents.constData(), int32_t(contents.size()));
            }
        }
    }
}

// Reads every stream below Node; the number of bytes read.
int64_t ReadAll(TDocStorage& node, std::vector<char>& buffer)
{
    int64_t total = 0;
    vcl::TStringList streams;
    node.GetStreamNames(streams);
    for (int i = 0; i < streams.Count(); ++i) {
        TDocStream stream(node, streams.Strings(i), vcl::fmOpenRead);
        const auto size = int32_t(stream.Size());
        // One buffer serves the whole recursion. Shrinking a vector keeps its capacity, so
        // allocations stop once the largest stream has been met.
        buffer.resize(size_t(size));
        stream.ReadBuffer(buffer.data(), size);
        total += size;
    }
    vcl::TStringList storages;
    node.GetStorageNames(storages);
    for (int i = 0; i < storages.Count(); ++i) {
        TDocStorage child(node, storages.Strings(i), false);
        // The child stays open while everything below it is read, and closes before its next
        // sibling opens.
        total += ReadAll(child, buffer);
    }
    return total;
}

void EnsureFile()
{
    // Lets reading or rewriting run without the write benchmark. A file already there is taken as
    // it is.
    if (!QFile::exists(NativeFileName()))
        WriteFile();
}

void BM_WriteFile(benchmark::State& state)
{
    for (auto _ : state)
        WriteFile();
    state.SetBytesProcessed(state.iterations() * streamCount * averageSize);
}

void BM_ReadEveryStream(benchmark::State& state)
{
    EnsureFile();
    std::vector<char> buffer;
    int64_t total = 0;
    for (auto _ : state) {
        TFileStorage root(FileName(), vcl::fmOpenRead);
        total = ReadAll(root, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Compares the last pass with the expected 2,000 x 51,200 = 102,400,000 bytes, which catches
    // an existing file of other contents if its total differs.
    if (total != streamCount * averageSize)
        state.SkipWithError("the file does not hold the streams written");
    state.SetBytesProcessed(state.iterations() * total);
}

void BM_RewriteTenthInPlace(benchmark::State& state)
{
    EnsureFile();
    uint32_t round = 0;
    for (auto _ : state) {
        ++round;
        TFileStorage root(FileName(), vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        // Steps of ten pick the first stream of each sub-storage: index 340 gives storage 34, so
        // Group3\Part4\Stream340. The step has to agree with the layout WriteFile lays down.
        for (int index = 0; index < streamCount; index += 10) {
            const int storage = index / streamsPerStorage;
            const QString path = StoragePath(storage / subStorages, storage % subStorages);
            // The size depends on the index alone, so new contents fit the old stream exactly and
            // it neither grows nor shrinks. The round changes the seed, so each pass writes other
            // bytes; indexes below 100,000 keep the seeds of different rounds apart.
            const QByteArray contents = Contents(StreamSize(index), round * 100000u + uint32_t(index));
            TDocStream stream(root, path + QLatin1Char('\\') + StreamName(index), vcl::fmOpenReadWrite);
            stream.WriteBuffer(contents.constData(), int32_t(contents.size()));
        }
    }
    state.SetBytesProcessed(state.iterations() * (streamCount / 10) * averageSize);
}

} // namespace

// Registered first, so in an unfiltered run the file is written before it is read and rewritten.
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond)->Iterations(3);
// The median of five reads, as bench/olefile_read_all.py reports its own.
BENCHMARK(BM_ReadEveryStream)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_RewriteTenthInPlace)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    const int result = bench::RunBenchmarks(argc, argv);
    // A nonzero result means the arguments were refused and no benchmark ran, so no file is named.
    if (result == 0)
        std::printf("compound file: %s\n", qPrintable(NativeFileName()));
    return result;
}
