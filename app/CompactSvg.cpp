/*
 * Records what a QPainter draws as a compact SVG element. The painter calls CompactSvgEngine,
 * which turns each primitive into path, text or image markup and hands it to CompactSvg with its
 * bounds. Lines and texts of one class are gathered in one group while nothing drawn in between
 * overlaps them, and a grid of cells keeps that search short. Styles become short class names
 * through SvgClasses. The engine holds thin rectangles back, so painting has to end before Element
 * is called, and the style sheet has to be read after the last drawing.
 */
#include "app/CompactSvg.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The side of a cell of the overlap grid, in pixels.
constexpr int kCell = 16;

// Writes the number into `text` (room for 32 characters) and returns its end. The map's
// coordinates are whole pixels or halves: written without the slow conversion of a double.
char *FormatNumber(char *text, qreal value)
{
    // Doubling turns both wholes and halves into whole numbers: 12.5 becomes 25, written as 25 / 2
    // = 12 and, for the odd remainder, ".5". The bound keeps the cast to an integer within range.
    const qreal twice = value * 2;
    if (std::abs(twice) < 1e9 && twice == std::floor(twice)) {
        const auto halves = static_cast<qint64>(twice);
        const qint64 magnitude = halves < 0 ? -halves : halves;
        char *end = text;
        // The sign is written by itself because the division would lose it: -0.5 gives -1 half,
        // whose whole part is 0, and still comes out as "-0.5".
        if (halves < 0)
            *end++ = '-';
        end = std::to_chars(end, text + 32, magnitude / 2).ptr;
        if (magnitude % 2 != 0) {
            *end++ = '.';
            *end++ = '5';
        }
        return end;
    }
    // Other values get seven significant digits. The cut to 32 keeps the promise about the buffer,
    // and no terminating zero is written on either path, so callers have to use the returned end.
    const QByteArray other = QByteArray::number(value, 'g', 7).left(32);
    return std::copy(other.cbegin(), other.cend(), text);
}

QString Number(qreal value)
{
    char text[32];
    return QString::fromLatin1(text, FormatNumber(text, value) - text);
}

// A colour as CSS: its name, and its opacity when it has one.
QString Paint(const char *property, const QColor &colour)
{
    // name() gives only #rrggbb, so an alpha below 255 has to go into a property of its own, such
    // as fill-opacity.
    QString css = QStringLiteral("%1:%2").arg(QLatin1String(property), colour.name());
    if (colour.alpha() != 255)
        css += QStringLiteral(";%1-opacity:%2").arg(QLatin1String(property), Number(colour.alphaF()));
    return css;
}

// A family name as a CSS string; characters that would end it or the style sheet are left out.
QString FontFamily(const QString &family)
{
    QString name = QStringLiteral("'");
    for (const QChar c : family) {
        if (!QStringView(u"\"'\\<>;{}").contains(c))
            name += c;
    }
    return name + QLatin1Char('\'');
}

// Writes the path with absolute coordinates. A path has no closing element of its own; a closed
// subpath simply ends with a line back to its start, so no "z" appears here.
QString PathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += QStringLiteral("M%1 %2").arg(Number(e.x), Number(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2").arg(Number(e.x), Number(e.y));
            break;
        case QPainterPath::CurveToElement:
            // A curve is three elements in a row: this one holds the first control point, and the
            // two data elements after it add the second control point and the end, giving "C" with
            // six numbers.
            d += QStringLiteral("C%1 %2").arg(Number(e.x), Number(e.y));
            break;
        case QPainterPath::CurveToDataElement:
            d += QStringLiteral(" %1 %2").arg(Number(e.x), Number(e.y));
            break;
        }
    }
    return d;
}

} // namespace

