// The list box itself, through a small list of integers kept in order by the derived class.
#include "log/OwnerDrawListBox.h"

#include "tests/support/ListBoxTestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace {

// Exercises selection, scrolling, input and painting of OwnerDrawListBox through a list of sorted
// integers. Add places the key in `keys` and then reports its row with RowInserted, so keys and
// rows stay in step; DrawRow only records which rows the base class asks for. Rows are ten pixels
// high, and the Selection fixture shows five of its twenty, which makes every expected row a
// matter of simple division. Select changes the selection silently, while keys and clicks that
// move it emit selectionChanged.
class RecordList : public OwnerDrawListBox {
public:
    RecordList() { resize(200, 150); }

    // In key order, after equal keys.
    int Add(int key)
    {
        // upper_bound finds the place after equal keys: adding 20 to 10, 20, 30 gives position 2.
        const auto at = std::upper_bound(keys.begin(), keys.end(), key);
        // Taken before the insertion, which invalidates the iterator.
        const int position = static_cast<int>(at - keys.begin());
        keys.insert(at, key);
        RowInserted(position);
        return position;
    }
    void Clear() override
    {
        // Both halves are emptied, or the next Add would report a position that counts keys
        // without rows.
        OwnerDrawListBox::Clear();
        keys.clear();
    }

    std::vector<int> keys;
    std::vector<int> drawn;

protected:
    void DrawRow(const RowPaint &item) override { drawn.push_back(item.row); }
    void MeasureRow(RowMeasure &item) override { item.height = 10; }
};

TEST(OwnerDrawListBox, InsertedRowsLeaveTheSelectionOnTheRowItMarked)
{
    RecordList list;
    for (int key : {10, 20, 30, 40})
        list.Add(key);
    ASSERT_EQ(list.Select(2), 2); // key 30
    // 15 goes in at row 1, above the selection, so key 30 moves from row 2 to row 3. The 50 added
    // next goes in below it and moves nothing.
    list.Add(15);
    EXPECT_EQ(list.Selected(), 3);
    list.Add(50);
    EXPECT_EQ(list.Selected(), 3);
    EXPECT_EQ(list.keys[static_cast<std::size_t>(list.Selected())], 30);
    EXPECT_EQ(list.Count(), 6);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Selected(), -1);
}

TEST(OwnerDrawListBox, SetCurSelClampsToNothingAndOutOfRangeRectsAreEmpty)
{
    RecordList list;
    list.Add(1);
    EXPECT_EQ(list.Select(0), 0);
    // Row 1 does not exist in a list of one. The call does not leave row 0 selected but clears the
    // selection.
    EXPECT_EQ(list.Select(1), -1);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.RowRect(1), Rect{});
    EXPECT_EQ(list.RowRect(-1), Rect{});
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.show();
        testsupport::SetClientHeight(list, 50); // five rows of ten pixels
        for (int key = 0; key < 20; ++key)
            list.Add(key);
        list.activateWindow();
        list.setFocus();
        // Key events and the focus checks depend on an active window, and activation by the window
        // system is asynchronous, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        ASSERT_TRUE(list.hasFocus());
    }
    RecordList list;
};

TEST_F(Selection, KeysMoveTheSelectionAndNotify)
{
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // A page is one row less than the rows in view.
    const Case cases[] = {{-1, Qt::Key_Down, 0}, {0, Qt::Key_Down, 1}, {5, Qt::Key_Up, 4},   {0, Qt::Key_Up, 0},
                          {2, Qt::Key_PageDown, 6}, {18, Qt::Key_PageDown, 19}, {6, Qt::Key_PageUp, 2},
                          {1, Qt::Key_PageUp, 0}, {7, Qt::Key_Home, 0}, {3, Qt::Key_End, 19}};
    for (const Case &c : cases) {
        list.Select(c.from);
        // Created after Select, so it counts only what the key causes.
        QSignalSpy spy(&list, &OwnerDrawListBox::selectionChanged);
        QTest::keyClick(&list, c.key);
        EXPECT_EQ(list.Selected(), c.to) << "from " << c.from << " key " << c.key;
        // Up on row 0 is the one case that stays where it is, and it must not notify.
        EXPECT_EQ(spy.count(), c.to != c.from ? 1 : 0) << "from " << c.from << " key " << c.key;
        // With five rows in view, the selected row must lie from top to top + 4, so each key also
        // has to scroll far enough.
        const int top = list.TopRow();
        EXPECT_TRUE(top <= c.to && c.to < top + 5) << "selection " << c.to << " out of view at top " << top;
    }
}

