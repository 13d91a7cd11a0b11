/*
 * Builds the text of a valid trace from a seed, keeping the live ids so that frees and
 * reallocations name only those.
 */
#include "RandomTrace.h"

#include <random>
#include <vector>

QByteArray RandomTrace(unsigned seed, int operations, std::uint32_t largest)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> live;
    std::uint32_t nextId = 0;
    QByteArray body;
    for (int i = 0; i < operations; ++i) {
        // 0 to 4 allocates, 5 to 7 frees and 8 or 9 reallocates; with nothing live, it must
        // allocate.
        const unsigned choice = random() % 10;
        const std::uint32_t size = 1 + random() % largest;
        if (live.empty() || choice < 5) {
            body += "a " + QByteArray::number(nextId) + " " + QByteArray::number(size) + "\n";
            live.push_back(nextId++);
        } else {
            const std::size_t at = random() % live.size();
            if (choice < 8) {
                body += "f " + QByteArray::number(live[at]) + "\n";
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                body += "r " + QByteArray::number(live[at]) + " " + QByteArray::number(size) + "\n";
            }
        }
    }
    // Ids count up from 0, so nextId is also their number.
    return QByteArray::number(nextId) + "\n" + QByteArray::number(operations) + "\n" + body;
}