// Takes each primitive with the painter's pen, brush and transform at the time (the painter
// has brought its state up to date before each call), so that updateState has nothing to keep.
class CompactSvgEngine : public QPaintEngine {
public:
    // AllFeatures tells QPainter that the engine handles everything itself, so primitives arrive
    // whole instead of being broken down first. Only the reference is stored here, as the drawing
    // is still being constructed at this point.
    explicit CompactSvgEngine(CompactSvg &drawing) : QPaintEngine(AllFeatures), drawing_(drawing) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override
    {
        // Without this the last one to three thin rectangles would be missing from the drawing.
        Flush();
        return true;
    }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &) override {}

    void drawRects(const QRectF *rects, int count) override
    {
        // The short form works only for a solid fill without a pen whose rectangle stays upright,
        // which a transform of at most moving and scaling ensures. A rotated or outlined rectangle
        // goes through drawPath.
        const QPainter &p = *painter();
        const bool plainFill = p.pen().style() == Qt::NoPen && p.brush().style() == Qt::SolidPattern
                               && p.transform().type() <= QTransform::TxScale;
        for (int i = 0; i < count; ++i) {
            const QRectF rect = p.transform().mapRect(rects[i]).normalized();
            if (!plainFill) {
                QPainterPath path;
                // The unmapped rectangle is passed on, because drawPath applies the transform
                // itself.
                path.addRect(rects[i]);
                drawPath(path);
            } else if (!rect.isEmpty()) {
                FillRect(rect, p.brush().color());
            }
        }
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawPath(const QPainterPath &path) override
    {
        // Rectangles held back were drawn earlier, so they have to enter the drawing first or they
        // would end up on top of this path.
        Flush();
        const QPainter &p = *painter();
        const QPainterPath mapped = p.transform().map(path);
        QString css;
        const bool filled = p.brush().style() != Qt::NoBrush;
        css += filled ? Paint("fill", p.brush().color()) : QStringLiteral("fill:none");
        qreal penWidth = 0;
        if (p.pen().style() != Qt::NoPen) {
            // A pen of width 0 means a line one pixel wide to Qt but no line at all in SVG, hence
            // the minimum of 1.
            penWidth = std::max<qreal>(1, p.pen().widthF());
            css += QLatin1Char(';') + Paint("stroke", p.pen().color()) + QStringLiteral(";stroke-width:%1").arg(Number(penWidth));
        }
        // SVG fills by the nonzero rule unless told otherwise, which matches Qt's winding fill, so
        // only the other rule is written.
        if (filled && path.fillRule() == Qt::OddEvenFill)
            css += QStringLiteral(";fill-rule:evenodd");
        // A stroke reaches half its width beyond the outline; the bounds are grown by the whole
        // width, so the overlap test errs on the side of caution.
        const QRectF bounds = mapped.boundingRect().adjusted(-penWidth, -penWidth, penWidth, penWidth);
        drawing_.Add(CompactSvg::Group::Kind::markup, QString(), bounds,
                     QStringLiteral("<path class=\"%1\" d=\"%2\"/>").arg(drawing_.classes_.For(css), PathData(mapped)));
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode) {
            path.closeSubpath();
            drawPath(path);
            return;
        }
        // An open line must not be filled, but drawPath takes the fill from the painter. The brush
        // is therefore taken away for this one call and put back afterwards.
        QPainter &p = *painter();
        const QBrush brush = p.brush();
        p.setBrush(Qt::NoBrush);
        drawPath(path);
        p.setBrush(brush);
    }

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        Flush();
        const QPainter &p = *painter();
        const QFont font = item.font();
        // QFontInfo describes the font actually in use, which may differ from the one asked for,
        // and gives its size in pixels.
        const QFontInfo info(font);
        const QString css = Paint("fill", p.pen().color())
                            + QStringLiteral(";font-family:%1;font-size:%2px;font-weight:%3;font-style:%4;white-space:pre")
                                  .arg(FontFamily(info.family()))
                                  .arg(info.pixelSize())
                                  .arg(font.weight())
                                  .arg(QLatin1String(font.italic() ? "italic" : "normal"));
        const QPointF point = p.transform().map(at);
        // The point lies on the baseline, so the box begins one ascent above it: with y at 20, an
        // ascent of 9 and a descent of 3 it runs from 11 to 23.
        const QRectF bounds(point.x(), point.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        // All three values go into a single arg call, so a "%1" within the drawn text stays as it
        // is. Escaping keeps characters such as "<" from being read as markup.
        drawing_.Add(CompactSvg::Group::Kind::texts, drawing_.classes_.For(css), bounds,
                     QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>")
                         .arg(Number(point.x()), Number(point.y()), item.text().toHtmlEscaped()));
    }

    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override
    {
        Flush();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The part of the pixmap that is used is stored inside the SVG itself, as PNG in base64,
        // so the drawing needs no other file. A fractional source is widened to whole pixels.
        pixmap.copy(source.toAlignedRect()).save(&buffer, "PNG");
        const QRectF rect = painter()->transform().mapRect(target);
        drawing_.Add(CompactSvg::Group::Kind::markup, QString(), rect,
                     QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" href=\"data:image/png;base64,%5\"/>")
                         .arg(Number(rect.x()), Number(rect.y()), Number(rect.width()), Number(rect.height()),
                              QString::fromLatin1(png.toBase64())));
    }

    // What is still held back goes into the drawing before anything else is drawn.
    void Flush()
    {
        // The rectangles are written in the order they came, and all share pendingColour_, because
        // FillRect flushes before it accepts another colour.
        for (const QRectF &rect : pending_)
            DrawLine(rect, pendingColour_);
        pending_.clear();
    }

