// Script files of a million lines, the peak memory of loading the largest one accepted, playing lines that take no pause, and a full-HD capture.
#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "platform/FileBytes.h"
#include "script/ScriptFileFormat.h"
#include "session/ScriptPlayer.h"
#include "script/WindowCapture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList MillionLines()
{
    QStringList lines;
    lines.reserve(1000000);
    const QString forms[] = {QStringLiteral("alloc 1024"), QStringLiteral("free 12"), QStringLiteral("# a comment"),
                             QStringLiteral("capture \"/tmp/some/capture file.bmp\""), QString()};
    for (int i = 0; i < 1000000; ++i)
        lines << forms[i % 5];
    return lines;
}

void BM_SaveScriptMillionLines(benchmark::State &state)
{
    const QStringList lines = MillionLines();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.script"));
    for (auto _ : state) {
        const script::EncodedScript encoded = script::EncodeScriptFile(lines);
        if (platform::WriteFileBytes(path, encoded.bytes) != 0)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SaveScriptMillionLines)->Unit(benchmark::kMillisecond);

void BM_LoadScriptMillionLines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.script"));
    platform::WriteFileBytes(path, script::EncodeScriptFile(MillionLines()).bytes);
    for (auto _ : state) {
        QByteArray bytes;
        if (platform::ReadFileBytes(path, bytes, script::kMaxScriptFileBytes) != 0)
            state.SkipWithError("read failed");
        const QStringList lines = script::DecodeScriptFile(bytes);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_LoadScriptMillionLines)->Unit(benchmark::kMillisecond);

long StatusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').front().toLong();
    return -1;
}

// The peak memory of loading the largest script accepted, per byte of file, in a child process
// whose peak is reset just before: the file read, its lines, the buffer they make. Lines of
// state.range(0) bytes each, the line feed included (2 is the costliest: one character a line).
void BM_LoadLargestScriptPeakMemory(benchmark::State &state)
{
    const auto lineBytes = static_cast<qsizetype>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.script"));
    QByteArray line(lineBytes - 1, 'a');
    line += '\n';
    const QByteArray file = line.repeated(script::kMaxScriptFileBytes / lineBytes);
    if (platform::WriteFileBytes(path, file) != 0) {
        state.SkipWithError("cannot write the script");
        return;
    }
    double perByte = 0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
            clear.close();
            const long before = StatusKilobytes("VmRSS:");
            QByteArray bytes;
            long peak = -1;
            if (reset && platform::ReadFileBytes(path, bytes, script::kMaxScriptFileBytes) == 0) {
                const QStringList lines = script::DecodeScriptFile(bytes);
                bytes = QByteArray();
                benchmark::DoNotOptimize(lines.size());
                peak = (StatusKilobytes("VmHWM:") - before) * 1024;
            }
            (void)!::write(pipeEnds[1], &peak, sizeof peak);
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        long peak = -1;
        const bool got = ::read(pipeEnds[0], &peak, sizeof peak) == sizeof peak;
        ::close(pipeEnds[0]);
        ::waitpid(child, nullptr, 0);
        if (!got || peak < 0) {
            state.SkipWithError("the child could not measure its peak");
            return;
        }
        perByte = static_cast<double>(peak) / static_cast<double>(file.size());
    }
    state.counters["file_MiB"] = static_cast<double>(file.size()) / (1 << 20);
    state.counters["peak_bytes_per_file_byte"] = perByte;
}
BENCHMARK(BM_LoadLargestScriptPeakMemory)->Arg(2)->Arg(4)->Arg(65536)->Iterations(1)->Unit(benchmark::kMillisecond);

// Only what the player itself needs; every event is dropped at once, as a log would own it.
class CheapHost : public ScriptTarget {
public:
    void DoCreateHeap(std::uint32_t) override {}
    void DoDestroyHeap() override {}
    void DoCoalesceHeap() override {}
    void DoAllocate(std::uint32_t) override {}
    void DoAllocate1K(std::uint32_t) override {}
    void DoFreeBlock(const BlockInfo &) override {}
    bool HasHeap() const override { return false; }
    int AllocationCount() const override { return 0; }
    const BlockInfo *AllocationRecord(int) const override { return nullptr; }
    int AddEvent(TraceEvent *event) override
    {
        delete event;
        return 0;
    }
    QStringList &ScriptBuffer() override { return buffer; }
    QString ScriptFolder() const override { return {}; }
    QStringList buffer;
};

// Lines that log an error or a comment and take no pause: a free with a bad index, a comment,
// a size error; played on the event loop as Script > Play plays them.
void BM_PlayLinesWithoutPause(benchmark::State &state)
{
    const auto count = static_cast<int>(state.range(0));
    QStringList lines;
    const QString forms[] = {QStringLiteral("  free 7  "), QStringLiteral("# step"), QStringLiteral("size 800")};
    for (int i = 0; i < count; ++i)
        lines << forms[i % 3];
    CheapHost host;
    ScriptPlayer player(host);
    QEventLoop loop;
    QObject::connect(&player, &ScriptPlayer::finished, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        state.PauseTiming();
        host.buffer = lines;
        state.ResumeTiming();
        player.Play();
        if (player.IsPlaying())
            loop.exec();
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlayLinesWithoutPause)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The conversion of a full-HD window image into BMP bytes and the write of the file.
void BM_CaptureFullHdToBmp(benchmark::State &state)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.bmp"));
    for (auto _ : state) {
        const BmpBytes bmp = EncodeBmp(image);
        if (bmp.error != 0 || platform::WriteFileBytes(path, bmp.View()) != 0)
            state.SkipWithError("capture failed");
    }
    state.SetBytesProcessed(state.iterations() * (54 + 1920 * 1080 * 4));
}
BENCHMARK(BM_CaptureFullHdToBmp)->Unit(benchmark::kMillisecond);

} // namespace
