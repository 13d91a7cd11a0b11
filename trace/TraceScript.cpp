/*
 * Writes a parsed trace as script lines and, while they are played, tells which operations miss a
 * block because an earlier allocation failed. FailedIds carries state from one operation to the
 * next, so it must be told of them in trace order.
 */
#include "trace/TraceScript.h"

#include "script/ScriptLanguage.h"

namespace trace {

QStringList TraceToScript(const Trace &trace, std::uint32_t heapSize, const QString &comment)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(trace.operations.size()) + 2);
    if (!comment.isEmpty())
        lines << script::kCommentMarker + QLatin1Char(' ') + comment;
    // FirstOperationLine counts on this order: an optional comment, then the create, then the
    // operations.
    lines << QStringLiteral("%1 %2").arg(script::kKeywordCreate).arg(heapSize);
    for (const Operation &operation : trace.operations) {
        switch (operation.kind) {
        case OperationKind::Allocate:
            lines << script::NamedAllocLine(operation.size, operation.id);
            break;
        case OperationKind::Free:
            lines << script::DeallocLine(operation.id);
            break;
        case OperationKind::Reallocate:
            lines << script::ReallocLine(operation.id, operation.size);
            break;
        }
    }
    return lines;
}

bool FailedIds::Played(const Operation &operation, bool allocationFailed)
{
    switch (operation.kind) {
    case OperationKind::Allocate:
        if (allocationFailed)
            ids_.insert(operation.id);
        else
            ids_.erase(operation.id);
        return false;
    case OperationKind::Free:
        // True only if the id's allocation had failed; forgetting it here lets the id be allocated
        // afresh.
        return ids_.erase(operation.id) > 0;
    case OperationKind::Reallocate:
        // A reallocation that fails keeps the old block; one of an id without a block stays
        // without one.
        return ids_.contains(operation.id);
    }
    return false;
}

} // namespace trace
