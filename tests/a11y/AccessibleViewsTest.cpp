// The log, the allocation list and the memory map as assistive technology reads them, through
// QAccessible on the real window: names, roles, one child per entry or block with the texts
// the views draw, selection and geometry, after every kind of heap operation.
#include "tests/a11y/A11yFixture.h"

#include "heap/MyHeap.h"
#include "views/Gdi.h"
#include "resources/Text.h"

#include <QAccessibleActionInterface>
#include <QGroupBox>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <functional>

using namespace resources;
using namespace controls;

namespace {

// What an allocation-list row shows, written out here rather than taken from the list.
QString ExpectedRowText(const BlockInfo &record)
{
    return resources::FormatText(QStringLiteral("%p %Id %Id %s"), record.data, record.size, record.requested,
                                record.requested ? QStringLiteral("Allocated") : QStringLiteral("Free"));
}

QString ExpectedLogText(const LogEntry &event)
{
    QStringList texts;
    for (const QString &text : {event.GetTagText(), event.GetThreadText(), event.GetDisplayText()}) {
        if (!text.trimmed().isEmpty())
            texts << text.trimmed();
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace

class AccessibleViewsTest : public A11yFixture {
protected:
    // Every view's children against what the views hold, after each operation.
    void ExpectViewsMatchHeap(const char *step)
    {
        SCOPED_TRACE(step);
        Settle();
        QAccessibleInterface *list = AsReaderSees(List());
        QAccessibleInterface *map = Accessible(Map());
        QAccessibleInterface *log = Accessible(Log());
        ASSERT_EQ(EntryCount(list), window->Session().AllocationCount());
        ASSERT_EQ(map->childCount(), window->Session().AllocationCount());
        for (int i = 0; i < window->Session().AllocationCount(); ++i) {
            const BlockInfo &record = *window->Session().AllocationRecord(i);
            QAccessibleInterface *row = Entry(list, i);
            QAccessibleInterface *block = map->child(i);
            EXPECT_EQ(row->text(QAccessible::Name), ExpectedRowText(record)) << "row " << i;
            EXPECT_EQ(block->text(QAccessible::Name), QString::number(i) + u' ' + ExpectedRowText(record))
                << "block " << i;
            EXPECT_EQ(row->role(), QAccessible::Cell);
            EXPECT_EQ(row->parent(), list);
            EXPECT_EQ(list->child(list->indexOfChild(row)), row);
            const bool selected = List()->Selected() == i;
            EXPECT_EQ(row->state().selected, selected) << "row " << i;
            EXPECT_EQ(block->state().selected, selected) << "block " << i;
            // Where a reader's focus tracking looks: around the block's pieces, inside the
            // view, and a point of a piece leads back to the block.
            const QRect blockRect = block->rect();
            EXPECT_TRUE(map->rect().contains(blockRect)) << "block " << i;
            const std::vector<Rect> pieces = Map()->Locations(static_cast<std::size_t>(i));
            ASSERT_FALSE(pieces.empty()) << "block " << i;
            const QPoint inPiece = Map()->mapToGlobal(QPoint(pieces.front().left, pieces.front().top + 1));
            EXPECT_TRUE(blockRect.contains(inPiece)) << "block " << i;
            EXPECT_EQ(map->childAt(inPiece.x(), inPiece.y()), block) << "block " << i;
        }
        ASSERT_EQ(EntryCount(log), Log()->Count());
        for (int i = 0; i < Log()->Count(); ++i) {
            EXPECT_EQ(Entry(log, i)->text(QAccessible::Name), ExpectedLogText(*Log()->Entry(i))) << "entry " << i;
        }
    }
};

TEST_F(AccessibleViewsTest, EveryControlHasItsName)
{
    struct Case {
        const char *id;
        QString name;
        QAccessible::Role role;
    };
    const std::vector<Case> cases{
        {kLogList, "Event log", QAccessible::List},
        {kMemoryMap, "Memory map", QAccessible::List},
        {kAllocationList, "Allocation list", QAccessible::Table},
        {kStatisticsText, "Heap statistics", QAccessible::EditableText},
        {kHeapSizeBox, "Heap size", QAccessible::ComboBox},
        {kCreateHeapButton, "CreateMyHeap", QAccessible::Button},
        {kCoalesceButton, "CoalesceMyHeap", QAccessible::Button},
        {kSmallAllocButton, "1K*1", QAccessible::Button},
        {kFreeBlockButton, "Free", QAccessible::Button},
        {kClearLogButton, "Clear Log", QAccessible::Button}, // drawn on two lines, read as one
        {kRecordBox, "Record", QAccessible::CheckBox},
        {kCaptureButton, "Capture", QAccessible::Button},
    };
    for (const Case &c : cases) {
        QAccessibleInterface *control = Accessible(Control(c.id));
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->text(QAccessible::Name), c.name) << "control " << c.id;
        EXPECT_EQ(control->role(), c.role) << "control " << c.id;
    }
    // The size box's label is its relation: on Linux Qt names a combo box by its entry.
    const auto labels = Accessible(Control(kHeapSizeBox))->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "Heap size");

    QStringList groups;
    for (QGroupBox *group : window->Client()->findChildren<QGroupBox *>())
        groups << Accessible(group)->text(QAccessible::Name);
    EXPECT_EQ(groups, QStringList({"Allocate", "Script"}));

    QAccessibleInterface *bar = Accessible(window->MenuBar());
    EXPECT_EQ(ChildNames(bar), QStringList({"File", "Edit", "View", "Heap", "Script", "Help"}));
    QStringList commands;
    for (QAction *popup : window->MenuBar()->actions())
        commands += ChildNames(Accessible(popup->menu()));
    EXPECT_EQ(commands, QStringList({"Save Log", "Export Map...", "Open Trace...", "Export Timeline...",
                                     "Export Timeline Figures...", "Exit", "Undo", "Redo", "Overview", "Legend",
                                     "Status Bar", "Timeline", "First Fit", "Next Fit", "Best Fit", "Worst Fit", "",
                                     "Manual", "Deferred", "Immediate", "Save script", "Load script", "Play script",
                                     "Play fast", "Stop script", "Clear script",
                                     "New script...", "Edit script...", "Step next line", "Compare Policies", "About...", "Script Reference"}));
}

TEST_F(AccessibleViewsTest, ViewsShowTheHeapAfterEveryOperation)
{
    ExpectViewsMatchHeap("start");
    CreateHeapWithButton(16);
    ExpectViewsMatchHeap("create");
    // A fresh 16K heap: one free block of 16384 - 28 - 12 bytes.
    EXPECT_TRUE(Entry(AsReaderSees(List()), 0)->text(QAccessible::Name).endsWith(" 16344 0 Free"));
    Click(kAlloc1KButton);
    ExpectViewsMatchHeap("alloc 1K");
    Click(kAlloc4KButton);
    ExpectViewsMatchHeap("alloc 4K");
    EXPECT_TRUE(Entry(Accessible(Log()), Log()->Count() - 1)->text(QAccessible::Name).contains("Allocated 4096 @ "));
    // Free the first block (the 1K one), which leaves two free blocks apart.
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Home);
    Click(kFreeBlockButton);
    ExpectViewsMatchHeap("free");
    Click(kCoalesceButton);
    ExpectViewsMatchHeap("coalesce");
    Click(kFreeHeapButton);
    ExpectViewsMatchHeap("release");
    EXPECT_EQ(EntryCount(AsReaderSees(List())), 0);
    ClearLog();
    ExpectViewsMatchHeap("clear log");
}

