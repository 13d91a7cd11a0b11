// Random actions on the real window: clicks anywhere on every control and on the map with
// either button, the map's popup, menu commands with their file dialogs answered, random
// script lines played, random window sizes. After every action the heap must be sound and the
// three views must agree with a walk of it.
#include "RobustFixture.h"

#include "app/MainMenu.h"
#include "script/ScriptEditor.h"
#include "tests/support/CaseName.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <deque>
#include <random>
#include <sstream>

using namespace resources;
using namespace controls;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Each seed drives one window through a long row of steps: RandomAction draws a kind of action, a
// helper writes what it will do into `note` and does it, and the test body then checks the window
// and keeps the last notes for a failure report. File dialogs and the map's popup are answered
// from the same generator, through the hooks set in SetUp. Since that one generator feeds every
// choice, an added or removed draw changes all that follows it for a seed. Helpers that play
// scripts also share `pausesLeft`, which bounds the waiting of a whole run.
constexpr int kDefaultActions = 4000; // the sanitizer build is several times slower
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through the macro above. The test is
// nested because a preprocessor without __has_feature could not parse the call, even after a
// defined() on the same line.
constexpr int kDefaultActions = 4000;
#else
constexpr int kDefaultActions = 10000;
#endif
#else
constexpr int kDefaultActions = 10000;
#endif

// HW_RANDOM_ACTIONS shortens a run where every action costs far more (under valgrind).
int ActionsPerSeed()
{
    bool ok = false;
    // `ok` is false for an unset or non-numeric variable, so those, zero and negative values all
    // give the default count.
    const int actions = qEnvironmentVariableIntValue("HW_RANDOM_ACTIONS", &ok);
    return ok && actions > 0 ? actions : kDefaultActions;
}

// A played line after "alloc", "alloc1k", "coalesce" or "destroy" waits 100 ms. A run may
// spend this many such waits; beyond them the scripts keep the pausing commands last.
constexpr int kPauseBudget = 5;

// The keyword ends at the first space and case is ignored: "  ALLOC 5" sets a pause. A tab does
// not end it, so "alloc\t4096" counts as another word and sets none.
bool SetsPause(const QString &line)
{
    const QString keyword = line.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    return keyword == u"alloc" || keyword == u"alloc1k" || keyword == u"coalesce" || keyword == u"destroy";
}

// How many 100 ms waits playing these lines takes.
int PausesOf(const QStringList &lines)
{
    int pauses = 0;
    bool pending = false;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // A wait is counted only when a further non-blank line follows, so a pausing command in
        // last place is free. For "alloc 1", "", "alloc 2", "free 0" the blank is skipped, "alloc
        // 2" and "free 0" each add one, and the result is 2.
        if (pending)
            ++pauses;
        pending = SetsPause(line);
    }
    return pauses;
}

// Closes the modal dialog that the next exec opens, as soon as its loop runs.
void CloseNextModal(std::mt19937 &random)
{
    // Both choices are drawn before the timer starts, so the number of ticks until the dialog
    // appears cannot shift the random sequence.
    const bool accept = random() % 2 == 0;
    const bool clearText = random() % 3 == 0;
    auto *timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, accept, clearText] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The timer repeats at every pass of the event loop until a dialog is up; a tick that
        // comes too early does nothing.
        if (modal == nullptr)
            return;
        if (auto *editor = qobject_cast<ScriptEditor *>(modal); editor != nullptr && clearText)
            editor->edit->clear();
        accept ? modal->accept() : modal->reject();
        // The timer is still emitting its signal here; deleting it at once would destroy the
        // lambda that is running.
        timer->deleteLater();
    });
    timer->start();
}

// The offscreen platform warns at every drop-down list it opens; thousands of those would bury
// a failure's message.
QtMessageHandler previousHandler = nullptr;
void DropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith(QStringLiteral("This plugin does not support")))
        previousHandler(type, context, text);
}

