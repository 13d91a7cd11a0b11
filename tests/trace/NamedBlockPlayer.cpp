/*
 * Plays scripts and parsed traces through the same private steps, so both forms of one trace meet
 * the same rules. PlayScript filters lines and PlayLine turns each into a step, while PlayTrace
 * makes the heap itself and picks the step from the operation's kind. The steps share the heap and
 * the map from names to blocks, which must change together: a name may stay only while its block
 * is allocated.
 */
#include "NamedBlockPlayer.h"

#include "resources/Text.h"
#include "script/ScriptLanguage.h"

#include <vector>

using resources::StringId;

void NamedBlockPlayer::PlayScript(const QStringList &lines)
{
    // Skipped lines still use up their index, so a warning gives the zero-based place in the list:
    // after create and two allocs, a realloc on the fourth line reports 3.
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        script::TrimInPlace(line);
        if (!line.isEmpty() && !script::IsComment(line))
            PlayLine(i, line);
    }
}

void NamedBlockPlayer::PlayTrace(const trace::Trace &trace, std::uint32_t heapSize)
{
    Create(heapSize);
    // Counted from 1 because a script's create line takes index 0; without a leading comment, both
    // forms then report the same positions.
    int position = 0;
    for (const trace::Operation &operation : trace.operations) {
        ++position;
        switch (operation.kind) {
        case trace::OperationKind::Allocate:
            Allocate(position, operation.size, &operation.id);
            break;
        case trace::OperationKind::Free:
            Deallocate(position, operation.id);
            break;
        case trace::OperationKind::Reallocate:
            Reallocate(position, operation.id, operation.size);
            break;
        }
    }
}

void NamedBlockPlayer::PlayLine(int position, const QString &line)
{
    using namespace script;
    const CommandParts parts = SplitCommand(line);
    if (parts.keyword == kKeywordCreate) {
        Create(ReadUnsigned(parts.argument));
    } else if (parts.keyword == kKeywordAlloc) {
        const std::optional<std::uint32_t> name = ReadAllocName(parts.argument);
        // Null means an unnamed block. The pointer looks into the local optional, so it is valid
        // only during this call.
        Allocate(position, ReadUnsigned(parts.argument), name ? &*name : nullptr);
    } else if (parts.keyword == kKeywordDealloc || parts.keyword == kKeywordRealloc) {
        const bool dealloc = parts.keyword == kKeywordDealloc;
        const NamedBlockArgument argument = dealloc ? ParseDeallocArgument(parts.argument) : ParseReallocArgument(parts.argument);
        if (argument.messageId)
            warnings << resources::FormatResource(*argument.messageId, position, line);
        else if (dealloc)
            Deallocate(position, argument.name);
        else
            Reallocate(position, argument.name, argument.size);
    } else if (parts.keyword == kKeywordFree) {
        FreeAt(ReadUnsigned(parts.argument));
    } else {
        warnings << resources::FormatResource(StringId::UnknownScriptOperation, position, line);
    }
}

void NamedBlockPlayer::Create(std::uint32_t size)
{
    // The names point into the old heap, so they go with it.
    FreeMyHeap(heap_);
    names_.clear();
    heap_ = CreateMyHeap(size);
}

void NamedBlockPlayer::Allocate(int position, std::uint32_t size, const std::uint32_t *name)
{
    void *block = AllocateMyHeap(heap_, size);
    if (!block)
        ++failures;
    if (!name)
        return;
    // A failed allocation leaves its name without a block.
    const auto named = names_.find(*name);
    // The name moves to the new block, and the earlier one stays allocated, reachable only through
    // FreeAt.
    if (named != names_.end() && block)
        warnings << resources::FormatResource(StringId::NamedBlockRenamed, position, std::uint64_t{*name});
    if (block)
        names_[*name] = block;
    else if (named != names_.end())
        names_.erase(named);
}

void NamedBlockPlayer::Deallocate(int position, std::uint32_t name)
{
    const auto named = names_.find(name);
    if (named == names_.end()) {
        warnings << resources::FormatResource(StringId::NamedBlockMissing, position, std::uint64_t{name});
        return;
    }
    FreeMyHeapBlock(heap_, named->second);
    names_.erase(named);
}

void NamedBlockPlayer::Reallocate(int position, std::uint32_t name, std::uint32_t size)
{
    const auto named = names_.find(name);
    if (named == names_.end()) {
        warnings << resources::FormatResource(StringId::NamedBlockMissing, position, std::uint64_t{name});
        return;
    }
    // The new block first, then the old one freed; a new block that does not fit leaves the
    // old one as it was.
    void *block = AllocateMyHeap(heap_, size);
    if (!block) {
        ++failures;
        return;
    }
    FreeMyHeapBlock(heap_, named->second);
    named->second = block;
}

void NamedBlockPlayer::FreeAt(std::uint32_t index)
{
    std::vector<void *> blocks;
    // The lambda captures nothing, so the list travels through the context pointer. Collecting
    // first means no block is freed during the walk.
    WalkMyHeap(heap_, [](const BlockInfo *info, void *context) {
        static_cast<std::vector<void *> *>(context)->push_back(info->data);
        return true;
    }, &blocks);
    // An index past the last block changes nothing and logs nothing.
    if (index >= blocks.size())
        return;
    FreeMyHeapBlock(heap_, blocks[index]);
    // A name goes with its block, however the block is freed.
    std::erase_if(names_, [&](const auto &named) { return named.second == blocks[index]; });
}
