// What a save over a file that has a second hard link costs: it is written in place, and what
// the file held is first copied and flushed so that a crash cannot lose it. Beside it, the same
// bytes saved by replacement, and the check of a loaded file's saved size against the limit.
#include "platform/FileBytes.h"
#include "script/ScriptFileFormat.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// A file of `state.range(0)` bytes of script lines, saved over again and again.
QByteArray ScriptBytes(qsizetype size) { return QByteArray("alloc 1024\r\n").repeated(size / 12); }

void SaveOver(benchmark::State &state, bool secondLink)
{
    const QByteArray bytes = ScriptBytes(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.script"));
    if (platform::WriteFileBytes(path, bytes) != 0 ||
        (secondLink && ::link(QFile::encodeName(path).constData(),
                              QFile::encodeName(dir.filePath(QStringLiteral("other"))).constData()) != 0)) {
        state.SkipWithError("cannot make the file");
        return;
    }
    for (auto _ : state) {
        if (platform::WriteFileBytes(path, bytes) != 0)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SaveInPlaceKeepingTheOldContent(benchmark::State &state) { SaveOver(state, true); }
BENCHMARK(BM_SaveInPlaceKeepingTheOldContent)->Arg(12000)->Arg(12 << 20)->Unit(benchmark::kMillisecond);

void BM_SaveByReplacement(benchmark::State &state) { SaveOver(state, false); }
BENCHMARK(BM_SaveByReplacement)->Arg(12000)->Arg(12 << 20)->Unit(benchmark::kMillisecond);

// The pass over a loaded file that finds its saved size, on a file at the limit.
void BM_SavedSizeOfTheLargestScript(benchmark::State &state)
{
    const QByteArray bytes = QByteArray("alloc 1024\n").repeated(script::kMaxScriptFileBytes / 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(script::SavedScriptSize(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_SavedSizeOfTheLargestScript)->Unit(benchmark::kMillisecond);

} // namespace
