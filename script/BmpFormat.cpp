/*
 * Checks that an image fits the header's fields, then writes the headers from the sizes worked
 * out. BmpHeaders checks nothing itself, so its layout should come from a successful
 * MakeBmpLayout.
 */
#include "script/BmpFormat.h"

#include <limits>

namespace script {

std::optional<BmpLayout> MakeBmpLayout(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel)
{
    constexpr std::uint64_t maxField = std::numeric_limits<std::uint32_t>::max();
    // The header stores minus the height in a signed 32-bit field.
    if (width == 0 || height == 0 || bitsPerPixel == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return std::nullopt;
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, taken up to 96, so
    // 12 bytes.
    const std::uint64_t stride = BmpStride(width, bitsPerPixel);
    // Multiplied in 64 bits so that the limit below sees the real size: 65536 x 16384 at 32 bits
    // gives 2^32, which 32 bits would wrap to 0.
    const std::uint64_t imageSize = stride * height;
    if (imageSize + kBmpHeadersSize > maxField)
        return std::nullopt;
    return BmpLayout{width, height, bitsPerPixel, static_cast<std::uint32_t>(stride),
                     static_cast<std::uint32_t>(imageSize),
                     static_cast<std::uint32_t>(imageSize + kBmpHeadersSize)};
}

std::array<std::uint8_t, kBmpHeadersSize> BmpHeaders(const BmpLayout &layout)
{
    std::array<std::uint8_t, kBmpHeadersSize> h{};
    const auto put16 = [&h](int at, std::uint32_t v) {
        h[at] = static_cast<std::uint8_t>(v);
        h[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    const auto put32 = [&put16](int at, std::uint32_t v) {
        put16(at, v & 0xFFFFu);
        put16(at + 2, v >> 16);
    };
    put16(0, 0x4D42); // "BM"
    put32(2, layout.fileSize);
    // The rows start right behind the headers, at byte 54.
    put32(10, kBmpHeadersSize);
    put32(14, 40);
    put32(18, layout.width);
    put32(22, 0u - layout.height); // two's complement of the height: top row first
    put16(26, 1);
    put16(28, layout.bitsPerPixel);
    put32(34, layout.imageSize);
    // Compression, resolutions and colour counts stay 0.
    return h;
}

} // namespace script
