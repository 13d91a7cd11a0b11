#include "session/ScriptPlayer.h"

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "platform/FileBytes.h"
#include "script/ScriptLanguage.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <new>
#include <limits>

using resources::StringId;

namespace {

constexpr int kNoTag = -1;

// How long a play may run lines without a pause before the event loop gets its turn, so that
// the window paints and Stop can be chosen also in a script that never pauses.
constexpr int kAnswerMilliseconds = 50;

} // namespace

ScriptPlayer::ScriptPlayer(ScriptTarget &target, QObject *parent) : QObject(parent), target_(target)
{
    next_.setSingleShot(true);
    connect(&next_, &QTimer::timeout, this, &ScriptPlayer::Continue);
}

void ScriptPlayer::Play() { Start(std::numeric_limits<qsizetype>::max()); }

void ScriptPlayer::PlayFast()
{
    if (playing_)
        return;
    fast_ = true;
    Play();
}

void ScriptPlayer::PlayUnattended()
{
    if (playing_)
        return;
    unattended_ = true;
    Play();
}

bool ScriptPlayer::Step()
{
    if (playing_)
        return false;
    if (NextLine() >= target_.ScriptBuffer().size()) {
        position_ = {};
        return false;
    }
    stepping_ = true;
    Start(1);
    return true;
}

void ScriptPlayer::Start(qsizetype lines)
{
    if (playing_)
        return;
    playing_ = true;
    linesLeft_ = lines;
    stopRequested_ = false;
    pauseShown_ = false;
    sinceAnswer_.start();
    emit started();
    Continue();
}

void ScriptPlayer::Stop()
{
    if (!playing_ || stopRequested_)
        return;
    stopRequested_ = true;
    if (inLine_)
        return; // the play stops once the line is done
    next_.stop();
    waitingForHost_ = false;
    ++resizeCount_;
    Continue();
}

qsizetype ScriptPlayer::NextLine() const
{
    const QStringList &buffer = target_.ScriptBuffer();
    qsizetype i = std::max<qsizetype>(position_.next, 0);
    while (i < buffer.size() && script::Trimmed(buffer[i]).isEmpty())
        ++i;
    return std::min(i, buffer.size());
}

void ScriptPlayer::ShiftLines(qsizetype index, qsizetype delta)
{
    if (index < position_.next)
        position_.next += delta;
}

void ScriptPlayer::Continue()
{
    while (playing_ && !waitingForHost_) {
        // The size is read again for every line, as the buffer belongs to the target.
        QStringList &buffer = target_.ScriptBuffer();
        qsizetype i = std::max<qsizetype>(position_.next, 0);
        for (; i < buffer.size(); ++i) {
            script::TrimInPlace(buffer[i]);
            if (!buffer[i].isEmpty())
                break;
        }
        if (i >= buffer.size()) {
            position_.next = buffer.size();
            Finish();
            return;
        }
        if (position_.pendingPause && !pauseShown_ && !fast_ && !unattended_) {
            pauseShown_ = true;
            if (host_)
                host_->ShowPause(pauseMilliseconds_);
            emit pausing(pauseMilliseconds_);
            if (!stopRequested_) {
                sinceAnswer_.start();
                next_.start(pauseMilliseconds_);
                return;
            }
        }
        // A stop asked for while the last line ran, or in the pause after it, ends the play here.
        if (stopRequested_) {
            target_.AddEvent(new TraceFormatComment(kNoTag, StringId::ScriptStopped, static_cast<int>(position_.next - 1)));
            Finish();
            return;
        }
        if (!unattended_ && sinceAnswer_.hasExpired(fast_ ? kFastSliceMilliseconds : kAnswerMilliseconds)) {
            sinceAnswer_.start();
            if (fast_)
                emit progressed(i, buffer.size());
            next_.start(0);
            return;
        }
        position_.pendingPause = false;
        pauseShown_ = false;
        position_.next = i + 1;
        const QString line = buffer[i]; // a shared copy that no operation can change under us
        inLine_ = true;
        try {
            position_.pendingPause = PlayLine(static_cast<int>(i), line);
        } catch (const std::bad_alloc &) {
            // The system refused memory midway: the play ends there, and says so if it still can.
            inLine_ = false;
            try {
                target_.AddEvent(new TraceFormatMessage(ENOMEM));
            } catch (const std::bad_alloc &) {
            }
            Finish();
            return;
        }
        emit linePlayed(i); // a stop asked for here waits for the line to end, as during it
        inLine_ = false;
        if (--linesLeft_ == 0) {
            Finish();
            return;
        }
    }
}

