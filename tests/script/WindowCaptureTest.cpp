/*
 * Captures small widgets into BMP files and checks the files, the log and what is left in the
 * folder. A fixture supplies a temporary folder, a two-coloured widget, a recording host and
 * prepared answers for the file dialog. Sound captures are read back with ImageMagick's command
 * line tools, which must be installed. Failures are provoked by bad paths, a file size limit and
 * an oversized window, and must leave no new file behind. The last tests press the Capture and
 * Size buttons and look at the script lines they add.
 */
#include "StandInHost.h"
#include "tests/support/DialogSeams.h"
#include "tests/support/FileContents.h"

#include "widgets/FileDialog.h"
#include "script/WindowCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace {

// Red above, blue below, so that the row order shows in the file.
class TwoColours : public QWidget {
public:
    // Changed between two captures to tell the second file from the first.
    QColor top = Qt::red;
    QColor bottom = Qt::blue;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(0, 0, width(), height() / 2, top);
        // The lower part takes the odd row: a height of 7 is split into 3 and 4.
        p.fillRect(0, height() / 2, width(), height() - height() / 2, bottom);
    }
};

// Waits up to a minute. A tool that is absent, slow or unsuccessful yields a text in angle
// brackets that equals no expected value, so the comparison shows the cause.
QString RunTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The pixel at x, y as ImageMagick reads it, "#RRGGBB".
QString PixelOf(const QString &bmp, int x, int y)
{
    const QString text = RunTool(QStringLiteral("convert"),
                             {bmp, QStringLiteral("-format"), QStringLiteral("%[hex:p{%1,%2}]").arg(x).arg(y),
                              QStringLiteral("info:")});
    // Keeps the six colour digits and drops any that follow, such as alpha. A failed run leaves
    // "<conve", which matches no colour.
    return text.left(6);
}

class WindowCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        widget.resize(10, 6);
        // Lets show() make the widget visible to Qt without putting a window on the screen.
        widget.setAttribute(Qt::WA_DontShowOnScreen);
        widget.show();
        host.window = &widget;
    }
    // Hidden files are included so that a temporary file with a leading dot would be noticed.
    QStringList FilesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    TwoColours widget;
    StandInHost host;
    DialogSeams seams;
};

// With a height of 6, rows 0 to 2 are red and 3 to 5 blue. BMP usually stores the bottom row
// first, so a mix-up of the order would swap the colours at y = 1 and y = 4.
TEST_F(WindowCapture, WritesABmpThatImageMagickReadsBack)
{
    const QString path = dir.filePath(QStringLiteral("shot.bmp"));
    ASSERT_TRUE(CaptureWindow(host.window, host, path));
    EXPECT_EQ(host.calls, QStringList(QStringLiteral("C:Wrote capture file \"%1\"").arg(path)));
    EXPECT_EQ(QFileInfo(path).size(), 54 + 10 * 6 * 4);
    EXPECT_EQ(RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path}),
              QStringLiteral("BMP3 10 6"));
    EXPECT_EQ(PixelOf(path, 4, 1), QStringLiteral("FF0000"));
    EXPECT_EQ(PixelOf(path, 4, 4), QStringLiteral("0000FF"));
}

TEST_F(WindowCapture, CaptureTwiceReplacesTheFirstFile)
{
    const QString path = dir.filePath(QStringLiteral("twice.bmp"));
    ASSERT_TRUE(CaptureWindow(host.window, host, path));
    widget.top = Qt::green;
    ASSERT_TRUE(CaptureWindow(host.window, host, path));
    EXPECT_EQ(PixelOf(path, 1, 0), QStringLiteral("00FF00"));
    // One entry means that the file was replaced and nothing temporary stayed.
    EXPECT_EQ(FilesInDir(), QStringList("twice.bmp"));
}

// Each failure logs two errors, first the path and then the system's reason.
TEST_F(WindowCapture, FailuresLogTheReasonAndLeaveNoFile)
{
    struct Case {
        const char *name;
        QString path;
        const char *reason;
    };
    const Case cases[] = {
        {"missing folder", dir.filePath(QStringLiteral("none/x.bmp")), "No such file or directory"},
        {"a folder", dir.path(), "Is a directory"},
        {"empty path", QString(), "No such file or directory"},
    };
    for (const Case &c : cases) {
        host.calls.clear();
        EXPECT_FALSE(CaptureWindow(host.window, host, c.path)) << c.name;
        EXPECT_EQ(host.calls, QStringList({QStringLiteral("E:File open failed for file \"%1\"").arg(c.path),
                                           QStringLiteral("E:") + QLatin1String(c.reason)}))
            << c.name;
        EXPECT_TRUE(FilesInDir().isEmpty()) << c.name;
    }
}

