#include "app/ScriptRender.h"

#include "app/ComparePane.h"
#include "app/CompareWindow.h"
#include "app/HtmlPage.h"
#include "app/MainWindow.h"
#include "app/RenderImages.h"
#include "app/RenderPointer.h"
#include "app/SessionCaption.h"
#include "app/TerminalText.h"
#include "app/TraceFiles.h"
#include "app/WidgetImage.h"
#include "events/TraceEvent.h"
#include "log/EventLog.h"
#include "platform/FileName.h"
#include "widgets/MessageBox.h"
#include "platform/SystemError.h"
#include "script/ScriptLanguage.h"
#include "trace/TraceScript.h"
#include "views/MemoryMapView.h"
#include "views/PlacementTexts.h"
#include "views/MapExport.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <array>
#include <utility>

namespace {

// No screen bounds the window here (the offscreen screen is only 800 x 600); a side is held to
// what an image can be.
constexpr int kLargestSide = 8192;

// Without --size the window is made wide enough for a map of at least this many pixels.
constexpr int kDefaultMapWidth = 800;

void ResizeUnseen(MainWindow &window, int width, int height)
{
    window.resize(QSize(width, height).boundedTo(QSize(kLargestSide, kLargestSide)).expandedTo(window.minimumSize()));
}

// The session's log as the render keeps it: every error is kept for the end. An error a heap
// operation logs (a heap that does not fit, a full heap) is part of what the script shows; any
// other (a line the player cannot carry out, a file that cannot be read) means the render
// failed. The events go on to the window's log only when the image shows it.
class RenderLog : public EventSink {
public:
    RenderLog(const HeapSession &session, EventSink &shown) : session_(session), shown_(shown) {}

    int AddEvent(TraceEvent *event) override
    {
        // The errors are read back from the log at the end: a script of millions of failing
        // lines keeps each text once, in the log's compact store.
        if (dynamic_cast<const TraceError *>(event) && !session_.InOperation())
            ++failures;
        return shown_.AddEvent(event);
    }

