// A play with pauses in the real window: between two lines the window answers a click at a
// button's centre, a resize and Exit, all from the one event loop the test runs; the player
// never spins a loop of its own.
#include "ScriptWindowFixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

using namespace resources;

namespace {

QStringList LongScript()
{
    QStringList lines{QStringLiteral("create 65536")};
    for (int i = 0; i < 50; ++i)
        lines << QStringLiteral("alloc 100");
    return lines;
}

} // namespace

TEST_F(ScriptWindowFixture, APlayKeepsTheWindowAnsweringClicksResizesAndExit)
{
    window->Session().ScriptBuffer() = LongScript();
    QEventLoop loop;
    QList<int> depths;
    QObject::connect(&window->Session().Player(), &ScriptPlayer::linePlayed, window.get(),
                     [&depths] { depths << QThread::currentThread()->loopLevel(); });
    QObject::connect(window.get(), &QDialog::finished, &loop, &QEventLoop::quit);

    int logBeforeClear = -1;
    int logAfterClear = -1;
    QSize mapBefore;
    QSize mapAfter;
    int linesAtExit = -1;
    // In the first pause, a click on Clear Log; in a later one, a larger window; then Exit.
    QObject::connect(&window->Session().Player(), &ScriptPlayer::pausing, window.get(), [&] {
        QTimer::singleShot(10, window.get(), [&] {
            logBeforeClear = Log()->Count();
            Click(controls::kClearLogButton);
            logAfterClear = Log()->Count();
            mapBefore = Map()->size();
            window->resize(window->size() + QSize(120, 80));
        });
        QTimer::singleShot(250, window.get(), [&] {
            mapAfter = Map()->size();
            linesAtExit = static_cast<int>(depths.size());
            window->Menu().exit->trigger();
        });
    }, Qt::SingleShotConnection);

    QTimer::singleShot(0, window.get(), [this] { window->Menu().playScript->trigger(); });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();

    EXPECT_EQ(logBeforeClear, 2) << "the create and the first allocation";
    EXPECT_EQ(logAfterClear, 0) << "the click reached Clear Log during the play";
    EXPECT_GT(mapAfter.width(), mapBefore.width()) << "the panes followed the resize during the play";
    EXPECT_FALSE(window->isVisible()) << "Exit closed the window during the play";
    EXPECT_FALSE(window->Session().IsPlaying()) << "and stopped the play";
    EXPECT_GE(linesAtExit, 2);
    EXPECT_LT(linesAtExit, 51) << "the play had not run to its end";
    EXPECT_EQ(static_cast<int>(depths.size()), linesAtExit) << "no line was played after Exit";
    for (const int depth : depths)
        EXPECT_EQ(depth, 1) << "a line was played inside an event loop of the player's own";
}

// The Script menu opened with a click and closed with Escape during a play: the next Escape,
// pressed once, stops the play.
TEST_F(ScriptWindowFixture, OneEscapeStopsAPlayAfterTheScriptMenuWasOpenedAndClosed)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Session().ScriptBuffer() = LongScript();
    QMenuBar *bar = window->MenuBar();
    QAction *scriptMenu = window->Menu().script->menuAction();
    ASSERT_NE(scriptMenu, nullptr);
    bool menuShown = false;
    QObject::connect(&window->Session().Player(), &ScriptPlayer::pausing, window.get(), [&] {
        QTimer::singleShot(20, window.get(), [&, bar, scriptMenu] {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(scriptMenu).center());
        });
        QTimer::singleShot(150, window.get(), [&, scriptMenu] {
            menuShown = scriptMenu->menu()->isVisible();
            QTest::keyClick(scriptMenu->menu(), Qt::Key_Escape);
        });
        // The key goes where the keyboard goes: the focus widget, or the active window.
        QTimer::singleShot(300, window.get(), [this] {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
        });
    }, Qt::SingleShotConnection);

    ASSERT_TRUE(Choose(&MainMenu::playScript));

    EXPECT_TRUE(menuShown);
    const QStringList log = LogTexts();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().endsWith(QStringLiteral("Script stopped, no further lines played"))) << log.last().toStdString();
    EXPECT_LT(Blocks().size(), 20u) << "the play stopped early";
}
