#include "app/FiguresRun.h"

#include "app/TerminalText.h"
#include "app/TraceFiles.h"
#include "events/TraceEvent.h"
#include "platform/SystemError.h"
#include "script/ScriptFiles.h"
#include "session/HeapSession.h"
#include "trace/TraceScript.h"
#include "views/FiguresCsv.h"

#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The log of a figures run keeps the texts of the errors that fail it: those of lines the
// player could not carry out. An error a heap operation logs (a full heap) is a figure of the
// run, counted in its rows; every event is dropped once read.
class FailedLines : public EventSink {
public:
    explicit FailedLines(const HeapSession &session) : session_(session) {}

    int AddEvent(TraceEvent *event) override
    {
        const std::unique_ptr<TraceEvent> owned(event);
        if (const auto *error = dynamic_cast<const TraceError *>(event); error && (keepsAll || !session_.InOperation()))
            texts << error->text;
        return -1;
    }

    QStringList texts;
    // While the heap a trace is played into is created: a heap that cannot be made fails the
    // run, as it leaves nothing of the trace to measure.
    bool keepsAll = false;

private:
    const HeapSession &session_;
};

// The figures the session counted in its walk after the last operation: the row needs no walk
// of its own.
FiguresRow RowOf(const HeapSession &session, std::int64_t step, std::string_view command)
{
    const Placement &placement = session.HasHeap() ? session.HeapPlacement() : session.ChosenPlacement();
    return {step, placement.policy, placement.coalescing, command,
            {static_cast<std::int64_t>(session.Blocks()->size()), session.Figures()}, session.FailedRequests()};
}

void Write(std::FILE *out, const std::string &text) { std::fwrite(text.data(), 1, text.size(), out); }

// What is played: the script's lines, or those of a trace, whose rows name its own lines and
// start from the heap it is played into.
struct FiguresScript {
    QStringList lines;
    script::ByteLines byteLines;
    QString folder;
    const trace::TraceReading *trace = nullptr; // the trace the lines were made of
};

// One play of the whole script from a fresh session; returns whether every line was carried out.
bool PlayForFigures(const FiguresScript &played, Placement choice, std::FILE *out, QTextStream &err)
{
    // The session logs nothing before its log is the one that keeps the errors.
    struct Unheard : EventSink {
        int AddEvent(TraceEvent *event) override
        {
            delete event;
            return -1;
        }
    } unheard;
    HeapSession session(unheard);
    FailedLines failed(session);
    session.SetEventSink(failed);
    session.SetKeepsHistory(false);
    session.DoChoosePolicy(choice.policy);
    session.DoChooseCoalescing(choice.coalescing);
    session.ReplaceScript(played.lines, {played.folder, played.byteLines});

    std::string rows;
    std::int64_t step = 0;
    const auto addRow = [&](std::string_view command) {
        rows += FiguresCsvRow(RowOf(session, step++, command));
        // Written as it goes, so that a long script holds no more than a block of rows.
        if (rows.size() >= 1 << 16) {
            Write(out, rows);
            rows.clear();
        }
    };
    ScriptPlayer &player = session.Player();
    // What the connections below read while the player plays, after the branches that made them.
    std::optional<trace::TraceLineTexts> texts;
    qsizetype errorsBefore = 0; // of the line being played
    if (!played.trace) {
        addRow({});
        QObject::connect(&player, &ScriptPlayer::linePlayed, &session,
                         [&](qsizetype index) { addRow(session.ScriptBuffer()[index].toStdString()); });
    } else {
        // Row 0 is the fresh heap the trace is played into, after the script's create line;
        // each row after it names the trace's own line.
        texts.emplace(played.trace->bytes);
        failed.keepsAll = true;
        QObject::connect(&player, &ScriptPlayer::linePlayed, &session, [&](qsizetype index) {
            if (index == 0) {
                failed.keepsAll = false;
                errorsBefore = failed.texts.size();
                addRow(session.ScriptBuffer()[0].toStdString());
            }
        });
        FollowTracePlay(session, played.trace->trace, trace::FirstOperationLine(false),
                        [&](const trace::Operation &operation, bool consequence) {
            if (consequence)
                failed.texts.resize(errorsBefore);
            errorsBefore = failed.texts.size();
            const QByteArrayView text = texts->Line(operation.line);
            addRow(std::string_view(text.data(), static_cast<std::size_t>(text.size())));
        });
    }
    player.PlayUnattended();
    Write(out, rows);
    for (const QString &text : failed.texts)
        err << "heapwright: " << ShownOnTerminal(text) << '\n';
    return failed.texts.isEmpty();
}

// Reads the script file, or the trace (a ".rep" file, as the window tells one) as the window
// opens it; says on `err` why it cannot be played.
bool ReadForFigures(const CommandLine &line, FiguresScript &played, trace::TraceReading &trace, QTextStream &err)
{
    played.folder = QFileInfo(line.script).absolutePath();
    if (!IsTraceFileName(line.script)) {
        if (const int error = ReadScriptFile(line.script, played.lines, played.byteLines)) {
            err << "heapwright: cannot read " << ShownOnTerminal(line.script) << ": "
                << platform::SystemErrorText(static_cast<std::uint32_t>(error)) << '\n';
            return false;
        }
        return true;
    }
    TraceForPlay read = ReadTraceForPlay(line.script, line.heapSize, false);
    for (const QString &text : read.refusal)
        err << "heapwright: " << ShownOnTerminal(text) << '\n';
    played.lines = std::move(read.lines);
    trace = std::move(read.reading);
    played.trace = &trace;
    return read.refusal.isEmpty();
}

} // namespace

int WriteFigures(const CommandLine &line, std::FILE *out, QTextStream &err)
{
    FiguresScript played;
    trace::TraceReading trace;
    if (!ReadForFigures(line, played, trace, err)) {
        err.flush();
        return 1;
    }
    std::vector<PlacementPolicy> policies{line.policy};
    if (line.allPolicies)
        policies.assign(std::begin(kPlacementPolicies), std::end(kPlacementPolicies));
    Write(out, FiguresCsvHeader());
    bool carriedOut = true;
    for (const PlacementPolicy policy : policies)
        carriedOut = PlayForFigures(played, {policy, line.coalescing}, out, err) && carriedOut;
    std::fflush(out);
    err.flush();
    return carriedOut ? 0 : 1;
}
