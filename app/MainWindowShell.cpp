// The window shell: the main window's controls built, connected, fitted to the client area and
// enabled from the state of the heap, the selection and the Record box.
#include "app/MainWindow.h"

#include "app/MainMenu.h"
#include "heap/MyHeap.h"
#include "log/EventLog.h"
#include "resources/Text.h"
#include "views/AllocationList.h"
#include "views/HeapStatusBar.h"
#include "views/MapLegend.h"
#include "views/MapOverview.h"
#include "views/MapZoomKeys.h"
#include "views/MemoryMapView.h"
#include "views/TimelineView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr std::array<std::uint32_t, 7> kAllocateSizes{1024, 2048, 4096, 8192, 16384, 32768, 65536};

// The heap sizes to pick from: 1K, 2K, 4K ... 256K.
constexpr int kHeapSizeEntries = 9;

// The client area below the menu bar: it tells the window each time its size changes, so the
// panes are fitted to it.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget *parent, std::function<void(QSize)> resized) : QWidget(parent), resized_(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        resized_(size());
    }

private:
    std::function<void(QSize)> resized_;
};

// A heap size as the heap-size box writes its entries: "64K", or bytes when not whole kilobytes.
QString HeapSizeText(std::uint32_t size)
{
    return size % 1024 == 0 ? QStringLiteral("%1K").arg(size / 1024) : QString::number(size);
}

} // namespace

void MainWindow::BuildWindow()
{
    setWindowTitle(resources::LoadText(resources::StringId::ProgramName));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setAcceptDrops(true);

    client = new ClientArea(this, [this](QSize size) { controlsLayout.Fit(size); });
    TakeControls(controlsLayout.Build(*client));

    menuBar = new QMenuBar(this);
    BuildMenu();
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->setMenuBar(menuBar);
    rows->addWidget(client, 1);
    rows->setSizeConstraint(QLayout::SetNoConstraint);

    // The allocation list takes the width its columns need; the panes right of it, the window
    // and its smallest size grow by as much.
    controlsLayout.WidenListPane(allocationList->WidthForColumns());
    memoryMap->SetHost(&mapHost);
    // Under the panes, in rows of their own: the client area keeps its size and layout.
    overview = new MapOverview(*memoryMap, this);
    legend = new MapLegend(*memoryMap, this);
    statusBar = new HeapStatusBar(this);
    statusBar->FollowZoom(*memoryMap);
    for (QWidget *row : {static_cast<QWidget *>(overview), static_cast<QWidget *>(legend), static_cast<QWidget *>(statusBar)}) {
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        rows->addWidget(row);
    }
    BuildTimelineRow(*rows);

    setWindowIcon(icon);

    for (int i = 0; i < kHeapSizeEntries; ++i)
        heapSizeBox->addItem(HeapSizeText(1024u << i), QVariant::fromValue(1024u << i));
    heapSizeBox->setCurrentIndex(-1);

    ConnectControls();
    ConnectSession();
    UpdateMinimumSize();
    const QSize opening = controlsLayout.OpeningSize();
    resize(opening.width(), opening.height() + ExtraHeight());
    UpdateControls();
}

void MainWindow::TakeControls(const MainWindowControls &controls)
{
    log = controls.log;
    memoryMap = controls.memoryMap;
    heapSizeBox = controls.heapSizeBox;
    createButton = controls.createButton;
    freeHeapButton = controls.freeHeapButton;
    coalesceButton = controls.coalesceButton;
    allocateButtons = controls.allocateButtons;
    minimumSizeFrame = controls.minimumSizeFrame;
    allocationList = controls.allocationList;
    freeButton = controls.freeButton;
    clearLogButton = controls.clearLogButton;
    statisticsText = controls.statisticsText;
    smallAllocButton = controls.smallAllocButton;
    recordBox = controls.recordBox;
    sizeButton = controls.sizeButton;
    captureButton = controls.captureButton;
}

void MainWindow::ConnectControls()
{
    connect(createButton, &QPushButton::clicked, this, &MainWindow::OnCreateHeap);
    connect(freeHeapButton, &QPushButton::clicked, this, &MainWindow::OnFreeHeap);
    connect(coalesceButton, &QPushButton::clicked, this, &MainWindow::OnCoalesceHeap);
    for (std::size_t i = 0; i < allocateButtons.size(); ++i) {
        const std::uint32_t size = kAllocateSizes[i];
        connect(allocateButtons[i], &QPushButton::clicked, this, [this, size] { OnAllocate(size); });
    }
    connect(allocationList, &AllocationList::selectionChangedByUser, this, &MainWindow::OnAllocationSelChange);
    connect(freeButton, &QPushButton::clicked, this, &MainWindow::OnFreeBlock);
    connect(heapSizeBox, &QComboBox::currentIndexChanged, this, &MainWindow::UpdateControls);
    connect(clearLogButton, &QPushButton::clicked, this, &MainWindow::OnClearLog);
    connect(smallAllocButton, &QPushButton::clicked, this, &MainWindow::OnSmallAlloc);
    connect(recordBox, &QCheckBox::clicked, this, &MainWindow::UpdateControls);
    connect(sizeButton, &QPushButton::clicked, this, &MainWindow::OnSizeButton);
    connect(captureButton, &QPushButton::clicked, this, &MainWindow::OnCaptureButton);
    AddMapZoomKeys(*this, [map = memoryMap](ZoomStep step) { ApplyZoomStep(*map, step); });
    // Delete frees the selected block wherever the focus is in the window, while Free can.
    deleteBlock = new QAction(this);
    deleteBlock->setShortcut(QKeySequence::Delete);
    deleteBlock->setShortcutContext(Qt::WindowShortcut);
    connect(deleteBlock, &QAction::triggered, this, &MainWindow::OnFreeBlock);
    addAction(deleteBlock);
    // The block under the mouse in one view is marked in the other; the selection stays.
    connect(memoryMap, &MemoryMapView::blockHovered, allocationList, &AllocationList::SetHoverAddress);
    connect(allocationList, &AllocationList::rowHovered, memoryMap, &MemoryMapView::SetMarkedBlock);
}

