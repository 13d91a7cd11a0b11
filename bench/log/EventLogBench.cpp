// What the log costs per event: adding (with and apart from measuring the text), painting a
// short and a very long list, the memory an event takes, and one huge entry added and shown.
#include "events/TraceEvent.h"
#include "log/EventLog.h"
#include "views/Gdi.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <malloc.h>

#include <cstdint>
#include <limits>

#include <memory>
#include <vector>

namespace {

// Bytes taken from the heap, the large blocks that malloc maps on their own included.
std::size_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

constexpr int kTextLength = 40;

// A typical entry: forty characters, each event with text of its own, sized to fit as the
// program's formatted texts are.
TraceEvent *MakeEvent(int i)
{
    QString text = QStringLiteral("Allocated %1 @ 00000000DEADBEEF").arg(i, 7).leftJustified(kTextLength, u'.');
    text.squeeze();
    return new TraceComment(-1, text);
}

// An event whose display text is empty (no time, no message): measuring it costs nothing,
// which leaves the rest of AddEvent to be timed.
TraceEvent *MakeUnmeasuredEvent(int) { return new TraceComment(-1, QString()); }

std::int64_t Unrepresentable() { return std::numeric_limits<std::int64_t>::max(); }

std::vector<TraceEvent *> MakeEvents(int count, TraceEvent *(*make)(int) = &MakeEvent)
{
    std::vector<TraceEvent *> events;
    events.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        events.push_back(make(i));
    return events;
}

std::unique_ptr<EventLog> MakeList()
{
    auto list = std::make_unique<EventLog>();
    list->resize(600, 300);
    list->show();
    return list;
}

void SetPerEventCounter(benchmark::State &state, int count)
{
    state.counters["per_event"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                                     benchmark::Counter::kInvert);
}

void AddEvents(benchmark::State &state, TraceEvent *(*make)(int))
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TraceEvent *> events = MakeEvents(count, make);
        auto list = MakeList();
        state.ResumeTiming();
        for (TraceEvent *event : events)
            benchmark::DoNotOptimize(list->AddEvent(event));
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    SetPerEventCounter(state, count);
}

void BM_AddEvent(benchmark::State &state) { AddEvents(state, &MakeEvent); }
BENCHMARK(BM_AddEvent)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AddEventApartFromMeasuring(benchmark::State &state)
{
    TraceEvent::SetClock(&Unrepresentable);
    AddEvents(state, &MakeUnmeasuredEvent);
    TraceEvent::SetClock(nullptr);
}
BENCHMARK(BM_AddEventApartFromMeasuring)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The part of AddEvent that measures: the display text and its width in the default font.
void BM_MeasureDisplayText(benchmark::State &state)
{
    const std::vector<TraceEvent *> events = MakeEvents(1000);
    const QFontMetrics metrics(QApplication::font());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextExtent(metrics, events[i]->GetDisplayText()));
        i = (i + 1) % events.size();
    }
    for (TraceEvent *event : events)
        delete event;
}
BENCHMARK(BM_MeasureDisplayText);

void BM_PaintList(benchmark::State &state)
{
    auto list = MakeList();
    for (int i = 0; i < state.range(0); ++i)
        list->AddEvent(MakeEvent(i));
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state)
        list->viewport()->render(&image);
    state.counters["rows_in_view"] = list->FullRowsInView();
}
BENCHMARK(BM_PaintList)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Heap bytes per event in the log: its entry's fields and its text.
void BM_MemoryPerEvent(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    double perEvent = 0;
    for (auto _ : state) {
        auto list = MakeList();
        malloc_trim(0);
        const std::size_t before = HeapBytes();
        for (int i = 0; i < count; ++i)
            list->AddEvent(MakeEvent(i));
        const std::size_t after = HeapBytes();
        perEvent = static_cast<double>(after - before) / count;
    }
    state.counters["bytes_per_event"] = perEvent;
    // The log keeps a text of Latin-1 characters at one byte each.
    state.counters["beyond_text"] = perEvent - kTextLength;
}
BENCHMARK(BM_MemoryPerEvent)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One 50 MB line (a message of 25 million UTF-16 characters) added to the log and painted.
void BM_AddHugeEntryAndPaint(benchmark::State &state)
{
    const QString message(25'000'000, QLatin1Char('x'));
    auto list = MakeList();
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        list->Clear();
        auto *event = new TraceComment(-1, message); // shares the text: nothing copied
        state.ResumeTiming();
        list->AddEvent(event);
        list->viewport()->render(&image);
    }
}
BENCHMARK(BM_AddHugeEntryAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
