#include "app/RenderImages.h"

#include "app/TerminalText.h"
#include "platform/FileBytes.h"
#include "platform/SystemError.h"

#include <QTextStream>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cerrno>
#include <memory>

namespace {

// Each write waits for the disk to hold the file, so the files are written by more threads
// than there are cores (one core, when the process is pinned to it, still waits for several
// disk writes at once).
constexpr int kLeastWriters = 8;

// The CRC of PNG chunks (ISO 3309, reflected polynomial 0xEDB88320) over `bytes`.
std::uint32_t ChunkCrc(QByteArrayView bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void AppendBigEndian(QByteArray &out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                           static_cast<char>(value)};
    out.append(bytes, 4);
}

void AppendChunk(QByteArray &out, const char type[4], QByteArrayView data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    AppendBigEndian(out, ChunkCrc(QByteArrayView(out).sliced(start)));
}

// A PNG file of 8-bit samples (colour type 3, palette, with `palette`; or 2, RGB, without):
// the rows, each led by its filter type, compressed by zlib at its fastest level (qCompress
// gives a zlib stream after four bytes of length). Written here rather than through Qt's PNG
// writer, whose row filtering took most of the render's time; the pixels are the same.
QByteArray EncodePng(const QImage &image, char colourType, QByteArrayView palette, const QByteArray &rows)
{
    const QByteArray compressed = qCompress(rows, 1);
    if (compressed.size() <= 4)
        return {};
    QByteArray header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.width()));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.height()));
    const char rest[5] = {8, colourType, 0, 0, 0}; // 8 bits, deflate, adaptive filters, no interlace
    header.append(rest, 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    if (!palette.isEmpty())
        AppendChunk(png, "PLTE", palette);
    AppendChunk(png, "IDAT", QByteArrayView(compressed).sliced(4));
    AppendChunk(png, "IEND", {});
    return png;
}

// An 8-bit palette image, its rows unfiltered.
QByteArray IndexedPng(const QImage &image)
{
    QByteArray rows;
    rows.reserve((qsizetype{image.width()} + 1) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        rows.append('\0'); // filter type None
        rows.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width());
    }
    QByteArray palette;
    for (const QRgb colour : image.colorTable()) {
        const char rgb[3] = {static_cast<char>(qRed(colour)), static_cast<char>(qGreen(colour)), static_cast<char>(qBlue(colour))};
        palette.append(rgb, 3);
    }
    return EncodePng(image, 3, palette, rows);
}

// An RGB32 image as RGB samples, its rows unfiltered.
QByteArray RgbPng(const QImage &image)
{
    const int width = image.width();
    QByteArray rows(qsizetype{image.height()} * (1 + 3 * qsizetype{width}), Qt::Uninitialized);
    char *out = rows.data();
    for (int y = 0; y < image.height(); ++y) {
        *out++ = 0; // filter type None
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<char>(qRed(in[x]));
            *out++ = static_cast<char>(qGreen(in[x]));
            *out++ = static_cast<char>(qBlue(in[x]));
        }
    }
    return EncodePng(image, 2, {}, rows);
}

// The pixels of an RGB32 image as indices into a table of its colours, in one pass; a null
// image when it has more colours than a palette holds.
QImage Indexed(const QImage &image)
{
    constexpr std::uint32_t kSlots = 1024; // open addressing over a table four times the palette
    QImage out(image.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return {};
    QList<QRgb> colours;
    std::array<QRgb, kSlots> keys{};
    std::array<std::int16_t, kSlots> values;
    values.fill(-1);
    bool any = false;
    QRgb last = 0;
    uchar lastIndex = 0;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *row = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = in[x] | 0xFF000000u; // RGB32 keeps its unused byte at 0xFF
            if (!any || colour != last) {
                std::uint32_t slot = (colour * 2654435761u) >> 22;
                while (values[slot] >= 0 && keys[slot] != colour)
                    slot = (slot + 1) % kSlots;
                if (values[slot] < 0) {
                    if (colours.size() == 256)
                        return {};
                    keys[slot] = colour;
                    values[slot] = static_cast<std::int16_t>(colours.size());
                    colours.append(colour);
                }
                any = true;
                last = colour;
                lastIndex = static_cast<uchar>(values[slot]);
            }
            row[x] = lastIndex;
        }
    }
    out.setColorTable(colours);
    return out;
}

} // namespace

QByteArray PalettePng(const QImage &image)
{
    // The render's images have no transparency: every pixel is taken as opaque RGB.
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {};
    const QImage indexed = Indexed(rgb);
    return indexed.isNull() ? RgbPng(rgb) : IndexedPng(indexed);
}

ImageFiles::ImageFiles(QTextStream &out, QTextStream &err) : out_(out), err_(err)
{
    pool_.setMaxThreadCount(std::max(kLeastWriters, QThread::idealThreadCount()));
}

ImageFiles::~ImageFiles() { Finish(); }

void ImageFiles::Write(const QString &path, std::function<QByteArray()> encode)
{
    // Files ahead of the oldest one not yet reported, at most: every writer busy, and a bound
    // on the memory the images hold.
    while (static_cast<int>(pending_.size()) >= 2 * pool_.maxThreadCount())
        ReportOldest();
    auto done = std::make_shared<std::promise<int>>();
    pending_.push_back({path, done->get_future()});
    pool_.start([done, path, encode = std::move(encode)] {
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
