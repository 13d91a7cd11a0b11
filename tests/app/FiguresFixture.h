// What the tests of heapwright --figures share: a folder of their files, the program run in it
// without a display, and the header every run writes first.
#pragma once

#include "ProgramRun.h"

#include "tests/support/FileContents.h"

#include <QTemporaryDir>

inline constexpr char kFiguresHeader[] = "step,policy,coalescing,command,blocks,free_blocks,free_bytes,largest_free,requested,"
                                         "external_fragmentation,utilisation,failed_requests\n";

class FiguresFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void Write(const char *name, const QByteArray &bytes) const
    {
        ASSERT_TRUE(testsupport::WriteAll(folder.filePath(QLatin1String(name)), bytes));
    }
    ProgramRun Figures(QStringList options) const { return RunProgram(options, folder.path()); }

    QTemporaryDir folder;
};
