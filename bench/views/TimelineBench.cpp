// The timeline at 14,400 steps of a realistic history, shown at 800 x 150: a whole repaint with
// the steps already reduced to columns (a resize or an expose); a repaint after a new step, Play
// Fast's redraw, which reduces them again (the timeline grows by the run's steps), also at a
// million steps, the history repeated, as a recorded program can give; a jump of the cursor
// until painted; and the cost of adding a step.
#include "tests/views/TimelineWorkload.h"
#include "views/TimelineView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <random>

namespace {

const std::vector<HeapFigures> &History()
{
    static const std::vector<HeapFigures> figures = PlayTimelineWorkload(14'400);
    return figures;
}

// The history repeated up to this many steps.
std::vector<HeapFigures> Repeated(std::size_t steps)
{
    std::vector<HeapFigures> figures;
    figures.reserve(steps);
    while (figures.size() < steps)
        figures.push_back(History()[figures.size() % History().size()]);
    return figures;
}

struct ShownTimeline {
    explicit ShownTimeline(std::size_t steps = History().size())
    {
        view.resize(800, 150);
        view.SetSteps(Repeated(steps));
        view.SetCurrentStep(7000);
        view.show();
        QApplication::processEvents();
    }
    TimelineView view;
};

void BM_TimelinePaint(benchmark::State &state)
{
    ShownTimeline shown;
    for (auto _ : state)
        shown.view.repaint();
}
BENCHMARK(BM_TimelinePaint)->Unit(benchmark::kMicrosecond);

void BM_TimelinePaintAfterNewStep(benchmark::State &state)
{
    ShownTimeline shown(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        shown.view.AppendStep(History()[next++ % History().size()]);
        shown.view.repaint();
    }
}
BENCHMARK(BM_TimelinePaintAfterNewStep)->Arg(14'400)->Arg(1'000'000)->ArgName("steps")->Unit(benchmark::kMicrosecond);

void BM_TimelineCursorJump(benchmark::State &state)
{
    ShownTimeline shown;
    std::mt19937 random(7);
    for (auto _ : state) {
        shown.view.SetCurrentStep(static_cast<int>(random() % History().size()));
        QApplication::processEvents(); // the update of the two cursor columns, painted
    }
}
BENCHMARK(BM_TimelineCursorJump)->Unit(benchmark::kMicrosecond);

void BM_TimelineAppendStep(benchmark::State &state)
{
    TimelineSeries series;
    std::size_t next = 0;
    for (auto _ : state) {
        if (series.Steps() == 1'000'000)
            series.Truncate(0);
        series.Append(History()[next++ % History().size()]);
    }
}
BENCHMARK(BM_TimelineAppendStep)->Unit(benchmark::kNanosecond);

} // namespace
