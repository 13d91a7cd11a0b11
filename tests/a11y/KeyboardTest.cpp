// The main window without a mouse: Tab walks the controls in the layout table's order, Alt+H
// reaches the heap-size box, and the menus open and run their commands by their mnemonics.
// Whatever a command opens modally is closed by a watcher, and files come through the seam.
#include "tests/a11y/A11yFixture.h"

#include "tests/support/CaseName.h"
#include "tests/support/DialogSeams.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>

using namespace resources;
using namespace controls;

namespace {

QString Name(const char *id) { return QString::fromLatin1(id); }

QWidget *FocusWidget() { return QApplication::focusWidget(); }

} // namespace

class KeyboardTest : public A11yFixture {
protected:
    // The focus from `start` on, one Tab (or Shift+Tab) at a time, until it comes back.
    QStringList TabCycle(const char *start, bool backwards) const
    {
        Control(start)->setFocus(Qt::TabFocusReason);
        QStringList visited{FocusWidget() ? FocusWidget()->objectName() : QString()};
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(FocusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            if (FocusWidget()->objectName() == visited.front())
                break;
            visited << FocusWidget()->objectName();
        }
        return visited;
    }

    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::activePopupWidget();
        if (!target)
            target = FocusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    static QString OpenPopupTitle()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu ? menu->title() : QString();
    }
};

TEST_F(KeyboardTest, TabVisitsTheEnabledControlsInTemplateOrder)
{
    // At start only what needs no heap is enabled.
    const QStringList atStart{Name(kHeapSizeBox), Name(kLogList), Name(kAllocationList), Name(kStatisticsText),
                              Name(kClearLogButton), Name(kCaptureButton), Name(kRecordBox)};
    EXPECT_EQ(TabCycle(kHeapSizeBox, false), atStart);
    QStringList reversed{atStart.front()};
    for (auto it = atStart.crbegin(); it != atStart.crend() - 1; ++it)
        reversed << *it;
    EXPECT_EQ(TabCycle(kHeapSizeBox, true), reversed);

    // With a heap, an allocated block selected and Record ticked, every button is enabled
    // and the size box is not.
    CreateHeapWithButton(64);
    Click(kAlloc1KButton);
    SetRecord(true);
    EXPECT_EQ(TabCycle(kFreeHeapButton, false),
              QStringList({Name(kFreeHeapButton), Name(kCoalesceButton), Name(kAlloc1KButton), Name(kAlloc2KButton),
                           Name(kAlloc4KButton), Name(kAlloc8KButton), Name(kAlloc16KButton), Name(kAlloc32KButton),
                           Name(kAlloc64KButton), Name(kSmallAllocButton), Name(kFreeBlockButton), Name(kLogList),
                           Name(kAllocationList), Name(kStatisticsText), Name(kClearLogButton), Name(kSizeButton),
                           Name(kCaptureButton), Name(kRecordBox)}));
}

TEST_F(KeyboardTest, AltHFocusesTheHeapSizeBoxAndThenOpensHelp)
{
    Button(kClearLogButton)->setFocus();
    Press(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(FocusWidget(), Control(kHeapSizeBox));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The keyboard picks a size there and creates the heap.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(Control<QComboBox>(kHeapSizeBox)->currentText(), "2K");
    EXPECT_TRUE(Button(kCreateHeapButton)->isEnabled());
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusWidget(), Button(kCreateHeapButton));
    Press(Qt::Key_Space);
    EXPECT_TRUE(window->HasHeap());

    // The Help menu shares the letter: the presses take turns, and this one is the menu's.
    Press(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(OpenPopupTitle(), "&Help");
    Press(Qt::Key_Escape);
    // The next is the label's again; the size box is disabled now, so the focus stays.
    Press(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
}

struct MnemonicCase {
    Qt::Key menuKey;
    const char *menuTitle;
    Qt::Key itemKey;
    MenuCommand command;
    int presses = 1; // Alt+H reaches the size box first, the Help menu next
};

void PrintTo(const MnemonicCase &c, std::ostream *out)
{
    *out << c.menuTitle << " key " << static_cast<char>(c.itemKey);
}

class MenuMnemonicTest : public KeyboardTest, public ::testing::WithParamInterface<MnemonicCase> {
protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        // Whatever a command opens modally (About, the editor) is closed once it is up.
        QObject::connect(&modalCloser, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != window.get()) {
                modalTitles << modal->windowTitle();
                modal->close();
            }
        });
        modalCloser.start(20);
    }
    void TearDown() override
    {
        modalCloser.stop();
        KeyboardTest::TearDown();
    }
    DialogSeams seams;
    QTimer modalCloser;
    QStringList modalTitles;
};

TEST_P(MenuMnemonicTest, AltAndTheItemsLetterRunTheCommand)
{
    const MnemonicCase &c = GetParam();
    // Something in the script and the log, so that no command is grayed.
    window->Session().ScriptBuffer() << QStringLiteral("create 1024");
    window->AddEvent(new TraceComment(-1, QStringLiteral("entry")));
    QAction *command = window->Menu().*c.command;
    ASSERT_NE(command, nullptr);
    QSignalSpy triggered(command, &QAction::triggered);

    Button(kCaptureButton)->setFocus();
    for (int i = 0; i < c.presses; ++i)
        Press(c.menuKey, Qt::AltModifier);
    ASSERT_EQ(OpenPopupTitle(), c.menuTitle);
    Press(c.itemKey);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Where the command's effect is this window's own, it is there too.
    if (c.command == &MainMenu::exit) {
        EXPECT_FALSE(window->isVisible());
    } else if (c.command == &MainMenu::clearScript) {
        EXPECT_TRUE(window->Session().ScriptBuffer().isEmpty());
    } else if (c.command == &MainMenu::bestFit) {
        EXPECT_EQ(window->Session().ChosenPlacement().policy, PlacementPolicy::best);
    } else if (c.command == &MainMenu::immediateCoalescing) {
        EXPECT_EQ(window->Session().ChosenPlacement().coalescing, CoalescingMode::immediate);
    } else if (c.command == &MainMenu::about) {
        EXPECT_EQ(modalTitles, QStringList({"About Heapwright"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuMnemonicTest,
                         ::testing::Values(MnemonicCase{Qt::Key_F, "&File", Qt::Key_X, &MainMenu::exit},
                                           MnemonicCase{Qt::Key_S, "&Script", Qt::Key_S, &MainMenu::saveScript},
                                           MnemonicCase{Qt::Key_S, "&Script", Qt::Key_L, &MainMenu::loadScript},
                                           MnemonicCase{Qt::Key_S, "&Script", Qt::Key_P, &MainMenu::playScript},
                                           MnemonicCase{Qt::Key_S, "&Script", Qt::Key_C, &MainMenu::clearScript},
                                           MnemonicCase{Qt::Key_S, "&Script", Qt::Key_E, &MainMenu::editScript},
                                           MnemonicCase{Qt::Key_P, "Hea&p", Qt::Key_B, &MainMenu::bestFit},
                                           MnemonicCase{Qt::Key_P, "Hea&p", Qt::Key_I, &MainMenu::immediateCoalescing},
                                           MnemonicCase{Qt::Key_H, "&Help", Qt::Key_A, &MainMenu::about, 2}),
                         [](const ::testing::TestParamInfo<MnemonicCase> &param) {
                             const char item = static_cast<char>(param.param.itemKey);
                             return hwtest::Identifier(param.param.menuTitle) + "Key" + item;
                         });
