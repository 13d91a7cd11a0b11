#include "app/RenderPointer.h"

#include "views/MemoryMapView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>

namespace {

// Where a tooltip stands from the pointer's tip: below it and a little to the right, clear of
// the arrow.
constexpr QPoint kTipOffset(2, 16);

// The tooltip window Qt is showing, if any.
QWidget *ShownToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// While it lives, the offscreen platform's warning that it cannot raise a window (the tooltip
// raises itself when shown) is dropped: a window nobody sees needs no raising, and the render's
// terminal keeps only what concerns the user. Every other message goes where it went.
class RaiseWarningDropped {
public:
    RaiseWarningDropped() { previous_ = qInstallMessageHandler(&Filter); }
    ~RaiseWarningDropped() { qInstallMessageHandler(previous_); }
    RaiseWarningDropped(const RaiseWarningDropped &) = delete;
    RaiseWarningDropped &operator=(const RaiseWarningDropped &) = delete;

private:
    static void Filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("does not support raise()")))
            return;
        if (previous_)
            previous_(type, context, message);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

// Hit tests and the zoom's anchor read the layout of the last paint; a window nobody sees is
// painted only for its images.
void LayOut(MemoryMapView &map) { (void)map.grab(); }

} // namespace

ImageOverlay PoseMap(QWidget &window, MemoryMapView &map, int zoom, std::optional<QPoint> pointer)
{
    if (map.Zoom() != zoom) {
        LayOut(map);
        map.ZoomAt(zoom, pointer.value_or(QPoint(0, 0)));
    }
    if (!pointer)
        return {};
    LayOut(map);
    const QPoint global = map.mapToGlobal(*pointer);
    QMouseEvent move(QEvent::MouseMove, QPointF(*pointer), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&map, &move);
    QToolTip::hideText();
    {
        const RaiseWarningDropped quiet;
        QHelpEvent help(QEvent::ToolTip, *pointer, global);
        QCoreApplication::sendEvent(&map, &help);
    }
    QPointer<QWidget> tip = ShownToolTip();
    if (!tip)
        return {};
    // Beside the pointer within the window, as the desktop keeps a tooltip on the screen.
    QPoint at = map.mapTo(&window, *pointer) + kTipOffset;
    if (at.y() + tip->height() > window.height())
        at.setY(at.y() - kTipOffset.y() - tip->height() - kTipOffset.y());
    at.setX(std::max(0, std::min(at.x(), window.width() - tip->width())));
    at.setY(std::max(0, at.y()));
    return [tip, at](QPainter &painter) {
        if (tip)
            tip->render(&painter, at, QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    };
}
