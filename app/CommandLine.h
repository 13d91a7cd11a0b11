// The program's command line: no arguments (the window), a script file to open in the window,
// a render of a script to image files, or its figures after every line, without a window. Read
// before anything of the window system starts, so that --help, --version, --render and --figures
// never need a display.
#pragma once

#include "heap/Placement.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// html: one page of every step's SVG drawing (app/HtmlPage).
enum class ImageFormat { png, svg, html };

struct CommandLine {
    enum class Mode { window, help, version, render, figures, usageError };
    Mode mode = Mode::window;
    QString script;            // the file to open (window) or to render; a .rep file is a trace
    std::optional<std::uint32_t> heapSize; // --heap-size N: the heap a trace is played on
    QString outputFolder;      // --out
    std::optional<QSize> size; // --size W,H: the window's outer size before the script plays
    ImageFormat format = ImageFormat::png;
    bool each = false;         // an image after every line rather than at each "capture"
    bool wholeWindow = false;  // --window: the whole window rather than the memory map
    bool compare = false;      // --compare: the maps of the four policies, two by two
    int zoom = 1;              // --zoom N: the memory map zoomed N times in every image
    std::optional<QPoint> pointer; // --pointer X,Y: where the pointer rests on the map in every image
    bool caption = false;      // --caption: the legend and a caption below each map
    // --figures: the choice the first create takes, each policy in turn with --policy all.
    PlacementPolicy policy = PlacementPolicy::first;
    bool allPolicies = false;
    CoalescingMode coalescing = CoalescingMode::manual;
    QString error;             // what is wrong with the arguments (usageError)
};

// Reads the arguments after the program name. The options that every Qt program takes
// ("-style fusion", "-platform xcb", "--reverse") are passed over: the application object
// takes them, and they are known before it exists, so that an unknown option is refused
// without a display.
CommandLine ParseCommandLine(const QStringList &arguments);

// The arguments after the program name, each as the bytes it was given (platform/FileName).
QStringList ArgumentsOf(int argc, char **argv);

// The usage text, several lines, each ended by a line feed.
QString UsageText();

// The program's version as --version prints it ("heapwright 1.0").
QString VersionText();