// The older file has 54 + 240 = 294 bytes. The second capture needs 54 + 100 * 100 * 4 = 40054, so
// a limit of 4096 stops it partway, and the old content must survive.
TEST_F(WindowCapture, AFailedWriteKeepsTheOlderFile)
{
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    ASSERT_TRUE(CaptureWindow(host.window, host, path));
    const QByteArray before = testsupport::ReadAll(path);
    widget.resize(100, 100);

    struct sigaction ignore {}, previous {};
    // Going over the limit raises SIGXFSZ, which ends the process by default. When ignored, the
    // write fails with EFBIG instead.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered; a process may raise that again up to the hard limit without
    // privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = CaptureWindow(host.window, host, path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    // Checked after the limit is restored, since it applies to every file the process writes, test
    // output included.
    EXPECT_FALSE(written);
    EXPECT_EQ(host.LogTexts().last(), QStringLiteral("E:File too large"));
    EXPECT_EQ(testsupport::ReadAll(path), before);
    EXPECT_EQ(FilesInDir(), QStringList("old.bmp"));
}

// The pixels would take 30000 * 30000 * 4 = 3600000000 bytes, more than a signed 32-bit size can
// hold.
TEST_F(WindowCapture, AWindowTooLargeForMemoryIsAnErrorNotAnAttempt)
{
    QWidget huge;
    huge.resize(30000, 30000); // never shown: nothing is allocated for it
    host.window = &huge;
    const QString path = dir.filePath(QStringLiteral("huge.bmp"));
    EXPECT_FALSE(CaptureWindow(host.window, host, path));
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("E:File open failed for file \"%1\"").arg(path),
                                       QStringLiteral("E:File too large")}));
    EXPECT_FALSE(QFile::exists(path));
    // Qt returns a null image when it cannot allocate one, so a null image is reported as lack of
    // memory.
    EXPECT_EQ(EncodeBmp(QImage()).error, ENOMEM);
}

// A line is recorded after the file has been written, so a failed capture leaves none to replay.
TEST_F(WindowCapture, CaptureButtonRecordsOnlyWhenTickedAndWritten)
{
    struct Case {
        const char *name;
        bool recording;
        QString path;
        QStringList buffer;
    };
    const QString good = dir.filePath(QStringLiteral("b.bmp"));
    const QString bad = dir.filePath(QStringLiteral("none/b.bmp"));
    const Case cases[] = {
        {"ticked and written", true, good, {QStringLiteral("capture \"%1\"").arg(good)}},
        {"not ticked", false, good, {}},
        {"ticked but failed", true, bad, {}},
    };
    for (const Case &c : cases) {
        seams.requests.clear();
        seams.answer = c.path;
        host.buffer.clear();
        host.session.SetRecording(c.recording);
        OnCaptureButton(host.session, *host.window);
        EXPECT_EQ(host.buffer, c.buffer) << c.name;
        // One dialog for each press; this has to hold before the first request is read.
        ASSERT_EQ(seams.requests.size(), 1u) << c.name;
        EXPECT_TRUE(seams.requests[0].save);
        EXPECT_EQ(seams.requests[0].filter, QStringLiteral("Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*|"));
        EXPECT_EQ(seams.requests[0].defaultExtension, QStringLiteral("bmp"));
    }

    // No answer stands for a cancelled dialog. Recording is still on from the last case, so the
    // cancel alone keeps the buffer empty.
    seams.answer.reset();
    host.calls.clear();
    host.buffer.clear();
    OnCaptureButton(host.session, *host.window);
    EXPECT_TRUE(host.calls.isEmpty()) << "cancel logs nothing";
    EXPECT_TRUE(host.buffer.isEmpty());
}

// The line is added after the existing ones, in the "800, 600" form that the size parser accepts.
TEST_F(WindowCapture, SizeButtonAppendsTheOuterSize)
{
    widget.resize(800, 600);
    host.session.SetRecording(false); // the line does not look at the Record box
    host.buffer = {"alloc 1"};
    OnSizeButton(host.session, *host.window);
    const QSize outer = widget.frameGeometry().size();
    EXPECT_EQ(host.buffer, QStringList({"alloc 1", QStringLiteral("size %1, %2").arg(outer.width()).arg(outer.height())}));
    EXPECT_EQ(outer, QSize(800, 600)) << "offscreen windows have no frame";
}

} // namespace