private:
    // Thin rectangles are held back while they may be the four sides of a block's outline, as
    // the map draws them: top, right, bottom shifted by one, left shifted by one.
    void FillRect(const QRectF &rect, const QColor &colour)
    {
        const bool thin = rect.width() == 1 || rect.height() == 1;
        // A thick rectangle or a change of colour ends any outline in the making. The thick one is
        // then drawn at once, while a thin one of the new colour starts the next candidate.
        if (!thin || (!pending_.empty() && colour != pendingColour_)) {
            Flush();
            if (!thin) {
                DrawLine(rect, colour);
                return;
            }
        }
        pendingColour_ = colour;
        pending_.push_back(rect);
        if (pending_.size() < 4)
            return;
        // Four sides that match: top 10,20 30x1, right 40,20 1x12, bottom 11,32 30x1 and left
        // 10,21 1x12. The box is then 10,20 30x12, and the outline covers 31 by 13 pixels.
        const QRectF top = pending_[0];
        const QRectF box(top.x(), top.y(), top.width(), pending_[1].height());
        const bool outline = top.height() == 1 && pending_[1] == QRectF(box.right(), box.top(), 1, box.height())
                             && pending_[2] == QRectF(box.left() + 1, box.bottom(), box.width(), 1)
                             && pending_[3] == QRectF(box.left(), box.top() + 1, 1, box.height());
        if (!outline) {
            // Only the oldest is given up; the other three stay, since an outline may begin with
            // one of them. So at most three rectangles wait between calls.
            DrawLine(pending_.front(), colour);
            pending_.erase(pending_.begin());
            return;
        }
        pending_.clear();
        // The pixels from the box's top-left to one past its bottom-right, outlined by a line
        // one pixel wide through their middles.
        const QPointF corner = box.topLeft() + QPointF(0.5, 0.5);
        // Three sides are enough, as closing the path draws the fourth. Closing also takes the pen
        // back to the corner, which is why the corner is passed as the end point.
        const CompactSvg::PathStep sides[] = {{'h', box.width()}, {'v', box.height()}, {'h', -box.width()}};
        drawing_.AddPathPiece(LineClass(colour, 1), box.adjusted(0, 0, 1, 1), corner, sides, true, corner);
    }

    QString LineClass(const QColor &colour, qreal thickness)
    {
        // Remembers the class for each colour and thickness, so the style text is built once per
        // pair rather than for every line.
        const std::pair<QRgb, qreal> key(colour.rgba(), thickness);
        if (const auto found = lineClasses_.constFind(key); found != lineClasses_.cend())
            return *found;
        const QString name = drawing_.classes_.For(QStringLiteral("fill:none;%1;stroke-width:%2;stroke-linejoin:miter;shape-rendering:crispEdges")
                                                       .arg(Paint("stroke", colour), Number(thickness)));
        lineClasses_.insert(key, name);
        return name;
    }

    // A rectangle as a line along its longer side, as thick as the shorter one.
    void DrawLine(const QRectF &rect, const QColor &colour)
    {
        // A square counts as lying across. The line runs through the middle of the rectangle: 8,20
        // 4x10 becomes a line from 10,20 going down 10 with a thickness of 4, covering the same
        // area.
        const bool across = rect.width() >= rect.height();
        const qreal thickness = across ? rect.height() : rect.width();
        const QPointF from = across ? QPointF(rect.x(), rect.y() + thickness / 2) : QPointF(rect.x() + thickness / 2, rect.y());
        const QPointF to = across ? from + QPointF(rect.width(), 0) : from + QPointF(0, rect.height());
        const CompactSvg::PathStep along[] = {across ? CompactSvg::PathStep{'h', rect.width()} : CompactSvg::PathStep{'v', rect.height()}};
        drawing_.AddPathPiece(LineClass(colour, thickness), rect, from, along, false, to);
    }

    std::vector<QRectF> pending_;
    QColor pendingColour_;
    QHash<std::pair<QRgb, qreal>, QString> lineClasses_; // the drawing's classes, by colour and thickness
    CompactSvg &drawing_;
};

