// Reading allocation traces: both header forms, every operation, and every way a line can be
// wrong, each reported with its line number; a refused trace shows its first errors.
#include "trace/TraceFile.h"
#include "tests/support/CaseName.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <set>

#include <sys/stat.h>

using trace::Operation;
using trace::OperationKind;

namespace {

// The view ends at the first NUL, so a text that holds one must go to ParseTrace as a QByteArray
// instead.
trace::TraceReading Parse(const char *text) { return trace::ParseTrace(QByteArrayView(text)); }

TEST(TraceFile, ReadsTheTwoNumberHeaderAndEveryOperation)
{
    const trace::TraceReading reading = Parse("3\n4\na 0 10\na 1 20\nf 0\nr 1 30\n");
    ASSERT_TRUE(reading.Accepted()) << reading.errors.join(u'\n').toStdString();
    EXPECT_FALSE(reading.trace.header.suggestedHeapSize);
    // The header's number is an upper bound for ids, not a count of those used: only 0 and 1
    // appear here.
    EXPECT_EQ(reading.trace.header.ids, 3u);
    EXPECT_EQ(reading.trace.header.operations, 4u);
    EXPECT_EQ(reading.trace.operations, (std::vector<Operation>{{OperationKind::Allocate, 0, 10, 3},
                                                               {OperationKind::Allocate, 1, 20, 4},
                                                               {OperationKind::Free, 0, 0, 5},
                                                               {OperationKind::Reallocate, 1, 30, 6}}));
}

TEST(TraceFile, ReadsTheFourNumberHeaderAroundBlankLinesTabsAndLineEnds)
{
    // A byte order mark, CR LF line ends, blank lines anywhere, tabs between the words, an id
    // freed and then allocated again, and no line end after the last line.
    const trace::TraceReading reading = Parse("\xEF\xBB\xBF" "20000\r\n2\r\n\r\n4\r\n1\r\n\r\na 0 5\r\n\t\r\nf\t0\r\n  a 0   7 \r\nf 0");
    ASSERT_TRUE(reading.Accepted()) << reading.errors.join(u'\n').toStdString();
    // With four numbers the heap size comes first, which moves ids and operations one place down
    // compared with the short header.
    EXPECT_EQ(reading.trace.header.suggestedHeapSize, 20000u);
    EXPECT_EQ(reading.trace.header.ids, 2u);
    EXPECT_EQ(reading.trace.header.operations, 4u);
    EXPECT_EQ(reading.trace.header.weight, 1u);
    EXPECT_EQ(reading.trace.operations, (std::vector<Operation>{{OperationKind::Allocate, 0, 5, 7},
                                                               {OperationKind::Free, 0, 0, 9},
                                                               {OperationKind::Allocate, 0, 7, 10},
                                                               {OperationKind::Free, 0, 0, 11}}));
}

// Each operation's own line, found by the line number the reading kept: the same lines the
// parser counted, past the byte order mark, without the blanks at either end.
TEST(TraceFile, EachOperationsOwnLineByItsNumber)
{
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the 2 of 20000 would become part of it.
    const QByteArray bytes("\xEF\xBB\xBF" "20000\r\n2\r\n\r\n4\r\n1\r\n\r\na 0 5\r\n\t\r\nf\t0\r\n  a 0   7 \r\nf 0");
    const trace::TraceReading reading = trace::ParseTrace(bytes);
    ASSERT_TRUE(reading.Accepted());
    trace::TraceLineTexts texts(bytes);
    QList<QByteArray> shown;
    for (const Operation &operation : reading.trace.operations)
        shown << texts.Line(operation.line).toByteArray();
    // Only the outer blanks go; the tab and the three spaces between the words stay as they were
    // written.
    EXPECT_EQ(shown, (QList<QByteArray>{"a 0 5", "f\t0", "a 0   7", "f 0"}));
    // The text has 11 lines, the last without a line end, so 12 is the first number that names
    // none.
    EXPECT_TRUE(texts.Line(12).isEmpty()) << "past the end";
}

TEST(TraceFile, AcceptsAnEmptyTraceAndSizesOfZero)
{
    EXPECT_TRUE(Parse("0\n0\n").Accepted());
    // A request of 0 bytes is part of what a program may ask; the heap refuses it when played.
    EXPECT_TRUE(Parse("1\n2\na 0 0\nf 0\n").Accepted());
}

// The text is a QByteArray so that a case can hold a NUL byte or a line built at run time. Only
// the first error is compared, since one mistake may lead to others.
struct ErrorCase {
    const char *name;
    QByteArray text;
    const char16_t *firstError;
};

class TraceErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TraceErrors, AreReportedWithTheirLine)
{
    const ErrorCase &c = GetParam();
    const trace::TraceReading reading = trace::ParseTrace(c.text);
    EXPECT_FALSE(reading.Accepted());
    ASSERT_FALSE(reading.errors.isEmpty());
    EXPECT_EQ(reading.errors.front(), QString::fromUtf16(c.firstError));
    // A refused trace keeps nothing of what it read.
    EXPECT_TRUE(reading.trace.operations.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TraceErrors,
    ::testing::Values(
        ErrorCase{"UnknownOperation", "1\n1\nx 0 1\n", u"Trace line 3: Not an operation [x 0 1]"},
        ErrorCase{"CapitalLetter", "1\n1\nA 0 1\n", u"Trace line 3: Not an operation [A 0 1]"},
        ErrorCase{"NegativeSize", "1\n1\na 0 -5\n", u"Trace line 3: Not a whole number from 0 to 4294967295 [-5]"},
        ErrorCase{"SizeOver32Bits", "1\n1\na 0 4294967296\n", u"Trace line 3: Not a whole number from 0 to 4294967295 [4294967296]"},
        ErrorCase{"HugeId", "1\n1\n\na 99999999999999999999 1\n", u"Trace line 4: Not a whole number from 0 to 4294967295 [99999999999999999999]"},
        ErrorCase{"NumberWithLetters", "1\n1\na 0 12k\n", u"Trace line 3: Not a whole number from 0 to 4294967295 [12k]"},
        ErrorCase{"MissingSize", "1\n1\na 0\n", u"Trace line 3: Missing id or size [a 0]"},
        ErrorCase{"MissingId", "1\n1\nf\n", u"Trace line 3: Missing id or size [f]"},
        ErrorCase{"TextAfterAFree", "1\n2\na 0 1\nf 0 9\n", u"Trace line 4: Unexpected text after the operation [f 0 9]"},
        ErrorCase{"FreeWithoutBlock", "2\n2\na 0 1\nf 1\n", u"Trace line 4: Id 1 has no block"},
        ErrorCase{"FreedTwice", "1\n3\na 0 1\nf 0\nf 0\n", u"Trace line 5: Id 0 has no block"},
        ErrorCase{"ReallocWithoutBlock", "1\n1\nr 0 8\n", u"Trace line 3: Id 0 has no block"},
        ErrorCase{"AllocatedTwice", "1\n2\na 0 1\na 0 2\n", u"Trace line 4: Id 0 already has a block"},
        ErrorCase{"IdPastTheHeader", "2\n1\na 2 1\n", u"Trace line 3: Id 2 is not below the header's number of ids, 2"},
        ErrorCase{"NoHeader", "a 0 1\n", u"Trace line 1: The header needs two numbers (ids, operations) or four (heap size, ids, operations, weight); it has 0"},
        ErrorCase{"ThreeNumbers", "1\n1\n1\na 0 1\n", u"Trace line 4: The header needs two numbers (ids, operations) or four (heap size, ids, operations, weight); it has 3"},
        ErrorCase{"FiveNumbers", "1\n1\n1\n1\n\n1\na 0 1\n", u"Trace line 6: The header needs two numbers (ids, operations) or four (heap size, ids, operations, weight); it has 5"},
        ErrorCase{"OnlyOneNumber", "7\n", u"Trace line 1: The header needs two numbers (ids, operations) or four (heap size, ids, operations, weight); it has 1"},
        ErrorCase{"NegativeHeaderNumber", "-1\n1\na 0 1\n", u"Trace line 1: Not a whole number from 0 to 4294967295 [-1]"},
        ErrorCase{"FewerOperationsThanAnnounced", "1\n3\na 0 1\nf 0\n", u"Trace line 2: The header announces 3 operations; the trace holds 2"},
        ErrorCase{"MoreOperationsThanAnnounced", "5\n2\n2\n1\na 0 1\nf 0\na 1 1\n", u"Trace line 3: The header announces 2 operations; the trace holds 3"},
        ErrorCase{"ControlByte", QByteArray("1\n1\na 0 1\x01\n"), u"Trace line 3: Not text (a control or non-ASCII byte)"},
        ErrorCase{"NulByte", QByteArray("1\n1\na 0\0 1\n", 11), u"Trace line 3: Not text (a control or non-ASCII byte)"},
        ErrorCase{"NonAsciiByte", "1\n1\na 0 1\xC3\xA9\n", u"Trace line 3: Not text (a control or non-ASCII byte)"},
        ErrorCase{"LongLine", "1\n1\n" + QByteArray(5'000'000, 'a') + "\n", u"Trace line 3: Line longer than 1024 characters"},
        ErrorCase{"LongTextIsCut", "1\n1\nzz " + QByteArray(100, '9') + "\n",
                  u"Trace line 3: Not an operation [zz 9999999999999999999999999999999999999...]"}),
    hwtest::CaseName());

TEST(TraceFile, ARefusalShowsTheFirstErrorsAndCountsTheRest)
{
    // Eight wrong lines, 3 to 10, in a trace that announces eight operations, so the count is not
    // an error of its own.
    const trace::TraceReading reading = Parse("1\n8\nx\nx\nx\nx\nx\nx\nx\nx\n");
    EXPECT_EQ(reading.errorCount, 8u);
    const QStringList texts = trace::RefusalTexts(QStringLiteral("/tmp/t.rep"), reading);
    ASSERT_EQ(texts.size(), 1 + trace::kErrorsShown + 1);
    EXPECT_EQ(texts.front(), QStringLiteral("Trace \"/tmp/t.rep\" refused: 8 lines in error"));
    EXPECT_EQ(texts[1], QStringLiteral("Trace line 3: Not an operation [x]"));
    EXPECT_EQ(texts[5], QStringLiteral("Trace line 7: Not an operation [x]"));
    EXPECT_EQ(texts.back(), QStringLiteral("... and 3 more lines in error"));
}

TEST(TraceFile, ReadsFilesWithoutBlockingOnAFifo)
{
    const QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("trace.rep"));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // reader that blocks would hang the test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    trace::TraceReading reading;
    // Any error number will do; the point is that the call returns and reports a failure.
    EXPECT_NE(trace::ReadTraceFile(fifo, reading), 0);

