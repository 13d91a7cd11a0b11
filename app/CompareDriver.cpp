/*
 * Plays one script into one heap per placement policy, keeping them all at the same line. A step
 * first marks where each lane's history and counts stand, then has each lane's player carry the
 * line out on its session; a step back returns every session to its mark and restores the counts.
 * A timed play is a chain of such steps, each one starting the timer for the next. Loading
 * replaces the lanes and forgets the lines played, so marks never outlive the sessions they
 * describe.
 */
#include "app/CompareDriver.h"

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "script/ScriptLanguage.h"

#include <algorithm>
#include <memory>

CompareLane::CompareLane(PlacementPolicy policy, CoalescingMode mode, const QStringList &script, const QString &folder)
    : policy_(policy), script_(script), folder_(folder), session_(*this), player_(*this)
{
    // The policy goes to the session directly, because the lane's own DoChoosePolicy does nothing.
    session_.DoChoosePolicy(policy);
    session_.DoChooseCoalescing(mode);
    player_.SetHost(this);
    // One line can bring several changes, so the flag stays set until TakeHeapChanged reads it.
    QObject::connect(&session_, &HeapSession::changed, &session_, [this](const SessionChange &change) {
        heapChanged_ = heapChanged_ || !change.change.runs.empty();
    });
}

// Takes ownership of the event and frees it on return, so the error's text is copied into the
// counts first.
int CompareLane::AddEvent(TraceEvent *event)
{
    const std::unique_ptr<TraceEvent> owned(event);
    // A heap operation's own failure (a full heap) is what the policy did, counted as failed
    // requests; an error outside one is a line this heap could not carry out.
    const auto *error = dynamic_cast<const TraceError *>(event);
    if (error && !session_.InOperation()) {
        ++counts_.lineErrors;
        counts_.lastError = error->text;
        if (onLineError)
            onLineError(counts_.lastError);
    }
    return -1;
}

CompareLane::Counts CompareLane::LaneCounts() const
{
    // The copy's failedRequests is overwritten, since the session does the counting.
    Counts counts = counts_;
    counts.failedRequests = session_.FailedRequests() - failedUndone_;
    return counts;
}

void CompareLane::RestoreCounts(const Counts &counts)
{
    // The session's own total keeps the refusals of lines taken back, so they are subtracted from
    // then on. With a total of 5 and a mark of 3, failedUndone_ becomes 2 and LaneCounts gives 3;
    // one more refusal gives 6 - 2 = 4.
    counts_ = counts;
    failedUndone_ = session_.FailedRequests() - counts.failedRequests;
}

bool CompareLane::TakeHeapChanged() { return std::exchange(heapChanged_, false); }

void CompareLane::Capture(const QString &)
{
    if (onCapture)
        onCapture();
}

CompareDriver::CompareDriver(QObject *parent) : QObject(parent)
{
    // Each line sets its own delay, so PlayNext starts the timer anew every time.
    playTimer_.setSingleShot(true);
    connect(&playTimer_, &QTimer::timeout, this, &CompareDriver::PlayNext);
    // Even without a script the lanes must exist, since Lane and SetCaptureHandler dereference
    // them unchecked.
    Load({}, CoalescingMode::manual);
}

CompareDriver::~CompareDriver() = default;

void CompareDriver::Load(const QStringList &script, CoalescingMode mode, const QString &folder)
{
    Stop();
    script_ = script;
    played_.clear();
    for (int lane = 0; lane < kLanes; ++lane) {
        auto made = std::make_unique<CompareLane>(kPlacementPolicies[lane], mode, script, folder);
        made->onLineError = [this, lane](const QString &text) { emit lineFailed(lane, text); };
        // This destroys the previous lane and its session; whoever holds a reference to it must
        // fetch the new one.
        lanes_[static_cast<std::size_t>(lane)] = std::move(made);
    }
    // The new lanes start without a capture callback, so the kept handler is installed again.
    SetCaptureHandler(captureHandler_);
}

void CompareDriver::SetCaptureHandler(std::function<void()> handler)
{
    captureHandler_ = std::move(handler);
    // The four heaps play the same line: one of them tells.
    lanes_[0]->onCapture = captureHandler_;
}

