// A heap session without a window: its log is a collector of the events' texts, and a Qt Core
// application gives the player its event loop.
#pragma once

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "session/HeapSession.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// Comments appear as their text, errors as "E:" and their text; addresses are masked.
class CollectedLog : public EventSink {
public:
    int AddEvent(TraceEvent *event) override
    {
        const std::unique_ptr<TraceEvent> owned(event);
        static const QRegularExpression address(QStringLiteral("[0-9A-F]{16}"));
        QString text;
        if (const auto *comment = dynamic_cast<const TraceComment *>(event))
            text = comment->text;
        else if (const auto *error = dynamic_cast<const TraceError *>(event))
            text = QStringLiteral("E:") + error->text;
        texts << text.replace(address, QStringLiteral("ADDRESS"));
        return static_cast<int>(texts.size()) - 1;
    }
    QStringList texts;
};

struct Block {
    std::uint32_t size;
    std::uint32_t requested;
    bool operator==(const Block &) const = default;
};
inline void PrintTo(const Block &block, std::ostream *out) { *out << '{' << block.size << ", " << block.requested << '}'; }

inline std::vector<Block> BlocksOf(const HeapSession &session)
{
    std::vector<Block> blocks;
    for (const BlockInfo &info : *session.Blocks())
        blocks.push_back({info.size, info.requested});
    return blocks;
}

// The one application of the test program, made before the first test.
class CoreApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "session_tests";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            application = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { application.reset(); }

private:
    std::unique_ptr<QCoreApplication> application;
};
