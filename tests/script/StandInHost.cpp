/*
 * Records what a script play asks for, turning each heap operation and logged event into one text
 * in calls. The heap itself is a single flag and the block list is whatever a test puts into
 * blocks, so no memory is managed. The player reads the session's buffer, and PlayToEnd runs it by
 * handling events until it stops.
 */
#include "StandInHost.h"

#include "script/WindowCapture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// The buffer is a reference into the session, so the session must stay declared before it.
StandInHost::StandInHost() : session(*this), buffer(session.ScriptBuffer()), player(*this)
{
    player.SetHost(this);
}

StandInHost::~StandInHost() = default;

void StandInHost::DoCreateHeap(std::uint32_t size)
{
    calls << QStringLiteral("create %1").arg(size);
    // A later create sees this through HasHeap and destroys first.
    heap = true;
}

void StandInHost::DoDestroyHeap()
{
    calls << QStringLiteral("destroy");
    heap = false;
}

void StandInHost::DoCoalesceHeap() { calls << QStringLiteral("coalesce"); }
void StandInHost::DoAllocate(std::uint32_t size) { calls << QStringLiteral("alloc %1").arg(size); }
void StandInHost::DoAllocate1K(std::uint32_t quantity) { calls << QStringLiteral("alloc1k %1").arg(quantity); }

// The size comes from the record passed in, not from the matching entry, so a wrong record shows.
void StandInHost::DoFreeBlock(const BlockInfo &record)
{
    // Which entry it was, found by address, and the size it carried.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].data == record.data) {
            calls << QStringLiteral("free entry %1 size %2").arg(i).arg(record.size);
            return;
        }
    }
    calls << QStringLiteral("free unknown record");
}

const BlockInfo *StandInHost::AllocationRecord(int index) const
{
    // Negative values are ruled out before the cast, which would turn them into huge indexes.
    return index >= 0 && index < AllocationCount() ? &blocks[static_cast<std::size_t>(index)] : nullptr;
}

// Takes ownership of the event and returns its position in events. An event that is neither
// comment nor error adds an empty text.
int StandInHost::AddEvent(TraceEvent *event)
{
    events.emplace_back(event);
    QString text;
    if (const auto *comment = dynamic_cast<const TraceComment *>(event))
        text = QStringLiteral("C:") + comment->text;
    else if (const auto *error = dynamic_cast<const TraceError *>(event))
        text = QStringLiteral("E:") + error->text;
    calls << text;
    return static_cast<int>(events.size()) - 1;
}

QStringList StandInHost::LogTexts() const
{
    QStringList texts;
    for (const QString &call : calls) {
        if (call.startsWith(QLatin1String("C:")) || call.startsWith(QLatin1String("E:")))
            texts << call;
    }
    return texts;
}

void StandInHost::Capture(const QString &path) { CaptureWindow(window, *this, path); }

void StandInHost::PlayToEnd()
{
    player.Play();
    // A play that never ends gives up after a minute and leaves the comparison to fail.
    const QDeadlineTimer deadline(60000);
    while (player.IsPlaying() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}
