/*
 * Turns the program's arguments into one CommandLine value, or into a usage error with its
 * message. ArgumentsOf decodes the raw arguments, and ParseCommandLine walks them once, filling
 * the result and noting in flags which family of options it met. The families are checked against
 * each other only after the walk, so options may come in any order. Small readers return an empty
 * optional for a malformed value, which the parser turns into a Refused result.
 */
#include "app/CommandLine.h"

#include "app/TraceFiles.h"
#include "platform/FileName.h"

#include <QRegularExpression>

#include <cstring>

namespace {

// The options that Qt's application object and its X11 platform take out of the arguments,
// with whether a value follows. Qt reads "--name" as "-name", and "-name=value" for some.
struct QtOption {
    // Stored without its dashes, the form to which QtOptionLength strips an argument before
    // comparing.
    const char *name;
    // True when the value may stand as the next argument, which the parser then has to pass over
    // too.
    bool takesValue;
};
// A Qt option that is not in this table is refused as unknown by ParseCommandLine.
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},         {"qwindowtitle", true},  {"title", true},
    {"qwindowicon", true},   {"icon", true},               {"session", true},       {"style", true},
    {"stylesheet", true},    {"display", true},            {"name", true},          {"visual", true},
    {"reverse", false},      {"widgetcount", false},       {"nograb", false},       {"dograb", false},
    {"testability", false},
};

// How many arguments a Qt option at `argument` takes up (1 or 2), or 0 when it is none.
int QtOptionLength(const QString &argument)
{
    // Both spellings come down to one name: "--style" and "-style" give "style". A lone dash or an
    // empty argument leaves nothing and is no option.
    QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2) : argument.mid(1);
    if (!argument.startsWith(QLatin1Char('-')) || name.isEmpty())
        return 0;
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    const bool valueAttached = equals > 0;
    if (valueAttached)
        name.truncate(equals);
    for (const QtOption &option : kQtOptions) {
        // With its value attached, "-style=fusion" takes up 1 argument, while "-style" takes 2 and
        // "-reverse" 1. A switch that is given a value, as in "-reverse=1", yields 0 and ends up
        // refused as unknown.
        if (name == QLatin1String(option.name))
            return valueAttached ? (option.takesValue ? 1 : 0) : (option.takesValue ? 2 : 1);
    }
    return 0;
}

// Starts from a fresh CommandLine, so nothing read before the error reaches the caller.
CommandLine Refused(const QString &error)
{
    CommandLine line;
    line.mode = CommandLine::Mode::usageError;
    line.error = error;
    return line;
}

// Takes two runs of one to five digits with a comma between, so toInt cannot overflow: the largest
// side is 99999. "800,600" gives 800 by 600, while "800x600" and "0,600" give nothing.
std::optional<QSize> ReadSize(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5}),(\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

// A point of the map, as in 120,40.
std::optional<QPoint> ReadPoint(const QString &text)
{
    // The same form as in ReadSize, but zero passes, since 0,0 is a point like the others.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5}),(\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
}

// The memory map's zoom steps, each twice the last: 1, 2, 4 ... 64.
std::optional<int> ReadZoom(const QString &text)
{
    bool ok = false;
    const int zoom = text.toInt(&ok);
    // A power of two has a single bit set, so clearing its lowest bit leaves 0: 16 & 15 is 0 and
    // passes, while 48 & 47 is 32 and is refused. Zero would pass that test too, which is why the
    // range is tested as well.
    if (!ok || zoom < 1 || zoom > 64 || (zoom & (zoom - 1)) != 0)
        return std::nullopt;
    return zoom;
}

// The caption and the page are made of the memory map's drawings: the whole window has its own
// legend and status bar, and a page of whole windows would be many times the size.
QString MapOnlyOptionsError(const CommandLine &line)
{
    // The caller takes an empty string for no conflict, so each clash returns its own message and
    // the first one found is reported.
    if (line.wholeWindow && line.caption)
        return QStringLiteral("--caption goes with images of the memory map, not with --window");
    if (line.wholeWindow && line.format == ImageFormat::html)
        return QStringLiteral("--format html shows the memory map, not the whole window (--window)");
    return {};
}

} // namespace

