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
#include <cmath>

namespace {

// The side of a cell of the overlap grid, in pixels.
constexpr int kCell = 16;

// The map's coordinates are whole pixels or halves: written without a conversion of a double.
QString Number(qreal value)
{
    const qreal twice = value * 2;
    if (std::abs(twice) < 1e9 && twice == std::floor(twice)) {
        const auto halves = static_cast<qint64>(twice);
        QString text = QString::number(halves / 2);
        if (halves % 2 != 0)
            text = (halves < 0 && halves > -2 ? QStringLiteral("-") : QString()) + text + QStringLiteral(".5");
        return text;
    }
    return QString::number(value, 'g', 7);
}

// A colour as CSS: its name, and its opacity when it has one.
QString Paint(const char *property, const QColor &colour)
{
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
    explicit CompactSvgEngine(CompactSvg &drawing) : QPaintEngine(AllFeatures), drawing_(drawing) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &) override {}

    void drawRects(const QRectF *rects, int count) override
    {
        const QPainter &p = *painter();
        const bool plainFill = p.pen().style() == Qt::NoPen && p.brush().style() == Qt::SolidPattern
                               && p.transform().type() <= QTransform::TxScale;
        for (int i = 0; i < count; ++i) {
            const QRectF rect = p.transform().mapRect(rects[i]).normalized();
            if (!plainFill) {
                QPainterPath path;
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
        const QPainter &p = *painter();
        const QPainterPath mapped = p.transform().map(path);
        QString css;
        const bool filled = p.brush().style() != Qt::NoBrush;
        css += filled ? Paint("fill", p.brush().color()) : QStringLiteral("fill:none");
        qreal penWidth = 0;
        if (p.pen().style() != Qt::NoPen) {
            penWidth = std::max<qreal>(1, p.pen().widthF());
            css += QLatin1Char(';') + Paint("stroke", p.pen().color()) + QStringLiteral(";stroke-width:%1").arg(Number(penWidth));
        }
        if (filled && path.fillRule() == Qt::OddEvenFill)
            css += QStringLiteral(";fill-rule:evenodd");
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
        QPainter &p = *painter();
        const QBrush brush = p.brush();
        p.setBrush(Qt::NoBrush);
        drawPath(path);
        p.setBrush(brush);
    }

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        const QPainter &p = *painter();
        const QFont font = item.font();
        const QFontInfo info(font);
        const QString css = Paint("fill", p.pen().color())
                            + QStringLiteral(";font-family:%1;font-size:%2px;font-weight:%3;font-style:%4;white-space:pre")
                                  .arg(FontFamily(info.family()))
                                  .arg(info.pixelSize())
                                  .arg(font.weight())
                                  .arg(QLatin1String(font.italic() ? "italic" : "normal"));
        const QPointF point = p.transform().map(at);
        const QRectF bounds(point.x(), point.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        drawing_.Add(CompactSvg::Group::Kind::texts, drawing_.classes_.For(css), bounds,
                     QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>")
                         .arg(Number(point.x()), Number(point.y()), item.text().toHtmlEscaped()));
    }

    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixmap.copy(source.toAlignedRect()).save(&buffer, "PNG");
        const QRectF rect = painter()->transform().mapRect(target);
        drawing_.Add(CompactSvg::Group::Kind::markup, QString(), rect,
                     QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" href=\"data:image/png;base64,%5\"/>")
                         .arg(Number(rect.x()), Number(rect.y()), Number(rect.width()), Number(rect.height()),
                              QString::fromLatin1(png.toBase64())));
    }

private:
    // A rectangle as a line along its longer side, as thick as the shorter one.
    void FillRect(const QRectF &rect, const QColor &colour)
    {
        const bool across = rect.width() >= rect.height();
        const qreal thickness = across ? rect.height() : rect.width();
        const QString css = QStringLiteral("fill:none;%1;stroke-width:%2;shape-rendering:crispEdges")
                                .arg(Paint("stroke", colour), Number(thickness));
        const QString segment = across ? QLatin1Char('M') + Number(rect.x()) + QLatin1Char(' ') + Number(rect.y() + thickness / 2)
                                             + QLatin1Char('h') + Number(rect.width())
                                       : QLatin1Char('M') + Number(rect.x() + thickness / 2) + QLatin1Char(' ') + Number(rect.y())
                                             + QLatin1Char('v') + Number(rect.height());
        drawing_.Add(CompactSvg::Group::Kind::lines, drawing_.classes_.For(css), rect, segment);
    }

    CompactSvg &drawing_;
};

QString SvgClasses::For(const QString &declarations)
{
    if (const auto found = names_.constFind(declarations); found != names_.cend())
        return *found;
    const QString name = QStringLiteral("k%1").arg(rules_.size());
    names_.insert(declarations, name);
    rules_ << QStringLiteral(".%1{%2}").arg(name, declarations);
    return name;
}

QString SvgClasses::StyleSheet() const { return rules_.join(QLatin1Char('\n')); }

CompactSvg::CompactSvg(QSize size, SvgClasses &classes)
    : size_(size), classes_(classes), engine_(std::make_unique<CompactSvgEngine>(*this))
{
    columns_ = std::max(1, (size.width() + kCell - 1) / kCell);
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(std::max(1, (size.height() + kCell - 1) / kCell)));
}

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
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}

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

void CompactSvg::Add(Group::Kind kind, const QString &className, const QRectF &bounds, const QString &content)
{
    const std::vector<int> cells = CellsOf(bounds);
    int target = -1;
    if (kind != Group::Kind::markup) {
        const QString key = QString::number(static_cast<int>(kind)) + className;
        const auto last = lastGroup_.constFind(key);
        if (last != lastGroup_.cend()) {
            target = *last;
            // What was drawn after that group would end up under this shape.
            for (const int cell : cells) {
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
        groups_.push_back({kind, className, QString()});
    }
    groups_[static_cast<std::size_t>(target)].content += content;
    for (const int cell : cells)
        cells_[static_cast<std::size_t>(cell)].push_back({target, bounds});
}

QByteArray CompactSvg::Element() const
{
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">")
                      .arg(size_.width())
                      .arg(size_.height());
    for (const Group &group : groups_) {
        switch (group.kind) {
        case Group::Kind::lines:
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
