// The list box itself, through a small sorted list of integers that it owns.
#include "platform/OwnerDrawListBox.h"

#include "tests/support/ListBoxTestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <vector>

namespace {

using platform::OwnerDrawListBox;

// The key alone decides the order, and the id tells records with equal keys apart. The pointer
// leads to the map that counts deletions by id.
struct Record {
    int key;
    int id;
    std::map<int, int> *deleted;
};

class RecordList : public OwnerDrawListBox {
public:
    explicit RecordList(Order order = Order::Sorted) : OwnerDrawListBox(order) { resize(200, 150); }
    // The list is emptied here because a virtual call made from the base destructor would no
    // longer reach this class's DeleteItem. The map is still alive at this point, as members are
    // destroyed after the body.
    ~RecordList() override { ResetContent(); }

    // A record that the list accepts belongs to it and is freed through DeleteItem. The result is
    // the index the record was put at.
    int Add(int key, int id) { return AddString(new Record{key, id, &deleted}); }
    // The index must be within the list: GetItemData gives null outside it, and this dereferences
    // the result unchecked.
    const Record &At(int index) const { return *static_cast<const Record *>(GetItemData(index)); }

    std::map<int, int> deleted;
    std::vector<int> drawn;

protected:
    // Nothing is painted; the ids are kept in call order, with -1 for the focus of an empty list.
    void DrawItem(const platform::DrawItemStruct &item) override { drawn.push_back(item.itemId); }
    void MeasureItem(platform::MeasureItemStruct &item) override { item.itemHeight = 10; }
    int CompareItem(const void *a, const void *b) const override
    {
        const int ka = static_cast<const Record *>(a)->key;
        const int kb = static_cast<const Record *>(b)->key;
        // Comparing instead of subtracting keeps keys that are far apart from overflowing.
        return ka < kb ? -1 : ka > kb ? 1 : 0;
    }
    void DeleteItem(void *item) override
    {
        auto *record = static_cast<Record *>(item);
        // The count comes first, since the pointer to the map lies in the record that is about to
        // be freed.
        ++(*record->deleted)[record->id];
        delete record;
    }
};

std::vector<int> Keys(const RecordList &list)
{
    std::vector<int> keys;
    for (int i = 0; i < list.GetCount(); ++i)
        keys.push_back(list.At(i).key);
    return keys;
}

TEST(OwnerDrawListBox, SortedInsertionKeepsEqualKeysInArrivalOrderAndTheSelectionOnItsItem)
{
    RecordList list;
    const int keys[] = {5, 1, 4, 1, 3};
    // The keys grow as 5, then 1 5, then 1 4 5, then 1 1 4 5, then 1 1 3 4 5: the second 1 lands
    // at index 1, behind its equal.
    const int positions[] = {0, 0, 1, 1, 2};
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(list.Add(keys[id], id), positions[id]) << "key " << keys[id];
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 1, 3, 4, 5}));
    // Ids 1 and 3 are the two records with key 1, in the order they were added.
    EXPECT_EQ(list.At(0).id, 1);
    EXPECT_EQ(list.At(1).id, 3);

    ASSERT_EQ(list.SetCurSel(3), 3); // key 4
    list.Add(2, 5);
    // Key 2 goes in at index 2, ahead of the selected item, whose index therefore moves from 3 to
    // 4. Key 9 goes in behind it and moves nothing.
    EXPECT_EQ(list.GetCurSel(), 4);
    EXPECT_EQ(list.At(list.GetCurSel()).key, 4);
    list.Add(9, 6);
    EXPECT_EQ(list.GetCurSel(), 4);
}

TEST(OwnerDrawListBox, UnsortedAppends)
{
    RecordList list(OwnerDrawListBox::Order::Unsorted);
    // The keys fall from 3 to 1, so a sorted list would put each new one at index 0 instead of at
    // the end.
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(list.Add(3 - id, id), id);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 2, 1}));
}

