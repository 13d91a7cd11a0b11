// heapwright --figures run as a person runs it: the real program, no display, the rows it
// writes for a short script compared with figures worked out by hand.
#include "FiguresFixture.h"

#include "tests/support/CaseName.h"


#include <ostream>

namespace {

// Six blocks of 32, 8, 96, 8, 64 and 8 bytes, then the 32, the 96 and the 64 freed: the free
// blocks are 32, 96, 64 and the 672 left at the end. A request of 24 then goes to the 32 for
// first and best fit and to the 672 for worst fit and for next fit (whose roving address is
// past the last block taken); 60 to the 96 (split), the 64 (whole) or the end; 600 fits only
// where the end was not taken.
const char kScript[] = "create 1000\nalloc 32\nalloc 8\nalloc 96\nalloc 8\nalloc 64\nalloc 8\n"
                       "free 0\nfree 2\nfree 4\nalloc 24\nalloc 60\nalloc 600\n";

// The rows every policy shares: each block 12 bytes of header in a 960-byte first block.
const char kCommonRows[] = "0,%1,manual,\"\",0,0,0,0,0,0.000000,0.000000,0\n"
                           "1,%1,manual,\"create 1000\",1,1,960,960,0,0.000000,0.000000,0\n"
                           "2,%1,manual,\"alloc 32\",2,1,916,916,32,0.000000,0.032000,0\n"
                           "3,%1,manual,\"alloc 8\",3,1,896,896,40,0.000000,0.040000,0\n"
                           "4,%1,manual,\"alloc 96\",4,1,788,788,136,0.000000,0.136000,0\n"
                           "5,%1,manual,\"alloc 8\",5,1,768,768,144,0.000000,0.144000,0\n"
                           "6,%1,manual,\"alloc 64\",6,1,692,692,208,0.000000,0.208000,0\n"
                           "7,%1,manual,\"alloc 8\",7,1,672,672,216,0.000000,0.216000,0\n"
                           "8,%1,manual,\"free 0\",7,2,704,672,184,0.045455,0.184000,0\n"
                           "9,%1,manual,\"free 2\",7,3,800,672,88,0.160000,0.088000,0\n"
                           "10,%1,manual,\"free 4\",7,4,864,672,24,0.222222,0.024000,0\n";

// 1 - 160/832, 1 - 88/760, 1 - 64/148: first fit keeps the end whole until 600 takes it.
const char kFirstRows[] = "11,first,manual,\"alloc 24\",7,3,832,672,48,0.192308,0.048000,0\n"
                          "12,first,manual,\"alloc 60\",8,3,760,672,108,0.115789,0.108000,0\n"
                          "13,first,manual,\"alloc 600\",9,3,148,64,708,0.567568,0.708000,0\n";
// The 64 taken whole: 96 and the end stay free (1 - 96/768, 1 - 96/156).
const char kBestRows[] = "11,best,manual,\"alloc 24\",7,3,832,672,48,0.192308,0.048000,0\n"
                         "12,best,manual,\"alloc 60\",7,2,768,672,108,0.125000,0.108000,0\n"
                         "13,best,manual,\"alloc 600\",8,2,156,96,708,0.384615,0.708000,0\n";
// The end split twice (636, then 564): 600 fits nowhere (1 - 636/828, 1 - 564/756).
const char kEndRows[] = "11,%1,manual,\"alloc 24\",8,4,828,636,48,0.231884,0.048000,0\n"
                        "12,%1,manual,\"alloc 60\",9,4,756,564,108,0.253968,0.108000,0\n"
                        "13,%1,manual,\"alloc 600\",9,4,756,564,108,0.253968,0.108000,1\n";

const char *const kHeader = kFiguresHeader;

QString Rows(const char *policy, const char *last)
{
    return QString::fromLatin1(kCommonRows).arg(QLatin1String(policy)) + QString::fromLatin1(last).arg(QLatin1String(policy));
}

class FiguresCommandTest : public FiguresFixture {
protected:
    void SetUp() override
    {
        FiguresFixture::SetUp();
        Write("policies.script", kScript);
    }
};

TEST_F(FiguresCommandTest, OnePolicyWritesTheHeaderAndARowPerLine)
{
    const ProgramRun run = Figures({"--figures", "policies.script", "--policy", "best"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString()) << "a request that fails is a figure, not an error";
    EXPECT_EQ(run.out, QLatin1String(kHeader) + Rows("best", kBestRows));
}

TEST_F(FiguresCommandTest, AllPoliciesOneAfterTheOther)
{
    const ProgramRun run = Figures({"--figures", "policies.script", "--policy", "all"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QLatin1String(kHeader) + Rows("first", kFirstRows) + Rows("next", kEndRows) + Rows("best", kBestRows)
                           + Rows("worst", kEndRows));
}

TEST_F(FiguresCommandTest, WithoutAPolicyFirstFitAsTheWindowPlaysIt)
{
    const ProgramRun run = Figures({"--figures", "policies.script"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QLatin1String(kHeader) + Rows("first", kFirstRows));
}

// The script's own lines choose for the create that follows them. Under deferred coalescing
// the 100 that neither freed 60 holds fits once they merge with the 16 after them.
TEST_F(FiguresCommandTest, TheScriptsLinesChooseForTheCreatesThatFollow)
{
    Write("deferred.script", "policy worst\ncoalescing deferred\ncreate 200\nalloc 60\nalloc 60\nfree 0\nfree 1\nalloc 100\n");
    const ProgramRun run = Figures({"--figures", "deferred.script", "--policy", "first"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QLatin1String(kHeader)
                           + "0,first,manual,\"\",0,0,0,0,0,0.000000,0.000000,0\n"
                             "1,worst,manual,\"policy worst\",0,0,0,0,0,0.000000,0.000000,0\n"
                             "2,worst,deferred,\"coalescing deferred\",0,0,0,0,0,0.000000,0.000000,0\n"
                             "3,worst,deferred,\"create 200\",1,1,160,160,0,0.000000,0.000000,0\n"
                             "4,worst,deferred,\"alloc 60\",2,1,88,88,60,0.000000,0.300000,0\n"
                             "5,worst,deferred,\"alloc 60\",3,1,16,16,120,0.000000,0.600000,0\n"
                             "6,worst,deferred,\"free 0\",3,2,76,60,60,0.210526,0.300000,0\n"
                             "7,worst,deferred,\"free 1\",3,3,136,60,0,0.558824,0.000000,0\n"
                             "8,worst,deferred,\"alloc 100\",2,1,48,48,100,0.000000,0.500000,0\n");
}

// --coalescing chooses the mode as the script's line does: the same 100 fails under manual
// coalescing and fits under deferred.
TEST_F(FiguresCommandTest, TheCoalescingOptionChoosesTheMode)
{
    Write("merge.script", "create 200\nalloc 60\nalloc 60\nfree 0\nfree 1\nalloc 100\n");
    const ProgramRun manual = Figures({"--figures", "merge.script"});
    const ProgramRun deferred = Figures({"--figures", "merge.script", "--coalescing", "deferred"});
    EXPECT_EQ(manual.exitCode, 0) << manual.err.toStdString();
    EXPECT_EQ(deferred.exitCode, 0) << deferred.err.toStdString();
    EXPECT_TRUE(manual.out.endsWith("\n6,first,manual,\"alloc 100\",3,3,136,60,0,0.558824,0.000000,1\n")) << manual.out.toStdString();
    EXPECT_TRUE(deferred.out.endsWith("\n6,first,deferred,\"alloc 100\",2,1,48,48,100,0.000000,0.500000,0\n"))
        << deferred.out.toStdString();
}

// A line that cannot be carried out is told and fails the run, after every row is written; the
// choice stays what it was. Quotes in a command are doubled.
TEST_F(FiguresCommandTest, AnUnknownPolicyFailsTheRunAndKeepsTheChoice)
{
    Write("bad.script", "policy best\npolicy \"nearest\"\ncreate 100\n");
    const ProgramRun run = Figures({"--figures", "bad.script"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "heapwright: [1] policy command: Unknown policy, use first, next, best or worst [policy \"nearest\"]\n");
    EXPECT_EQ(run.out, QLatin1String(kHeader)
                           + "0,first,manual,\"\",0,0,0,0,0,0.000000,0.000000,0\n"
                             "1,best,manual,\"policy best\",0,0,0,0,0,0.000000,0.000000,0\n"
                             "2,best,manual,\"policy \"\"nearest\"\"\",0,0,0,0,0,0.000000,0.000000,0\n"
                             "3,best,manual,\"create 100\",1,1,60,60,0,0.000000,0.000000,0\n");
}

struct RefusalCase {
    const char *name;
    QStringList arguments;
    int exitCode;
    const char *errStart;
};

void PrintTo(const RefusalCase &row, std::ostream *out) { *out << row.name; }

const RefusalCase kRefusals[] = {
    {"Unreadable", {"--figures", "missing.script"}, 1, "heapwright: cannot read missing.script: "},
    {"UnknownPolicy", {"--figures", "policies.script", "--policy", "nearest"}, 2, "heapwright: --policy is first"},
    {"UnknownMode", {"--figures", "policies.script", "--coalescing", "lazy"}, 2, "heapwright: --coalescing is manual"},
    {"PolicyAlone", {"policies.script", "--policy", "best"}, 2, "heapwright: --policy and --coalescing go with --figures"},
    {"WithRender", {"--figures", "policies.script", "--render", "policies.script", "--out", "o"}, 2,
     "heapwright: --render and --figures go one at a time"},
    {"NoFile", {"--figures"}, 2, "heapwright: --figures needs a script file"},
};

class FiguresRefusalTest : public FiguresCommandTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FiguresRefusalTest, WritesNoRows)
{
    const ProgramRun run = Figures(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE(run.err.startsWith(QLatin1String(GetParam().errStart))) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
}

INSTANTIATE_TEST_SUITE_P(Arguments, FiguresRefusalTest, ::testing::ValuesIn(kRefusals),
                         hwtest::CaseName());

} // namespace
