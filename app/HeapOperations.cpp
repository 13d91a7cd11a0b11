// The buttons that run the session's heap operations, Undo and Redo, and the views that show
// what the session's operations change.
#include "app/MainWindow.h"

#include "heap/MyHeap.h"
#include "app/MainMenu.h"
#include "resources/StringId.h"
#include "resources/Text.h"
#include "views/AllocationList.h"
#include "views/HeapStatusBar.h"
#include "views/MemoryMapView.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>

using resources::StringId;

void MainWindow::OnCreateHeap()
{
    const int index = heapSizeBox->currentIndex();
    if (index < 0)
        return;
    session.CreateHeap(heapSizeBox->itemData(index).toUInt());
    UpdateControls();
}

void MainWindow::OnFreeHeap()
{
    session.DestroyHeap();
    UpdateControls();
}

void MainWindow::OnCoalesceHeap() { session.CoalesceHeap(); }

void MainWindow::OnAllocate(std::uint32_t size)
{
    session.Allocate(size);
    UpdateControls();
}

void MainWindow::OnSmallAlloc()
{
    session.AllocateSmall();
    UpdateControls();
}

void MainWindow::OnFreeBlock()
{
    session.FreeSelected();
    UpdateControls();
}

void MainWindow::Undo()
{
    session.Undo();
    UpdateControls();
}

void MainWindow::Redo()
{
    session.Redo();
    UpdateControls();
}

void MainWindow::UpdateHistoryItem(QAction &item, bool undo)
{
    const QString step = undo ? session.UndoName() : session.RedoName();
    item.setEnabled(undo ? session.CanUndo() : session.CanRedo());
    item.setText(step.isEmpty() ? (undo ? MainMenu::UndoText() : MainMenu::RedoText())
                                : resources::FormatResource(undo ? StringId::UndoMenuItem : StringId::RedoMenuItem, step));
}

void MainWindow::OnSessionChanged(const SessionChange &change)
{
    if (!followsSession)
        return;
    // An operation that left every block as it was (a coalesce with nothing to merge) leaves
    // the session's list as it was: the map and the list keep what they hold.
    if (session.Blocks() != shownBlocks)
        ShowBlocks();
    else if (session.Heap())
        ShowHeapTexts();
    ShowChange(change.blocks, change.text);
    memoryMap->update();
}

void MainWindow::ShowSession(bool wholeWindow)
{
    ShowBlocks(!wholeWindow);
    ShowChange(session.ChangedBlockIndices(), session.LastChange().text);
    if (wholeWindow)
        UpdateControls();
}

void MainWindow::OnSessionSelection(int index)
{
    if (allocationList->Selected() != index)
        allocationList->Select(index);
    UpdateControls();
    memoryMap->update();
}

void MainWindow::ShowBlocks(bool mapOnly)
{
    shownBlocks = session.Blocks();
    MyHeap *const heap = session.Heap();
    if (!heap) {
        ClearHeapDisplays();
        return;
    }
    memoryMap->base = heap;
    memoryMap->scaleBytes = MyHeapSize(heap);
    memoryMap->SetBlocks(*shownBlocks);
    if (mapOnly)
        return;
    allocationList->SetBlocks(shownBlocks);
    ShowHeapTexts();
}

void MainWindow::ShowHeapTexts()
{
    statusBar->ShowFigures(session.Figures());
    statusBar->ShowPlacement(session.HeapPlacement());
    // Text set again is laid out again, and the box scrolls back to its top: the same text is
    // only painted again.
    const QString statistics = session.StatisticsText();
    if (statistics != statisticsText->toPlainText())
        statisticsText->setPlainText(statistics);
    else
        statisticsText->viewport()->update();
    allocationList->Select(session.Selection());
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

void MainWindow::ShowChange(const std::vector<std::size_t> &blocks, const QString &text)
{
    memoryMap->SetChangeMarks(blocks);
    std::vector<const void *> addresses;
    for (const std::size_t index : blocks) {
        if (const BlockInfo *record = session.AllocationRecord(static_cast<int>(index)))
            addresses.push_back(record->data);
    }
    allocationList->SetMarkedAddresses(std::move(addresses));
    ShowChangeText(text);
}
