#include "app/RenderImages.h"

#include "app/TerminalText.h"
#include "platform/FileBytes.h"
#include "platform/SystemError.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

// zlib's level 1 of 9 (Qt counts PNG quality from 100, uncompressed, down to 0).
constexpr int kPngQuality = 85;

// Files encoded ahead of the oldest one not yet reported, at most: enough to keep every core
// busy, and a bound on the memory the images hold.
int MostPending() { return std::max(2, 2 * QThread::idealThreadCount()); }

} // namespace

QByteArray PalettePng(const QImage &image)
{
    QImage written = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (written.convertToFormat(image.format()) != image)
        written = image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(written))
        return {};
    return bytes;
}

void ImageFiles::Write(const QString &path, std::function<QByteArray()> encode)
{
    while (static_cast<int>(pending_.size()) >= MostPending())
        ReportOldest();
    auto done = std::make_shared<std::promise<int>>();
    pending_.push_back({path, done->get_future()});
    QThreadPool::globalInstance()->start([done, path, encode = std::move(encode)] {
        const QByteArray bytes = encode();
        done->set_value(bytes.isEmpty() ? ENOMEM : platform::WriteFileBytes(path, bytes));
    });
}

void ImageFiles::ReportOldest()
{
    Pending oldest = std::move(pending_.front());
    pending_.pop_front();
    if (const int error = oldest.error.get()) {
        err_ << "heapwright: " << ShownOnTerminal(oldest.path) << ": "
             << platform::SystemErrorText(static_cast<std::uint32_t>(error)) << '\n';
        failed_ = true;
        return;
    }
    out_ << ShownOnTerminal(oldest.path) << '\n';
    out_.flush();
}

bool ImageFiles::Finish()
{
    while (!pending_.empty())
        ReportOldest();
    return !failed_;
}
