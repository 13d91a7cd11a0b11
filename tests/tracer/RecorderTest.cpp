// heapwright-trace on real programs: what it writes parses as a trace (so every "f" names a
// live id and the header's counts are right), and the operations of a program whose
// allocations are known are all there, across threads, a fork, an abrupt end and the limit.
#include "trace/TraceFile.h"
#include "tests/support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using trace::OperationKind;

namespace {

// The marker sizes of tests/tracer/programs/TracedProgram.cpp.
constexpr std::uint32_t kThreadBase = 70001;
// Each thread adds its index to the two bases, giving 70001 to 70004 and 80001 to 80004. The
// markers must stay distinct, because CountMarked tells the program's blocks apart by size alone.
constexpr std::uint32_t kGrownBase = 80001;
constexpr std::uint32_t kParentSize = 90001;
constexpr std::uint32_t kChildSize = 90002;
constexpr std::uint32_t kManySize = 90003;
constexpr std::uint32_t kExecSize = 90004;

// An exit code of -1 means that the launcher itself did not end normally.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets a new fixture and so a folder of its own; the file names passed to Trace and Read
// are both relative to it.
class Recorder : public ::testing::Test {
protected:
    // Runs heapwright-trace with `arguments` in the test's folder. A recorder that deadlocks
    // fails here rather than hanging the suite.
    Outcome Trace(const QStringList &arguments)
    {
        QProcess process;
        // Relative output names, and the names the launcher chooses itself, then land in the
        // temporary folder.
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(HW_TRACE_LAUNCHER), arguments);
        // The wait is two minutes. It also returns false when the launcher could not be started,
        // so that case fails the expectation below as well.
        const bool finished = process.waitForFinished(120000);
        if (!finished)
            process.kill();
        // A fatal assertion needs a function that returns void, so this one only records the
        // failure and the caller still gets an outcome.
        EXPECT_TRUE(finished) << "heapwright-trace " << arguments.join(u' ').toStdString() << " did not end";
        Outcome run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    trace::Trace Read(const QString &name)
    {
        trace::TraceReading reading;
        // Also not fatal: when the file cannot be read, the caller gets an empty trace and its
        // counts fail in turn.
        EXPECT_EQ(trace::ReadTraceFile(folder.filePath(name), reading), 0) << name.toStdString();
        EXPECT_TRUE(reading.Accepted()) << name.toStdString() << ": " << reading.errors.join(u'\n').toStdString();
        return reading.trace;
    }

