#include "app/FiguresRun.h"

#include "app/TerminalText.h"
#include "events/TraceEvent.h"
#include "platform/SystemError.h"
#include "script/ScriptFiles.h"
#include "session/HeapSession.h"
#include "views/FiguresCsv.h"

#include <QFileInfo>
#include <QTextStream>

#include <memory>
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
        if (const auto *error = dynamic_cast<const TraceError *>(event); error && !session_.InOperation())
            texts << error->text;
        return -1;
    }

    QStringList texts;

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

// One play of the whole script from a fresh session; returns whether every line was carried out.
bool PlayForFigures(const QStringList &lines, script::ByteLines byteLines, const QString &folder, Placement choice,
                    std::FILE *out, QTextStream &err)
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
    session.ReplaceScript(lines, {folder, std::move(byteLines)});

    std::string rows = FiguresCsvRow(RowOf(session, 0, {}));
    std::int64_t step = 0;
    ScriptPlayer &player = session.Player();
    QObject::connect(&player, &ScriptPlayer::linePlayed, &session, [&](qsizetype index) {
        const std::string command = session.ScriptBuffer()[index].toStdString();
        rows += FiguresCsvRow(RowOf(session, ++step, command));
        // Written as it goes, so that a long script holds no more than a block of rows.
        if (rows.size() >= 1 << 16) {
            Write(out, rows);
            rows.clear();
        }
    });
    player.PlayUnattended();
    Write(out, rows);
    for (const QString &text : failed.texts)
        err << "heapwright: " << ShownOnTerminal(text) << '\n';
    return failed.texts.isEmpty();
}

} // namespace

int WriteFigures(const CommandLine &line, std::FILE *out, QTextStream &err)
{
    QStringList lines;
    script::ByteLines byteLines;
    if (const int error = ReadScriptFile(line.script, lines, byteLines)) {
        err << "heapwright: cannot read " << ShownOnTerminal(line.script) << ": "
            << platform::SystemErrorText(static_cast<std::uint32_t>(error)) << '\n';
        return 1;
    }
    std::vector<PlacementPolicy> policies{line.policy};
    if (line.allPolicies)
        policies.assign(std::begin(kPlacementPolicies), std::end(kPlacementPolicies));
    Write(out, FiguresCsvHeader());
    bool carriedOut = true;
    const QString folder = QFileInfo(line.script).absolutePath();
    for (const PlacementPolicy policy : policies)
        carriedOut = PlayForFigures(lines, byteLines, folder, {policy, line.coalescing}, out, err) && carriedOut;
    std::fflush(out);
    err.flush();
    return carriedOut ? 0 : 1;
}
