// The heap operations of the main window, the button handlers that record them and the
// window's answers to the memory map.
#include "app/MainWindow.h"

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "heap/BlockList.h"
#include "log/EventLog.h"
#include "platform/Text.h"
#include "script/ScriptLanguage.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "views/HeapStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

#include <cerrno>

using resources::StringId;

namespace {

constexpr int kNoTag = -1;
constexpr int kSmallAllocationRuns = 1024;

// A recorded line with a size: the keyword, a blank and the number.
QString WithSize(const QString &keyword, std::uint32_t size)
{
    return platform::FormatText(QStringLiteral("%s %Id"), keyword, std::int64_t{size});
}

// The size in whole kilobytes, rounded up, as string 109 shows it.
std::int64_t KilobytesRoundedUp(std::uint32_t bytes) { return (std::int64_t{bytes} + 1023) / 1024; }

} // namespace

void MainWindow::DoCreateHeap(std::uint32_t size)
{
    const HeapStepScope step(*this, HeapStepKind::create, size);
    heap = CreateMyHeap(size);
    if (heap) {
        AddEvent(new TraceFormatComment(kNoTag, StringId::HeapCreated, std::int64_t{size}, static_cast<const void *>(heap)));
        memoryMap->base = heap;
        memoryMap->scaleBytes = size;
    } else {
        LogCreateFailure(size, errno);
    }
    RefreshHeapDisplays();
}

void MainWindow::LogCreateFailure(std::uint32_t size, int error)
{
    AddEvent(new TraceFormatError(kNoTag, StringId::HeapCreationFailed, KilobytesRoundedUp(size)));
    AddEvent(new TraceFormatMessage(static_cast<std::uint32_t>(error)));
}

void MainWindow::DoDestroyHeap()
{
    const HeapStepScope step(*this, HeapStepKind::release, 0);
    if (heap)
        FreeMyHeap(heap);
    heap = nullptr;
    AddEvent(new TraceComment(StringId::HeapFreed));
    ClearHeapDisplays();
    RefreshHeapDisplays();
}

void MainWindow::ClearHeapDisplays()
{
    allocationList->Clear();
    memoryMap->ResetBlocks();
    statisticsText->setPlainText(QString());
    statusBar->ClearFigures();
    memoryMap->base = nullptr;
    memoryMap->scaleBytes = 0;
}

void MainWindow::DoCoalesceHeap()
{
    const HeapStepScope step(*this, HeapStepKind::coalesce, 0);
    CoalesceMyHeap(heap);
    AddEvent(new TraceComment(StringId::HeapCoalesced));
    RefreshHeapDisplays();
}

void MainWindow::DoAllocate(std::uint32_t size)
{
    const HeapStepScope step(*this, HeapStepKind::allocate, size);
    void *p = AllocateMyHeap(heap, size);
    if (!p) {
        AddEvent(new TraceFormatError(kNoTag, StringId::AllocationFailed, std::int64_t{size}));
        return;
    }
    AddEvent(new TraceFormatComment(kNoTag, StringId::BlockAllocated, std::int64_t{size}, static_cast<const void *>(p)));
    RefreshHeapDisplays();
    allocationList->SelectByAddress(p);
}

void MainWindow::DoAllocate1K(std::uint32_t quantity)
{
    const HeapStepScope step(*this, HeapStepKind::allocateSmall, quantity);
    int count = 0;
    void *last = nullptr;
    while (count < kSmallAllocationRuns) {
        void *p = AllocateMyHeap(heap, quantity);
        if (!p)
            break;
        ++count;
        last = p;
    }
    if (count == kSmallAllocationRuns) {
        AddEvent(new TraceFormatComment(kNoTag, StringId::SmallAllocationWorked, std::int64_t{quantity}, count));
    } else {
        if (count >= 1)
            AddEvent(new TraceFormatComment(kNoTag, StringId::SmallAllocationWorked, std::int64_t{quantity}, count));
        AddEvent(new TraceFormatError(kNoTag, StringId::SmallAllocationFailed, std::int64_t{quantity}, kSmallAllocationRuns - count));
    }
    RefreshHeapDisplays();
    allocationList->SelectByAddress(last);
}

