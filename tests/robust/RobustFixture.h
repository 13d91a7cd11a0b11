// The real main window with every modal seam answered: file dialogs by a settable chooser,
// message boxes recorded, the map's popup (from the main-window fixture) by a settable chooser. Also the one consistency
// check that the random and the bad-input tests share: the heap is sound, and the allocation
// list, the map and the statistics text agree with a fresh walk of it.
#pragma once

#include "tests/app/MainWindowFixture.h"

#include "heap/HeapStatistics.h"
#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "resources/Text.h"
#include "tests/support/DialogSeams.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class RobustFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MainWindowFixture::SetUp();
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    // The first disagreement between the heap and what the window shows, or an empty text.
    std::string CheckConsistency() const
    {
        auto *map = Map();
        auto *list = List();
        const QString statisticsText = Control<QPlainTextEdit>(controls::kStatisticsText)->toPlainText();
        // A second create would drop the heap that is there, with its region.
        if (window->HasHeap() && Button(controls::kCreateHeapButton)->isEnabled())
            return "a heap exists, but CreateMyHeap is enabled";
        if (!window->HasHeap()) {
            if (list->Count() != 0 || !map->blocks.empty() || map->base != nullptr || map->scaleBytes != 0)
                return "no heap, but the list or the map still shows blocks";
            return {};
        }
        auto *heap = static_cast<MyHeap *>(map->base);
        if (heap == nullptr)
            return "a heap exists, but the map has no base";
        if (map->scaleBytes != MyHeapSize(heap))
            return "the map's scale " + std::to_string(map->scaleBytes) + " is not the heap size " +
                   std::to_string(MyHeapSize(heap));
        if (std::string reason = ValidateMyHeap(heap); !reason.empty())
            return "heap invalid: " + reason;

        struct Walk {
            std::vector<BlockInfo> blocks;
            HeapStatistics statistics{};
        } walk;
        WalkMyHeap(
            heap,
            [](const BlockInfo *info, void *context) {
                auto &w = *static_cast<Walk *>(context);
                w.blocks.push_back(*info);
                CountBlock(w.statistics, *info);
                return true;
            },
            &walk);

        if (list->Count() != static_cast<int>(walk.blocks.size()))
            return "the list has " + std::to_string(list->Count()) + " entries, the heap " +
                   std::to_string(walk.blocks.size()) + " blocks";
        if (map->blocks.size() != walk.blocks.size())
            return "the map has " + std::to_string(map->blocks.size()) + " blocks, the heap " +
                   std::to_string(walk.blocks.size());
        for (std::size_t i = 0; i < walk.blocks.size(); ++i) {
            const BlockInfo &b = walk.blocks[i];
            const auto *entry = static_cast<const BlockInfo *>(list->Record(static_cast<int>(i)));
            if (entry == nullptr || entry->data != b.data || entry->size != b.size || entry->requested != b.requested)
                return "list entry " + std::to_string(i) + " differs from the heap's block";
            const MapBlock &m = map->blocks[i];
            if (m.block != b.data || m.size != b.size || m.allocated != b.requested)
                return "map block " + std::to_string(i) + " differs from the heap's block";
        }
        // The edit box holds its lines with line feeds only.
        const QString format = resources::LoadText(resources::StringId::Statistics);
        const QString expected = resources::ToQString(FormatHeapStatistics(walk.statistics, MyHeapSize(heap), resources::ToView(format)))
                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (statisticsText != expected)
            return "statistics text \"" + statisticsText.toStdString() + "\" instead of \"" + expected.toStdString() + "\"";
        return {};
    }

    QTemporaryDir dir;
    DialogSeams seams;
};