    int failures = 0;

private:
    const HeapSession &session_;
    EventSink &shown_;
};

// What a play asks of the window, for a window that nobody watches: no pauses, a resize that
// is applied at once, and an image for each capture line.
class RenderHost : public PlayHost {
public:
    RenderHost(MainWindow &window, std::function<void()> capture) : window_(window), capture_(std::move(capture)) {}
    void ShowPause(int) override {}
    void Capture(const QString &) override { capture_(); }
    void Resize(int width, int height, std::function<void()> applied) override
    {
        ResizeUnseen(window_, width, height);
        applied();
    }

private:
    MainWindow &window_;
    std::function<void()> capture_;
};

// The message box has nobody to show it to either: its text goes with the errors.
class MessageBoxesToErrors {
public:
    explicit MessageBoxesToErrors(QStringList &errors)
    {
        SetMessageBoxHandler([&errors](QWidget *, const QString &text) {
            errors << QString(text).replace(QLatin1Char('\n'), QStringLiteral(": "));
        });
    }
    ~MessageBoxesToErrors() { SetMessageBoxHandler({}); }
    MessageBoxesToErrors(const MessageBoxesToErrors &) = delete;
    MessageBoxesToErrors &operator=(const MessageBoxesToErrors &) = delete;
};

// Without --size the four maps, two by two, fill an image of this size.
constexpr QSize kDefaultCompareSize(800, 600);

// --compare: the loaded script played into the four heaps of a Compare window that nobody
// sees, its panes written two by two at each capture line, or with `each` after every line
// that changed a heap. Each line a heap could not carry out goes to `errors`, named by its
// policy; returns how many of them fail the render (for a trace, the free or reallocation of a
// block that the heap's failed allocation never made is part of the story, as that failure is).
int RenderComparison(const CommandLine &line, HeapSession &loaded, const trace::Trace &trace,
                     const std::function<void(QWidget &)> &writeImage, QStringList &errors)
{
    CompareWindow compare;
    compare.setAttribute(Qt::WA_DontShowOnScreen);
    compare.show();
    // The panes take what the window gains; the rest is the buttons, the line and the ranking.
    const QSize wanted = line.size.value_or(kDefaultCompareSize).boundedTo(QSize(kLargestSide, kLargestSide));
    for (int tries = 0; tries < 3 && compare.Panes()->size() != wanted; ++tries)
        compare.resize((compare.size() + wanted - compare.Panes()->size()).expandedTo(compare.minimumSizeHint()));
    compare.Open(loaded.ScriptBuffer(), loaded.ChosenPlacement().coalescing, loaded.ScriptFolder());
    // The panes are brought up to date only for an image.
    compare.SetFollowsDriver(false);
    const auto writePanes = [&] {
        compare.ShowState();
        for (int lane = 0; lane < CompareDriver::kLanes; ++lane)
            PoseMap(compare, *compare.Pane(lane)->Map(), line.zoom, std::nullopt);
        writeImage(*compare.Panes());
    };
    CompareDriver &driver = compare.Driver();
    int failures = 0;
    struct LaneTrace {
        trace::FailedIds failedIds;
        std::int64_t failedRequests = 0; // before the line
        int lineErrors = 0;              // during the line
    };
    std::array<LaneTrace, CompareDriver::kLanes> lanes;
    QObject::connect(&driver, &CompareDriver::lineFailed, &compare, [&](int lane, const QString &text) {
        errors << QStringLiteral("%1: %2").arg(PolicyMenuText(kPlacementPolicies[lane]).remove(QLatin1Char('&')), text);
        ++lanes[static_cast<std::size_t>(lane)].lineErrors;
    });
    QObject::connect(&driver, &CompareDriver::stepped, &compare, [&] {
        const qsizetype at = driver.LastLine() - trace::FirstOperationLine(true);
        for (int i = 0; i < CompareDriver::kLanes; ++i) {
            LaneTrace &lane = lanes[static_cast<std::size_t>(i)];
            const std::int64_t failedRequests = driver.Lane(i).LaneCounts().failedRequests;
            const bool consequence = at >= 0 && static_cast<std::size_t>(at) < trace.operations.size()
                                     && lane.failedIds.Played(trace.operations[static_cast<std::size_t>(at)],
                                                              failedRequests > lane.failedRequests);
            lane.failedRequests = failedRequests;
            if (!consequence)
                failures += lane.lineErrors;
            lane.lineErrors = 0;
        }
    });
    driver.SetCaptureHandler([&] {
        if (!line.each)
            writePanes();
    });
    if (line.each) {
        QObject::connect(&driver, &CompareDriver::stepped, &compare, [&](bool heapsChanged) {
            if (heapsChanged)
                writePanes();
        });
    }
    driver.PlayUnattended();
    driver.SetCaptureHandler({});
    return failures;
}

} // namespace