    QString Path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

struct Counts {
    int allocations = 0;
    int reallocations = 0;
    int frees = 0;
};

// The operations on the blocks that were allocated with `size` (and what they became).
Counts CountMarked(const trace::Trace &trace, std::uint32_t size, std::uint32_t grownSize = 0)
{
    Counts counts;
    std::set<std::uint32_t> marked;
    for (const trace::Operation &operation : trace.operations) {
        switch (operation.kind) {
        case OperationKind::Allocate:
            // Only the exact size marks a block; from here on it is followed by its id.
            if (operation.size == size) {
                ++counts.allocations;
                marked.insert(operation.id);
            }
            break;
        case OperationKind::Reallocate:
            // The id stays marked whatever the new size is, so the free of a grown block still
            // counts. With the default grownSize of 0, only reallocations to 0 bytes would be
            // counted.
            if (marked.contains(operation.id) && operation.size == grownSize)
                ++counts.reallocations;
            break;
        case OperationKind::Free:
            // erase returns 1 for a marked id and 0 for any other. The id leaves the set, so a
            // later block of another size that reuses it is not counted.
            counts.frees += static_cast<int>(marked.erase(operation.id));
            break;
        }
    }
    return counts;
}

// The number of operations depends on the system's programs and files, so each case gives wide
// bounds instead of an exact count.
struct ProgramCase {
    const char *name;
    QStringList program;
    std::size_t fewest;
    std::size_t most;
};

// Recorder is already a test class, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class RealPrograms : public Recorder, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(RealPrograms, WriteATraceThatParses)
{
    const ProgramCase &c = GetParam();
    // sort gets a file of its own to read.
    QFile input(Path(QStringLiteral("input.txt")));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    // The numbers come out unsorted, so sort has work to do: 0, 7919, 15838, then 23757 - 20011 =
    // 3746. The largest product, 19999 * 7919, still fits an int.
    for (int i = 0; i < 20000; ++i)
        input.write(QByteArray::number((i * 7919) % 20011) + " line\n");
    // Closing writes out the buffered lines before sort opens the file.
    input.close();

    // The double dash ends the launcher's own options, so that -l or a second -o goes to the
    // program.
    const Outcome run = Trace(QStringList{QStringLiteral("-o"), QStringLiteral("program.rep"), QStringLiteral("--")} << c.program);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const trace::Trace recorded = Read(QStringLiteral("program.rep"));
    EXPECT_GE(recorded.operations.size(), c.fewest);
    EXPECT_LE(recorded.operations.size(), c.most);
    EXPECT_EQ(recorded.header.operations, recorded.operations.size());
    // The message gives the full path although -o was relative, and its count must match the
    // operations in the file.
    EXPECT_TRUE(run.err.contains(Path(QStringLiteral("program.rep")) + QStringLiteral(": ") +
                                 QString::number(recorded.operations.size()) + QStringLiteral(" operations")))
        << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Debian, RealPrograms,
    ::testing::Values(
        ProgramCase{"LsLongUsrBin", {QStringLiteral("ls"), QStringLiteral("-l"), QStringLiteral("/usr/bin")}, 1000, 1000000},
        // sort reads its input into one large buffer: a few dozen requests, fewer without a locale.
        ProgramCase{"SortOfAFile", {QStringLiteral("sort"), QStringLiteral("input.txt"), QStringLiteral("-o"), QStringLiteral("sorted.txt")}, 10, 1000000},
        ProgramCase{"ShortPython", {QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), QStringLiteral("print(sorted(str(i) for i in range(5000))[-1])")}, 1000, 1000000}),
    hwtest::CaseName());

TEST_F(Recorder, RecordsEveryOperationOfEveryThread)
{
    const Outcome run = Trace({QStringLiteral("-o"), QStringLiteral("threads.rep"), QStringLiteral("--"),
                               QStringLiteral(HW_TRACED_PROGRAM), QStringLiteral("threads")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const trace::Trace recorded = Read(QStringLiteral("threads.rep"));
    // Every thread makes 2000 marked blocks and grows 1000 of them. All 2000 are freed, the grown
    // ones under the id they were allocated with, so one lost or misplaced operation shows in its
    // thread's counts.
    for (std::uint32_t t = 0; t < 4; ++t) {
        const Counts counts = CountMarked(recorded, kThreadBase + t, kGrownBase + t);
        EXPECT_EQ(counts.allocations, 2000) << "thread " << t;
        EXPECT_EQ(counts.reallocations, 1000) << "thread " << t;
        EXPECT_EQ(counts.frees, 2000) << "thread " << t;
    }
}

TEST_F(Recorder, AForkedChildWritesATraceOfItsOwn)
{
    const Outcome run = Trace({QStringLiteral("-o"), QStringLiteral("fork.rep"), QStringLiteral("--"),
                               QStringLiteral(HW_TRACED_PROGRAM), QStringLiteral("fork")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The program prints the number that the recorder puts into the name of the child's trace,
    // fork.NUMBER.rep.
    const QString child = run.out.trimmed();
    ASSERT_FALSE(child.isEmpty());

    const trace::Trace parent = Read(QStringLiteral("fork.rep"));
    const Counts parentBlocks = CountMarked(parent, kParentSize);
    EXPECT_EQ(parentBlocks.allocations, 500);
    EXPECT_EQ(parentBlocks.frees, 500);
    // What the child does after the fork must not reach the parent's file.
    EXPECT_EQ(CountMarked(parent, kChildSize).allocations, 0);

    // The child's trace holds its own blocks, and none of what it inherited.
    const trace::Trace forked = Read(QStringLiteral("fork.%1.rep").arg(child));
    const Counts childBlocks = CountMarked(forked, kChildSize);
    EXPECT_EQ(childBlocks.allocations, 300);
    EXPECT_EQ(childBlocks.frees, 300);
    // The parent's blocks are not in the child's trace even as allocations, so a free of an
    // inherited block would have no live id there.
    EXPECT_EQ(CountMarked(forked, kParentSize).allocations, 0);
}

TEST_F(Recorder, AForkWhileThreadsAllocateNeitherLosesNorDeadlocks)
{
    const Outcome run = Trace({QStringLiteral("-o"), QStringLiteral("busy.rep"), QStringLiteral("--"),
                               QStringLiteral(HW_TRACED_PROGRAM), QStringLiteral("busy-fork")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const trace::Trace parent = Read(QStringLiteral("busy.rep"));
    // The same counts as in the test without forks: forking in the middle of the work may not cost
    // the parent an operation.
    for (std::uint32_t t = 0; t < 4; ++t) {
        const Counts counts = CountMarked(parent, kThreadBase + t, kGrownBase + t);
        EXPECT_EQ(counts.allocations, 2000) << "thread " << t;
        EXPECT_EQ(counts.reallocations, 1000) << "thread " << t;
        EXPECT_EQ(counts.frees, 2000) << "thread " << t;
    }
    // One line for each child; their order does not matter, because each number only leads to that
    // child's own file.
    const QStringList children = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(children.size(), 20);
    for (const QString &child : children) {
        const Counts counts = CountMarked(Read(QStringLiteral("busy.%1.rep").arg(child)), kChildSize);
        EXPECT_EQ(counts.allocations, 50) << "child " << child.toStdString();
        EXPECT_EQ(counts.frees, 50) << "child " << child.toStdString();
    }
}

// The exit code is the one the launcher returns, and `said` is a text its error output must
// contain besides the one common to both cases.
struct AbruptCase {
    const char *name;
    const char *mode;
    int exitCode;
    const char *said;
};

class AbruptEnds : public Recorder, public ::testing::WithParamInterface<AbruptCase> {};

TEST_P(AbruptEnds, LoseAtMostTheLastBufferAndSaySo)
{
    const AbruptCase &c = GetParam();
    const Outcome run = Trace({QStringLiteral("-o"), QStringLiteral("abrupt.rep"), QStringLiteral("--"),
                               QStringLiteral(HW_TRACED_PROGRAM), QString::fromLatin1(c.mode)});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    // Read also checks that the trace is still valid after the abrupt end, with a header that
    // matches the operations kept.
    const int recorded = CountMarked(Read(QStringLiteral("abrupt.rep")), kManySize).allocations;
    // A line "a ID 90003" takes at least 10 bytes, so a 64 KiB buffer holds at most 6554.
    EXPECT_LE(recorded, 100000);
    // Of the 100000 allocations at least 93446 must be there, so at most one full buffer is
    // missing.
    EXPECT_GE(recorded, 100000 - 6554);
    EXPECT_TRUE(run.err.contains(QStringLiteral("without a clean exit"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.said))) << run.err.toStdString();
}

// _exit skips the exit handlers but keeps the program's own status, 0. A program ended by a signal
// gives 128 plus the signal's number, as in a shell, so 137 for signal 9.
INSTANTIATE_TEST_SUITE_P(Ends, AbruptEnds,
                         ::testing::Values(AbruptCase{"UnderscoreExit", "abrupt", 0, "abrupt.rep"},
                                           AbruptCase{"Killed", "killed", 128 + 9, "was ended by signal 9"}),
                         hwtest::CaseName());

TEST_F(Recorder, AnExecWritesTheTraceOfTheImageItEnds)
{
    const Outcome run = Trace({QStringLiteral("-o"), QStringLiteral("exec.rep"), QStringLiteral("--"),
                               QStringLiteral(HW_TRACED_PROGRAM), QStringLiteral("exec")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Everything before the exec, through the exec that failed, and nothing lost.
    EXPECT_EQ(CountMarked(Read(QStringLiteral("exec.rep")), kExecSize).allocations, 300);
    // An exec replaces the image without running its exit handlers, yet it must be reported as an
    // exec and not as an unclean end.
    EXPECT_TRUE(run.err.contains(QStringLiteral("it then executed another program"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("without a clean exit"))) << run.err.toStdString();
    // The program the exec started writes the process's second trace.
    const QStringList second = QDir(folder.path()).entryList({QStringLiteral("exec.*.2.rep")}, QDir::Files);
    // The star stands for the process's number, which the test does not know; the 2 marks the
    // second trace of that process.
    ASSERT_EQ(second.size(), 1) << run.err.toStdString();
    EXPECT_EQ(CountMarked(Read(second[0]), kManySize).allocations, 5000);
}

TEST_F(Recorder, StopsAtTheLimitAndSaysSo)
{
    const Outcome run = Trace({QStringLiteral("--max-ops"), QStringLiteral("50"), QStringLiteral("-o"), QStringLiteral("limit.rep"),
                               QStringLiteral("--"), QStringLiteral(HW_TRACED_PROGRAM), QStringLiteral("many")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Reaching the limit ends the recording and not the program, which still exits with 0. Read
    // accepts the shortened trace, so its header announces 50 operations and not all that were
    // made.
    EXPECT_EQ(Read(QStringLiteral("limit.rep")).operations.size(), 50u);
    EXPECT_TRUE(run.err.contains(QStringLiteral("recording stopped after 50 operations"))) << run.err.toStdString();
}

TEST_F(Recorder, NamesTheTraceAfterTheProgramAndItsProcess)
{
    // Without -o the launcher picks the file name, and without the double dash the first word that
    // is not an option is the program.
    const Outcome run = Trace({QStringLiteral(HW_TRACED_PROGRAM), QStringLiteral("many")});
                               ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList traces = QDir(folder.path()).entryList({QStringLiteral("traced_program.*.rep")}, QDir::Files);
    ASSERT_EQ(traces.size(), 1) << traces.join(u' ').toStdString();
    EXPECT_EQ(CountMarked(Read(traces[0]), kManySize).allocations, 5000);
    // The work folder is gone.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral(".heapwright-trace-*")}, QDir::Hidden | QDir::Dirs).isEmpty());
}

TEST_F(Recorder, RefusesWhatItCannotRun)
{
    // 127 is the status a shell gives for a command it cannot find.
    const Outcome missing = Trace({QStringLiteral("--"), QStringLiteral("no-such-program-here")});
                                   EXPECT_EQ(missing.exitCode, 127);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot run no-such-program-here"))) << missing.err.toStdString();
    // Wrong arguments give 2: a limit of 0 is refused although the program exists, and so is -o
    // without a name.
    EXPECT_EQ(Trace({QStringLiteral("--max-ops"), QStringLiteral("0"), QStringLiteral("--"), QStringLiteral("true")}).exitCode, 2);
    EXPECT_EQ(Trace({QStringLiteral("-o")}).exitCode, 2);
    // None of the three refused runs may leave a trace or a hidden work folder. The dot entries
    // are left out because every folder has them.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
