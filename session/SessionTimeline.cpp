// The session's history as a timeline: the figures of every step, and a move to any step.
#include "session/HeapSession.h"

#include "events/TraceEvent.h"
#include "resources/Text.h"

std::vector<HeapFigures> HeapSession::StepFigures() const
{
    std::vector<HeapFigures> figures;
    const std::size_t steps = history_.StepCount();
    if (steps == 0) {
        if (heap_)
            figures.push_back(figures_);
        return figures;
    }
    figures.reserve(steps + 1);
    for (std::size_t i = 0; i <= steps; ++i)
        figures.push_back(MeasureAt(i).figures);
    return figures;
}

StepMeasure HeapSession::CurrentMeasure() const
{
    return {figures_, static_cast<std::int64_t>(blocks_->size()), failedRequests_};
}

StepMeasure HeapSession::MeasureAt(std::size_t step) const
{
    if (history_.StepCount() == 0)
        return CurrentMeasure();
    return step == 0 ? history_.StepAt(0).measureBefore : history_.StepAt(step - 1).measureAfter;
}
