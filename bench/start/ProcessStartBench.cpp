// Start-up as whole processes: exec to the first painted window to exit, for the program's
// main window and for a minimal Qt dialog of a few buttons, a list and a label. The ratio of the
// two medians is the figure; both start Qt the same way. Offscreen by default; the X11 runs
// need a display (tests/xvfb/run-in-xvfb.sh gives one) and are skipped without it.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

void BM_ProcessToFirstPaint(benchmark::State &state, const char *program, const char *language, const char *platform = "offscreen")
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (qstrcmp(platform, "xcb") == 0 && !environment.contains(QStringLiteral("DISPLAY"))) {
        state.SkipWithError("no X display to start on");
        return;
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(language));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        process.start(QString::fromLocal8Bit(program), {});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not end by itself");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_ProcessToFirstPaint, minimal_dialog, HW_MINIMAL_DIALOG, "en")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessToFirstPaint, main_window, HW_WINDOW_FIRST_PAINT, "en")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessToFirstPaint, main_window_de, HW_WINDOW_FIRST_PAINT, "de")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessToFirstPaint, minimal_dialog_x11, HW_MINIMAL_DIALOG, "en", "xcb")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessToFirstPaint, main_window_x11, HW_WINDOW_FIRST_PAINT, "en", "xcb")->UseManualTime()->Unit(benchmark::kMillisecond);
