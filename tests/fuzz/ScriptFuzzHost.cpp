/*
 * Turns a byte buffer into script lines, checks that a save and a reload keep them, then has a
 * ScriptPlayer run them against a real heap. One object serves the player as both target and play
 * host. Operations on a living heap end by rebuilding the block list from a walk and validating
 * the chain, so block lookups answer from the heap's present state. A broken heap or a changed
 * script ends the process through abort.
 */
#include "ScriptFuzzHost.h"

#include "events/TraceEvent.h"
#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "script/ScriptFileFormat.h"
#include "session/ScriptPlayer.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Larger heaps would make the fuzzer spend its time mapping and walking memory; a create
// beyond this is refused as the system would refuse a region.
constexpr std::uint32_t kMaxFuzzHeap = 64 * 1024;

class FuzzHost : public ScriptTarget, public PlayHost {
public:
    ~FuzzHost() override { FreeMyHeap(heap); }

    void DoCreateHeap(std::uint32_t size) override
    {
        placement = {chosen.policy, chosen.coalescing};
        heap = size <= kMaxFuzzHeap ? CreateMyHeap(size, placement) : nullptr;
        Refresh(CoalesceCheck::Skip);
    }
    void DoDestroyHeap() override
    {
        FreeMyHeap(heap);
        heap = nullptr;
        blocks.clear();
    }
    void DoCoalesceHeap() override
    {
        CoalesceMyHeap(heap);
        Refresh(CoalesceCheck::NoFreeNeighbours);
    }
    void DoAllocate(std::uint32_t size) override
    {
        AllocateMyHeap(heap, placement, size);
        Refresh(CoalesceCheck::Skip);
    }
    void DoAllocate1K(std::uint32_t quantity) override
    {
        // Stops at the first refusal or after 1024 blocks, whichever comes first. The heap is
        // checked once after the run, not between the blocks.
        for (int i = 0; i < 1024 && AllocateMyHeap(heap, placement, quantity); ++i) {
        }
        Refresh(CoalesceCheck::Skip);
    }
    void DoFreeBlock(const BlockInfo &record) override
    {
        // The record may be an element of blocks, which Refresh clears, so its address is read
        // first and the record must not be used afterwards.
        FreeMyHeapBlock(heap, placement, record.data);
        // Immediate mode merges during the free, so two free neighbours are then an error;
        // otherwise they may remain until a coalesce.
        Refresh(placement.coalescing == CoalescingMode::immediate ? CoalesceCheck::NoFreeNeighbours : CoalesceCheck::Skip);
    }
    bool HasHeap() const override { return heap != nullptr; }
    void DoChoosePolicy(PlacementPolicy policy) override { chosen.policy = policy; }
    void DoChooseCoalescing(CoalescingMode mode) override { chosen.coalescing = mode; }

    int AllocationCount() const override { return static_cast<int>(blocks.size()); }
    const BlockInfo *AllocationRecord(int index) const override
    {
        // The pointer is good only until the list is next rebuilt or cleared.
        return index >= 0 && index < AllocationCount() ? &blocks[static_cast<std::size_t>(index)] : nullptr;
    }

    void ShowPause(int) override { ++pauses; }
    void Capture(const QString &) override { ++captures; }
    void Resize(int, int, std::function<void()> applied) override
    {
        ++resizes;
        // There is no window to wait for, so the callback runs before Resize returns.
        applied();
    }

    int AddEvent(TraceEvent *event) override
    {
        // Rendering every column is what the log would do with it.
        const std::unique_ptr<TraceEvent> owned(event);
        (void)owned->GetLogLine();
        return static_cast<int>(++events);
    }

    QStringList &ScriptBuffer() override { return buffer; }
    QString ScriptFolder() const override { return {}; }

    QStringList buffer;
    int captures = 0;

private:
    void Refresh(CoalesceCheck check)
    {
        blocks.clear();
        WalkMyHeap(
            heap,
            [](const BlockInfo *info, void *context) {
                static_cast<std::vector<BlockInfo> *>(context)->push_back(*info);
                return true;
            },
            &blocks);
        // After a refused create the heap is null and there is no chain to validate.
        const std::string broken = heap ? ValidateMyHeap(heap, check) : std::string();
        if (!broken.empty()) {
            std::fprintf(stderr, "heap broken: %s\n", broken.c_str());
            std::abort();
        }
    }

    MyHeap *heap = nullptr;
    Placement chosen;    // for the creates that follow
    Placement placement; // the heap's own
    std::vector<BlockInfo> blocks;
    long long events = 0;
    int pauses = 0;
    int resizes = 0;
};

// Whatever the bytes, saving what was loaded and loading it again gives the same lines, and a
// second save the same bytes: the encoding loses nothing of any file.
void CheckRoundTrip(const QStringList &lines, const script::ByteLines &byteLines)
{
    const QByteArray saved = script::EncodeScriptFile(lines, byteLines).bytes;
    script::ByteLines again;
    const QStringList reloaded = script::DecodeScriptFile(saved, &again);
    // The first comparison catches lost or altered lines, the second a difference only the bytes
    // show, such as one carried by the byte lines.
    if (reloaded != lines || script::EncodeScriptFile(reloaded, again).bytes != saved) {
        std::fprintf(stderr, "a load and a save changed the script\n");
        std::abort();
    }
}

} // namespace

void FuzzScriptBytes(const std::uint8_t *data, std::size_t size)
{
    // Declared before the player, so that it is destroyed after the player that refers to it.
    FuzzHost host;
    script::ByteLines byteLines;
    host.buffer = script::DecodeScriptFile(QByteArrayView(data, static_cast<qsizetype>(size)), &byteLines);
    CheckRoundTrip(host.buffer, byteLines);
    // The player runs on an event loop; the fuzzer brings none of its own.
    static int argc = 1;
    // QCoreApplication keeps references to argc and argv, so they are static. The application is
    // made for the first input and stays for later ones.
    static char name[] = "script_fuzzer";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    ScriptPlayer player(host);
    player.SetHost(&host);
    player.SetPauseMilliseconds(0);
    QEventLoop loop;
    QObject::connect(&player, &ScriptPlayer::finished, &loop, &QEventLoop::quit);
    // The connection is made before this call so the end cannot be missed. A play that ends inside
    // the call would leave exec waiting for a quit already sent, hence the IsPlaying test.
    player.Play();
    if (player.IsPlaying())
        loop.exec();
}
