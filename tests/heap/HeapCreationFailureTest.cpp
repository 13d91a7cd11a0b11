#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "heap/MyHeap.h"

namespace {

// The process's current address-space size, or 0 when it cannot be read.
std::uint64_t VmSizeBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            std::uint64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

enum ChildResult { Refused = 0, LimitNotSet = 1, LargeHeapCreated = 2, WrongErrno = 3, SmallHeapFailed = 4 };

// With the address space capped a little above what the child already uses, a large heap is
// refused by the system with ENOMEM, while a small one still fits.
TEST(HeapCreation, SystemRefusalGivesNullAndEnomem)
{
    const std::uint64_t used = VmSizeBytes();
    ASSERT_GT(used, 0u) << "cannot read VmSize";
    const rlim_t limit = used + (64u << 20);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit cap{limit, limit};
        if (setrlimit(RLIMIT_AS, &cap) != 0)
            _exit(LimitNotSet);
        errno = 0;
        MyHeap *large = CreateMyHeap(1u << 30);
        const int reason = errno;
        if (large)
            _exit(LargeHeapCreated);
        if (reason != ENOMEM)
            _exit(WrongErrno);
        MyHeap *small = CreateMyHeap(4096);
        if (!small)
            _exit(SmallHeapFailed);
        FreeMyHeap(small);
        _exit(Refused);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended abnormally, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), Refused);
}

} // namespace