void MainWindow::DoFreeBlock(const BlockInfo &record)
{
    const HeapStepScope step(*this, HeapStepKind::free, EntryIndexOf(record.data));
    // The record belongs to the list, which the refresh empties: keep what is needed first.
    void *const address = record.data;
    const std::uint32_t size = record.size;
    if (heap)
        FreeMyHeapBlock(heap, address);
    AddEvent(new TraceFormatComment(kNoTag, StringId::BlockFreed, std::int64_t{size}, static_cast<const void *>(address)));
    RefreshHeapDisplays();
    allocationList->SelectByAddress(address);
}

void MainWindow::RefreshHeapDisplays()
{
    if (!heap)
        return;
    // Every added block asks the map for a repaint; held back, it asks once. (The list asks only
    // for rows in view, and holding it back would repaint its frame and scroll bars as well.)
    memoryMap->setUpdatesEnabled(false);
    memoryMap->ResetBlocks();
    statistics = HeapStatistics{};
    figures = HeapFigures{};
    figures.regionSize = MyHeapSize(heap);
    const BlockList blocks = WalkBlocks(heap);
    for (const BlockInfo &info : *blocks)
        AddBlockToDisplays(&info, this);
    allocationList->SetBlocks(blocks);
    statusBar->ShowFigures(figures);
    memoryMap->setUpdatesEnabled(true);
    // The text breaks its lines with CR LF; the edit box wants bare line feeds.
    QString text = platform::ToQString(FormatHeapStatistics(statistics, MyHeapSize(heap)));
    statisticsText->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

bool MainWindow::AddBlockToDisplays(const BlockInfo *info, void *window)
{
    auto *self = static_cast<MainWindow *>(window);
    self->memoryMap->AddBlock(*info);
    CountBlock(self->statistics, *info);
    self->figures.Count(*info);
    return true;
}

int MainWindow::AllocationCount() const { return allocationList->Count(); }

const BlockInfo *MainWindow::AllocationRecord(int index) const { return allocationList->Record(index); }

void MainWindow::Record(const QString &line)
{
    if (!recordBox->isChecked())
        return;
    scriptBuffer.append(line);
    recordedLine = scriptBuffer.size() - 1;
}

void MainWindow::OnCreateHeap()
{
    const int index = heapSizeBox->currentIndex();
    if (index < 0)
        return;
    const std::uint32_t size = heapSizeBox->itemData(index).toUInt();
    Record(WithSize(script::kKeywordCreate, size));
    DoCreateHeap(size);
    UpdateControls();
}

void MainWindow::OnFreeHeap()
{
    if (!heap)
        return;
    Record(script::kKeywordDestroy);
    DoDestroyHeap();
    UpdateControls();
}

void MainWindow::OnCoalesceHeap()
{
    Record(script::kKeywordCoalesce);
    DoCoalesceHeap();
}

void MainWindow::OnAllocate(std::uint32_t size)
{
    Record(WithSize(script::kKeywordAlloc, size));
    DoAllocate(size);
    UpdateControls();
}

void MainWindow::OnSmallAlloc()
{
    Record(WithSize(script::kKeywordAlloc1k, 1));
    DoAllocate1K(1);
    UpdateControls();
}

void MainWindow::OnFreeBlock()
{
    const int index = allocationList->Selected();
    const BlockInfo *record = AllocationRecord(index);
    if (!record)
        return;
    Record(platform::FormatText(QStringLiteral("%s %d"), script::kKeywordFree, index));
    DoFreeBlock(*record);
    UpdateControls();
}

void *MainWindow::QuerySelected() const
{
    const BlockInfo *selected = AllocationRecord(allocationList->Selected());
    return selected ? selected->data : nullptr;
}

void MainWindow::Select(void *block)
{
    // A block the list does not hold leaves the selection as it is.
    const int index = allocationList->IndexOfAddress(block);
    if (index < 0)
        return;
    allocationList->Select(index);
    UpdateControls();
    memoryMap->update();
}

void MainWindow::Free(void *block)
{
    const HeapStepScope step(*this, HeapStepKind::free, EntryIndexOf(block));
    if (heap && block)
        FreeMyHeapBlock(heap, block);
    RefreshHeapDisplays();
    allocationList->SelectByAddress(block);
    UpdateControls();
}