void ScriptPlayer::Finish()
{
    next_.stop();
    playing_ = false;
    fast_ = false;
    unattended_ = false;
    waitingForHost_ = false;
    stopRequested_ = false;
    pauseShown_ = false;
    // A play goes to the end; a step past the last line begins again at the top.
    if (!stepping_ || NextLine() >= target_.ScriptBuffer().size())
        position_ = {};
    stepping_ = false;
    emit finished();
}

void ScriptTarget::DoAllocateNamed(int, std::uint32_t size, std::uint32_t) { DoAllocate(size); }

void ScriptTarget::DoReallocateNamed(int line, std::uint32_t name, std::uint32_t)
{
    AddEvent(new TraceFormatError(kNoTag, StringId::NamedBlockMissing, line, std::uint64_t{name}));
}

void ScriptTarget::DoDeallocateNamed(int line, std::uint32_t name)
{
    AddEvent(new TraceFormatError(kNoTag, StringId::NamedBlockMissing, line, std::uint64_t{name}));
}

const script::ByteLines &ScriptTarget::ScriptByteLines() const
{
    static const script::ByteLines none;
    return none;
}

bool ScriptPlayer::PlayLine(int index, const QString &line)
{
    using namespace script;
    if (IsComment(line)) {
        target_.AddEvent(new TraceFormatComment(kNoTag, StringId::ScriptComment, line.mid(1)));
        return false;
    }
    const CommandParts parts = SplitCommand(line);
    const QString &keyword = parts.keyword;
    if (keyword == kKeywordCreate) {
        const std::uint32_t size = ReadUnsigned(parts.argument);
        if (target_.HasHeap())
            target_.DoDestroyHeap();
        target_.DoCreateHeap(size);
        return false;
    }
    if (keyword == kKeywordAlloc) {
        if (const std::optional<std::uint32_t> name = ReadAllocName(parts.argument))
            target_.DoAllocateNamed(index, ReadUnsigned(parts.argument), *name);
        else
            target_.DoAllocate(ReadUnsigned(parts.argument));
        return true;
    }
    if (keyword == kKeywordRealloc || keyword == kKeywordDealloc) {
        PlayNamed(index, line, parts);
        return keyword == kKeywordRealloc;
    }
    if (keyword == kKeywordAlloc1k) {
        target_.DoAllocate1K(ReadUnsigned(parts.argument));
        return true;
    }
    if (keyword == kKeywordFree) {
        const std::uint32_t entry = ReadUnsigned(parts.argument);
        const int count = target_.AllocationCount();
        const BlockInfo *record =
            count > 0 && entry < static_cast<std::uint32_t>(count) ? target_.AllocationRecord(static_cast<int>(entry)) : nullptr;
        if (record) {
            // The record goes away with the blocks that the free replaces; pass a copy.
            const BlockInfo copy = *record;
            target_.DoFreeBlock(copy);
        } else {
            target_.AddEvent(new TraceFormatError(kNoTag, StringId::BadFreeIndex, index, static_cast<std::int32_t>(entry)));
        }
        return false;
    }
    if (keyword == kKeywordCoalesce) {
        target_.DoCoalesceHeap();
        return true;
    }
    if (keyword == kKeywordDestroy) {
        target_.DoDestroyHeap();
        return true;
    }
    if (keyword == kKeywordCapture) {
        const CaptureArgument argument = ParseCaptureArgument(parts.argument);
        if (argument.messageId)
            target_.AddEvent(new TraceFormatError(kNoTag, *argument.messageId, index, line));
        else
            Capture(index, script::FileNameOnLine(target_.ScriptByteLines(), index, line, argument.path));
        return false;
    }
    if (keyword == kKeywordSize) {
        PlaySize(index, line, parts.argument);
        return false;
    }
    if (keyword == kKeywordPolicy || keyword == kKeywordCoalescing) {
        PlayPlacement(index, line, keyword, parts.argument);
        return false;
    }
    target_.AddEvent(new TraceFormatError(kNoTag, StringId::UnknownScriptOperation, index, line));
    return false;
}

