// The capture file: a BMP with the 14-byte file header, the 40-byte information header, no
// colour table and the rows top first (a negative height). Window-free.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace script {

inline constexpr std::uint32_t kBmpHeadersSize = 14 + 40;

// The largest window a capture takes on, in pixels (1 GiB at 32 bits). A script can size the
// window far beyond any screen; grabbing that would exhaust memory before the header's limit
// of 4 GiB is even reached.
inline constexpr std::uint64_t kMaxCapturePixels = std::uint64_t{1} << 28;

// Bytes per row: the row's bits taken up to the next multiple of 32.
constexpr std::uint64_t BmpStride(std::uint32_t width, std::uint32_t bitsPerPixel)
{
    return (std::uint64_t{bitsPerPixel} * width + 31) / 32 * 4;
}

struct BmpLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t stride = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t fileSize = 0;
};

// Nothing when the image is empty or its file size does not fit the header's 32-bit field.
std::optional<BmpLayout> MakeBmpLayout(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);

// The two headers, little-endian, as the file starts.
std::array<std::uint8_t, kBmpHeadersSize> BmpHeaders(const BmpLayout &layout);

} // namespace script
