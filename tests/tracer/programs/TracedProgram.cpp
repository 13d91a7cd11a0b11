// A program for the recorder's tests to run, whose own allocations are known exactly: each mode
// allocates blocks of marker sizes that nothing else in the process asks for, so a test can
// count them in the trace.
//   traced_program threads   4 threads, each 2000 mallocs, 1000 reallocs and 2000 frees at once
//   traced_program fork      500 blocks in the parent; a forked child makes 300 of its own
//   traced_program abrupt    100000 blocks, then _exit without a flush
//   traced_program many      5000 blocks
//   traced_program exec      200 blocks, a failed exec, 100 more, then an exec of "many"
//   traced_program busy-fork the threads of "threads" while 20 children are forked, each making
//                            50 blocks of its own; prints the children's process ids
//   traced_program killed    100000 blocks, then killed by SIGKILL
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Marker sizes: kThreadBase + thread, kParentSize, kChildSize, kManySize.
constexpr std::size_t kThreadBase = 70001;
constexpr std::size_t kGrownBase = 80001;
constexpr std::size_t kParentSize = 90001;
constexpr std::size_t kChildSize = 90002;
constexpr std::size_t kManySize = 90003;
constexpr std::size_t kExecSize = 90004;

// The blocks are touched so that no optimiser can drop the calls.
void *Allocate(std::size_t size)
{
    void *p = std::malloc(size);
    if (!p)
        std::abort();
    static_cast<volatile char *>(p)[0] = 1;
    return p;
}

std::vector<std::thread> StartThreads();

void Threads()
{
    for (std::thread &thread : StartThreads())
        thread.join();
}

std::vector<std::thread> StartThreads()
{
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            std::vector<void *> blocks;
            for (int i = 0; i < 2000; ++i)
                blocks.push_back(Allocate(kThreadBase + t));
            for (std::size_t i = 0; i < blocks.size(); i += 2) {
                blocks[i] = std::realloc(blocks[i], kGrownBase + t);
                if (!blocks[i])
                    std::abort();
            }
            for (void *p : blocks)
                std::free(p);
        });
    }
    return threads;
}

// Forks while other threads allocate: the child must find the recorder's lock free and start a
// trace of its own.
int BusyFork()
{
    std::vector<std::thread> threads = StartThreads();
    std::vector<pid_t> children;
    for (int i = 0; i < 20; ++i) {
        const pid_t child = fork();
        if (child < 0)
            return 1;
        if (child == 0) {
            for (int j = 0; j < 50; ++j)
                std::free(Allocate(kChildSize));
            std::exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
        std::printf("%d\n", static_cast<int>(child));
    }
    for (std::thread &thread : threads)
        thread.join();
    return 0;
}

int Fork()
{
    std::vector<void *> blocks;
    for (int i = 0; i < 500; ++i)
        blocks.push_back(Allocate(kParentSize));
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        std::vector<void *> own;
        own.reserve(300);
        for (int i = 0; i < 300; ++i)
            own.push_back(Allocate(kChildSize));
        for (void *p : own)
            std::free(p);
        for (void *p : blocks) // inherited: not the child's own, so not in its trace
            std::free(p);
        std::exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%d\n", static_cast<int>(child));
    for (void *p : blocks)
        std::free(p);
    return 0;
}

void Many(std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Allocate(kManySize);
}

int Exec()
{
    for (int i = 0; i < 200; ++i)
        Allocate(kExecSize);
    if (execl("/nonexistent/program", "program", static_cast<char *>(nullptr)) == 0)
        return 1;
    for (int i = 0; i < 100; ++i)
        Allocate(kExecSize);
    execl("/proc/self/exe", "traced_program", "many", static_cast<char *>(nullptr));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "threads") == 0) {
        Threads();
        return 0;
    }
    if (std::strcmp(mode, "fork") == 0)
        return Fork();
    if (std::strcmp(mode, "abrupt") == 0) {
        Many(100000);
        _exit(0);
    }
    if (std::strcmp(mode, "exec") == 0)
        return Exec();
    if (std::strcmp(mode, "busy-fork") == 0)
        return BusyFork();
    if (std::strcmp(mode, "killed") == 0) {
        Many(100000);
        raise(SIGKILL);
    }
    if (std::strcmp(mode, "many") == 0) {
        Many(5000);
        return 0;
    }
    std::fprintf(stderr, "traced_program threads|fork|abrupt|many|exec|busy-fork|killed\n");
    return 2;
}