TEST(OwnerDrawListBox, EveryRemovalDeletesEachItemOnce)
{
    std::map<int, int> deleted;
    {
        RecordList list;
        for (int id = 0; id < 6; ++id)
            list.Add(id, id);
        list.SetCurSel(4);
        // The result is the number of items left. The removed item was ahead of the selection, so
        // index 4 becomes 3 and still means id 4.
        EXPECT_EQ(list.DeleteString(1), 5);
        EXPECT_EQ(list.GetCurSel(), 3);
        // Index 3 now holds id 4, the selected item, and deleting it leaves no selection.
        EXPECT_EQ(list.DeleteString(3), 4);
        EXPECT_EQ(list.GetCurSel(), -1);
        // Four items remain, so 4 is the first index past the end. A refused call deletes nothing,
        // as the counts below show.
        EXPECT_EQ(list.DeleteString(4), -1);
        EXPECT_EQ(list.DeleteString(-1), -1);
        EXPECT_EQ(list.deleted, (std::map<int, int>{{1, 1}, {4, 1}}));
        list.ResetContent();
        EXPECT_EQ(list.GetCount(), 0);
        testsupport::ExpectEachDestroyedOnce(list.deleted, 6);
        list.Add(7, 6);
        list.Add(8, 7);
        // The counts so far move to the outer map, which outlives the list and can be read after
        // its destructor has run.
        list.deleted.swap(deleted);
        // The two left are deleted by the destructor, into the map the records point at.
        for (int i = 0; i < list.GetCount(); ++i)
            const_cast<Record &>(list.At(i)).deleted = &deleted;
    }
    testsupport::ExpectEachDestroyedOnce(deleted, 8);
}

TEST(OwnerDrawListBox, SetCurSelClampsToNothingAndOutOfRangeReadsAreEmpty)
{
    RecordList list;
    list.Add(1, 0);
    EXPECT_EQ(list.SetCurSel(0), 0);
    // Index 1 is past the end of a list of one, and asking for it also drops the selection that
    // was at 0.
    EXPECT_EQ(list.SetCurSel(1), -1);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetItemData(1), nullptr);
    EXPECT_EQ(list.GetItemData(-1), nullptr);
    EXPECT_EQ(list.GetItemRect(1), platform::Rect{});
}

// Each test starts with a fresh list of 20 items whose index, key and id agree, shown with five
// rows in view and holding the focus.
class Selection : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.show();
        testsupport::SetClientHeight(list, 50); // five rows of ten pixels
        for (int id = 0; id < 20; ++id)
            list.Add(id, id);
        list.activateWindow();
        list.setFocus();
        // Keys reach the list only with the window active and the focus set. A failed ASSERT in
        // SetUp keeps the test body from running.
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
        list.SetCurSel(c.from);
        QSignalSpy spy(&list, &OwnerDrawListBox::selectionChanged);
        QTest::keyClick(&list, c.key);
        EXPECT_EQ(list.GetCurSel(), c.to) << "from " << c.from << " key " << c.key;
        // A key that cannot move the selection, such as Up at row 0, must not notify.
        EXPECT_EQ(spy.count(), c.to != c.from ? 1 : 0) << "from " << c.from << " key " << c.key;
        const int top = list.GetTopIndex();
        EXPECT_TRUE(top <= c.to && c.to < top + 5) << "selection " << c.to << " out of view at top " << top;
    }
}

