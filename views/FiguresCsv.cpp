/*
 * Turns a heap into comma-separated text. MeasureHeap walks the heap once, with CountBlock adding
 * each visited block to a HeapMeasure, and FiguresCsvRow prints such a measure as one line. The
 * header's names and the row's appends are two separate lists in the same order, so a column added
 * to one needs its counterpart at the same place in the other.
 */
#include "views/FiguresCsv.h"

#include <charconv>
#include <initializer_list>

#include "heap/MyHeap.h"

namespace {

bool CountBlock(const BlockInfo *info, void *context)
{
    auto *measure = static_cast<HeapMeasure *>(context);
    ++measure->blocks;
    measure->figures.Count(*info);
    return true;
}

void AppendQuoted(std::string &out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        // A command holding a "b" c is written as "a ""b"" c", and a comma inside the quotes does
        // not end the field.
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Six digits after the point; to_chars never uses the locale's decimal comma.
void AppendFraction(std::string &out, double percent)
{
    char digits[32];
    // The figures arrive as percentages, so 12.5 is written as 0.125000. to_chars adds no
    // terminating null; result.ptr marks the end.
    const auto result = std::to_chars(digits, digits + sizeof digits, percent / 100.0, std::chars_format::fixed, 6);
    out.append(digits, result.ptr);
}

} // namespace

HeapMeasure MeasureHeap(MyHeap *heap)
{
    HeapMeasure measure;
    measure.figures.regionSize = MyHeapSize(heap);
    WalkMyHeap(heap, &CountBlock, &measure);
    return measure;
}

std::string FiguresCsvHeader()
{
    return "step,policy,coalescing,command,blocks,free_blocks,free_bytes,largest_free,requested,"
           "external_fragmentation,utilisation,failed_requests\n";
}

std::string FiguresCsvRow(const FiguresRow &row)
{
    const HeapFigures &f = row.heap.figures;
    std::string out = std::to_string(row.step);
    out += ',';
    out += PlacementPolicyName(row.policy);
    out += ',';
    out += CoalescingModeName(row.coalescing);
    out += ',';
    AppendQuoted(out, row.command);
    for (const std::int64_t count : {row.heap.blocks, f.freeBlocks, f.freeBytes, f.largestFree, f.requestedBytes}) {
        out += ',';
        out += std::to_string(count);
    }
    out += ',';
    AppendFraction(out, f.ExternalFragmentationPercent());
    out += ',';
    AppendFraction(out, f.UtilisationPercent());
    out += ',';
    out += std::to_string(row.failedRequests);
    out += '\n';
    return out;
}
