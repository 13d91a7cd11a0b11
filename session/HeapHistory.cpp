/*
 * Keeps done and redo steps in one deque split at the position, with a running byte total for
 * trimming.
 */
#include "session/HeapHistory.h"

std::size_t HeapStep::MemoryBytes() const
{
    return sizeof(HeapStep) + change.MemoryBytes() + names.capacity() * sizeof(NameChange) + static_cast<std::size_t>(line.capacity()) * sizeof(QChar);
}

void HeapHistory::Add(HeapStep step)
{
    while (steps.size() > position) {
        bytes -= steps.back().MemoryBytes();
        steps.pop_back();
    }
    bytes += step.MemoryBytes();
    steps.push_back(std::move(step));
    ++position;
    ++revision;
    // The position equals the step count here, so each step dropped from the front was a done one.
    while (bytes > budget && steps.size() > 1) {
        bytes -= steps.front().MemoryBytes();
        steps.pop_front();
        --position;
        ++dropped;
    }
}

void HeapHistory::Clear()
{
    // The extra one raises the count even when the history was empty.
    dropped += steps.size() + 1;
    ++revision;
    steps.clear();
    position = 0;
    bytes = 0;
}

void HeapHistory::ForgetLines()
{
    for (HeapStep &step : steps)
        step.lineIndex = -1;
}

void HeapHistory::ShiftLines(qsizetype index, qsizetype delta)
{
    for (HeapStep &step : steps) {
        // Steps without a line, at -1, stay unmoved for an index from 0 up.
        if (step.lineIndex >= index)
            step.lineIndex += delta;
    }
}
