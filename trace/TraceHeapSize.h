// The heap a trace is played on: the size given, or one chosen from what the trace holds at
// its peak, and the reason in words for the log and the status bar.
#pragma once

#include "trace/TraceFile.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace trace {

// Every heap chosen for a trace is at least this large.
inline constexpr std::uint32_t kSmallestTraceHeap = 65536;
// The bytes each live block costs besides its request: the heap's block header.
inline constexpr std::uint64_t kBlockHeaderBytes = 12;

// The most bytes the trace's live blocks hold at any moment: their requested sizes plus a
// header each. A reallocation holds its old and its new block for a moment (the new one is
// allocated before the old one is freed), so both count at that moment.
std::uint64_t PeakLiveBytes(const Trace &trace);

struct HeapSizeChoice {
    std::uint32_t size = 0; // 0: no heap can hold the trace as the rule asks; give a size
    QString reason;
};

// The size given, when there is one; else the smallest power of two that is at least twice
// the peak and at least kSmallestTraceHeap.
HeapSizeChoice ChooseHeapSize(const Trace &trace, std::optional<std::uint32_t> given);

} // namespace trace