// Reads from left to right and returns at the first argument that is wrong, so the user sees one
// message at a time. Conflicts between options are looked for only when the whole list has been
// read.
CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool render = false;
    // Raised by options that mean something only with --render; figuresOptions does the same for
    // --figures. The flags remember that an option was given even when its value equals the
    // default, as with --format png.
    bool renderOptions = false;
    bool viewOptions = false; // --zoom and --pointer, also only with --render
    bool figures = false;
    bool figuresOptions = false;
    // Files named by --render, by --figures or standing alone gather in one list, so that a second
    // one is noticed however it was given.
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Refers to the option's own element, so it still names the option after value() has moved
        // i on, as the message about a missing Qt value needs.
        const QString &argument = arguments[i];
        // Hands out the next argument and steps i onto it, so that the loop goes on behind the
        // value. For "--zoom 4" with i at 0 it returns "4" and leaves i at 1. Whatever follows is
        // taken, even with a leading dash; when nothing follows, i stays as it is.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        // Returns at once, so nothing after it is looked at, but an error before it has already
        // been reported.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.mode = CommandLine::Mode::help;
            return line;
        }
        if (argument == QLatin1String("--version")) {
            line.mode = CommandLine::Mode::version;
            return line;
        }
        if (argument == QLatin1String("--render")) {
            const std::optional<QString> file = value();
            if (!file)
                return Refused(QStringLiteral("--render needs a script file"));
            render = true;
            files << *file;
        } else if (argument == QLatin1String("--figures")) {
            const std::optional<QString> file = value();
            if (!file)
                return Refused(QStringLiteral("--figures needs a script file"));
            figures = true;
            files << *file;
        } else if (argument == QLatin1String("--policy")) {
            const std::optional<QString> name = value();
            const std::optional<PlacementPolicy> policy = name ? ParsePlacementPolicy(name->toStdString()) : std::nullopt;
            // The word "all" is accepted in any letter case beside the names ParsePlacementPolicy
            // knows. Both fields are set afresh each time, so of several --policy options the last
            // decides.
            line.allPolicies = name && name->compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
            if (!policy && !line.allPolicies)
                return Refused(QStringLiteral("--policy is first, next, best, worst or all"));
            line.policy = policy.value_or(PlacementPolicy::first);
            figuresOptions = true;
        } else if (argument == QLatin1String("--coalescing")) {
            const std::optional<QString> name = value();
            const std::optional<CoalescingMode> mode = name ? ParseCoalescingMode(name->toStdString()) : std::nullopt;
            if (!mode)
                return Refused(QStringLiteral("--coalescing is manual, deferred or immediate"));
            line.coalescing = *mode;
            figuresOptions = true;
        } else if (argument == QLatin1String("--out")) {
            const std::optional<QString> folder = value();
            // An empty name is refused here, so an empty outputFolder after the walk can only mean
            // that --out was not given.
            if (!folder || folder->isEmpty())
                return Refused(QStringLiteral("--out needs a folder"));
            line.outputFolder = *folder;
            renderOptions = true;
        } else if (argument == QLatin1String("--size")) {
            const std::optional<QString> text = value();
            line.size = text ? ReadSize(*text) : std::nullopt;
            if (!line.size)
                return Refused(QStringLiteral("--size needs a width and a height above 0, as in 800,600"));
            renderOptions = true;
        } else if (argument == QLatin1String("--format")) {
            const std::optional<QString> text = value();
            // An optional without a value equals none of these names, so a missing value ends in
            // the same refusal as an unknown one.
            if (text == QLatin1String("png"))
                line.format = ImageFormat::png;
            else if (text == QLatin1String("svg"))
                line.format = ImageFormat::svg;
            else if (text == QLatin1String("html"))
                line.format = ImageFormat::html;
            else
                return Refused(QStringLiteral("--format is png, svg or html"));
            renderOptions = true;
        } else if (argument == QLatin1String("--heap-size")) {
            // Raises no flag, since a trace's heap size goes with the window, --render and
            // --figures alike; what it needs is a trace file, which is checked after the walk.
            const std::optional<QString> text = value();
            line.heapSize = text ? ReadHeapSize(*text) : std::nullopt;
            if (!line.heapSize)
                return Refused(QStringLiteral("--heap-size needs a number of bytes from 1 to 4294967295"));
        } else if (argument == QLatin1String("--zoom")) {
            const std::optional<QString> text = value();
            const std::optional<int> zoom = text ? ReadZoom(*text) : std::nullopt;
            if (!zoom)
                return Refused(QStringLiteral("--zoom is 1, 2, 4, 8, 16, 32 or 64"));
            line.zoom = *zoom;
            viewOptions = true;
        } else if (argument == QLatin1String("--pointer")) {
            const std::optional<QString> text = value();
            line.pointer = text ? ReadPoint(*text) : std::nullopt;
            if (!line.pointer)
                return Refused(QStringLiteral("--pointer needs a point of the map, as in 120,40"));
            viewOptions = true;
        } else if (argument == QLatin1String("--each")) {
            line.each = renderOptions = true;
        } else if (argument == QLatin1String("--window")) {
            line.wholeWindow = renderOptions = true;
        } else if (argument == QLatin1String("--compare")) {
            line.compare = renderOptions = true;
        } else if (argument == QLatin1String("--caption")) {
            // Raises no flag either: the check after the walk reads this field and has a message
            // of its own.
            line.caption = true;
        } else if (argument == QLatin1String("--")) {
            // Everything behind a bare "--" is a file name, which lets a name begin with a dash.
            files += arguments.mid(i + 1);
            break;
        } else if (const int taken = QtOptionLength(argument); taken > 0) {
            // Calling value() also skips the option's value, so that "fusion" in "-style fusion"
            // is not taken for a script file.
            if (taken == 2 && !value())
                return Refused(QStringLiteral("%1 needs a value").arg(argument));
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return Refused(QStringLiteral("unknown option %1").arg(argument));
        } else {
            // A lone "-" lands here as well, being too short for the unknown option branch.
            files << argument;
        }
    }
    if (viewOptions && !render)
        return Refused(QStringLiteral("--zoom and --pointer go with --render"));
    if (render && figures)
        return Refused(QStringLiteral("--render and --figures go one at a time"));
    if (files.size() > 1)
        return Refused(QStringLiteral("one script file at a time"));
    // value(0) gives an empty string when no file was named, which opens the window without a
    // script.
    line.script = files.value(0);
    if (line.heapSize && !IsTraceFileName(line.script))
        return Refused(QStringLiteral("--heap-size goes with a trace file (FILE.rep)"));
    if (line.caption && !render)
        return Refused(QStringLiteral("--caption goes with --render"));
    // Figures mode returns from this block, so figuresOptions found set further down means that
    // --figures was missing.
    if (figures) {
        if (renderOptions)
            return Refused(QStringLiteral("--out, --size, --format, --each, --window and --compare go with --render"));
        line.mode = CommandLine::Mode::figures;
        return line;
    }
    if (figuresOptions)
        return Refused(QStringLiteral("--policy and --coalescing go with --figures"));
    if (render) {
        if (line.outputFolder.isEmpty())
            return Refused(QStringLiteral("--render needs --out FOLDER"));
        // These clashes are tested only for a render, because --window and --format without
        // --render are refused below in any case.
        if (const QString error = MapOnlyOptionsError(line); !error.isEmpty())
            return Refused(error);
        if (line.compare && line.wholeWindow)
            return Refused(QStringLiteral("--compare draws the four maps, not the window: --window does not go with it"));
        if (line.compare && (line.pointer || line.caption || line.format == ImageFormat::html))
            return Refused(QStringLiteral("--pointer, --caption and --format html go with one map: not with --compare"));
        line.mode = CommandLine::Mode::render;
    } else if (renderOptions) {
        return Refused(QStringLiteral("--out, --size, --format, --each, --window and --compare go with --render"));
    }
    // Without --render or --figures the mode is still window, its default.
    return line;
}

QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    // Starts at 1 to pass over the program name. The length comes from strlen, so each argument
    // has to end in a zero byte, as those given to main do.
    for (int i = 1; i < argc; ++i)
        arguments << platform::DecodeFileName(QByteArrayView(argv[i], static_cast<qsizetype>(std::strlen(argv[i]))));
    return arguments;
}

// Kept in step with ParseCommandLine by hand: a new option, value or limit there has to be written
// here as well. The pieces form one string literal, so each line needs its own line feed.
QString UsageText()
{
    return QStringLiteral(
        "Usage: heapwright [FILE.script | FILE.rep [--heap-size N]]\n"
        "       heapwright --render FILE.script --out FOLDER [--size W,H] [--format png|svg|html] [--each] [--window | --compare]\n"
        "                  [--zoom N] [--pointer X,Y] [--caption]\n"
        "       heapwright --figures FILE.script [--policy first|next|best|worst|all] [--coalescing manual|deferred|immediate]\n"
        "       heapwright --render FILE.rep [--heap-size N] --out FOLDER ...\n"
        "       heapwright --figures FILE.rep [--heap-size N] [--policy P] [--coalescing M]\n"
        "       heapwright --help | --version\n"
        "\n"
        "Without arguments the window opens; with a script file it opens with that script loaded, and\n"
        "with an allocation trace (FILE.rep) with the trace as script lines. --render and --figures\n"
        "play a trace as the window plays it, each row of --figures naming the trace's own line.\n"
        "\n"
        "  --render FILE  play the script without a window and write images of the memory map\n"
        "  --out FOLDER   where the numbered images go (made if missing)\n"
        "  --size W,H     the window's size before the script plays, in pixels\n"
        "  --format F     png (the default), svg, or html: one page FILE.html of every step's drawing\n"
        "                 with its line and figures, a slider and the arrow keys to move between them\n"
        "  --each         an image after every line that changes the heap, not at each capture line\n"
        "  --window       images of the whole window rather than the memory map\n"
        "  --compare      play the script into four heaps, one for each placement policy, and write\n"
        "                 their four maps two by two in each image (--size is the image's size,\n"
        "                 --zoom zooms all four)\n"
        "  --zoom N       the memory map zoomed N times (2, 4 ... 64), from the start of the heap\n"
        "                 or around the pointer\n"
        "  --pointer X,Y  the pointer resting at X,Y of the memory map: what is under it is marked,\n"
        "                 and a --window image shows its tooltip\n"
        "  --caption      the legend, the step, the line just played and the four figures below each map\n"
        "  --figures FILE play the script without a window and write the heap's figures after every\n"
        "                 line to standard output, as comma-separated values\n"
        "  --policy P     the placement policy of the heaps the script creates (first by default);\n"
        "                 all plays the script once for each policy\n"
        "  --coalescing M the coalescing mode of those heaps: manual (the default), deferred or immediate\n"
        "  --heap-size N  the heap a trace is played on, in bytes (else chosen from the trace)\n"
        "  --help         this text\n"
        "  --version      the program's version\n");
}

// HW_VERSION has to expand to a string literal, because it is joined to the text before it at
// compile time.
QString VersionText() { return QStringLiteral("heapwright " HW_VERSION); }