qsizetype CompareDriver::NextLine() const
{
    qsizetype line = played_.empty() ? 0 : played_.back().line + 1;
    while (line < script_.size() && script::Trimmed(script_[line]).isEmpty())
        ++line;
    return line;
}

bool CompareDriver::AtEnd() const { return NextLine() >= script_.size(); }

bool CompareDriver::Step()
{
    const qsizetype line = NextLine();
    if (line >= script_.size())
        return false;
    PlayedLine played{line, {}};
    for (int i = 0; i < kLanes; ++i) {
        CompareLane &lane = Lane(i);
        const HeapHistory &history = lane.Session().History();
        played.before[static_cast<std::size_t>(i)] = {history.Position(), history.Dropped(), lane.LaneCounts()};
    }
    played_.push_back(std::move(played));
    bool changed = false;
    for (const std::unique_ptr<CompareLane> &lane : lanes_) {
        // Without a pause to wait for, a step carries its line out before it returns.
        lane->Player().SetPosition({line, false});
        lane->Player().Step();
        // TakeHeapChanged stands first so that it runs for every lane; after a true `changed` it
        // would be skipped and its flag would leak into the next step.
        changed = lane->TakeHeapChanged() || changed;
    }
    emit stepped(changed);
    return true;
}

bool CompareDriver::CanBack() const
{
    if (playing_ || played_.empty())
        return false;
    for (int i = 0; i < kLanes; ++i) {
        const HeapHistory &history = Lane(i).Session().History();
        // A mark at position 10 is at 6 once 4 steps have been dropped, and still reachable at 0
        // after 10; after 11 it is gone. One lane that fails is enough to refuse, so the heaps
        // never part.
        if (history.Dropped() - played_.back().before[static_cast<std::size_t>(i)].historyDropped
            > played_.back().before[static_cast<std::size_t>(i)].historyPosition)
            return false;
    }
    return true;
}

bool CompareDriver::Back()
{
    if (!CanBack())
        return false;
    const PlayedLine last = std::move(played_.back());
    played_.pop_back();
    bool changed = false;
    for (int i = 0; i < kLanes; ++i) {
        CompareLane &lane = Lane(i);
        const LaneMark &mark = last.before[static_cast<std::size_t>(i)];
        // Steps the budget dropped from the front moved every later step down by as many.
        const std::uint64_t dropped = lane.Session().History().Dropped() - mark.historyDropped;
        // CanBack has made sure that the drops don't exceed the position, so this unsigned
        // subtraction can't wrap.
        lane.Session().GoToStep(mark.historyPosition - static_cast<std::size_t>(dropped));
        lane.RestoreCounts(mark.counts);
        changed = lane.TakeHeapChanged() || changed;
    }
    emit stepped(changed);
    return true;
}

void CompareDriver::Play()
{
    if (playing_ || AtEnd())
        return;
    playing_ = true;
    emit playingChanged(true);
    // With no delay the first line still waits for the event loop, so Play returns before it is
    // played.
    playTimer_.start(0);
}

void CompareDriver::Stop()
{
    playTimer_.stop();
    // Only a play that was running is announced as ended, so Stop may be called at any time.
    if (!std::exchange(playing_, false))
        return;
    emit playingChanged(false);
}

void CompareDriver::PlayNext()
{
    // A slot of `stepped` may call Stop while Step runs; the timer is then started below all the
    // same, and its timeout ends here.
    if (!playing_)
        return;
    // Looking for the end right after the step ends the play without a last pause.
    if (!Step() || AtEnd()) {
        Stop();
        return;
    }
    // The lanes play the same lines, so that one tells whether its line asked for a pause.
    playTimer_.start(Lane(0).Player().Position().pendingPause ? ScriptPlayer::kPauseMilliseconds : 0);
}

void CompareDriver::PlayUnattended()
{
    Stop();
    while (Step()) {
    }
}

std::uint32_t CompareDriver::LargestHeapSize() const
{
    std::uint32_t largest = 0;
    for (const std::unique_ptr<CompareLane> &lane : lanes_)
        largest = std::max(largest, MyHeapSize(lane->Session().Heap()));
    return largest;
}
