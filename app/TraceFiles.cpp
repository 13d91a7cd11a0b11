#include "app/TraceFiles.h"

#include "events/TraceEvent.h"
#include "widgets/MessageBox.h"
#include "platform/SystemError.h"
#include "resources/Text.h"
#include "session/HeapSession.h"
#include "trace/TraceFile.h"
#include "trace/TraceHeapSize.h"
#include "trace/TraceScript.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <new>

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

std::optional<QString> OpenTraceFile(HeapSession &session, QWidget *window, const QString &path,
                                     std::optional<std::uint32_t> heapSize)
{
    if (session.IsPlaying())
        return std::nullopt;
    QStringList lines;
    QString reason;
    try {
        trace::TraceReading reading;
        if (const int error = trace::ReadTraceFile(path, reading)) {
            Refuse(session, window,
                   {resources::FormatResource(StringId::TraceNotRead, path), platform::SystemErrorText(static_cast<std::uint32_t>(error))});
            return std::nullopt;
        }
        if (!reading.Accepted()) {
            Refuse(session, window, trace::RefusalTexts(path, reading));
            return std::nullopt;
        }
        const trace::HeapSizeChoice choice = trace::ChooseHeapSize(reading.trace, heapSize);
        if (choice.size == 0) {
            Refuse(session, window, {choice.reason});
            return std::nullopt;
        }
        reason = choice.reason;
        lines = trace::TraceToScript(reading.trace, choice.size, choice.reason);
    } catch (const std::bad_alloc &) {
        // The file is bounded, but the system may still refuse what its lines take.
        Refuse(session, window, {resources::FormatResource(StringId::TraceNotRead, path), platform::SystemErrorText(ENOMEM)});
        return std::nullopt;
    }
    const QString opened = resources::FormatResource(StringId::TraceOpened, path, static_cast<int>(lines.size()), reason);
    session.AddEvent(new TraceComment(kNoTag, opened));
    session.ReplaceScript(std::move(lines), {QFileInfo(path).absolutePath(), {}});
    session.SetRecording(false);
    return reason;
}