// Equal declarations share one class, so the text must match exactly to be found again.
QString SvgClasses::For(const QString &declarations)
{
    if (const auto found = names_.constFind(declarations); found != names_.cend())
        return *found;
    // The number of rules so far serves as the next number, giving k0, k1 and so on; each new name
    // adds one rule, so no name comes up twice.
    const QString name = QStringLiteral("k%1").arg(rules_.size());
    names_.insert(declarations, name);
    rules_ << QStringLiteral(".%1{%2}").arg(name, declarations);
    return name;
}

// Holds the rules asked for up to now, one per line. Elements carry only the class names, so they
// need this sheet beside them to show their colours.
QString SvgClasses::StyleSheet() const { return rules_.join(QLatin1Char('\n')); }

CompactSvg::CompactSvg(QSize size, SvgClasses &classes)
    : size_(size), classes_(classes), engine_(std::make_unique<CompactSvgEngine>(*this))
{
    // Both divisions round up, so a width of 100 gives 7 columns of 16 pixels. At least one column
    // and one row exist even for an empty size, which CellsOf needs for its division and clamping.
    columns_ = std::max(1, (size.width() + kCell - 1) / kCell);
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(std::max(1, (size.height() + kCell - 1) / kCell)));
}

// Defined here, where CompactSvgEngine is a complete type and can be deleted by its owner.
CompactSvg::~CompactSvg() = default;

QPaintEngine *CompactSvg::paintEngine() const { return engine_.get(); }

int CompactSvg::metric(PaintDeviceMetric metric) const
{
    // Text is laid out at the resolution of an image of the map, so that the drawing matches the PNG.
    static const QImage image(1, 1, QImage::Format_RGB32);
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        // An inch is 25.4 mm, so at 96 dots per inch a width of 960 pixels is reported as 254 mm.
        return qRound(size_.width() * 25.4 / image.logicalDpiX());
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / image.logicalDpiY());
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return image.logicalDpiX();
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return image.logicalDpiY();
    case PdmNumColors:
        return 0x1000000;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects this ratio as a whole number multiplied by its fixed scale; here the ratio is
        // 1, so the scale itself is the answer.
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}

// Lists the grid cells that the bounds touch, row by row. With a cell side of 16, bounds from 20
// to 50 across and 5 to 15 down give cells 1, 2 and 3. Whatever lies outside the drawing counts to
// the nearest edge cell, so two overlapping shapes share at least one cell.
std::vector<int> CompactSvg::CellsOf(const QRectF &bounds) const
{
    const int rows = static_cast<int>(cells_.size()) / columns_;
    const auto clampTo = [](qreal value, int last) { return std::clamp(static_cast<int>(std::floor(value / kCell)), 0, last); };
    const int left = clampTo(bounds.left(), columns_ - 1);
    const int right = clampTo(bounds.right(), columns_ - 1);
    const int top = clampTo(bounds.top(), rows - 1);
    const int bottom = clampTo(bounds.bottom(), rows - 1);
    std::vector<int> cells;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            cells.push_back(y * columns_ + x);
    return cells;
}

