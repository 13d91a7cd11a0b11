// The timeline written to files: the chart as it is drawn, at the view's size, as a PNG image
// or an SVG drawing; and the figures of every step as comma-separated rows.
#pragma once

#include "views/FiguresCsv.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>

class QWidget;
class TimelineView;

QImage TimelineImage(const TimelineView &timeline);
QByteArray TimelinePng(const TimelineView &timeline);
QByteArray TimelineSvg(const TimelineView &timeline);

// File > Export Timeline: asks for a file, writes the chart in the format its name asks for
// (.png or .svg) and reports a failure in a message box; nothing is written then.
void ExportTimeline(const TimelineView &timeline, QWidget *dialogParent);

// The row of one step. The timeline holds only the figures it draws; the host's history knows
// each step's script line, placement and failed requests.
using FiguresRowOf = std::function<FiguresRow(std::int64_t step)>;

// The header and one row for each of the timeline's steps, from step 0.
QByteArray TimelineCsv(const TimelineView &timeline, const FiguresRowOf &rowOf);

// File > Export Figures: asks for a file and writes TimelineCsv to it, as ExportTimeline does.
void ExportTimelineFigures(const TimelineView &timeline, const FiguresRowOf &rowOf, QWidget *dialogParent);