TEST_F(Selection, ClicksSelectTheRowUnderThePointerAndSetCurSelStaysQuiet)
{
    QSignalSpy spy(&list, &OwnerDrawListBox::selectionChanged);
    list.SetCurSel(12);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(list.GetTopIndex(), 8); // scrolled so that 12 is the last row in view

    // With ten pixels to a row, y 25 lies in the third row in view, which is 8 + 2 = 10.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 25));
    EXPECT_EQ(list.GetCurSel(), 10);
    EXPECT_EQ(spy.count(), 1);
    // This point lies on row 8, so a right click that selected would show as a change from 10.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(list.GetCurSel(), 10);
    EXPECT_EQ(spy.count(), 1);

    // The last possible top row is 20 - 5 = 15, and 17 is brought back to it.
    list.SetTopIndex(17); // rows 15..19 in view, the range's end
    EXPECT_EQ(list.GetTopIndex(), 15);
    // y 49 is the last pixel of the fifth row, 15 + 4 = 19.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 49));
    EXPECT_EQ(list.GetCurSel(), 19);
    EXPECT_EQ(spy.count(), 2);
}

TEST(OwnerDrawListBox, ClickBelowTheLastRowSelectsNothing)
{
    RecordList shortList;
    shortList.show();
    shortList.Add(1, 0);
    QSignalSpy spy(&shortList, &OwnerDrawListBox::selectionChanged);
    // The only row covers y 0 to 9, so y 35 is empty space.
    QTest::mouseClick(shortList.viewport(), Qt::LeftButton, {}, QPoint(5, 35));
    EXPECT_EQ(shortList.GetCurSel(), -1);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(Selection, WheelScrollsByRows)
{
    const QPoint at(5, 5);
    // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user.
    QWheelEvent down(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &down);
    EXPECT_EQ(list.GetTopIndex(), QApplication::wheelScrollLines());
}

TEST_F(Selection, ScrollBarsFollowTheListAndTheListFollowsThem)
{
    list.SetTopIndex(6);
    // Events posted to the list are delivered before its scroll bars are read, here and after each
    // later change.
    QCoreApplication::sendPostedEvents(&list);
    QScrollBar *bar = list.verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 15); // the last five rows fill the view
    EXPECT_EQ(bar->value(), 6);

    bar->setValue(11); // as a drag of the thumb would
    EXPECT_EQ(list.GetTopIndex(), 11);
    list.ResetContent();
    QCoreApplication::sendPostedEvents(&list);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(list.GetTopIndex(), 0);

    // An extent 300 pixels wider than the client area leaves room to scroll sideways by 120.
    list.SetHorizontalExtent(list.GetClientRect().right + 300);
    QCoreApplication::sendPostedEvents(&list);
    list.horizontalScrollBar()->setValue(120);
    list.Add(1, 100);
    // Row rectangles are in view coordinates, so scrolling right by 120 puts the left edge at
    // -120.
    EXPECT_EQ(list.GetItemRect(0).left, -120);
}

TEST_F(Selection, PaintsOnlyTheRowsInViewAndTheEmptyListsFocus)
{
    list.SetTopIndex(7);
    QImage image(list.viewport()->size(), QImage::Format_RGB32);
    list.drawn.clear();
    list.viewport()->render(&image);
    EXPECT_EQ(list.drawn, (std::vector<int>{7, 8, 9, 10, 11}));

    list.ResetContent();
    list.drawn.clear();
    list.viewport()->render(&image);
    // An empty list with the focus gets one draw call with id -1; once the focus is gone it gets
    // none.
    EXPECT_EQ(list.drawn, std::vector<int>{-1});
    list.clearFocus();
    list.drawn.clear();
    list.viewport()->render(&image);
    EXPECT_TRUE(list.drawn.empty());
}

TEST(OwnerDrawListBox, DestroyWindowDeletesTheItemsAndRefusesNewOnes)
{
    RecordList list;
    list.Add(1, 0);
    list.DestroyWindow();
    EXPECT_FALSE(list.IsWindow());
    testsupport::ExpectEachDestroyedOnce(list.deleted, 1);
    auto *refused = new Record{2, 1, &list.deleted};
    // A refused record stays with the caller, which has to free it. That is done directly, so the
    // map does not count it.
    EXPECT_EQ(list.AddString(refused), -1);
    delete refused;
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
