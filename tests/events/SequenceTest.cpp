// Sequence numbers from the first event of the process on, and the log-line field they fill.
#include "tests/support/EventClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TraceComment> CommentNumbered(int sequence)
{
    for (;;) {
        auto event = std::make_unique<TraceComment>(-1, QStringLiteral("Coalesced heap"));
        if (event->sequence >= sequence)
            return event;
    }
}

TEST(Sequence, StartsAtZeroAndWidensThePrefixPastThreeDigits)
{
    eventtest::ScopedClock clock(&eventtest::FixedClock);
    struct Case {
        int sequence;
        const char *prefix;
    };
    // Each case is reached by building events, in order, from the first one of the process.
    const Case cases[] = {{0, "000| "}, {1, "001| "}, {7, "007| "}, {999, "999| "}, {1000, "1000| "}};
    for (const Case &c : cases) {
        const auto event = CommentNumbered(c.sequence);
        ASSERT_EQ(event->sequence, c.sequence);
        const QString expected =
            QString::fromLatin1(c.prefix) + QStringLiteral("     ") + event->GetThreadText() + "14:03:59  Coalesced heap";
        EXPECT_EQ(event->GetLogLine(), expected) << "sequence " << c.sequence;
    }
}

} // namespace