int RenderScript(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (const int error = platform::MakeFolders(line.outputFolder)) {
        err << "heapwright: cannot make the folder " << ShownOnTerminal(line.outputFolder) << ": "
            << platform::SystemErrorText(static_cast<std::uint32_t>(error)) << '\n';
        return 1;
    }
    const QDir folder(line.outputFolder);
    const QString base = QFileInfo(line.script).completeBaseName();
    QStringList boxes;
    const MessageBoxesToErrors boxesToErrors(boxes);

    // The window lays out the views as the program shows them; it follows the session only
    // when an image is written.
    MainWindow window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    window.SetFollowsSession(false);
    if (line.size) {
        ResizeUnseen(window, line.size->width(), line.size->height());
    } else {
        // The map takes every pixel the window gains in width.
        for (int tries = 0; tries < 3 && window.MemoryMap()->width() < kDefaultMapWidth; ++tries)
            ResizeUnseen(window, window.width() + kDefaultMapWidth - window.MemoryMap()->width(), window.height());
    }
    HeapSession &session = window.Session();
    RenderLog log(session, window);
    session.SetEventSink(log);

    // The views are painted here; the PNG encoding and every file's write run on the pool.
    ImageFiles files(out, err);
    int written = 0;
    HtmlPage page(base);
    QString playedLine; // the line the caption names: the last one played before a capture line
    // The next numbered file: the image or the drawing, as the format asks.
    const auto writeFile = [&](const std::function<QImage()> &image, const std::function<QByteArray()> &drawing) {
        const QString path = folder.filePath(
            QStringLiteral("%1-%2.%3").arg(base).arg(++written, 4, 10, QLatin1Char('0')).arg(ImageExtension(line.format)));
        if (line.format == ImageFormat::png) {
            const QImage made = image();
            files.Write(path, [made] { return made.isNull() ? QByteArray() : PalettePng(made); });
            return;
        }
        const QByteArray bytes = drawing();
        files.Write(path, [bytes] { return bytes; });
    };
    const auto writeImage = [&] {
        window.ShowSession(line.wholeWindow);
        const ImageOverlay toolTip = PoseMap(window, *window.MemoryMap(), line.zoom, line.pointer);
        const MapCaption caption = SessionCaption(session, playedLine);
        if (line.format == ImageFormat::html) {
            page.AddMap(*window.MemoryMap(), caption, line.caption);
            return;
        }
        const MapCaption *shown = line.caption ? &caption : nullptr;
        writeFile([&] { return line.wholeWindow ? WidgetImage(window, toolTip) : MapImage(*window.MemoryMap(), shown); },
                  [&] { return line.wholeWindow ? WidgetSvg(window, toolTip) : MapSvg(*window.MemoryMap(), shown); });
    };

    bool heapChanged = false; // during the line being played
    trace::Trace trace;
    QStringList laneErrors;
    int laneFailures = 0;
    const bool loaded = window.OpenFile(line.script, line.heapSize, &trace);
    if (loaded && line.compare) {
        laneFailures = RenderComparison(line, session, trace, [&](QWidget &panes) { writeFile([&] { return WidgetImage(panes); }, [&] { return WidgetSvg(panes); }); }, laneErrors);
    } else if (loaded) {
        ScriptPlayer &player = session.Player();
        // A trace's free of a block its failed allocation never made is logged, and is part of
        // the story as that failure is.
        int failuresBefore = log.failures;
        const QMetaObject::Connection followed =
            FollowTracePlay(session, trace, trace::FirstOperationLine(true), [&](const trace::Operation &, bool consequence) {
                if (consequence)
                    log.failures = failuresBefore;
                failuresBefore = log.failures;
            });
        RenderHost host(window, [&] {
            if (!line.each)
                writeImage();
        });
        player.SetHost(&host);
        // Before the image of --each: the line its caption names. A capture line shows nothing
        // of its own, so the caption of a capture that follows one keeps the line before both.
        QObject::connect(&player, &ScriptPlayer::linePlayed, &window, [&](qsizetype index) {
            const QString played = session.ScriptBuffer().value(index).trimmed();
            if (script::IsComment(played) || script::SplitCommand(played).keyword != script::kKeywordCapture)
                playedLine = played;
        });
        // With --each, an image after every line that changed the heap.
        QObject::connect(&session, &HeapSession::changed, &window,
                         [&heapChanged](const SessionChange &change) { heapChanged = heapChanged || !change.change.runs.empty(); });
        if (line.each) {
            QObject::connect(&player, &ScriptPlayer::linePlayed, &window, [&] {
                if (std::exchange(heapChanged, false))
                    writeImage();
            });
        }
        player.PlayUnattended();
        player.SetHost(nullptr);
        QObject::disconnect(followed);
        if (line.format == ImageFormat::html)
            files.Write(folder.filePath(base + QStringLiteral(".html")), [bytes = page.Page()] { return bytes; });
    }
    session.SetEventSink(window);
    const bool allWritten = files.Finish();

    for (const QString &error : boxes + laneErrors)
        err << "heapwright: " << ShownOnTerminal(error) << '\n';
    const EventLog &shownLog = *window.findChild<EventLog *>();
    for (int i = 0; i < shownLog.Count(); ++i) {
        if (const std::optional<LogEntry> entry = shownLog.Entry(i); entry && entry->error)
            err << "heapwright: " << ShownOnTerminal(entry->message) << '\n';
    }
    err.flush();
    return !loaded || !allWritten || log.failures > 0 || laneFailures > 0 || !boxes.isEmpty() ? 1 : 0;
}
