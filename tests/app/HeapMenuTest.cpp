// The Heap menu as a person uses it: its radio items opened and clicked from the menu bar, the
// heap they take effect for, the lines a change records and what the status bar says.
#include "MainWindowFixture.h"

#include "views/HeapStatusBar.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// The visible state of one menu entry. The defaulted equality lets a whole menu be compared with
// one EXPECT_EQ on the vectors.
struct Item {
    QString text;
    bool enabled;
    bool checked;
    bool operator==(const Item &) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Item.
// A failed comparison then prints rows such as {&First Fit, on, ticked}.
void PrintTo(const Item &item, std::ostream *out)
{
    *out << '{' << item.text.toStdString() << (item.enabled ? ", on" : ", off") << (item.checked ? ", ticked}" : "}");
}
using Items = std::vector<Item>;

class HeapMenuTest : public MainWindowFixture {
protected:
    QMenu *HeapMenu() const { return window->Menu().heap; }

    // Opens the Heap menu with a click on its title and reads its items, then closes it.
    Items Open() const
    {
        QMenuBar *bar = window->MenuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(HeapMenu()->menuAction()).center());
        // An ASSERT needs a function that returns void, so a menu that fails to appear is only
        // noted here and its items are read anyway.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(HeapMenu()));
        Items items;
        for (QAction *action : HeapMenu()->actions())
            if (!action->isSeparator())
                items.push_back({action->text(), action->isEnabled(), action->isChecked()});
        // Leaves the menu closed, because Open and Choose both start with a click on the title and
        // expect that click to open it.
        HeapMenu()->close();
        return items;
    }

    // Clicks the title, then the item, as a person chooses it.
    void Choose(QAction *item) const
    {
        QMenuBar *bar = window->MenuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(HeapMenu()->menuAction()).center());
        // A failure here returns from Choose alone; the calling test goes on with the choice not
        // made.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(HeapMenu()));
        QTest::mouseClick(HeapMenu(), Qt::LeftButton, {}, HeapMenu()->actionGeometry(item).center());
    }
    // The enumerator's value is the index, so the menu's list of actions has to keep the order of
    // the enum. The same holds for Mode.
    QAction *Policy(PlacementPolicy policy) const { return window->Menu().Policies()[static_cast<std::size_t>(policy)]; }
    QAction *Mode(CoalescingMode mode) const { return window->Menu().CoalescingModes()[static_cast<std::size_t>(mode)]; }
};

// The items Open should read, separators left out. The policy counts from row 0 and the mode from
// row 4, so Menu(true, 2, 1) ticks rows 2 and 5, "&Best Fit" and "&Deferred".
Items Menu(bool enabled, int policy, int mode)
{
    const QStringList texts{"&First Fit", "&Next Fit", "&Best Fit", "&Worst Fit", "&Manual", "&Deferred", "&Immediate"};
    Items items;
    for (int i = 0; i < texts.size(); ++i)
        items.push_back({texts[i], enabled, i == policy || i == 4 + mode});
    return items;
}

} // namespace

TEST_F(HeapMenuTest, AChoiceWaitsForTheNextCreateAndTheStatusBarNamesIt)
{
    EXPECT_EQ(window->MenuBar()->actions().at(3)->text(), "Hea&p") << "between View and Script";
    EXPECT_EQ(Open(), Menu(true, 0, 0));
    Choose(Policy(PlacementPolicy::best));
    Choose(Mode(CoalescingMode::deferred));
    EXPECT_EQ(Open(), Menu(true, 2, 1));
    EXPECT_EQ(window->StatusBar()->PlacementText(), QString()) << "no heap yet";

    CreateHeapWithButton(4);
    EXPECT_EQ(window->Session().HeapPlacement().policy, PlacementPolicy::best);
    EXPECT_EQ(window->Session().HeapPlacement().coalescing, CoalescingMode::deferred);
    EXPECT_EQ(window->StatusBar()->PlacementText(), "Best Fit, Deferred");
    EXPECT_EQ(Open(), Menu(false, 2, 1)) << "grayed while the heap exists";
    // HeapMenu is opened and the grayed item clicked. The check that follows reads the chosen
    // placement, not the heap's, since the choice is what a live item would have changed.
    Choose(Policy(PlacementPolicy::worst));
    EXPECT_EQ(window->Session().ChosenPlacement().policy, PlacementPolicy::best) << "a grayed item does nothing";
    ASSERT_TRUE(HeapMenu()->isVisible()) << "and leaves the menu open";
    // The menu is still open after the grayed click, so it is closed before the next button is
    // clicked.
    QTest::keyClick(HeapMenu(), Qt::Key_Escape);

    Click(controls::kFreeHeapButton);
    EXPECT_EQ(window->StatusBar()->PlacementText(), QString());
    Choose(Policy(PlacementPolicy::first));
    Choose(Mode(CoalescingMode::manual));
    CreateHeapWithButton(4);
    EXPECT_EQ(window->StatusBar()->PlacementText(), QString()) << "first fit, manual: the bar as it always was";
}

TEST_F(HeapMenuTest, ChangesRecordTheirLinesWhileRecordIsTicked)
{
    // Chosen before recording starts, so it leaves no line and makes the same choice below a
    // repeat.
    Choose(Policy(PlacementPolicy::next));
    SetRecord(true);
    Choose(Policy(PlacementPolicy::next)); // no change, no line
    Choose(Policy(PlacementPolicy::worst));
    Choose(Mode(CoalescingMode::immediate));
    CreateHeapWithButton(4);
    // Three lines for four actions: the repeated next fit adds none, and the 4K button is recorded
    // in bytes, as 4096.
    EXPECT_EQ(window->Session().ScriptBuffer(), (QStringList{"policy worst", "coalescing immediate", "create 4096"}));
    EXPECT_EQ(window->StatusBar()->PlacementText(), "Worst Fit, Immediate");
}
