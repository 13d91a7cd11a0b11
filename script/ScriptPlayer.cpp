#include "script/ScriptPlayer.h"

#include "script/ScriptHost.h"
#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "script/ScriptFileFormat.h"
#include "script/ScriptLanguage.h"
#include "script/WindowCapture.h"
#include "platform/FileBytes.h"

#include <QDir>

#include <algorithm>

using resources::StringId;

namespace {

constexpr int kNoTag = -1;
constexpr int kPauseMilliseconds = 100;

// A script names files for itself, so it may not replace what the user holds: a relative path
// counts from the folder of the script file that was loaded, and an existing file that is not a
// bitmap is left alone. (The Capture button asks before it replaces anything.)
void CaptureFromScript(ScriptHost &host, const CaptureFunction &capture, int position, const QString &written)
{
    const QString &folder = host.Origin().folder;
    const QString path = written.isEmpty() || folder.isEmpty() || !QDir::isRelativePath(written)
                             ? written
                             : QDir(folder).filePath(written);
    if (platform::IsOtherRegularFile(path, "BM"))
        host.AddEvent(new TraceFormatError(kNoTag, StringId::CaptureNotBitmap, position, path));
    else
        capture(host, path);
}

// Carries out one trimmed, non-empty line. Returns whether its effect should be shown before
// the next line runs.
bool PlayLine(ScriptHost &host, const CaptureFunction &capture, int position, const QString &line)
{
    using namespace script;
    if (IsComment(line)) {
        host.AddEvent(new TraceFormatComment(kNoTag, StringId::ScriptComment, line.mid(1)));
        return false;
    }
    const CommandParts parts = SplitCommand(line);
    const QString &keyword = parts.keyword;
    if (keyword == kKeywordCreate) {
        const std::uint32_t size = ReadUnsigned(parts.argument);
        if (host.HasHeap())
            host.DoDestroyHeap();
        host.DoCreateHeap(size);
        return false;
    }
    if (keyword == kKeywordAlloc) {
        host.DoAllocate(ReadUnsigned(parts.argument));
        return true;
    }
    if (keyword == kKeywordAlloc1k) {
        host.DoAllocate1K(ReadUnsigned(parts.argument));
        return true;
    }
    if (keyword == kKeywordFree) {
        const std::uint32_t index = ReadUnsigned(parts.argument);
        const int count = host.AllocationCount();
        const BlockInfo *record =
            count > 0 && index < static_cast<std::uint32_t>(count) ? host.AllocationRecord(static_cast<int>(index)) : nullptr;
        if (record) {
            // The record goes away with the refresh that DoFreeBlock makes; pass a copy.
            const BlockInfo copy = *record;
            host.DoFreeBlock(copy);
        } else {
            host.AddEvent(new TraceFormatError(kNoTag, StringId::BadFreeIndex, position, static_cast<std::int32_t>(index)));
        }
        return false;
    }
    if (keyword == kKeywordCoalesce) {
        host.DoCoalesceHeap();
        return true;
    }
    if (keyword == kKeywordDestroy) {
        host.DoDestroyHeap();
        return true;
    }
    if (keyword == kKeywordCapture) {
        const CaptureArgument argument = ParseCaptureArgument(parts.argument);
        if (argument.messageId)
            host.AddEvent(new TraceFormatError(kNoTag, *argument.messageId, position, line));
        else
            CaptureFromScript(host, capture, position,
                              script::FileNameOnLine(host.Origin().byteLines, position, line, argument.path));
        return false;
    }
    if (keyword == kKeywordSize) {
        const SizeArgument size = ParseSizeArgument(parts.argument);
        if (size.messageId == StringId::SizeMissingParameter) {
            host.AddEvent(new TraceFormatError(kNoTag, *size.messageId, position));
        } else if (size.messageId) {
            host.AddEvent(new TraceFormatError(kNoTag, *size.messageId, position, line));
        } else {
            host.AddEvent(new TraceFormatComment(kNoTag, StringId::Resizing, size.width, size.height));
            host.SetOuterSize(size.width, size.height);
        }
        return false;
    }
    host.AddEvent(new TraceFormatError(kNoTag, StringId::UnknownScriptOperation, position, line));
    return false;
}

} // namespace

void PlayScript(ScriptHost &host) { PlayScript(host, CaptureWindow); }

void PlayScript(ScriptHost &host, const CaptureFunction &capture)
{
    PlayPosition position;
    PlayScriptFrom(host, capture, position);
}

qsizetype NextScriptLine(ScriptHost &host, const PlayPosition &position)
{
    const QStringList &buffer = host.ScriptBuffer();
    qsizetype i = std::max<qsizetype>(position.next, 0);
    while (i < buffer.size() && script::Trimmed(buffer[i]).isEmpty())
        ++i;
    return std::min(i, buffer.size());
}

bool PlayScriptStep(ScriptHost &host, const CaptureFunction &capture, PlayPosition &position, bool mayStop)
{
    // The size is read again for every line, as the buffer belongs to the host.
    for (qsizetype i = std::max<qsizetype>(position.next, 0); i < host.ScriptBuffer().size(); ++i) {
        QString &stored = host.ScriptBuffer()[i];
        script::TrimInPlace(stored);
        if (stored.isEmpty())
            continue;
        const QString line = stored; // a shared copy that no operation can change under us
        if (position.pendingPause) {
            host.UpdateControls();
            host.RepaintMemoryMap();
            host.Sleep(kPauseMilliseconds);
            position.pendingPause = false;
        }
        // A stop asked for while the last line ran, or in the pause after it, ends the play here.
        if (mayStop && host.StopRequested()) {
            host.AddEvent(new TraceFormatComment(kNoTag, StringId::ScriptStopped, static_cast<int>(position.next - 1)));
            return false;
        }
        position.next = i + 1;
        position.pendingPause = PlayLine(host, capture, static_cast<int>(i), line);
        return true;
    }
    position.next = host.ScriptBuffer().size();
    return false;
}

void PlayScriptFrom(ScriptHost &host, const CaptureFunction &capture, PlayPosition &position)
{
    bool first = true;
    while (PlayScriptStep(host, capture, position, !first))
        first = false;
}
