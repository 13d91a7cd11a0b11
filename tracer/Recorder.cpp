// The recorder: a library that heapwright-trace preloads into the program it runs. It stands
// in for the allocation functions, hands every call on to the allocator that would have served
// it, and writes what was asked for as trace lines: "a ID SIZE" for each block given out, "f ID"
// when it comes back, "r ID SIZE" when it is reallocated. Ids follow the live blocks by address.
//
// It runs inside someone else's allocator, so it must never allocate itself: its table and its
// files come straight from the system, and the allocations that finding the real functions
// makes (dlsym may allocate) are served from a small static buffer. Threads share one lock; a
// per-thread depth keeps the recorder's own calls (and the allocator's calls back into these
// functions) out of the trace. A forked child starts a trace of its own, and so does each
// program image after an exec (the preload is inherited); the exec functions write the ending
// image's operations first (ExecFunctions.cpp).
#include "tracer/Recorder.h"

#include "tracer/LiveTable.h"
#include "tracer/TraceParts.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#define HW_EXPORT extern "C" __attribute__((visibility("default")))

namespace tracer {
namespace {

struct RealFunctions {
    void *(*malloc)(std::size_t);
    void *(*calloc)(std::size_t, std::size_t);
    void *(*realloc)(void *, std::size_t);
    void (*free)(void *);
    int (*posixMemalign)(void **, std::size_t, std::size_t);
    void *(*alignedAlloc)(std::size_t, std::size_t);
    void *(*memalign)(std::size_t, std::size_t);
};
RealFunctions real;
pthread_once_t resolveOnce = PTHREAD_ONCE_INIT;

// How deep this thread is inside the recorder; its calls pass straight through while above 0.
// Initial-exec: the preloaded library's thread storage is static, and a lookup that could
// allocate would recurse.
thread_local int depth __attribute__((tls_model("initial-exec")));

struct Inside {
    Inside() { ++depth; }
    ~Inside() { --depth; }
    Inside(const Inside &) = delete;
    Inside &operator=(const Inside &) = delete;
};

// The allocations made before the real functions are known. Never reused or freed: they are
// few and small (the loader's error state).
constexpr std::size_t kBootstrapBytes = 64 * 1024;
constexpr std::size_t kBootstrapHeader = 16; // the size, kept in front, for a realloc
alignas(16) char bootstrap[kBootstrapBytes];
std::atomic<std::size_t> bootstrapUsed;

void *BootstrapAllocate(std::size_t size)
{
    const std::size_t rounded = (size + kBootstrapHeader + 15) & ~std::size_t{15};
    if (size > kBootstrapBytes || rounded > kBootstrapBytes) {
        errno = ENOMEM;
        return nullptr;
    }
    const std::size_t at = bootstrapUsed.fetch_add(rounded);
    if (at + rounded > kBootstrapBytes) {
        errno = ENOMEM;
        return nullptr;
    }
    std::memcpy(bootstrap + at, &size, sizeof size);
    return bootstrap + at + kBootstrapHeader; // static storage starts zeroed, as calloc owes
}

bool FromBootstrap(const void *p)
{
    const auto *byte = static_cast<const char *>(p);
    return byte >= bootstrap && byte < bootstrap + kBootstrapBytes;
}

void Resolve()
{
    Inside inside;
    RealFunctions found;
    found.malloc = reinterpret_cast<decltype(found.malloc)>(dlsym(RTLD_NEXT, "malloc"));
    found.calloc = reinterpret_cast<decltype(found.calloc)>(dlsym(RTLD_NEXT, "calloc"));
    found.realloc = reinterpret_cast<decltype(found.realloc)>(dlsym(RTLD_NEXT, "realloc"));
    found.free = reinterpret_cast<decltype(found.free)>(dlsym(RTLD_NEXT, "free"));
    found.posixMemalign = reinterpret_cast<decltype(found.posixMemalign)>(dlsym(RTLD_NEXT, "posix_memalign"));
    found.alignedAlloc = reinterpret_cast<decltype(found.alignedAlloc)>(dlsym(RTLD_NEXT, "aligned_alloc"));
    found.memalign = reinterpret_cast<decltype(found.memalign)>(dlsym(RTLD_NEXT, "memalign"));
    real = found;
}

// Whether the real functions are known; finds them on the first call from outside.
bool Resolved()
{
    if (!real.free && depth == 0)
        pthread_once(&resolveOnce, Resolve);
    return real.malloc && real.calloc && real.realloc && real.free;
}

// ---- The trace of this process image ----------------------------------------------------

pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

struct Recording {
    bool configured;   // started by the launcher: there is a work folder to write to
    bool open;         // a part is being written and is to be finished at exit
    std::atomic<bool> recording; // operations are being recorded
    int part;
    unsigned image;
    long pid;
    long mainPid;
    const char *work;
    const char *output;
    std::uint64_t maxOperations;
    std::uint64_t operations;
    std::uint64_t written; // bytes of the part on disk
    std::uint32_t nextId;
    unsigned flags;
    std::size_t used;
    char buffer[kBufferBytes];
    LiveTable live;
};
constinit Recording state{};

void Say(const char *first, const char *second = "", const char *third = "")
{
    PathText text;
    text.Add("heapwright-trace: process ").AddNumber(static_cast<std::uint64_t>(state.pid)).Add(": ");
    text.Add(first).Add(second).Add(third).Add("\n");
    if (text.ok())
        WriteAll(STDERR_FILENO, text.c_str(), std::strlen(text.c_str()));
}

const char *ErrorName(int error)
{
    const char *name = strerrorname_np(error); // a constant, where strerror may translate and allocate
    return name ? name : "an unknown error";
}

void StopRecording(unsigned flag) // with the lock held
{
    state.recording = false;
    state.flags |= flag;
}

void Flush() // with the lock held
{
    if (state.used == 0 || !state.open)
        return;
    if (const int error = WriteAll(state.part, state.buffer, state.used)) {
        // What did reach the file is whole lines up to the last flush; the rest is dropped.
        if (ftruncate(state.part, static_cast<off_t>(state.written)) != 0) {
            // Nothing more can be done: the launcher reads only whole lines.
        }
        if (!(state.flags & kStoppedByFailure))
            Say("cannot write its trace (", ErrorName(error), "); recording stopped");
        StopRecording(kStoppedByFailure);
    } else {
        state.written += state.used;
    }
    state.used = 0;
}

// Appends one line; false once recording has stopped.
bool Line(char kind, std::uint32_t id, std::uint64_t size, bool withSize) // with the lock held
{
    if (!state.recording)
        return false;
    if (state.operations >= state.maxOperations) {
        char limit[21];
        limit[FormatNumber(state.maxOperations, limit)] = '\0';
        Say("recording stopped after ", limit, " operations (--max-ops); the trace holds those");
        StopRecording(kStoppedAtLimit);
        return false;
    }
    if (state.used + 48 > sizeof state.buffer) {
        Flush();
        if (!state.recording)
            return false;
    }
    char *out = state.buffer + state.used;
    *out++ = kind;
    *out++ = ' ';
    out += FormatNumber(id, out);
    if (withSize) {
        *out++ = ' ';
        out += FormatNumber(size, out);
    }
    *out++ = '\n';
    state.used = static_cast<std::size_t>(out - state.buffer);
    ++state.operations;
    return true;
}

constexpr std::uint64_t kLargestSize = 4294967295u;

// Puts a block in the table; false, and recording stopped, when the system refuses the memory
// for a larger table.
bool Track(std::uintptr_t address, std::uint32_t id) // with the lock held
{
    if (state.live.Put(address, id))
        return true;
    Say("cannot get memory for its table of blocks; recording stopped");
    StopRecording(kStoppedByFailure);
    return false;
}

// A new block at p. An address the table still holds was given back behind the recorder's
// back (by a path of the allocator it does not see); its free is recorded first, so that every
// "f" names a live id.
void NoteBlock(void *p, std::size_t size) // with the lock held
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    std::uint32_t id;
    if (state.live.Take(address, id) && !Line('f', id, 0, false))
        return;
    if (size > kLargestSize) {
        state.flags |= kLargeLeftOut;
        return;
    }
    if (state.recording && Track(address, state.nextId))
        Line('a', state.nextId++, size, true);
}

void NoteAllocation(void *p, std::size_t size)
{
    if (!p || !state.recording)
        return;
    pthread_mutex_lock(&lock);
    NoteBlock(p, size);
    pthread_mutex_unlock(&lock);
}

void NoteFree(void *p)
{
    if (!state.recording)
        return;
    pthread_mutex_lock(&lock);
    std::uint32_t id;
    if (state.recording && state.live.Take(reinterpret_cast<std::uintptr_t>(p), id))
        Line('f', id, 0, false);
    pthread_mutex_unlock(&lock);
}

// The realloc of `old` (not null) to `size` that gave `p`, recorded with the lock held around
// the real call: the allocator may give `old` to another thread the moment it is released, and
// that thread's "a" must follow this line.
void NoteReallocation(void *old, void *p, std::size_t size) // with the lock held
{
    if (!state.recording)
        return;
    const auto oldAddress = reinterpret_cast<std::uintptr_t>(old);
    std::uint32_t id;
    if (!p) {
        // The allocator frees the block and returns null for a size of 0; any other null is a
        // failure that left the block as it was.
        if (size == 0 && state.live.Take(oldAddress, id))
            Line('f', id, 0, false);
        return;
    }
    if (!state.live.Take(oldAddress, id)) {
        NoteBlock(p, size); // a block the trace never saw: new to it
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    std::uint32_t stale;
    if (address != oldAddress && state.live.Take(address, stale) && !Line('f', stale, 0, false))
        return;
    if (size > kLargestSize) {
        state.flags |= kLargeLeftOut;
        Line('f', id, 0, false);
        return;
    }
    if (Track(address, id))
        Line('r', id, size, true);
}

void OpenPart() // with the lock held, or before any thread
{
    state.open = false;
    state.recording = false;
    PathText pattern;
    pattern.Add(state.work).Add("/new.XXXXXX");
    if (!pattern.ok())
        return;
    char name[sizeof(PathText)];
    std::memcpy(name, pattern.c_str(), std::strlen(pattern.c_str()) + 1);
    // Made under a passing name and locked first, so that the launcher never sees the part
    // unlocked while this image runs; the lock goes with the image (close-on-exec).
    const int fd = mkostemp(name, O_CLOEXEC);
    if (fd < 0) {
        Say("cannot start its trace (", ErrorName(errno), ")");
        return;
    }
    flock(fd, LOCK_EX);
    for (unsigned image = 1; image < 100000; ++image) {
        const PathText part = PartPath(state.work, state.pid, image);
        if (part.ok() && link(name, part.c_str()) == 0) {
            unlink(name);
            state.part = fd;
            state.image = image;
            state.open = true;
            state.recording = true;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    Say("cannot start its trace (", ErrorName(errno), ")");
    unlink(name);
    close(fd);
}

void ResetForNewTrace()
{
    state.live.Reset();
    state.pid = getpid();
    state.operations = 0;
    state.written = 0;
    state.nextId = 0;
    state.flags = 0;
    state.used = 0;
    OpenPart();
}

void Finish()
{
    Inside inside;
    pthread_mutex_lock(&lock);
    if (state.open) {
        Flush();
        state.recording = false;
        state.open = false;
        const PathText trace = TracePath(state.output, state.mainPid, state.pid, state.image);
        const PathText done = DonePath(state.work, state.pid, state.image);
        const bool wanted = WantsTrace(state.mainPid, state.pid, state.image, state.operations);
        int error = trace.ok() && done.ok() ? 0 : ENAMETOOLONG;
        if (error == 0 && wanted)
            error = WriteTrace(trace.c_str(), state.part, state.written, state.nextId, state.operations, state.buffer,
                               sizeof state.buffer);
        if (error == 0)
            error = WriteDoneNote(done.c_str(), state.operations, state.nextId, state.flags, wanted ? trace.c_str() : "");
        if (error == 0) {
            if (ftruncate(state.part, 0) != 0) {
                // The note is written: the launcher takes the trace as finished all the same.
            }
        } else {
            Say("cannot write its trace ", trace.c_str(), "; heapwright-trace will finish it from what was recorded");
        }
        close(state.part);
    }
    pthread_mutex_unlock(&lock);
}

void BeforeFork() { pthread_mutex_lock(&lock); }
void AfterForkInParent() { pthread_mutex_unlock(&lock); }

// The child has its parent's lock (held by the forking thread), buffer and table: it takes a
// fresh lock and starts a trace of its own, whose blocks begin with what it allocates. The
// parent's part is left to the parent (closing this copy keeps the parent's lock on it).
void AfterForkInChild()
{
    pthread_mutex_init(&lock, nullptr);
    if (!state.configured)
        return;
    if (state.open)
        close(state.part);
    ResetForNewTrace();
}

std::uint64_t MaxOperations(const char *text)
{
    if (!text || !*text)
        return kDefaultMaxOperations;
    std::uint64_t value = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || value > kLargestMaxOperations)
            return kDefaultMaxOperations;
        value = value * 10 + static_cast<unsigned>(*c - '0');
    }
    return value == 0 || value > kLargestMaxOperations ? kDefaultMaxOperations : value;
}

__attribute__((constructor)) void Start()
{
    Resolved();
    Inside inside;
    state.work = getenv(kEnvWorkFolder);
    state.output = getenv(kEnvOutput);
    const char *mainPid = getenv(kEnvMainPid);
    if (!state.work || !state.output || !mainPid)
        return; // not started by heapwright-trace: everything passes straight through
    state.mainPid = std::strtol(mainPid, nullptr, 10);
    state.maxOperations = MaxOperations(getenv(kEnvMaxOperations));
    state.configured = true;
    pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
    std::atexit(Finish);
    ResetForNewTrace();
}

} // namespace

bool PrepareForExec()
{
    // A child of vfork shares its parent's memory and thread until the exec: it must leave the
    // parent's lock, depth and buffer as they are.
    if (!state.configured || getpid() != state.pid)
        return false;
    ++depth; // what the exec allocates on its way is not the program's
    pthread_mutex_lock(&lock);
    if (!state.open)
        return true;
    Flush();
    const PathText note = ExecNotePath(state.work, state.pid, state.image);
    const int fd = note.ok() ? open(note.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
    if (fd >= 0)
        close(fd);
    return true;
}

void ExecFailed()
{
    if (state.open) {
        const PathText note = ExecNotePath(state.work, state.pid, state.image);
        if (note.ok())
            unlink(note.c_str());
    }
    pthread_mutex_unlock(&lock);
    --depth;
}

} // namespace tracer

using namespace tracer;

HW_EXPORT void *malloc(std::size_t size)
{
    if (!Resolved())
        return BootstrapAllocate(size);
    if (depth > 0 || !state.recording)
        return real.malloc(size);
    Inside inside;
    void *p = real.malloc(size);
    NoteAllocation(p, size);
    return p;
}

HW_EXPORT void *calloc(std::size_t count, std::size_t size)
{
    std::size_t bytes;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!Resolved())
        return BootstrapAllocate(bytes);
    if (depth > 0 || !state.recording)
        return real.calloc(count, size);
    Inside inside;
    void *p = real.calloc(count, size);
    NoteAllocation(p, bytes);
    return p;
}