    const QString file = folder.filePath(QStringLiteral("good.rep"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("1\n2\na 0 16\nf 0\n");
    // QFile buffers what it writes, so the file must be closed before ReadTraceFile opens it by
    // name.
    out.close();
    ASSERT_EQ(trace::ReadTraceFile(file, reading), 0);
    EXPECT_TRUE(reading.Accepted());
    EXPECT_EQ(reading.trace.operations.size(), 2u);

    // A file beyond the limit is refused before it is read (a sparse one costs no disk).
    const QString large = folder.filePath(QStringLiteral("large.rep"));
    QFile big(large);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused.
    ASSERT_TRUE(big.resize(trace::kMaxTraceFileBytes + 1));
    big.close();
    EXPECT_EQ(trace::ReadTraceFile(large, reading), EFBIG);
    // The two operations are those of good.rep, read into the same object just before.
    EXPECT_EQ(reading.trace.operations.size(), 2u) << "the reading is left as it was";
}

// Random bytes, and good traces with bytes changed at random: nothing crashes, and a trace
// that is accepted keeps every rule.
TEST(TraceFile, AnyBytesAreReadSafely)
{
    // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    const QByteArray good = "20000\n4\n6\n1\na 0 10\na 1 20\nr 0 30\nf 1\na 2 5\nf 0\n";
    // Nearly all of these characters occur in valid traces, so random strings get further into the
    // parser than arbitrary bytes would. The minus sign adds negative numbers.
    const QByteArray alphabet = "af r0123456789\n\t-\r";
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes = good;
        // Even rounds build up to 63 characters from the alphabet, possibly none. Odd rounds
        // overwrite three bytes of the good trace with any value, perhaps the same place twice,
        // which leaves most of it intact and so tests the later rules too.
        if (round % 2 == 0) {
            bytes = QByteArray(static_cast<qsizetype>(random() % 64), '\0');
            for (char &c : bytes)
                c = alphabet[static_cast<qsizetype>(random() % alphabet.size())];
        } else {
            for (int change = 0; change < 3; ++change)
                bytes[static_cast<qsizetype>(random() % bytes.size())] = static_cast<char>(random() % 256);
        }
        const trace::TraceReading reading = trace::ParseTrace(bytes);
        if (!reading.Accepted()) {
            EXPECT_FALSE(reading.errors.isEmpty());
            continue;
        }
        EXPECT_EQ(reading.trace.operations.size(), reading.trace.header.operations);
        // Replays the accepted trace on a set of live ids: an allocation must add a new id, a free
        // must remove one that is there, and a reallocation must name one and leaves it live.
        std::set<std::uint32_t> live;
        for (const Operation &operation : reading.trace.operations) {
            EXPECT_LT(operation.id, reading.trace.header.ids);
            if (operation.kind == OperationKind::Allocate)
                EXPECT_TRUE(live.insert(operation.id).second);
            else if (operation.kind == OperationKind::Free)
                EXPECT_EQ(live.erase(operation.id), 1u);
            else
                EXPECT_TRUE(live.contains(operation.id));
        }
    }
}

} // namespace
