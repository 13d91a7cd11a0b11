// heapwright-trace [-o FILE] [--max-ops N] -- PROGRAM ARGS...
// Runs PROGRAM with the recorder preloaded and writes what it allocates as an allocation trace
// that Heapwright opens. The program is started directly with its arguments as given (never
// through a shell); the launcher waits for it, finishes any trace its processes could not
// finish themselves, and ends with the program's exit status.
#include "tracer/PartScan.h"
#include "tracer/TraceParts.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit statuses of a launcher that could not run the program, as env(1) has them.
constexpr int kLauncherFailed = 125;
// Chosen from errno alone: ENOENT gives 127, every other exec error gives 126.
constexpr int kCannotRun = 126;
constexpr int kNotFound = 127;

constexpr char kUsage[] =
    "Usage: heapwright-trace [-o FILE] [--max-ops N] -- PROGRAM [ARGUMENT...]\n"
    "Runs PROGRAM and records every malloc, calloc, realloc, free, posix_memalign,\n"
    "aligned_alloc and memalign it makes as an allocation trace for Heapwright.\n"
    "\n"
    "  -o, --output FILE  the program's trace (default: PROGRAM.PID.rep here); every\n"
    "                     other process it starts writes FILE without .rep, then\n"
    "                     .PID and .rep\n"
    "      --max-ops N    stop recording after N operations in each process\n"
    "                     (default 1000000)\n"
    "  -h, --help         show this help and exit\n";

struct Options {
    // Empty until -o is given; the default name needs the program's process id, which exists only
    // after the fork.
    std::string output;
    std::uint64_t maxOperations = tracer::kDefaultMaxOperations;
    // The pointers are argv's own, so nothing here is copied or freed.
    std::vector<char *> program; // null-terminated
};

[[noreturn]] void Fail(const std::string &message, int status = kLauncherFailed)
{
    std::fprintf(stderr, "heapwright-trace: %s\n", message.c_str());
    std::exit(status);
}

[[noreturn]] void UsageError(const std::string &message)
{
    std::fprintf(stderr, "heapwright-trace: %s\n%s", message.c_str(), kUsage);
    std::exit(2);
}

// Returns a number from 1 up to the limit, or ends the launcher with the usage text. The limit is
// tested before each further digit is added, so the value can pass it by one digit at most and a
// long run of digits cannot overflow 64 bits.
std::uint64_t ParseMaxOperations(const char *text)
{
    std::uint64_t value = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || value > tracer::kLargestMaxOperations)
            UsageError(std::string("--max-ops takes a number from 1 to 4294967295, not ") + text);
        value = value * 10 + static_cast<unsigned>(*c - '0');
    }
    // Catches what the loop lets through: an empty text, a zero, and a last digit that carried the
    // value over the limit.
    if (*text == '\0' || value == 0 || value > tracer::kLargestMaxOperations)
        UsageError(std::string("--max-ops takes a number from 1 to 4294967295, not ") + text);
    return value;
}

// Reads options up to "--" or the first argument that does not begin with a dash. Everything from
// there on belongs to the program, so its own options are never taken for the launcher's.
Options ParseArguments(int argc, char **argv)
{
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the next argument as the option's value and moves i onto it, so that the loop's
        // own step then passes it. With "-o t.rep ls", i goes from 1 to 2 here and to 3 in the
        // loop, at "ls".
        const auto value = [&](const char *name) -> const char * {
            if (i + 1 >= argc)
                UsageError(std::string(name) + " needs a value");
            return argv[++i];
        };
        // After this the program's name may itself begin with a dash.
        if (argument == "--") {
            ++i;
            break;
        }
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (argument == "-o" || argument == "--output" || argument.starts_with("--output=")) {
            options.output = argument.starts_with("--output=") ? argument.substr(9) : std::string(value("-o"));
            if (options.output.empty())
                UsageError("-o needs a file name");
        } else if (argument == "--max-ops") {
            options.maxOperations = ParseMaxOperations(value("--max-ops"));
        } else if (argument.starts_with("--max-ops=")) {
            // 10 is the length of "--max-ops=", so the pointer stands at the first character of
            // the value.
            options.maxOperations = ParseMaxOperations(argv[i] + 10);
        } else if (argument.starts_with("-")) {
            UsageError("unknown option " + argument);
        } else {
            break; // the program, named without "--"
        }
    }
    if (i >= argc)
        UsageError("no program to run");
    options.program.assign(argv + i, argv + argc);
    // execvp finds the end of the arguments by this null.
    options.program.push_back(nullptr);
    return options;
}

