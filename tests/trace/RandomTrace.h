// A trace of random requests: allocations, frees and reallocations of live ids, with sizes from
// 1 to `largest` bytes, so that a small heap meets every rule for failures along the way.
#pragma once

#include <QByteArray>

#include <cstdint>

QByteArray RandomTrace(unsigned seed, int operations, std::uint32_t largest = 3000);
