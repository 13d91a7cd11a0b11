// A played "size" then "capture" under a real window manager: the frame takes the size, and
// the file holds the frame as the screen shows it. The capture stays in the artefacts folder.
// A capture holds nothing that only the pointer put there, wherever it rests.
#include "ManagedWindow.h"
#include "app/MainWindow.h"
#include "tests/app/PauseHookWindow.h"
#include "app/MainMenu.h"
#include "tests/support/EventClock.h"
#include "views/MemoryMapView.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace {

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

int Field(const QString &text, const QString &label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The share of pixels that are the same in both images of the same size.
double SameShare(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    qint64 same = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            same += left.pixel(x, y) == right.pixel(x, y);
    return static_cast<double>(same) / (static_cast<double>(left.width()) * left.height());
}

} // namespace

TEST(ScriptCapture, SizeThenCaptureGivesTheFrameAtThatSize)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs in an X server with a window manager";
    const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QDir::tempPath());
    ASSERT_TRUE(QDir().mkpath(artifacts));
    const QString path = QDir(artifacts).filePath(QStringLiteral("script-capture-800x600.bmp"));
    QFile::remove(path);

    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(WaitUntilManaged(window)) << "the window manager never framed the window";
    window.Session().ScriptBuffer() = QStringList{QStringLiteral("size 800, 600"), QStringLiteral("capture \"%1\"").arg(path)};

    // Through the menu as the user plays it: opening the menu enables its commands.
    QMenu *scriptMenu = window.Menu().script;
    scriptMenu->popup(window.mapToGlobal(QPoint(10, 10)));
    scriptMenu->hide();
    QAction *play = window.Menu().playScript;
    ASSERT_TRUE(play->isEnabled());
    // The screen as it is when the capture line has run, before the window paints again.
    const QString screenPath = QDir(artifacts).filePath(QStringLiteral("script-capture-screen.png"));
    QObject::connect(&window.Session().Player(), &ScriptPlayer::linePlayed, &window, [&screenPath](qsizetype line) {
        if (line == 1)
            RunTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), screenPath});
    });
    play->trigger();
    while (window.Session().IsPlaying())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    // The client window as the X server has it, and the frame the window manager puts around it.
    const QString id = QString::number(window.winId());
    const QString client = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QRegularExpressionMatch margins = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
        .match(RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    ASSERT_TRUE(margins.hasMatch());
    const int left = margins.captured(1).toInt(), right = margins.captured(2).toInt();
    const int top = margins.captured(3).toInt(), bottom = margins.captured(4).toInt();
    EXPECT_EQ(Field(client, QStringLiteral("Width")) + left + right, 800) << client.toStdString();
    EXPECT_EQ(Field(client, QStringLiteral("Height")) + top + bottom, 600) << client.toStdString();

    EXPECT_EQ(RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), path}),
              QStringLiteral("800 600"));
    const QImage captured(path);
    ASSERT_EQ(captured.size(), QSize(800, 600));

    // The title bar is the window manager's, not the client's background.
    ASSERT_GT(top, 4);
    const QRgb background = window.palette().color(QPalette::Window).rgb();
    EXPECT_NE(captured.pixel(400, top / 2) & 0xFFFFFF, background & 0xFFFFFF);

    // And it is what the screen shows there.
    const QImage screen = QImage(screenPath).copy(Field(client, QStringLiteral("Absolute upper-left X")) - left,
                                                  Field(client, QStringLiteral("Absolute upper-left Y")) - top, 800, 600);
    ASSERT_EQ(screen.size(), QSize(800, 600));
    EXPECT_GT(SameShare(captured, screen), 0.99);
}

namespace {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MemoryMapView *MapOf(MainWindow &window) { return window.findChild<MemoryMapView *>(); }

// The script played in a fresh window at the screen's corner; with `pointerOnMap`, the pointer
// is moved through the X server onto the last block made before the capture line, and rests
// there until its tooltip shows. Returns the capture's bytes.
QByteArray CaptureWithPointer(const QString &path, bool pointerOnMap, void **heap)
{
    PauseHookWindow window;
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !WaitUntilManaged(window))
        return {};
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "a tooltip shows only over the active window";
    QCursor::setPos(window.frameGeometry().bottomRight() + QPoint(40, 40)); // away from the window
    QTest::qWait(50);
    bool rested = !pointerOnMap;
    window.atPause = [&] {
        MemoryMapView *map = MapOf(window);
        if (rested || map->blocks.size() < 3)
            return;
        rested = true;
        map->repaint();
        const Rect piece = map->Locations(1).at(0);
        QCursor::setPos(map->mapToGlobal(QPoint(piece.left + piece.Width() / 2, piece.top + 5)));
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000)) << "the tooltip shows";
        EXPECT_NE(map->MarkedBlock(), nullptr) << "the block under the pointer is marked";
    };
    window.Session().ScriptBuffer() = QStringList{QStringLiteral("create 1024"), QStringLiteral("alloc 100"), QStringLiteral("alloc 200"),
                                        QStringLiteral("capture \"%1\"").arg(path)};
    QAction *play = window.Menu().playScript;
    play->setEnabled(true);
    play->trigger();
    while (window.Session().IsPlaying())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    *heap = MapOf(window)->base;
    EXPECT_TRUE(rested);
    if (pointerOnMap) {
        EXPECT_FALSE(QToolTip::isVisible()) << "the tooltip went before the capture";
    }
    return Bytes(path);
}

} // namespace

TEST(ScriptCapture, TheSameScriptGivesTheSameCaptureWhereverThePointerRests)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs in an X server with a window manager";
    const eventtest::ScopedClock clock(eventtest::FixedClock);
    const QTemporaryDir folder;
    void *firstHeap = nullptr;
    void *secondHeap = nullptr;
    const QByteArray away = CaptureWithPointer(folder.filePath(QStringLiteral("away.bmp")), false, &firstHeap);
    const QByteArray resting = CaptureWithPointer(folder.filePath(QStringLiteral("resting.bmp")), true, &secondHeap);
    ASSERT_FALSE(away.isEmpty());
    ASSERT_EQ(firstHeap, secondHeap) << "the list shows addresses: both heaps must lie at one";
    EXPECT_TRUE(away == resting) << "the capture shows what only the pointer put there";
    if (away != resting) {
        const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QDir::tempPath());
        QFile::copy(folder.filePath(QStringLiteral("resting.bmp")), QDir(artifacts).filePath(QStringLiteral("capture-pointer-resting.bmp")));
    }
}