std::string CurrentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    if (!getcwd(buffer.data(), buffer.size()))
        Fail(std::string("cannot tell the current folder: ") + std::strerror(errno));
    return buffer.data();
}

// The recorder opens the output from inside the program, which may have changed its folder by
// then; a relative path would then lead elsewhere.
std::string Absolute(const std::string &path)
{
    return path.starts_with("/") ? path : CurrentFolder() + "/" + path;
}

// Keeps the final slash, so a name can be added directly: "/a/b.rep" gives "/a/". Without a slash,
// rfind gives npos, npos + 1 wraps to 0 and the result is empty.
std::string FolderOf(const std::string &path) { return path.substr(0, path.rfind('/') + 1); }

// The same wrap to 0 returns a path without a slash whole; "bin/ls" gives "ls".
std::string BaseName(const std::string &path) { return path.substr(path.rfind('/') + 1); }

// PROGRAM.PID.rep in the current folder.
std::string DefaultOutput(const char *program, long pid)
{
    // Worked out twice, by the child from getpid and by the parent from what fork returned. Both
    // must reach the same name, since the recorder writes to one and the scan uses the other.
    return CurrentFolder() + "/" + BaseName(program) + "." + std::to_string(pid) + ".rep";
}

// The recorder lies in the library folder of an installation, or beside the launcher in the
// build tree.
std::string FindRecorder()
{
    std::vector<char> self(PATH_MAX + 1, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), PATH_MAX);
    if (length <= 0)
        Fail(std::string("cannot tell where heapwright-trace is: ") + std::strerror(errno));
    // readlink adds no terminator, so the length it returned bounds the text.
    const std::string folder = FolderOf(std::string(self.data(), static_cast<std::size_t>(length)));
    for (const std::string &candidate : {folder + HW_RECORDER_RELATIVE_DIR "/" HW_RECORDER_NAME, folder + HW_RECORDER_NAME}) {
        if (access(candidate.c_str(), R_OK) == 0) {
            // The loader splits its preload list at colons and spaces.
            if (candidate.find_first_of(": ") != std::string::npos)
                Fail("the recorder's path holds a colon or a space, which a preload cannot take: " + candidate);
            return candidate;
        }
    }
    Fail("cannot find the recorder " HW_RECORDER_NAME " beside " + folder);
}

std::string MakeWorkFolder(const std::string &outputFolder)
{
    // mkdtemp replaces the six X in place, so the pattern becomes the folder's name. Making it
    // beside the output also stops the launcher before the program runs if that folder cannot be
    // written.
    std::string pattern = outputFolder + ".heapwright-trace-XXXXXX";
    if (!mkdtemp(pattern.data()))
        Fail("cannot write in " + outputFolder + ": " + std::strerror(errno));
    return pattern;
}

// In the child: the environment for the recorder, then the program. An exec that fails is told
// to the parent through `report`.
[[noreturn]] void RunProgram(const Options &options, const std::string &recorder, const std::string &work,
                             const std::string &output, int report)
{
    // An exec keeps the process id, so this is also the program's; the recorder compares it with
    // its own to know the main process.
    const std::string pid = std::to_string(getpid());
    const std::string outputPath = output.empty() ? DefaultOutput(options.program[0], getpid()) : output;
    const char *preload = getenv("LD_PRELOAD");
    // The recorder goes first, so that its allocation functions are found before those of the
    // user's own preloads, which stay in the list behind it. An empty variable counts as none.
    const std::string preloads = preload && *preload ? recorder + ":" + preload : recorder;
    setenv("LD_PRELOAD", preloads.c_str(), 1);
    setenv(tracer::kEnvWorkFolder, work.c_str(), 1);
    setenv(tracer::kEnvOutput, outputPath.c_str(), 1);
    setenv(tracer::kEnvMainPid, pid.c_str(), 1);
    setenv(tracer::kEnvMaxOperations, std::to_string(options.maxOperations).c_str(), 1);
    execvp(options.program[0], options.program.data());
    // Returning from execvp at all means that it failed; errno is saved before write can change
    // it.
    const int error = errno;
    if (write(report, &error, sizeof error) < 0) {
        // The parent then sees only the exit status.
    }
    // Not exit, which would run the exit handlers and flush the stdio buffers inherited from the
    // launcher.
    _exit(error == ENOENT ? kNotFound : kCannotRun);
}

