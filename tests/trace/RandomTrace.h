// A trace of random requests: allocations, frees and reallocations of live ids, with sizes up
// to 3000 bytes, so that a small heap meets every rule for failures along the way.
#pragma once

#include <QByteArray>

QByteArray RandomTrace(unsigned seed, int operations);