void ScriptPlayer::PlayNamed(int index, const QString &line, const script::CommandParts &parts)
{
    const bool dealloc = parts.keyword == script::kKeywordDealloc;
    const script::NamedBlockArgument argument =
        dealloc ? script::ParseDeallocArgument(parts.argument) : script::ParseReallocArgument(parts.argument);
    if (argument.messageId)
        target_.AddEvent(new TraceFormatError(kNoTag, *argument.messageId, index, line));
    else if (dealloc)
        target_.DoDeallocateNamed(index, argument.name);
    else
        target_.DoReallocateNamed(index, argument.name, argument.size);
}

void ScriptPlayer::PlaySize(int index, const QString &line, QStringView argument)
{
    const script::SizeArgument size = script::ParseSizeArgument(argument);
    if (size.messageId == StringId::SizeMissingParameter) {
        target_.AddEvent(new TraceFormatError(kNoTag, *size.messageId, index));
        return;
    }
    if (size.messageId) {
        target_.AddEvent(new TraceFormatError(kNoTag, *size.messageId, index, line));
        return;
    }
    target_.AddEvent(new TraceFormatComment(kNoTag, StringId::Resizing, size.width, size.height));
    if (!host_)
        return;
    // The next line waits for the window system; an answer that comes after a stop is ignored.
    waitingForHost_ = true;
    const unsigned resize = ++resizeCount_;
    host_->Resize(size.width, size.height, [player = QPointer<ScriptPlayer>(this), resize] {
        if (!player || player->resizeCount_ != resize || !player->waitingForHost_)
            return;
        player->waitingForHost_ = false;
        if (!player->inLine_)
            player->Continue();
    });
}

void ScriptPlayer::PlayPlacement(int index, const QString &line, const QString &keyword, QStringView argument)
{
    if (keyword == script::kKeywordPolicy) {
        const script::PolicyArgument policy = script::ParsePolicyArgument(argument);
        if (policy.messageId)
            target_.AddEvent(new TraceFormatError(kNoTag, *policy.messageId, index, line));
        else
            target_.DoChoosePolicy(policy.policy);
        return;
    }
    const script::CoalescingArgument mode = script::ParseCoalescingArgument(argument);
    if (mode.messageId)
        target_.AddEvent(new TraceFormatError(kNoTag, *mode.messageId, index, line));
    else
        target_.DoChooseCoalescing(mode.coalescing);
}

// A script names files for itself, so it may not replace what the user holds: a relative path
// counts from the folder of the script file that was loaded, and an existing file that is not a
// bitmap is left alone. (The Capture button asks before it replaces anything.)
void ScriptPlayer::Capture(int index, const QString &written)
{
    const QString folder = target_.ScriptFolder();
    const QString path = written.isEmpty() || folder.isEmpty() || !QDir::isRelativePath(written)
                             ? written
                             : QDir(folder).filePath(written);
    if (platform::IsOtherRegularFile(path, "BM"))
        target_.AddEvent(new TraceFormatError(kNoTag, StringId::CaptureNotBitmap, index, path));
    else if (host_)
        host_->Capture(path);
}