// Picks the group that a shape goes into and notes its bounds there. Groups are painted in the
// order of their index, so joining an earlier group moves the shape below all later ones. That is
// allowed only if no shape of a later group overlaps it. Markup gets a new group each time.
CompactSvg::Group &CompactSvg::Place(Group::Kind kind, const QString &className, const QRectF &bounds)
{
    const std::vector<int> cells = CellsOf(bounds);
    int target = -1;
    if (kind != Group::Kind::markup) {
        // The kinds never share a class: the class names the group.
        const QString &key = className;
        const auto last = lastGroup_.constFind(key);
        if (last != lastGroup_.cend()) {
            target = *last;
            // What was drawn after that group would end up under this shape.
            for (const int cell : cells) {
                // Say class k0 has group 0 and a text is in group 1. A new k0 line clear of the
                // text joins group 0; one that crosses it starts group 2, and later k0 lines are
                // tried against group 2.
                for (const Drawn &drawn : cells_[static_cast<std::size_t>(cell)]) {
                    if (drawn.group > target && drawn.bounds.intersects(bounds)) {
                        target = -1;
                        break;
                    }
                }
                if (target < 0)
                    break;
            }
        }
        if (target < 0)
            lastGroup_.insert(key, static_cast<int>(groups_.size()));
    }
    if (target < 0) {
        target = static_cast<int>(groups_.size());
        groups_.push_back({kind, className, QString(), QPointF()});
    }
    // Markup is entered as well, so a line or text drawn later over an image is not moved beneath
    // it.
    for (const int cell : cells)
        cells_[static_cast<std::size_t>(cell)].push_back({target, bounds});
    return groups_[static_cast<std::size_t>(target)];
}

void CompactSvg::Add(Group::Kind kind, const QString &className, const QRectF &bounds, const QString &content)
{
    Place(kind, className, bounds).content += content;
}

// Adds one subpath to the class's path. The caller has to pass in `to` the point where the pen
// really stands after the steps, since the next piece may be placed relative to it.
void CompactSvg::AddPathPiece(const QString &className, const QRectF &bounds, QPointF from, std::span<const PathStep> steps,
                              bool close, QPointF to)
{
    Group &group = Place(Group::Kind::lines, className, bounds);
    // Room for eight numbers of up to 32 characters; at most four are written at once, with their
    // commands and spaces.
    char text[32 * 8];
    char *end = text;
    const auto move = [&end](char command, QPointF point) {
        *end++ = command;
        end = FormatNumber(end, point.x());
        *end++ = ' ';
        end = FormatNumber(end, point.y());
    };
    move('M', from);
    if (!group.content.isEmpty()) {
        char *const absoluteEnd = end;
        move('m', from - group.pen);
        // Keeps the shorter of the two moves, the absolute one on a tie. From a pen at 110.5,20.5
        // to 140.5,20.5 the choice is between "M140.5 20.5" and "m30 0", so the relative one wins.
        if (end - absoluteEnd < absoluteEnd - text)
            group.content.append(QLatin1StringView(absoluteEnd, end - absoluteEnd));
        else
            group.content.append(QLatin1StringView(text, absoluteEnd - text));
    } else {
        // The first piece of a group has no earlier pen position to count from, so its move is
        // absolute.
        group.content.append(QLatin1StringView(text, end - text));
    }
    for (const PathStep &step : steps) {
        end = text;
        *end++ = step.command;
        end = FormatNumber(end, step.value);
        group.content.append(QLatin1StringView(text, end - text));
    }
    if (close)
        group.content.append(QLatin1Char('z'));
    group.pen = to;
}

// Writes the groups in their order, which is the painting order. It cannot see rectangles the
// engine still holds back, so the painter must have ended.
QByteArray CompactSvg::Element() const
{
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">")
                      .arg(size_.width())
                      .arg(size_.height());
    for (const Group &group : groups_) {
        switch (group.kind) {
        case Group::Kind::lines:
            // Class and content are filled in by one call, so a percent sign in the content is not
            // taken for a place marker.
            svg += QStringLiteral("<path class=\"%1\" d=\"%2\"/>").arg(group.className, group.content);
            break;
        case Group::Kind::texts:
            svg += QStringLiteral("<g class=\"%1\">%2</g>").arg(group.className, group.content);
            break;
        case Group::Kind::markup:
            svg += group.content;
            break;
        }
    }
    svg += QStringLiteral("</svg>");
    return svg.toUtf8();
}