TEST_F(Selection, ClicksSelectTheRowUnderThePointerAndSetCurSelStaysQuiet)
{
    QSignalSpy spy(&list, &OwnerDrawListBox::selectionChanged);
    list.Select(12);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(list.TopRow(), 8); // scrolled so that 12 is the last row in view

    // With row 8 at the top, y 25 falls in the third row, 8 + 2 = 10.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 25));
    EXPECT_EQ(list.Selected(), 10);
    EXPECT_EQ(spy.count(), 1);
    // This point lies on row 8, so a right click that selected would show.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(list.Selected(), 10);
    EXPECT_EQ(spy.count(), 1);

    // The highest top row is 20 - 5 = 15, so 17 is cut back to it.
    list.SetTopRow(17); // rows 15..19 in view, the range's end
    EXPECT_EQ(list.TopRow(), 15);
    // y 49 is the last pixel of the fifth row in view, 15 + 4 = 19.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 49));
    EXPECT_EQ(list.Selected(), 19);
    EXPECT_EQ(spy.count(), 2);
}

TEST(OwnerDrawListBox, ClickBelowTheLastRowSelectsNothing)
{
    RecordList shortList;
    shortList.show();
    shortList.Add(1);
    QSignalSpy spy(&shortList, &OwnerDrawListBox::selectionChanged);
    // The only row ends at y 10, so y 35 is inside the viewport but on no row.
    QTest::mouseClick(shortList.viewport(), Qt::LeftButton, {}, QPoint(5, 35));
    EXPECT_EQ(shortList.Selected(), -1);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(Selection, WheelScrollsByRows)
{
    const QPoint at(5, 5);
    // An angle delta of -120 is one notch of a common wheel, turned towards the user.
    QWheelEvent down(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &down);
    // The number of lines per notch is a setting of the platform, so it is asked for and not
    // written as a number.
    EXPECT_EQ(list.TopRow(), QApplication::wheelScrollLines());
}

TEST_F(Selection, ScrollBarsFollowTheListAndTheListFollowsThem)
{
    list.SetTopRow(6);
    // Delivers the events posted to the list now, so the scroll bar is up to date before it is
    // read.
    QCoreApplication::sendPostedEvents(&list);
    QScrollBar *bar = list.verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 15); // the last five rows fill the view
    EXPECT_EQ(bar->value(), 6);

    bar->setValue(11); // as a drag of the thumb would
    EXPECT_EQ(list.TopRow(), 11);
    list.Clear();
    QCoreApplication::sendPostedEvents(&list);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(list.TopRow(), 0);

    // An extent 300 pixels wider than the client area leaves room to scroll to 120.
    list.SetHorizontalExtent(list.ClientRect().right + 300);
    QCoreApplication::sendPostedEvents(&list);
    list.horizontalScrollBar()->setValue(120);
    // The list was cleared above and a row that does not exist has an empty rectangle, so one is
    // needed to show the shift.
    list.Add(1);
    EXPECT_EQ(list.RowRect(0).left, -120);
}

TEST_F(Selection, PaintsOnlyTheRowsInViewAndTheEmptyListsFocus)
{
    list.SetTopRow(7);
    QImage image(list.viewport()->size(), QImage::Format_RGB32);
    // Forgets rows drawn while the window was being shown, so only this rendering counts.
    list.drawn.clear();
    list.viewport()->render(&image);
    EXPECT_EQ(list.drawn, (std::vector<int>{7, 8, 9, 10, 11}));

    list.Clear();
    list.drawn.clear();
    list.viewport()->render(&image);
    // An empty list with focus asks for row -1, which stands for the focus mark alone; without
    // focus it draws nothing.
    EXPECT_EQ(list.drawn, std::vector<int>{-1});
    list.clearFocus();
    list.drawn.clear();
    list.viewport()->render(&image);
    EXPECT_TRUE(list.drawn.empty());
}

} // namespace