// Turns a wait status into the shell's convention: a normal exit keeps its status, and a signal
// gives 128 plus its number, so signal 9 gives 137.
int ExitStatusOf(int status, const char *program)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "heapwright-trace: %s was ended by signal %d (%s)\n", program, WTERMSIG(status),
                     strsignal(WTERMSIG(status)));
        return 128 + WTERMSIG(status);
    }
    return kLauncherFailed;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = ParseArguments(argc, argv);
    const std::string recorder = FindRecorder();
    const std::string output = options.output.empty() ? std::string() : Absolute(options.output);
    // Made after the arguments and the recorder are checked, so that a failure there leaves no
    // folder behind.
    const std::string work = MakeWorkFolder(output.empty() ? CurrentFolder() + "/" : FolderOf(output));

    int report[2];
    // Close-on-exec makes the pipe tell the two outcomes apart: an exec that succeeds closes the
    // child's end and the parent reads end of file, while one that fails leaves it open to send
    // errno.
    if (pipe2(report, O_CLOEXEC) != 0)
        Fail(std::string("cannot start the program: ") + std::strerror(errno));
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        Fail(std::string("cannot start the program: ") + std::strerror(errno));
    if (child == 0) {
        close(report[0]);
        RunProgram(options, recorder, work, output, report[1]);
    }
    // While the parent held its own writing end, the read below would never see end of file.
    close(report[1]);
    // Like time(1): the terminal's interrupt goes to the program; the launcher stays to finish
    // the traces.
    std::signal(SIGINT, SIG_IGN);
    // Both are set after the fork, because an ignored signal stays ignored across an exec and the
    // program would inherit that.
    std::signal(SIGQUIT, SIG_IGN);

    int execError = 0;
    ssize_t got;
    // Blocks until the exec has succeeded (0 bytes) or failed (a whole int).
    while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            Fail(std::string("cannot wait for the program: ") + std::strerror(errno));
    }
    // The program never ran, so there are no traces to finish and the folder can go at once.
    if (got == static_cast<ssize_t>(sizeof execError)) {
        tracer::RemoveWorkFolder(work);
        Fail(std::string("cannot run ") + options.program[0] + ": " + std::strerror(execError),
             execError == ENOENT ? kNotFound : kCannotRun);
    }

    const std::string mainOutput = output.empty() ? DefaultOutput(options.program[0], child) : output;
    // Scanned only after the wait: a main process still running would hold its part locked and be
    // counted as such.
    const tracer::ScanResult scan = tracer::ScanParts(work, mainOutput, child);
    for (const tracer::TraceOutcome &outcome : scan.traces)
        std::fprintf(stderr, "%s\n", tracer::DescribeOutcome(outcome, options.maxOperations).c_str());
    if (scan.traces.empty() && scan.stillRunning == 0)
        std::fprintf(stderr,
                     "heapwright-trace: no trace was written: %s did not load the recorder (a set-user-id or "
                     "statically linked program takes no preloaded library)\n",
                     options.program[0]);
    // The folder must outlast the launcher here, since those processes still write their parts and
    // notes in it.
    if (scan.stillRunning > 0)
        std::fprintf(stderr,
                     "heapwright-trace: %d processes the program started still run; each writes its trace when it "
                     "ends (their parts stay in %s)\n",
                     scan.stillRunning, work.c_str());
    else
        tracer::RemoveWorkFolder(work);
    // A trace that could not be written is told on standard error only; the status stays the
    // program's.
    return ExitStatusOf(status, options.program[0]);
}
