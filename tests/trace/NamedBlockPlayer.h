// Plays the script lines a saved trace is made of (create, alloc with and without a name,
// dealloc, realloc, free by position) straight on the heap engine, with the rules of named
// blocks, so that a saved trace can be checked without the window's player. It plays a parsed
// trace by the same rules, for the comparison.
#pragma once

#include "heap/MyHeap.h"
#include "heap/MyHeapChain.h"
#include "trace/TraceFile.h"

#include <QStringList>

#include <cstdint>
#include <unordered_map>

class NamedBlockPlayer {
public:
    NamedBlockPlayer() = default;
    NamedBlockPlayer(const NamedBlockPlayer &) = delete;
    NamedBlockPlayer &operator=(const NamedBlockPlayer &) = delete;
    ~NamedBlockPlayer() { FreeMyHeap(heap_); }

    void PlayScript(const QStringList &lines);
    void PlayTrace(const trace::Trace &trace, std::uint32_t heapSize);

    HeapChain Chain() const { return ReadMyHeapChain(heap_); }
    int failures = 0;     // allocations (and the allocations of reallocations) that did not fit
    QStringList warnings; // the texts the player logs for lines that change nothing

private:
    void PlayLine(int position, const QString &line);
    void Create(std::uint32_t size);
    void Allocate(int position, std::uint32_t size, const std::uint32_t *name);
    void Deallocate(int position, std::uint32_t name);
    void Reallocate(int position, std::uint32_t name, std::uint32_t size);
    void FreeAt(std::uint32_t index);

    MyHeap *heap_ = nullptr;
    std::unordered_map<std::uint32_t, void *> names_;
};