// The parameter is the seed. Every seed gets a fresh fixture, and with it a new window and a full
// pause budget.
class RandomActions : public RobustFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        // Installed before the base fixture starts and removed after it has ended, so the filter
        // covers its messages too.
        previousHandler = qInstallMessageHandler(DropPlatformNotices);
        RobustFixture::SetUp();
        random.seed(GetParam());
        seams.chooser = [this](const FileDialogRequest &) { return RandomFileAnswer(); };
        mapPopup.choose = [this](QMenu &menu) -> QAction * {
            const auto actions = menu.actions();
            // An empty menu has nothing to index, and one time in four the popup is left without a
            // choice.
            if (actions.isEmpty() || Chance(4))
                return nullptr;
            return actions[Below(actions.size())];
        };
    }

    void TearDown() override
    {
        RobustFixture::TearDown();
        qInstallMessageHandler(previousHandler);
    }

    // Gives 0 to n - 1. For n of 0 or less it returns 0 without a draw, which avoids a division by
    // zero but is no valid index into an empty list; callers that index need at least one element.
    int Below(qsizetype n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }
    // Both ends are included: Between(1, 3) is 1 + Below(3), so 1, 2 or 3.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int oneIn) { return Below(oneIn) == 0; }
    template <typename T> T Pick(std::initializer_list<T> list) { return list.begin()[Below(list.size())]; }
    // The conversion stops at the terminating zero, so a text with a NUL inside has to be built
    // another way, as RandomLine does with QChar(0).
    QString PickText(std::initializer_list<const char16_t *> list) { return QString::fromUtf16(Pick(list)); }

    std::optional<QString> RandomFileAnswer()
    {
        switch (Below(8)) {
        case 0: return std::nullopt;
        case 1: return Path(QStringLiteral("missing/folder/file"));
        // This device opens normally but refuses every write as if the disk were full, so the
        // fault comes after the open.
        case 2: return QStringLiteral("/dev/full");
        case 3: return Path(QStringLiteral("missing-file"));
        // Half of the answers fall on four names, so a file saved by one command is likely to be
        // overwritten or loaded by a later one.
        default: return Path(QStringLiteral("file%1").arg(Below(4)));
        }
    }

    QString RandomNumber(bool bounded)
    {
        // Bounded numbers use only the first six cases, whose values stay below 70000; new large
        // values belong after them, or `create` would ask for big heaps.
        switch (Below(bounded ? 6 : 12)) {
        case 0: return QString::number(Below(70000));
        case 1: return QString::number(1 << Below(17));
        case 2: return QStringLiteral("64K");
        case 3: return QStringLiteral("  %1").arg(Below(5000));
        case 4: return PickText({u"", u"abc", u"0x10", u"1e3", u"\u00e9\u4e2d", u"+12", u"0"});
        case 5: return QString::number(Below(300)) + QStringLiteral("junk");
        case 6: return QStringLiteral("4294967295");
        // Too large even for 64 unsigned bits, whose maximum has the same 20 digits but starts
        // with 18.
        case 7: return QStringLiteral("99999999999999999999");
        case 8: return QStringLiteral("-%1").arg(Below(5));
        case 9: return QStringLiteral("-2147483648");
        default: return QString::number(static_cast<unsigned>(random()));
        }
    }

    QString RandomCaptureArgument()
    {
        const QString file = Path(QStringLiteral("capture%1.bmp").arg(Below(3)));
        // Covers a missing argument, a lone, absent or unclosed quote, an empty name and two paths
        // that cannot be written; the last two cases are well formed, with spaces around them.
        switch (Below(9)) {
        case 0: return {};
        case 1: return QStringLiteral("\"");
        case 2: return file;
        case 3: return QStringLiteral("\"") + file;
        case 4: return QStringLiteral("\"\"");
        case 5: return QStringLiteral("\"%1\"").arg(Path(QStringLiteral("missing/x.bmp")));
        case 6: return QStringLiteral("\"/dev/full\"");
        default: return QStringLiteral(" \"%1\" ").arg(file);
        }
    }

    QString RandomSizeArgument()
    {
        const auto dimension = [this] {
            // The plain range reaches below zero and up to 1600; one dimension in five is any
            // RandomNumber, including text and huge values.
            return Chance(5) ? RandomNumber(false) : QString::number(Between(-50, 1600));
        };
        switch (Below(6)) {
        case 0: return dimension();
        case 1: return QStringLiteral(",") + dimension();
        case 2: return dimension() + QStringLiteral(" ,") + dimension() + QStringLiteral(",9");
        default: return dimension() + QStringLiteral(", ") + dimension();
        }
    }

    // One line from the keywords with random arguments; heaps stay below 1 MiB.
    QString RandomLine(bool mayPause)
    {
        // The four keywords that set a pause are cases 8 to 11, so drawing from 8 leaves them out.
        // A new case that does not pause must go below that boundary.
        const int kinds = mayPause ? 12 : 8;
        QString keyword;
        QString argument;
        switch (Below(kinds)) {
        case 0: keyword = QStringLiteral("create"); argument = QString::number(Between(0, 1 << 20)); break;
        case 1: keyword = QStringLiteral("create"); argument = RandomNumber(true); break;
        // Half of the indexes run from 0 to one more than the allocation count, to hit live blocks
        // often and still pass the end.
        case 2: keyword = QStringLiteral("free"); argument = Chance(2) ? QString::number(Between(0, window->Session().AllocationCount() + 1)) : RandomNumber(false); break;
        case 3: keyword = QStringLiteral("capture"); argument = RandomCaptureArgument(); break;
        case 4: keyword = QStringLiteral("size"); argument = RandomSizeArgument(); break;
        case 5:
            if (Chance(8))
                return QStringLiteral("alloc ") + QChar(0) + QStringLiteral("12\x01\xff");
            return PickText({u"", u"   ", u"#", u"# a comment", u"#alloc 5", u"allocate 10", u"alloc\t4096"});
        case 6: keyword = PickText({u"bogus", u"CREATE", u"Free", u"SiZe", u"capture"}); argument = RandomNumber(false); break;
        // Powers of two from 1024 << 0 = 1024 to 1024 << 8 = 262144.
        case 7: keyword = QStringLiteral("create"); argument = QStringLiteral("%1").arg(1024 << Below(9)); break;
        case 8: keyword = QStringLiteral("alloc"); argument = RandomNumber(false); break;
        case 9: keyword = QStringLiteral("alloc1k"); argument = RandomNumber(false); break;
        case 10: keyword = QStringLiteral("coalesce"); argument = Chance(3) ? QStringLiteral("now") : QString(); break;
        default: keyword = QStringLiteral("destroy"); argument = Chance(3) ? QStringLiteral("5") : QString(); break;
        }
        if (Chance(5))
            keyword = keyword.toUpper();
        // Without an argument, half of the lines still get the space after the keyword.
        QString line = argument.isEmpty() && Chance(2) ? keyword : keyword + QLatin1Char(' ') + argument;
        return Chance(6) ? QStringLiteral("  ") + line + QStringLiteral(" \t") : line;
    }

    // Plays the lines as the menu command does, keeping the waits inside the run's budget.
    void Play(QStringList lines)
    {
        // Lines are dropped from the end until the cost fits. With no budget left, "alloc 5",
        // "free 1" costs one wait, so "free 1" goes and "alloc 5" alone costs none. An empty list
        // costs 0, so the loop ends and `pausesLeft` cannot fall below zero.
        while (PausesOf(lines) > pausesLeft)
            lines.removeLast();
        pausesLeft -= PausesOf(lines);
        window->Session().ScriptBuffer() = lines;
        if (lines.isEmpty())
            return;
        window->Menu().playScript->trigger();
        WaitForPlayEnd();
    }

    // A play runs on the player's timer; the checks judge the window once it has ended, as
    // they judged it when a play ran inside its menu command.
    void WaitForPlayEnd() const
    {
        // A play that never ends holds the run for about a minute rather than forever.
        const QDeadlineTimer deadline(60000);
        while (window->Session().IsPlaying() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }

    void PlayRandomScript()
    {
        QStringList lines;
        const int count = Between(1, 3);
        // The last line may pause since nothing waits behind it; an earlier one may only while
        // budget remains, and then one time in 2000.
        for (int i = 0; i < count; ++i)
            lines << RandomLine(i == count - 1 || (pausesLeft > 0 && Chance(2000)));
        // Notes the lines as drawn; Play may still cut some from the end.
        note << "play [" << lines.join(QStringLiteral(" | ")).toStdString() << "]";
        Play(lines);
    }

    void ClickRandomControl()
    {
        QList<QWidget *> controls;
        for (QWidget *child : window->Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Only named direct children count as controls, which leaves out unnamed helper
            // widgets.
            if (!child->objectName().isEmpty())
                controls << child;
        }
        QWidget *control = controls[Below(controls.size())];
        if (!control->isVisible())
            return;
        const QPoint point(Below(control->width()), Below(control->height()));
        const Qt::MouseButton button = Chance(4) ? Qt::RightButton : Qt::LeftButton;
        note << "click " << control->objectName().toStdString() << " at " << point.x() << "," << point.y()
             << (button == Qt::RightButton ? " right" : " left");
        if (auto *box = qobject_cast<QComboBox *>(control)) {
            // A click opens the drop-down list; a key closes it again as a user would.
            QTest::mouseClick(box, button, {}, point);
            // The open list may hold the focus, so the key goes there first. hidePopup then makes
            // sure that no list stays open to take the input of later actions.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
            box->hidePopup();
            return;
        }
        QTest::mouseClick(control, button, {}, point);
    }

    void ClickMap()
    {
        MemoryMapView *map = Map();
        const QPoint point(Below(map->width()), Below(map->height()));
        // The right button comes up half the time here, against one in four on other controls, to
        // bring up the popup more often.
        const Qt::MouseButton button = Chance(2) ? Qt::RightButton : Qt::LeftButton;
        note << "map " << (button == Qt::RightButton ? "right" : "left") << " at " << point.x() << "," << point.y();
        QTest::mouseClick(map, button, {}, point);
    }

    void ChooseHeapSizeByKey()
    {
        auto *box = Control<QComboBox>(kHeapSizeBox);
        box->setFocus();
        const Qt::Key key = Pick({Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown});
        note << "heap-size key " << key;
        QTest::keyClick(box, key);
    }

    // Every command of the menu bar but Exit, which ends the dialog the run goes on with.
    void MenuCommand()
    {
        const auto id = Pick<QAction *MainMenu::*>({&MainMenu::saveLog, &MainMenu::clearScript, &MainMenu::about, &MainMenu::saveScript,
                                     &MainMenu::loadScript, &MainMenu::playScript, &MainMenu::newScript,
                                     &MainMenu::editScript});
        QAction *action = window->Menu().*id;
        ASSERT_NE(action, nullptr);
        note << "menu " << action->text().toStdString();
        // The menu is not really opened, so its signal is sent by hand to bring the enabled states
        // up to date before they are read.
        if (auto *menu = qobject_cast<QMenu *>(action->parent()))
            emit menu->aboutToShow();
        if (!action->isEnabled())
            return;
        if (id == &MainMenu::playScript) {
            // Played through the menu like any other command, once its waits fit the budget.
            QStringList &buffer = window->Session().ScriptBuffer();
            // This cuts the session's own buffer, so the dropped lines are gone for later edits
            // and saves as well.
            while (PausesOf(buffer) > pausesLeft)
                buffer.removeLast();
            pausesLeft -= PausesOf(buffer);
            if (buffer.isEmpty())
                return;
        }
        // These commands open a modal dialog that blocks inside trigger(), so the closing timer
        // must be running beforehand.
        if (id == &MainMenu::about || id == &MainMenu::newScript || id == &MainMenu::editScript)
            CloseNextModal(random);
        action->trigger();
        WaitForPlayEnd();
    }

    void ResizeWindow()
    {
        const int width = Between(1, 1600);
        const int height = Between(1, 1200);
        note << "resize " << width << "x" << height;
        if (Chance(2))
            window->SetOuterSize(width, height);
        else
            window->resize(width, height);
    }

    void RandomAction()
    {
        // Of 20 draws, 7 always click a control, 3 the map and 4 play a script. The last 3 go to a
        // menu command one time in four, which is under 4 % of all actions, and otherwise to
        // another click.
        switch (Below(20)) {
        case 0: case 1: case 2: case 3: case 4: case 5: ClickRandomControl(); break;
        case 6: case 7: case 8: ClickMap(); break;
        case 9: case 10: case 11: case 12: PlayRandomScript(); break;
        case 13: ChooseHeapSizeByKey(); break;
        case 14: ResizeWindow(); break;
        case 15:
            note << "record toggle";
            SetRecord(!window->Session().IsRecording());
            break;
        case 16: ClickRandomControl(); break;
        default:
            if (Chance(4))
                MenuCommand();
            else
                ClickRandomControl();
            break;
        }
        // Delivers what the action left queued, so the check sees the window after its updates.
        QCoreApplication::processEvents();
    }

    std::mt19937 random;
    // Spent by both Play and MenuCommand, and never refilled during a run.
    int pausesLeft = kPauseBudget;
    std::ostringstream note;
};

} // namespace