TEST_F(AccessibleViewsTest, PressingAnEntryOrABlockSelectsItAsAClickDoes)
{
    CreateHeapWithButton(4);
    Click(kAlloc1KButton);
    Click(kAlloc1KButton);
    Settle();
    ASSERT_EQ(window->Session().AllocationCount(), 3);

    // A table's cell is selected by toggling it, the map's block by pressing it.
    struct Case {
        const char *view;
        std::function<QAccessibleInterface *()> interface;
        int index;
        QString action;
    };
    const std::vector<Case> cases{
        {"list", [this] { return Accessible(List()); }, 0, QAccessibleActionInterface::toggleAction()},
        {"map", [this] { return Accessible(Map()); }, 2, QAccessibleActionInterface::pressAction()},
        {"list", [this] { return Accessible(List()); }, 1, QAccessibleActionInterface::toggleAction()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        QAccessibleInterface *item = Entry(c.interface(), c.index);
        auto *actions = item->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(c.action));
        actions->doAction(c.action);
        EXPECT_EQ(List()->Selected(), c.index);
        EXPECT_TRUE(item->state().selected);
        // The window heard of it: Free follows the selected block's state.
        EXPECT_EQ(Button(kFreeBlockButton)->isEnabled(), window->Session().AllocationRecord(c.index)->requested != 0);
    }
}

