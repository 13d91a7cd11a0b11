/*
 * Builds one HTML document out of separately added steps. AddMap paints the map into an SVG
 * drawing and passes it to AddStep, which turns it and its caption into a finished section held in
 * steps_. Page then joins the head, the controls, the sections in the order they were added, and
 * the script. The drawings share classes_, whose style sheet is written once in the head, so Page
 * belongs after the last step has been added.
 */
#include "app/HtmlPage.h"

#include "resources/Text.h"
#include "views/MapExport.h"

#include <QPainter>

namespace {

using resources::LoadText;
using resources::StringId;

// The page's own look; the script marks the document "js" so that without it every step shows.
constexpr char kStyle[] = R"(body{font-family:sans-serif;margin:1em;color:#000;background:#fff}
h1{font-size:1.2em}
.step{margin:0 0 1.5em}
.js .step{display:none}
.js .step.shown{display:block}
.step svg{display:block}
.line{font-weight:bold;margin:.4em 0;white-space:pre-wrap;overflow-wrap:anywhere}
.figures{list-style:none;padding:0;margin:0}
.figures li{display:inline-block;margin-right:1.5em}
#controls input{width:min(40em,90vw);vertical-align:middle}
)";

// Shows one step at a time: the slider and the arrow keys (Home and End too) move between them.
// The slider takes the arrow keys itself while it has the focus.
constexpr char kScript[] = R"((function () {
  var steps = document.querySelectorAll('.step');
  if (!steps.length) return;
  document.documentElement.className = 'js';
  var slider = document.getElementById('slider');
  var at = document.getElementById('at');
  document.getElementById('controls').hidden = false;
  var shown = 0;
  function show(i) {
    i = Math.max(0, Math.min(steps.length - 1, i));
    steps[shown].classList.remove('shown');
    shown = i;
    steps[i].classList.add('shown');
    slider.value = String(i + 1);
    at.textContent = (i + 1) + ' / ' + steps.length;
  }
  slider.addEventListener('input', function () { show(Number(slider.value) - 1); });
  document.addEventListener('keydown', function (e) {
    if (e.target === slider || e.altKey || e.ctrlKey || e.metaKey) return;
    var to = {ArrowRight: shown + 1, ArrowLeft: shown - 1, Home: 0, End: steps.length - 1}[e.key];
    if (to === undefined) return;
    e.preventDefault();
    show(to);
  });
  show(0);
})();
)";

// Also escapes double quotes, so the result fits inside a quoted attribute such as the slider's
// aria-label as well as in element text.
QByteArray Escaped(const QString &text) { return text.toHtmlEscaped().toUtf8(); }

} // namespace

void HtmlPage::AddStep(const QByteArray &svg, const MapCaption &caption)
{
    // The script never reads data-step: it finds steps by their position in the page, so
    // caption.step need not start at 1 or be contiguous.
    QByteArray section = "<section class=\"step\" data-step=\"" + QByteArray::number(caption.step) + "\">\n";
    // The drawing goes in unescaped because it is markup already; the caption texts below are
    // plain and must pass through Escaped.
    section += svg;
    section += "\n<p class=\"line\">" + Escaped(MapCaptionStepText(caption)) + "</p>\n";
    const QStringList figures = MapCaptionFigureTexts(caption);
    if (!figures.isEmpty()) {
        section += "<ul class=\"figures\">";
        for (const QString &figure : figures)
            section += "<li>" + Escaped(figure) + "</li>";
        section += "</ul>\n";
    }
    section += "</section>\n";
    steps_.push_back(std::move(section));
}

void HtmlPage::AddMap(MemoryMapView &map, const MapCaption &caption, bool drawCaption)
{
    // A null caption leaves it out of both the size and the painting, which must agree. AddStep
    // still writes the caption as text in either case.
    const MapCaption *drawn = drawCaption ? &caption : nullptr;
    CompactSvg drawing(MapDrawnSize(map, drawn), classes_);
    {
        // The inner scope destroys the painter, which ends painting on the drawing before
        // Element() reads it.
        QPainter painter(&drawing);
        PaintMapDrawing(map, painter, true, drawn);
    }
    AddStep(drawing.Element(), caption);
}

QByteArray HtmlPage::Page() const
{
    QByteArray page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escaped(title_) + "</title>\n<style>\n";
    page += kStyle;
    page += classes_.StyleSheet().toUtf8();
    page += "\n</style>\n</head>\n<body>\n<h1>" + Escaped(title_) + "</h1>\n";
    // With no steps there are no controls either; the script finds no step and returns before it
    // looks for them.
    if (steps_.empty()) {
        page += "<p>" + Escaped(LoadText(StringId::PageNoSteps)) + "</p>\n";
    } else {
        // The slider counts from 1 and the script from 0: with 5 steps the maximum is 5, which
        // shows index 4. The paragraph starts hidden and the script reveals it, so a page without
        // scripts has no dead slider.
        page += "<p id=\"controls\" hidden><input type=\"range\" id=\"slider\" min=\"1\" max=\"" + QByteArray::number(StepCount())
                + "\" value=\"1\" aria-label=\"" + Escaped(LoadText(StringId::PageStepSlider)) + "\"> <output id=\"at\" for=\"slider\"></output><br>"
                + Escaped(LoadText(StringId::PageKeysHint)) + "</p>\n";
    }
    for (const QByteArray &step : steps_)
        page += step;
    // Comes after the sections because the script runs as soon as it is parsed and collects the
    // steps and controls at once.
    page += "<script>\n";
    page += kScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}
