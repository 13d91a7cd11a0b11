/*
 * Checks what trace events record when they are built and how they spell it out: sequence number,
 * tag, thread, time, text, colour and runtime class. A log line is the sequence field, the tag
 * field, the thread field and then the display text, which is the time followed by the event's own
 * text. The sequence counter is shared by the whole process, so the tests compare numbers relative
 * to each other or cut them off. Tests that expect a certain time hold a ScopedClock while they
 * build and read their events.
 */
#include "tests/support/EventClock.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <thread>

#include <unistd.h>

using resources::StringId;

namespace {

using eventtest::ScopedClock;

// The log line without its sequence field, which depends on how many events came before.
QString AfterSequence(const TraceEvent &event)
{
    // Cutting behind the first "| " works for any width of the number, "000| " as well as "1000|
    // ".
    const QString line = event.GetLogLine();
    return line.mid(line.indexOf(QStringLiteral("| ")) + 2);
}

TEST(TraceEvent, SequenceNumbersIncreaseByOneInConstructionOrder)
{
    TraceComment first(-1, QString());
    TraceError second(-1, QString());
    TraceFormatMessage third(2);
    // The three classes draw from one counter, so no other event may be built between these lines.
    EXPECT_EQ(second.sequence, first.sequence + 1);
    EXPECT_EQ(third.sequence, first.sequence + 2);
}

TEST(TraceEvent, TagTextAndTagFieldOfTheLogLine)
{
    ScopedClock clock(&eventtest::FixedClock);
    struct Case {
        int tag;
        QString tagText;
        QString tagField;
    };
    // A tag of -1 means none: its text is empty and five blanks keep the column. 5 is padded to
    // "005" and two blanks. 1234 is not cut, so its field grows to six characters.
    const Case cases[] = {{-1, "", "     "}, {5, "005", "005  "}, {1234, "1234", "1234  "}};
    for (const Case &c : cases) {
        TraceComment event(c.tag, QStringLiteral("text"));
        EXPECT_EQ(event.GetTagText(), c.tagText) << "tag " << c.tag;
        EXPECT_EQ(AfterSequence(event), c.tagField + event.GetThreadText() + "14:03:59  text") << "tag " << c.tag;
    }
}

TEST(TraceEvent, ThreadTextIsTheConstructingThreadInEightHexDigits)
{
    TraceComment here(-1, QString());
    EXPECT_EQ(here.threadId, static_cast<std::uint32_t>(gettid()));
    // The blank after the eight digits belongs to the thread field.
    EXPECT_EQ(here.GetThreadText(), QString::asprintf("%08x ", static_cast<unsigned>(gettid())));

    std::uint32_t otherId = 0;
    std::uint32_t otherTid = 0;
    // The event must be built inside the thread, as it takes the id of the thread that constructs
    // it. Joining before the checks makes both results final.
    std::thread([&] {
        TraceComment there(-1, QString());
        otherId = there.threadId;
        otherTid = static_cast<std::uint32_t>(gettid());
    }).join();
    EXPECT_EQ(otherId, otherTid);
    EXPECT_NE(otherId, here.threadId);
}

TEST(TraceEvent, TimeTextPresentAndAbsent)
{
    {
        ScopedClock clock(&eventtest::FixedClock);
        TraceComment first(-1, QStringLiteral("Coalesced heap"));
        TraceError second(-1, QStringLiteral("Coalesced heap"));
        EXPECT_EQ(first.GetDisplayText(), "14:03:59  Coalesced heap");
        // A comment and an error display the same text; nothing in it tells them apart.
        EXPECT_EQ(second.GetDisplayText(), first.GetDisplayText());
    }
    {
        // Local time cannot hold the time: the text follows the thread field directly.
        ScopedClock clock(&eventtest::UnrepresentableClock);
        TraceComment event(-1, QStringLiteral("Coalesced heap"));
        EXPECT_EQ(event.GetDisplayText(), "Coalesced heap");
        EXPECT_EQ(AfterSequence(event), "     " + event.GetThreadText() + "Coalesced heap");
    }
    // -1 is a real time here, the second before the epoch, and not a mark for a missing one. The
    // expected text holds where local time equals UTC.
    EXPECT_EQ(TraceEvent::TimeText(-1), "23:59:59  ");
}

TEST(TraceEvent, TextsFromTheStringTable)
{
    ScopedClock clock(&eventtest::FixedClock);
    // Only the variable's address matters, as a pointer whose spelling the test can work out.
    int block = 0;
    struct Case {
        std::unique_ptr<TraceEvent> event;
        QString display;
    };
    // A plain comment shows the table's text with its placeholders untouched, while the format
    // classes fill them in; a pointer becomes 16 upper-case hex digits. An id without a string
    // gives an empty text after the time, with or without arguments.
    Case cases[] = {
        {std::make_unique<TraceComment>(StringId::BlockAllocated), "14:03:59  Allocated %Id @ %p"},
        {std::make_unique<TraceComment>(static_cast<StringId>(102)), "14:03:59  "}, // an id without a string
        {std::make_unique<TraceFormatComment>(-1, StringId::BlockAllocated, std::size_t{4096}, static_cast<const void *>(&block)),
         "14:03:59  Allocated 4096 @ " + QString::asprintf("%016llX", reinterpret_cast<unsigned long long>(&block))},
        {std::make_unique<TraceFormatError>(-1, StringId::HeapCreationFailed, std::size_t{256}), "14:03:59  Heap creation failed 256K"},
        {std::make_unique<TraceFormatError>(-1, static_cast<StringId>(104), 1), "14:03:59  "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.event->GetDisplayText(), c.display);
        EXPECT_EQ(c.event->tag, -1);
        EXPECT_EQ(c.event->GetLineCount(), 1);
    }
}

TEST(TraceEvent, ColoursAndRuntimeClasses)
{
    struct Case {
        std::unique_ptr<TraceEvent> event;
        std::uint32_t colour;
        const char *name;
        const RuntimeClass *base;
    };
    // The format classes take the colour of the class they derive from, and base is compared by
    // address with that class's static record.
    const Case cases[] = {
        {std::make_unique<TraceComment>(-1, QString()), 0x8000, "TraceComment", &TraceEvent::kRuntimeClass},
        {std::make_unique<TraceFormatComment>(-1, StringId::BlockAllocated), 0x8000, "TraceFormatComment", &TraceComment::kRuntimeClass},
        {std::make_unique<TraceError>(-1, QString()), 0xC0, "TraceError", &TraceEvent::kRuntimeClass},
        {std::make_unique<TraceFormatError>(-1, StringId::AllocationFailed), 0xC0, "TraceFormatError", &TraceError::kRuntimeClass},
        {std::make_unique<TraceFormatMessage>(2), 0xC0, "TraceFormatMessage", &TraceError::kRuntimeClass},
    };
    for (const Case &c : cases) {
        const RuntimeClass *info = c.event->GetRuntimeClass();
        EXPECT_EQ(c.event->GetColor(), c.colour) << c.name;
        EXPECT_EQ(info->className, c.name);
        EXPECT_EQ(info->base, c.base) << c.name;
        EXPECT_TRUE(c.event->IsKindOf(&TraceEvent::kRuntimeClass)) << c.name;
    }
    EXPECT_EQ(TraceEvent::kRuntimeClass.base, nullptr);
    EXPECT_EQ(TraceEvent::kRuntimeClass.className, "TraceEvent");
    // The error branch must not count as a kind of comment, although both lead up to TraceEvent.
    EXPECT_FALSE(TraceFormatMessage(2).IsKindOf(&TraceComment::kRuntimeClass));
}

TEST(TraceFormatMessage, SystemTextOrString107WithAllThirtyTwoBits)
{
    struct Case {
        std::uint32_t code;
        QString text;
    };
    // Codes the system knows give its plain message. For others the number follows as signed
    // decimal and as hex with all 32 bits: 0x80000001 is 2147483649, which as a signed value is
    // 2147483649 - 4294967296 = -2147483647.
    const Case cases[] = {
        {2, "No such file or directory"},
        {12, "Cannot allocate memory"},
        {5000, "Unknown error 5000 (0x00001388)"},
        {0x80000001u, "Unknown error -2147483647 (0x80000001)"},
        {0xFFFFFFFFu, "Unknown error -1 (0xffffffff)"},
    };
    for (const Case &c : cases) {
        TraceFormatMessage event(c.code);
        EXPECT_EQ(event.text, c.text) << "code " << c.code;
        EXPECT_EQ(event.tag, -1);
    }
}

} // namespace
