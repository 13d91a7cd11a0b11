// Capturing the main window into a BMP file, and the Capture and Size buttons.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstddef>
#include <memory>

class QWidget;
class EventSink;
class HeapSession;

// The window's outer rectangle, frame included, painted first. On X11 it is taken from the
// screen; where the window system gives no access to the frame (Wayland, offscreen) it is the
// window's own image. Null when the image cannot be had.
QImage GrabWindowImage(QWidget &window);

// The complete BMP file of an image: 32 bits per pixel as B, G, R, A, top row first.
struct BmpBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    int error = 0; // 0, EFBIG when the header cannot describe the image, ENOMEM
    QByteArrayView View() const { return {data.get(), static_cast<qsizetype>(size)}; }
};
BmpBytes EncodeBmp(const QImage &image);

// Writes the window into the file at `path`, replacing a file of that name only once the whole
// image is written. Logs the outcome; returns whether the file was written.
bool CaptureWindow(QWidget *window, EventSink &log, const QString &path);

// The Capture button: asks for a file, captures the window into it, and records a capture line
// when the session is recording and the file was written.
void OnCaptureButton(HeapSession &session, QWidget &window);

// The Size button: appends a size line with the window's outer size.
void OnSizeButton(HeapSession &session, QWidget &window);
