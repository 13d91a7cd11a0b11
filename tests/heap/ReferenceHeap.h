// The heap's chain as a plain list, changed by the rules of the engine written out once more:
// first fit with splitting, or the next, best or worst fit choice with its roving address, and
// the three coalescing modes. Blocks are named by data offset; a header is 12 bytes before.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "heap/Placement.h"
#include "tests/heap/HeapTestSupport.h"

class ReferenceHeap {
public:
    explicit ReferenceHeap(std::uint32_t size, PlacementPolicy policy = PlacementPolicy::first,
                           CoalescingMode coalescing = CoalescingMode::manual)
        : blocks_{{40, size - 40, 0}}, policy_(policy), coalescing_(coalescing), size_(size)
    {
    }

    // The data offset of the block taken, or nothing.
    std::optional<std::uint32_t> Allocate(std::uint32_t n)
    {
        const std::uint32_t rounded = (n + 3) & ~3u;
        if (n == 0 || rounded == 0)
            return std::nullopt;
        std::optional<std::size_t> chosen = Choose(rounded);
        if (!chosen && coalescing_ == CoalescingMode::deferred) {
            Coalesce();
            chosen = Choose(rounded);
        }
        if (!chosen)
            return std::nullopt;
        const std::size_t i = *chosen;
        Block &b = blocks_[i];
        const std::uint32_t leftover = b.size - rounded;
        b.requested = n;
        if (leftover >= 28) {
            b.size = rounded;
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           Block{b.dataOffset + rounded + 12, leftover - 12, 0});
        }
        // The header just past the block taken: its data offset - 12 + 12 + its size.
        roving_ = blocks_[i].dataOffset + blocks_[i].size;
        return blocks_[i].dataOffset;
    }

    void Free(std::uint64_t dataOffset)
    {
        for (Block &b : blocks_)
            if (b.dataOffset == dataOffset)
                b.requested = 0;
        if (coalescing_ == CoalescingMode::immediate)
            Coalesce();
    }

    void Coalesce()
    {
        std::vector<Block> merged;
        for (const Block &b : blocks_) {
            if (!merged.empty() && merged.back().requested == 0 && b.requested == 0)
                merged.back().size += b.size + 12;
            else
                merged.push_back(b);
        }
        blocks_ = std::move(merged);
    }

    const std::vector<Block> &Blocks() const { return blocks_; }
    std::uint32_t Roving() const { return roving_; }
    std::uint32_t Size() const { return size_; }

private:
    // The position of the block the policy takes among the free blocks of at least `rounded`.
    std::optional<std::size_t> Choose(std::uint32_t rounded) const
    {
        std::vector<std::size_t> fitting;
        for (std::size_t i = 0; i < blocks_.size(); ++i)
            if (blocks_[i].requested == 0 && blocks_[i].size >= rounded)
                fitting.push_back(i);
        if (fitting.empty())
            return std::nullopt;
        auto bySize = [this](std::size_t a, std::size_t b) { return blocks_[a].size < blocks_[b].size; };
        switch (policy_) {
        case PlacementPolicy::first:
            return fitting.front();
        case PlacementPolicy::next: {
            const auto atOrPast = std::find_if(fitting.begin(), fitting.end(), [this](std::size_t i) {
                return blocks_[i].dataOffset - 12 >= roving_;
            });
            return atOrPast != fitting.end() ? *atOrPast : fitting.front();
        }
        // min_element and max_element both return the first of equals: the lowest address.
        case PlacementPolicy::best:
            return *std::min_element(fitting.begin(), fitting.end(), bySize);
        case PlacementPolicy::worst:
            return *std::max_element(fitting.begin(), fitting.end(), bySize);
        }
        return std::nullopt;
    }

    std::vector<Block> blocks_;
    PlacementPolicy policy_;
    CoalescingMode coalescing_;
    std::uint32_t size_;
    std::uint32_t roving_ = 28;
};
