// The exec functions, standing in for the C library's so that the image's trace is complete
// before the image is replaced (exit handlers do not run on an exec). Each hands on to the
// function it stands in for; the C library's own exec functions call the system directly, so
// every one of them is needed here.
#include "tracer/Recorder.h"

#include <alloca.h>
#include <cerrno>
#include <cstdarg>
#include <cstddef>

#include <dlfcn.h>
#include <unistd.h>

#define HW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <typename Function>
Function Next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Runs the exec `call` with the trace written first; back here only when it failed.
template <typename Call>
int Exec(Call call)
{
    const bool prepared = tracer::PrepareForExec();
    const int result = call();
    const int error = errno;
    if (prepared)
        tracer::ExecFailed();
    errno = error;
    return result;
}

// The list forms' arguments: how many (with the null that ends them), and the array of them.
std::size_t CountArguments(const char *first, va_list arguments)
{
    std::size_t count = 2;
    if (first) {
        while (va_arg(arguments, const char *))
            ++count;
    }
    return count;
}

// Reads the arguments up to and with the null that ends them, so that `arguments` stands at
// what follows (the environment of execle).
void GatherArguments(const char *first, va_list arguments, const char **out, std::size_t count)
{
    out[0] = first;
    for (std::size_t i = 1; i < count; ++i)
        out[i] = first ? va_arg(arguments, const char *) : nullptr;
}

} // namespace

using Execve = int (*)(const char *, char *const[], char *const[]);
using Execv = int (*)(const char *, char *const[]);
using Fexecve = int (*)(int, char *const[], char *const[]);

// The next function is looked up at each call: an exec is rare, and a static would need the
// C++ library's guards.
HW_EXPORT int execve(const char *path, char *const argv[], char *const envp[])
{
    const auto next = Next<Execve>("execve");
    return Exec([&] { return next(path, argv, envp); });
}

HW_EXPORT int execv(const char *path, char *const argv[])
{
    const auto next = Next<Execv>("execv");
    return Exec([&] { return next(path, argv); });
}

HW_EXPORT int execvp(const char *file, char *const argv[])
{
    const auto next = Next<Execv>("execvp");
    return Exec([&] { return next(file, argv); });
}

HW_EXPORT int execvpe(const char *file, char *const argv[], char *const envp[])
{
    const auto next = Next<Execve>("execvpe");
    return Exec([&] { return next(file, argv, envp); });
}

HW_EXPORT int fexecve(int fd, char *const argv[], char *const envp[])
{
    const auto next = Next<Fexecve>("fexecve");
    return Exec([&] { return next(fd, argv, envp); });
}

// The list forms gather their arguments into an array on the stack, as the C library does, and
// go through the array forms above.
HW_EXPORT int execl(const char *path, const char *arg, ...)
{
    va_list arguments;
    va_start(arguments, arg);
    const std::size_t count = CountArguments(arg, arguments);
    va_end(arguments);
    auto **argv = static_cast<const char **>(alloca(count * sizeof(char *)));
    va_start(arguments, arg);
    GatherArguments(arg, arguments, argv, count);
    va_end(arguments);
    return execv(path, const_cast<char *const *>(argv));
}

HW_EXPORT int execlp(const char *file, const char *arg, ...)
{
    va_list arguments;
    va_start(arguments, arg);
    const std::size_t count = CountArguments(arg, arguments);
    va_end(arguments);
    auto **argv = static_cast<const char **>(alloca(count * sizeof(char *)));
    va_start(arguments, arg);
    GatherArguments(arg, arguments, argv, count);
    va_end(arguments);
    return execvp(file, const_cast<char *const *>(argv));
}

HW_EXPORT int execle(const char *path, const char *arg, ...)
{
    va_list arguments;
    va_start(arguments, arg);
    const std::size_t count = CountArguments(arg, arguments);
    va_end(arguments);
    auto **argv = static_cast<const char **>(alloca(count * sizeof(char *)));
    va_start(arguments, arg);
    GatherArguments(arg, arguments, argv, count);
    char *const *envp = va_arg(arguments, char *const *);
    va_end(arguments);
    return execve(path, const_cast<char *const *>(argv), envp);
}
