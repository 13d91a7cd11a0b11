// A stand-in for the main window around a real memory map, for the map's tests: it holds the
// selection, selects and frees when the map asks, and records what it was asked.
#pragma once

#include "heap/MyHeap.h"
#include "views/MemoryMapView.h"

#include <QImage>
#include <QTest>

#include <cstdint>
#include <vector>

namespace map_test {

const std::uintptr_t A = 0x7f0000010000; // a heap region address; the map never dereferences it
inline void *At(std::uintptr_t offset) { return reinterpret_cast<void *>(A + offset); }

const QColor kHeapGreen(128, 255, 128);
const QColor kFreeBlue(192, 192, 255);
const QColor kAllocatedRed(255, 192, 192);
const QColor kFreeSelected(128, 128, 255);
const QColor kButtonFace(0xC0, 0xC0, 0xC0);
const QColor kErased(0xFF, 0x00, 0xFF); // the background the erase leaves
const QColor kBlack(Qt::black);

// What the map asked of its host, in order.
enum class Asked { select, free };
struct Call {
    Asked what;
    void *block;
    friend bool operator==(const Call &, const Call &) = default;
};

// Stands in for the main window: holds the selection, selects when asked and refills the map
// with the block freed when asked to free; records what it was asked.
class StandInHost : public QWidget, public MemoryMapHost {
public:
    StandInHost()
    {
        map.SetHost(this);
        // A known font, so that which pieces can hold a label does not depend on the system's.
        QFont dialogFont("DejaVu Sans");
        dialogFont.setPixelSize(11);
        setFont(dialogFont);
        map.setGeometry(0, 0, 256, 47);
        QPalette palette = map.palette();
        palette.setColor(QPalette::Window, kErased);
        palette.setColor(QPalette::Button, kButtonFace);
        map.setPalette(palette);
        resize(256, 47);
    }

    void *QuerySelected() const override
    {
        ++queries;
        return selected;
    }
    void Select(void *block) override
    {
        calls.push_back({Asked::select, block});
        selected = block;
        map.update();
    }
    void Free(void *block) override
    {
        calls.push_back({Asked::free, block});
        std::vector<BlockInfo> refill;
        for (const MapBlock &b : map.blocks)
            refill.push_back({b.block, b.size, b.block == block ? 0u : b.allocated});
        map.ResetBlocks();
        for (const BlockInfo &info : refill)
            map.AddBlock(info);
        selected = block;
    }

    void Heap(const std::vector<BlockInfo> &blocks)
    {
        map.base = At(0);
        map.scaleBytes = 1024;
        for (const BlockInfo &info : blocks)
            map.AddBlock(info);
    }

    QImage Render()
    {
        QImage image(map.size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(1);
        image.fill(Qt::white);
        map.render(&image);
        return image;
    }

    void Press(Qt::MouseButton button, QPoint at) { QTest::mousePress(&map, button, {}, at); QTest::mouseRelease(&map, button, {}, at); }

    std::vector<Call> calls;
    mutable int queries = 0;
    void *selected = nullptr;
    MemoryMapView map{this};
};

const std::vector<BlockInfo> kFresh = {{At(40), 984, 0}};
const std::vector<BlockInfo> kAfterOneByte = {{At(40), 4, 1}, {At(56), 968, 0}};


} // namespace map_test
