#include "script/WindowCapture.h"

#include "session/HeapSession.h"
#include "events/TraceEvent.h"
#include "platform/FileBytes.h"
#include "widgets/FileDialog.h"
#include "resources/Text.h"
#include "platform/WindowSystem.h"
#include "script/BmpFormat.h"
#include "script/ScriptLanguage.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QToolTip>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

using resources::StringId;

namespace {

constexpr int kNoTag = -1;

// Whether the image of the window, frame and device pixels included, stays within the limit.
bool FitsCapture(const QWidget &window)
{
    const QSize outer = platform::OuterGeometry(window).size().expandedTo(window.size());
    const double ratio = std::max(1.0, window.devicePixelRatioF());
    const double pixels = std::max(0, outer.width()) * ratio * std::max(0, outer.height()) * ratio;
    return pixels <= static_cast<double>(script::kMaxCapturePixels);
}

// While it lives, the window shows nothing that only follows the pointer: no tooltip, and no
// hover mark in any view (the map's outline, the allocation list's tint, an item view's hover
// row). Each view clears its hover mark on a Leave event, which every widget of the window
// gets; a Leave the pointer did not cause changes nothing else. Once the capture is taken, the
// widget under the pointer is told where the pointer rests, and shows its hover mark again.
class TransientMarksHidden {
public:
    explicit TransientMarksHidden(QWidget &window) : window_(window)
    {
        HideToolTip();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&window_, &leave);
        for (QWidget *child : window_.findChildren<QWidget *>())
            QCoreApplication::sendEvent(child, &leave);
    }
    ~TransientMarksHidden()
    {
        const QPoint pointer = QCursor::pos();
        QWidget *under = QApplication::widgetAt(pointer);
        if (!under || (under != &window_ && !window_.isAncestorOf(under)))
            return;
        const QPointF local = under->mapFromGlobal(QPointF(pointer));
        QMouseEvent move(QEvent::MouseMove, local, QPointF(pointer), Qt::NoButton, QGuiApplication::mouseButtons(),
                         QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(under, &move);
    }
    TransientMarksHidden(const TransientMarksHidden &) = delete;
    TransientMarksHidden &operator=(const TransientMarksHidden &) = delete;

private:
    // QToolTip::hideText only starts a timer before the tip goes; the capture is taken now.
    static void HideToolTip()
    {
        QToolTip::hideText();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel"))
                top->hide();
    }

    QWidget &window_;
};

} // namespace

QImage GrabWindowImage(QWidget &window)
{
    // Layouts still to be redone (a status bar whose texts just changed) are applied first:
    // the image shows the window as it settles, whatever else the event loop did meanwhile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    // Only a window that is on the screen can be read back from it.
    const QWindow *handle = window.windowHandle();
    if (handle && handle->isExposed()) {
        // The frame as the X server has it: Qt's frame geometry can lag behind the window
        // manager just after the window was activated or resized.
        const std::optional<QRect> outer = platform::ServerFrameGeometry(*handle);
        QScreen *screen = window.screen();
        if (outer && screen) {
            // Window 0 is the whole screen, with the rectangle given relative to the screen.
            const QRect frame = outer->translated(-screen->geometry().topLeft());
            const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            if (!shot.isNull())
                return shot.toImage();
        }
    }
    return window.grab().toImage();
}

BmpBytes EncodeBmp(const QImage &image)
{
    BmpBytes out;
    if (image.isNull()) {
        out.error = ENOMEM;
        return out;
    }
    const auto layout = script::MakeBmpLayout(static_cast<std::uint32_t>(image.width()),
                                              static_cast<std::uint32_t>(image.height()), 32);
    if (!layout) {
        out.error = EFBIG;
        return out;
    }
    const QImage pixels = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    out.data.reset(new (std::nothrow) char[layout->fileSize]);
    if (pixels.isNull() || !out.data) {
        out.data.reset();
        out.error = ENOMEM;
        return out;
    }
    out.size = layout->fileSize;
    const auto headers = script::BmpHeaders(*layout);
    std::memcpy(out.data.get(), headers.data(), headers.size());
    // ARGB32 holds each pixel as one 32-bit 0xAARRGGBB, which little-endian is B, G, R, A.
    char *row = out.data.get() + headers.size();
    for (int y = 0; y < pixels.height(); ++y, row += layout->stride)
        qToLittleEndian<quint32>(pixels.constScanLine(y), pixels.width(), row);
    return out;
}

bool CaptureWindow(QWidget *window, EventSink &log, const QString &path)
{
    int error = 0;
    BmpBytes bmp;
    if (!window) {
        bmp = EncodeBmp(QImage());
    } else if (!FitsCapture(*window)) {
        error = EFBIG;
    } else {
        const TransientMarksHidden hidden(*window);
        bmp = EncodeBmp(GrabWindowImage(*window));
    }
    if (error == 0)
        error = bmp.error;
    if (error == 0) {
        platform::FileReplacement file;
        error = file.Open(path);
        if (error == 0)
            error = file.Commit(bmp.View());
    }
    if (error != 0) {
        log.AddEvent(new TraceFormatError(kNoTag, StringId::FileOpenFailed, path));
        log.AddEvent(new TraceFormatMessage(static_cast<std::uint32_t>(error)));
        return false;
    }
    log.AddEvent(new TraceFormatComment(kNoTag, StringId::WroteCapture, path));
    return true;
}

void OnCaptureButton(HeapSession &session, QWidget &window)
{
    const std::optional<QString> path = ChooseFile(
        &window, {true, QString(), resources::LoadText(StringId::BitmapFileFilter), QStringLiteral("bmp")});
    if (!path)
        return;
    if (CaptureWindow(&window, session, *path) && session.IsRecording())
        session.ScriptBuffer().append(resources::FormatText(QStringLiteral("%s \"%s\""), script::kKeywordCapture, *path));
}

void OnSizeButton(HeapSession &session, QWidget &window)
{
    const QSize outer = platform::OuterGeometry(window).size();
    session.ScriptBuffer().append(
        resources::FormatText(QStringLiteral("%s %d, %d"), script::kKeywordSize, outer.width(), outer.height()));
}