TEST_F(AccessibleViewsTest, ASizeIsPickedBySelectingItsEntry)
{
    QAccessibleInterface *box = Accessible(Control(kHeapSizeBox));
    ASSERT_EQ(box->childCount(), 1);
    QAccessibleInterface *entries = box->child(0);
    ASSERT_EQ(ChildNames(entries), QStringList({"1K", "2K", "4K", "8K", "16K", "32K", "64K", "128K", "256K"}));
    QAccessibleInterface *sixteen = entries->child(4);
    ASSERT_NE(sixteen->actionInterface(), nullptr);
    sixteen->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Control<QComboBox>(kHeapSizeBox)->currentText(), "16K");
    EXPECT_TRUE(Button(kCreateHeapButton)->isEnabled());
    EXPECT_EQ(box->text(QAccessible::Value), "16K");
}

TEST_F(AccessibleViewsTest, EntriesReportTheirPlaceAndTheFocus)
{
    for (int i = 0; i < 60; ++i)
        window->AddEvent(new TraceComment(-1, QStringLiteral("entry %1").arg(i)));
    QApplication::processEvents();
    QAccessibleInterface *log = Accessible(Log());
    const int top = Log()->TopRow();
    ASSERT_GT(top, 0);

    QAccessibleInterface *inView = Entry(log, top);
    const Rect drawn = Log()->RowRect(top);
    const QPoint origin = Log()->viewport()->mapToGlobal(QPoint(drawn.left, drawn.top));
    EXPECT_EQ(inView->rect().topLeft(), origin);
    EXPECT_EQ(inView->rect().height(), drawn.bottom - drawn.top);
    EXPECT_FALSE(inView->state().offscreen);
    EXPECT_EQ(log->childAt(origin.x() + 2, origin.y() + 1), inView);
    EXPECT_TRUE(log->child(0)->state().offscreen);
    EXPECT_TRUE(log->child(0)->rect().isEmpty());

    Log()->setFocus();
    QTest::keyClick(Log(), Qt::Key_End);
    QAccessibleInterface *last = Entry(log, Log()->Count() - 1);
    EXPECT_EQ(log->focusChild(), last);
    EXPECT_TRUE(last->state().focused);
    EXPECT_TRUE(last->state().selected);
}

TEST_F(AccessibleViewsTest, ItemInterfacesGoWhenTheirItemsGo)
{
    CreateHeapWithButton(4);
    Click(kAlloc1KButton);
    Settle();
    const auto idOf = [](QAccessibleInterface *view, int index) { return QAccessible::uniqueId(Entry(view, index)); };
    const QAccessible::Id row = idOf(Accessible(List()), 1);
    const QAccessible::Id block = idOf(Accessible(Map()), 1);
    const QAccessible::Id entry = idOf(Accessible(Log()), 0);
    // Asked again, the same interface: clients hold on to ids.
    EXPECT_EQ(idOf(Accessible(List()), 1), row);

    Click(kAlloc1KButton); // a refresh empties and refills the list and the map
    // The list's cells are Qt's table's, which drops them at a model reset while a reader
    // listens; offscreen none does, and a reader connecting now reads the refilled rows.
    EXPECT_EQ(Entry(AsReaderSees(List()), 1)->text(QAccessible::Name).section(u' ', 1), "1024 1024 Allocated");
    EXPECT_EQ(QAccessible::accessibleInterface(block), nullptr);
    // The log only grew at its end: its first entry is where it was.
    EXPECT_NE(QAccessible::accessibleInterface(entry), nullptr);
    ClearLog();
    EXPECT_EQ(QAccessible::accessibleInterface(entry), nullptr);

    const QAccessible::Id fresh = idOf(Accessible(List()), 0);
    window.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(fresh), nullptr);
}
