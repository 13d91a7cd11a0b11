// The main window's costs as a user meets them: a button click until the list, the map and the
// statistics are rebuilt and painted, and the start until the first painted window.
#include "app/COstrelDlg.h"
#include "resources/DialogTemplates.h"
#include "views/CMemoryMap.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Presses and releases the left button in the middle of the widget, as a click does.
void Click(QWidget &widget)
{
    const QPointF centre = QRectF(widget.rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget.mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

// Counts paints of the watched widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QPushButton &Button(COstrelDlg &window, int id)
{
    return *window.Client()->findChild<QPushButton *>(QStringLiteral("control%1").arg(id));
}

QWidget &Control(COstrelDlg &window, int id)
{
    return *window.Client()->findChild<QWidget *>(QStringLiteral("control%1").arg(id));
}

// CoalesceMyHeap on a heap with nothing to merge: a full refresh that leaves the blocks as
// they are, so every iteration rebuilds the same views.
void RefreshAfterClick(benchmark::State &state, bool fillHeap)
{
    COstrelDlg window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    window.DoCreateHeap(256 * 1024);
    if (fillHeap) {
        while (window.AllocationCount() < 16380)
            window.DoAllocate1K(1);
    }
    window.UpdateControls();
    QApplication::processEvents();

    PaintCounter mapPaints;
    Control(window, resources::kMemoryMap).installEventFilter(&mapPaints);
    QPushButton &coalesce = Button(window, resources::kCoalesceButton);
    for (auto _ : state) {
        Click(coalesce);
        QApplication::processEvents(); // the posted update paints every invalid view once
        Click(Button(window, resources::kClearLogButton)); // keeps the log at one entry
    }
    state.counters["blocks"] = window.AllocationCount();
    state.counters["map paints per click"] = benchmark::Counter(mapPaints.paints, benchmark::Counter::kAvgIterations);
}

void BM_ClickRefreshFullHeap(benchmark::State &state) { RefreshAfterClick(state, true); }
void BM_ClickRefreshFreshHeap(benchmark::State &state) { RefreshAfterClick(state, false); }

// What a script's pause adds to its fixed 100 ms wait: the controls updated and the map,
// invalidated by the operation before it, painted at once.
void BM_PausedStepApartFromTheWait(benchmark::State &state)
{
    COstrelDlg window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    window.DoCreateHeap(256 * 1024);
    while (window.AllocationCount() < 16380)
        window.DoAllocate1K(1);
    QApplication::processEvents();
    auto &map = static_cast<CMemoryMap &>(Control(window, resources::kMemoryMap));
    for (auto _ : state) {
        map.update(); // left invalid by the operation before the pause
        window.UpdateControls();
        window.RepaintMemoryMap();
    }
    state.counters["blocks"] = window.AllocationCount();
}

void BM_StartToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        COstrelDlg window;
        PaintCounter paints;
        Control(window, resources::kMemoryMap).installEventFilter(&paints);
        window.show();
        while (paints.paints == 0)
            QApplication::processEvents();
        state.PauseTiming();
        window.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ClickRefreshFullHeap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickRefreshFreshHeap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PausedStepApartFromTheWait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);