// The hidden frame covers the left-hand controls; with the menu bar above it, it is the
// smallest the window may become.
void MainWindow::UpdateMinimumSize()
{
    const QRect frame = minimumSizeFrame->geometry();
    setMinimumSize(frame.width(), frame.height() + ExtraHeight());
}

int MainWindow::ExtraHeight() const
{
    int height = menuBar->sizeHint().height();
    for (const QWidget *row : {static_cast<const QWidget *>(overview), static_cast<const QWidget *>(legend),
                               static_cast<const QWidget *>(timeline), static_cast<const QWidget *>(statusBar)}) {
        if (!row->isHidden())
            height += row->sizeHint().height();
    }
    return height;
}

// The window keeps its size: the client area, and with it the panes, takes the row's height
// or gives it back.
void MainWindow::ShowRow(QWidget *row, bool shown)
{
    row->setVisible(shown);
    UpdateMinimumSize();
}

void MainWindow::UpdateControls()
{
    // Disabling the control that has the focus makes Qt pass the focus on at once, before the
    // controls enabled further down exist for it: after CreateMyHeap from the keyboard it would
    // land in the log. It goes to the next control that is enabled once all are set.
    QWidget *const focused = QApplication::focusWidget();
    const bool hasHeap = session.HasHeap();
    ShowHeapSize();
    heapSizeBox->setEnabled(!hasHeap);
    createButton->setEnabled(!hasHeap && heapSizeBox->currentIndex() >= 0);
    freeHeapButton->setEnabled(hasHeap);
    coalesceButton->setEnabled(hasHeap);
    for (QPushButton *button : allocateButtons)
        button->setEnabled(hasHeap);
    smallAllocButton->setEnabled(hasHeap);
    const BlockInfo *selected = session.AllocationRecord(session.Selection());
    freeButton->setEnabled(hasHeap && selected && selected->requested != 0);
    deleteBlock->setEnabled(freeButton->isEnabled());
    sizeButton->setEnabled(recordBox->isChecked());
    UpdateToolTips();
    UpdateKeyCommands();
    if (focused && !focused->isEnabled() && client->isAncestorOf(focused))
        FocusNextEnabledAfter(focused);
}

// While a heap exists the box shows its size: its entry, or where none matches (a script's
// "create 3000") one more entry that holds the size and goes with the heap. The box is
// disabled meanwhile, so that entry is never a choice.
void MainWindow::ShowHeapSize()
{
    const QSignalBlocker quiet(heapSizeBox); // the box follows the heap; it is not a pick
    MyHeap *const heap = session.Heap();
    const std::uint32_t size = heap ? MyHeapSize(heap) : 0;
    if (heapSizeBox->count() > kHeapSizeEntries && (!heap || heapSizeBox->itemData(kHeapSizeEntries).toUInt() != size)) {
        const bool shown = heapSizeBox->currentIndex() == kHeapSizeEntries;
        heapSizeBox->removeItem(kHeapSizeEntries);
        if (shown)
            heapSizeBox->setCurrentIndex(-1);
    }
    if (!heap)
        return;
    int entry = heapSizeBox->findData(QVariant::fromValue(size));
    if (entry < 0) {
        heapSizeBox->addItem(HeapSizeText(size), QVariant::fromValue(size));
        entry = kHeapSizeEntries;
    }
    heapSizeBox->setCurrentIndex(entry);
}

// Every button says what it does, and while it is disabled what it waits for.
void MainWindow::UpdateToolTips()
{
    using resources::LoadText;
    using resources::StringId;
    const bool hasHeap = session.HasHeap();
    const QString noHeap = LoadText(StringId::NeedsHeap);
    const auto show = [](QWidget *control, const QString &what, const QString &needs = {}) {
        control->setToolTip(control->isEnabled() || needs.isEmpty() ? what : LoadText(StringId::ControlTipNeeds).arg(what, needs));
    };
    show(createButton, LoadText(StringId::CreateHeapTip),
         hasHeap ? LoadText(StringId::NeedsNoHeap) : LoadText(StringId::NeedsHeapSize));
    show(freeHeapButton, LoadText(StringId::FreeHeapTip), noHeap);
    show(coalesceButton, LoadText(StringId::CoalesceTip), noHeap);
    for (std::size_t i = 0; i < allocateButtons.size(); ++i)
        show(allocateButtons[i], LoadText(StringId::AllocateTip).arg(kAllocateSizes[i]), noHeap);
    show(smallAllocButton, LoadText(StringId::SmallAllocTip), noHeap);
    show(freeButton, LoadText(StringId::FreeBlockTip),
         hasHeap ? LoadText(StringId::NeedsSelection) : noHeap);
    show(clearLogButton, LoadText(StringId::ClearLogTip));
    show(sizeButton, LoadText(StringId::SizeTip), LoadText(StringId::NeedsRecord));
    show(captureButton, LoadText(StringId::CaptureTip));
    show(recordBox, LoadText(StringId::RecordTip));
}

void MainWindow::FocusNextEnabledAfter(QWidget *control)
{
    for (QWidget *next = control->nextInFocusChain(); next && next != control; next = next->nextInFocusChain()) {
        if (client->isAncestorOf(next) && next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
