// Peak memory of `heapwright --render` playing a script of 2-byte lines (one letter and a line
// feed), each of which fails and puts one entry in the log: the worst case of entries per byte
// for a script the program loads. The 16 MiB load limit counts a script as a save would write
// it, with CR LF after every line, so the largest such script holds a third of 16 MiB in lines. The program runs as the user runs it, in a process
// of its own; its peak resident set comes from wait4's rusage.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A fresh folder for the script and the images, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/hw-render-XXXXXX");
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    std::string path;
};

// Runs the program with the arguments and answers its peak resident set in bytes, or -1.
long PeakResidentBytes(const std::string &script, const std::string &out)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Its messages are not part of the measurement.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(HW_PROGRAM, HW_PROGRAM, "--render", script.c_str(), "--out", out.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    if (child < 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return -1;
    return usage.ru_maxrss * 1024L; // kilobytes on Linux
}

void BM_RenderShortLinesPeakMemory(benchmark::State &state)
{
    TempFolder folder;
    const std::string script = folder.path + "/short.script";
    // Just under the limit as a save writes it (three bytes a line): the limit itself is refused
    // as too large.
    const long lines = (state.range(0) * 1024 * 1024 - 16) / 3;
    {
        std::ofstream file(script, std::ios::binary);
        for (long i = 0; i < lines; ++i)
            file << "x\n";
    }
    long peak = 0;
    for (auto _ : state) {
        peak = PeakResidentBytes(script, folder.path + "/out");
        if (peak < 0) {
            state.SkipWithError("the program did not run");
            return;
        }
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["bytes_per_line"] = static_cast<double>(peak) / static_cast<double>(lines);
}
BENCHMARK(BM_RenderShortLinesPeakMemory)->ArgName("MiB")->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