TEST_P(RandomActions, KeepTheHeapAndItsViewsInAgreement)
{
    std::deque<std::string> recent;
    for (int action = 0, actions = ActionsPerSeed(); action < actions; ++action) {
        note.str({});
        RandomAction();
        // Stored before any check, so the action that broke something is the last line of the
        // trail.
        recent.push_back(note.str());
        if (recent.size() > 12)
            recent.pop_front();
        // A failed ASSERT in a helper only returns from that helper; the run has to be ended here,
        // with the seed and action that reproduce it.
        if (HasFatalFailure())
            FAIL() << "seed " << GetParam() << ", action " << action;
        const std::string broken = CheckConsistency();
        if (!broken.empty()) {
            std::string trail;
            for (const std::string &line : recent)
                trail += "\n  " + line;
            FAIL() << "seed " << GetParam() << ", action " << action << ": " << broken << "\nlast actions:" << trail;
        }
        // The random paths make failed opens expected, so that is the one kind of box accepted.
        // Clearing the list afterwards ties each box to its own action.
        for (const QString &box : seams.boxes)
            ASSERT_TRUE(box.startsWith(QStringLiteral("File open failed\n"))) << "seed " << GetParam() << ": " << box.toStdString();
        seams.boxes.clear();
        // A log that only grows would make the later actions slower and slower.
        if (Log()->Count() > 5000)
            ClearLog();
    }
}

// The upper end is excluded, so the seeds are 1 to 10.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomActions, ::testing::Range(1u, 11u),
                         [](const ::testing::TestParamInfo<unsigned> &param) {
                             return "Seed" + std::to_string(param.param);
                         });
