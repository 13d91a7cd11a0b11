// The images of --render: PNG bytes that are quick to encode, and the files written by a pool
// of threads while the script plays on, reported in the order they were asked for.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QThreadPool>

#include <cstddef>
#include <deque>
#include <functional>
#include <future>

class QTextStream;

// The image as PNG bytes, lightly compressed and taken as opaque: an image of no more colours
// than a palette holds as an 8-bit palette image, any other as RGB, with the same pixels;
// empty when the system refused the memory. Safe on any thread.
QByteArray PalettePng(const QImage &image);

class ImageFiles {
public:
    // Each written file's path goes to `out`, each failure with the system's reason to `err`.
    ImageFiles(QTextStream &out, QTextStream &err);
    ~ImageFiles();
    ImageFiles(const ImageFiles &) = delete;
    ImageFiles &operator=(const ImageFiles &) = delete;

    // Runs `encode` on one of the writers and writes what it gives (no bytes: out of memory) to
    // the file at `path`, replacing it only once the whole file is written.
    void Write(const QString &path, std::function<QByteArray()> encode);
    // Waits for every file; returns whether all were written.
    bool Finish();

private:
    struct Pending {
        QString path;
        std::future<int> error; // 0 or the errno of the write
    };
    // Waits for the oldest file and reports it.
    void ReportOldest();

    QTextStream &out_;
    QTextStream &err_;
    std::deque<Pending> pending_;
    bool failed_ = false;
    QThreadPool pool_; // last: its threads end before what they report to

};