HW_EXPORT void free(void *p)
{
    if (!p || FromBootstrap(p))
        return;
    if (!Resolved())
        return; // nothing but the bootstrap buffer can have given it out yet
    if (depth == 0 && state.recording) {
        Inside inside;
        NoteFree(p); // before the block goes back, so that its next owner's "a" comes after
    }
    real.free(p);
}

HW_EXPORT void *realloc(void *old, std::size_t size)
{
    if (old && FromBootstrap(old)) {
        std::size_t had;
        std::memcpy(&had, static_cast<char *>(old) - kBootstrapHeader, sizeof had);
        void *p = malloc(size);
        if (p)
            std::memcpy(p, old, had < size ? had : size);
        return p;
    }
    if (!Resolved())
        return BootstrapAllocate(size);
    if (depth > 0 || !state.recording)
        return real.realloc(old, size);
    Inside inside;
    if (!old) {
        void *p = real.realloc(nullptr, size);
        NoteAllocation(p, size);
        return p;
    }
    pthread_mutex_lock(&lock);
    void *p = real.realloc(old, size);
    NoteReallocation(old, p, size);
    pthread_mutex_unlock(&lock);
    return p;
}

HW_EXPORT int posix_memalign(void **out, std::size_t alignment, std::size_t size)
{
    if (!Resolved() || !real.posixMemalign)
        return ENOMEM;
    if (depth > 0 || !state.recording)
        return real.posixMemalign(out, alignment, size);
    Inside inside;
    const int result = real.posixMemalign(out, alignment, size);
    if (result == 0)
        NoteAllocation(*out, size);
    return result;
}

HW_EXPORT void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    if (!Resolved() || !real.alignedAlloc)
        return nullptr;
    if (depth > 0 || !state.recording)
        return real.alignedAlloc(alignment, size);
    Inside inside;
    void *p = real.alignedAlloc(alignment, size);
    NoteAllocation(p, size);
    return p;
}

HW_EXPORT void *memalign(std::size_t alignment, std::size_t size)
{
    if (!Resolved() || !real.memalign)
        return nullptr;
    if (depth > 0 || !state.recording)
        return real.memalign(alignment, size);
    Inside inside;
    void *p = real.memalign(alignment, size);
    NoteAllocation(p, size);
    return p;
}
