/*
 * Turns an allocation trace into script lines and puts them into a session. ReadTraceForPlay()
 * reads and decides without touching the session, handing back either lines or refusal texts;
 * OpenTraceFile() then reports the refusal or replaces the script. FollowTracePlay() goes the
 * other way during a play, mapping the index of a played line back to the trace's operation.
 */
#include "app/TraceFiles.h"

#include "events/TraceEvent.h"
#include "widgets/MessageBox.h"
#include "platform/SystemError.h"
#include "resources/Text.h"
#include "session/HeapSession.h"
#include "trace/TraceHeapSize.h"
#include "trace/TraceScript.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <memory>
#include <new>
#include <utility>

using resources::StringId;

namespace {

constexpr int kNoTag = -1;

// The box first, then the same lines in the log, as a failed script load does it.
void Refuse(HeapSession &session, QWidget *window, const QStringList &texts)
{
    ShowErrorMessage(window, texts.join(u'\n'));
    for (const QString &text : texts)
        session.AddEvent(new TraceError(kNoTag, text));
}

} // namespace

bool IsTraceFileName(const QString &path) { return path.endsWith(QLatin1String(".rep"), Qt::CaseInsensitive); }

// At most ten digits keep the conversion well within 64 bits, so the range test sees the true
// value: 4294967295 passes, 4294967296 and 0 do not.
std::optional<std::uint32_t> ReadHeapSize(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const qulonglong value = text.toULongLong();
    if (value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Each stage runs only if the one before it passed: read the file, accept its lines, choose a heap
// (size 0 means none can be used), write the script. Callers tell the outcomes apart by `refusal`,
// not by `lines`.
TraceForPlay ReadTraceForPlay(const QString &path, std::optional<std::uint32_t> heapSize, bool comment)
{
    TraceForPlay play;
    try {
        if (const int error = trace::ReadTraceFile(path, play.reading)) {
            play.refusal = {resources::FormatResource(StringId::TraceNotRead, path), platform::SystemErrorText(static_cast<std::uint32_t>(error))};
            return play;
        }
        if (!play.reading.Accepted()) {
            play.refusal = trace::RefusalTexts(path, play.reading);
            return play;
        }
        const trace::HeapSizeChoice choice = trace::ChooseHeapSize(play.reading.trace, heapSize);
        if (choice.size == 0) {
            play.refusal = {choice.reason};
            return play;
        }
        play.reason = choice.reason;
        play.lines = trace::TraceToScript(play.reading.trace, choice.size, comment ? choice.reason : QString());
    } catch (const std::bad_alloc &) {
        // The file is bounded, but the system may still refuse what its lines take.
        play = {};
        play.refusal = {resources::FormatResource(StringId::TraceNotRead, path), platform::SystemErrorText(ENOMEM)};
    }
    return play;
}

QMetaObject::Connection FollowTracePlay(HeapSession &session, const trace::Trace &trace, qsizetype firstOperationLine,
                                        std::function<void(const trace::Operation &, bool consequence)> played)
{
    struct Followed {
        trace::FailedIds failedIds;
        std::int64_t failuresBefore = 0; // the session's failed requests before the line
    };
    // Shared, since the slot's lambda is const and yet has to carry the failed ids and the count
    // from one line to the next.
    auto followed = std::make_shared<Followed>();
    followed->failuresBefore = session.FailedRequests();
    return QObject::connect(&session.Player(), &ScriptPlayer::linePlayed, &session,
                            [&session, &trace, firstOperationLine, played = std::move(played), followed](qsizetype index) {
        const std::int64_t failures = std::exchange(followed->failuresBefore, session.FailedRequests());
        const auto at = static_cast<std::size_t>(index - firstOperationLine);
        if (index < firstOperationLine || at >= trace.operations.size())
            return;
        const trace::Operation &operation = trace.operations[at];
        played(operation, followed->failedIds.Played(operation, session.FailedRequests() > failures));
    });
}

std::optional<QString> OpenTraceFile(HeapSession &session, QWidget *window, const QString &path,
                                     std::optional<std::uint32_t> heapSize, trace::Trace *opened)
{
    if (session.IsPlaying())
        return std::nullopt;
    TraceForPlay play = ReadTraceForPlay(path, heapSize, true);
    if (!play.refusal.isEmpty()) {
        Refuse(session, window, play.refusal);
        return std::nullopt;
    }
    // Composed before the lines are moved into the session, while their number can still be read.
    const QString told = resources::FormatResource(StringId::TraceOpened, path, static_cast<int>(play.lines.size()), play.reason);
    session.AddEvent(new TraceComment(kNoTag, told));
    session.ReplaceScript(std::move(play.lines), {QFileInfo(path).absolutePath(), {}});
    session.SetRecording(false);
    // The script is already made, so the trace can be moved out; `opened` stays untouched on the
    // earlier returns.
    if (opened)
        *opened = std::move(play.reading.trace);
    return play.reason;
}
