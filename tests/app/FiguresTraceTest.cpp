// heapwright --figures of an allocation trace, run as a person runs it: the real program, no
// display, the rows it writes for a short trace compared with figures worked out by hand.
#include "FiguresFixture.h"

#include "tests/support/CaseName.h"


#include <ostream>

namespace {

const char *const kHeader = kFiguresHeader;

// On a heap of 200 bytes (one free block of 160): 60 leaves 88 free, 100 does not fit and its
// reallocation and free then find no block, 40 leaves 36, growing #0 to 80 fails and keeps the 60, #2 moves
// to the 36 (taken whole: 16 left is too little to split) and frees its 40, and the free of #0
// leaves 60 and 40 free side by side (1 - 60/100). The lines keep their own spacing.
const char kTrace[] = "3\n8\na 0 60\na 1 100\n\na 2 40\nr 1 10\nf 1\nr 0 80\n  r\t2 20\r\nf 0\n";
const char kRows[] = "0,%1,manual,\"create 200\",1,1,160,160,0,0.000000,0.000000,0\n"
                     "1,%1,manual,\"a 0 60\",2,1,88,88,60,0.000000,0.300000,0\n"
                     "2,%1,manual,\"a 1 100\",2,1,88,88,60,0.000000,0.300000,1\n"
                     "3,%1,manual,\"a 2 40\",3,1,36,36,100,0.000000,0.500000,1\n"
                     "4,%1,manual,\"r 1 10\",3,1,36,36,100,0.000000,0.500000,1\n"
                     "5,%1,manual,\"f 1\",3,1,36,36,100,0.000000,0.500000,1\n"
                     "6,%1,manual,\"r 0 80\",3,1,36,36,100,0.000000,0.500000,2\n"
                     "7,%1,manual,\"r\t2 20\",3,1,40,40,80,0.000000,0.400000,2\n"
                     "8,%1,manual,\"f 0\",3,2,100,60,20,0.400000,0.100000,2\n";

QString Rows(const char *policy) { return QString::fromLatin1(kRows).arg(QLatin1String(policy)); }

class FiguresTraceTest : public FiguresFixture {
protected:
    void SetUp() override
    {
        FiguresFixture::SetUp();
        Write("small.rep", kTrace);
    }
};

// A request that fails is a figure, and so is the free of the block it never made: the run
// carries out every line.
TEST_F(FiguresTraceTest, ARowForTheFreshHeapAndOneForEachOperation)
{
    const ProgramRun run = Figures({"--figures", "small.rep", "--heap-size", "200"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.out, QLatin1String(kHeader) + Rows("first")) << run.out.toStdString();
}

// Each policy plays the trace from the start on a heap of its own: the same figures here,
// where only one block is ever free when a request comes.
TEST_F(FiguresTraceTest, AllPoliciesOneAfterTheOther)
{
    const ProgramRun run = Figures({"--figures", "small.rep", "--policy", "all", "--heap-size", "200"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.out, QLatin1String(kHeader) + Rows("first") + Rows("next") + Rows("best") + Rows("worst"));
}

// The four-number header, its suggested size left aside: without --heap-size the heap is the
// one the window chooses, 64K for a peak of 22 bytes (1 - 65472/65484 once 10 is freed).
TEST_F(FiguresTraceTest, TheFourNumberHeaderOnTheHeapChosenFromTheTrace)
{
    Write("four.REP", "20000\n1\n2\n1\na 0 10\nf 0\n");
    const ProgramRun run = Figures({"--figures", "four.REP", "--coalescing", "deferred"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QLatin1String(kHeader)
                           + "0,first,deferred,\"create 65536\",1,1,65496,65496,0,0.000000,0.000000,0\n"
                             "1,first,deferred,\"a 0 10\",2,1,65472,65472,10,0.000000,0.000153,0\n"
                             "2,first,deferred,\"f 0\",2,2,65484,65472,0,0.000183,0.000000,0\n");
}

TEST_F(FiguresTraceTest, ATraceOfNoOperationsIsTheFreshHeapAlone)
{
    Write("empty.rep", "0\n0\n");
    const ProgramRun run = Figures({"--figures", "empty.rep"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QLatin1String(kHeader) + "0,first,manual,\"create 65536\",1,1,65496,65496,0,0.000000,0.000000,0\n");
}

// A heap that cannot be made leaves nothing of the trace to measure: its rows are written, and
// the reason fails the run.
TEST_F(FiguresTraceTest, AHeapThatCannotBeCreatedFailsTheRun)
{
    const ProgramRun run = Figures({"--figures", "small.rep", "--heap-size", "20"});
    EXPECT_EQ(run.exitCode, 1);
    // What failed, then the system's reason.
    EXPECT_TRUE(run.err.startsWith(QLatin1String("heapwright: Heap creation failed"))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 2) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QLatin1String(kHeader) + "0,first,manual,\"create 20\",0,0,0,0,0,0.000000,0.000000,0\n"))
        << run.out.toStdString();
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 10);
}

struct RefusalCase {
    const char *name;
    QStringList arguments;
    int exitCode;
    const char *err; // the whole of standard error, or its start when it ends in "..."
};

void PrintTo(const RefusalCase &row, std::ostream *out) { *out << row.name; }

// A trace the window refuses is refused with its first errors and their lines, and no row.
const RefusalCase kRefusals[] = {
    {"LinesInError", {"--figures", "bad.rep"}, 1,
     "heapwright: Trace \"bad.rep\" refused: 2 lines in error\n"
     "heapwright: Trace line 4: Id 1 has no block\n"
     "heapwright: Trace line 5: Not an operation [x 0]\n"},
    {"ABadHeader", {"--figures", "header.rep", "--policy", "all"}, 1,
     "heapwright: Trace \"header.rep\" refused: 1 lines in error\n"
     "heapwright: Trace line 4: The header needs two numbers (ids, operations) or four (heap size, ids, operations, "
     "weight); it has 3\n"},
    {"NoHeapHoldsIt", {"--figures", "huge.rep"}, 1,
     "heapwright: No heap chosen: twice the trace's peak of 4000000012 bytes is more than the largest power of two a "
     "heap can be (2147483648); give a heap size\n"},
    {"Unreadable", {"--figures", "missing.rep"}, 1,
     "heapwright: Trace \"missing.rep\" could not be read\nheapwright: No such file or directory\n"},
    {"HeapSizeWithAScript", {"--figures", "a.script", "--heap-size", "4096"}, 2,
     "heapwright: --heap-size goes with a trace file (FILE.rep)\n..."},
    {"HeapSizeNotANumber", {"--figures", "small.rep", "--heap-size", "1M"}, 2,
     "heapwright: --heap-size needs a number of bytes from 1 to 4294967295\n..."},
};

class FiguresTraceRefusalTest : public FiguresTraceTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FiguresTraceRefusalTest, WritesNoRows)
{
    Write("bad.rep", "2\n3\na 0 10\nf 1\nx 0\n");
    Write("header.rep", "1\n2\n3\na 0 1\n");
    Write("huge.rep", "1\n1\na 0 4000000000\n");
    const ProgramRun run = Figures(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    const QString expected = QLatin1String(GetParam().err);
    if (expected.endsWith(QLatin1String("...")))
        EXPECT_TRUE(run.err.startsWith(expected.chopped(3))) << run.err.toStdString();
    else
        EXPECT_EQ(run.err, expected);
    EXPECT_EQ(run.out, QString());
}

INSTANTIATE_TEST_SUITE_P(Traces, FiguresTraceRefusalTest, ::testing::ValuesIn(kRefusals), hwtest::CaseName());

} // namespace
