// The two lists of rows behave as one list box: the event log's owner-drawn list box and the
// row table the allocation list is built on, each through a small list of integers kept in key
// order. What differs between them (how rows are added and drawn, how a rectangle is given, what
// the empty list's focus looks like) is in the two lists below; every case runs on both.
#include "log/OwnerDrawListBox.h"
#include "views/RowTable.h"

#include "tests/support/ListBoxTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Where a key goes among keys kept in order: after equal keys.
int InsertKey(std::vector<int> &keys, int key)
{
    const auto at = std::upper_bound(keys.begin(), keys.end(), key);
    const int position = static_cast<int>(at - keys.begin());
    keys.insert(at, key);
    return position;
}

// The owner-drawn list box, whose derived class holds the rows and draws them; an empty list
// asks it to draw the focus rectangle as row -1.
class RecordListBox : public OwnerDrawListBox {
public:
    static constexpr auto kSelectionChanged = &OwnerDrawListBox::selectionChanged;

    RecordListBox() { resize(200, 150); }

    int Add(int key)
    {
        const int position = InsertKey(keys, key);
        RowInserted(position);
        return position;
    }
    void Clear() override
    {
        OwnerDrawListBox::Clear();
        keys.clear();
    }
    int Rows() const { return Count(); }
    bool RowRectIsEmpty(int row) { return RowRect(row) == Rect{}; }
    int RowLeft(int row) { return RowRect(row).left; }
    void WidenRowsBy(int pixels) { SetHorizontalExtent(ClientRect().right + pixels); }
    void ExpectEmptyListFocus(const QImage &, bool shown) const
    {
        EXPECT_EQ(drawn, shown ? std::vector<int>{-1} : std::vector<int>{});
    }

    std::vector<int> keys;
    std::vector<int> drawn;

protected:
    void DrawRow(const RowPaint &item) override { drawn.push_back(item.row); }
    void MeasureRow(RowMeasure &item) override { item.height = 10; }
};

// Notes the rows it is asked to paint.
class RecordingDelegate : public QAbstractItemDelegate {
public:
    // The view does not own its delegate: the parent does.
    RecordingDelegate(std::vector<int> &drawn, QObject *parent) : QAbstractItemDelegate(parent), drawn_(drawn) {}
    void paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        drawn_.push_back(index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {10, 10}; }

private:
    std::vector<int> &drawn_;
};

// The row table on a model of one column, its delegate drawing the rows; an empty list draws
// the focus rectangle over its first row itself, and no row.
class RecordTable : public RowTable {
public:
    static constexpr auto kSelectionChanged = &RowTable::selectionChangedByUser;

    RecordTable()
    {
        SetRowModel(&model);
        setItemDelegate(new RecordingDelegate(drawn, this));
        SetRowHeight(10);
        resize(200, 150);
    }

    int Add(int key)
    {
        const int position = InsertKey(keys, key);
        model.insertRow(position, new QStandardItem(QString::number(key)));
        return position;
    }
    void Clear()
    {
        model.setRowCount(0);
        keys.clear();
    }
    int Rows() const { return RowCount(); }
    bool RowRectIsEmpty(int row) const { return RowRect(row).isEmpty(); }
    int RowLeft(int row) const { return RowRect(row).left(); }
    void WidenRowsBy(int pixels) { SetRowWidth(viewport()->width() + pixels); }
    void ExpectEmptyListFocus(const QImage &image, bool shown) const
    {
        EXPECT_TRUE(drawn.empty());
        const QRgb window = palette().color(QPalette::Base).rgb();
        int ink = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != window;
        if (shown)
            EXPECT_GT(ink, 0) << "no focus rectangle in the first row";
        else
            EXPECT_EQ(ink, 0) << "a focus rectangle without the focus";
    }

    std::vector<int> keys;
    std::vector<int> drawn;
    QStandardItemModel model{0, 1};
};

using Lists = ::testing::Types<RecordListBox, RecordTable>;

struct ListName {
    template <typename List>
    static std::string GetName(int)
    {
        return std::is_same_v<List, RecordListBox> ? "OwnerDrawListBox" : "RowTable";
    }
};

template <typename List>
class RowList : public ::testing::Test {};
TYPED_TEST_SUITE(RowList, Lists, ListName);

TYPED_TEST(RowList, InsertedRowsLeaveTheSelectionOnTheRowItMarked)
{
    TypeParam list;
    for (int key : {10, 20, 30, 40})
        list.Add(key);
    ASSERT_EQ(list.Select(2), 2); // key 30
    list.Add(15);
    EXPECT_EQ(list.Selected(), 3);
    list.Add(50);
    EXPECT_EQ(list.Selected(), 3);
    EXPECT_EQ(list.keys[static_cast<std::size_t>(list.Selected())], 30);
    EXPECT_EQ(list.Rows(), 6);

    list.Clear();
    EXPECT_EQ(list.Rows(), 0);
    EXPECT_EQ(list.Selected(), -1);
}

TYPED_TEST(RowList, SetCurSelClampsToNothingAndOutOfRangeRectsAreEmpty)
{
    TypeParam list;
    list.Add(1);
    EXPECT_EQ(list.Select(0), 0);
    EXPECT_EQ(list.Select(1), -1);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_TRUE(list.RowRectIsEmpty(1));
    EXPECT_TRUE(list.RowRectIsEmpty(-1));
}

TYPED_TEST(RowList, ClickBelowTheLastRowSelectsNothing)
{
    TypeParam shortList;
    shortList.show();
    shortList.Add(1);
    QSignalSpy spy(&shortList, TypeParam::kSelectionChanged);
    QTest::mouseClick(shortList.viewport(), Qt::LeftButton, {}, QPoint(5, 35));
    EXPECT_EQ(shortList.Selected(), -1);
    EXPECT_EQ(spy.count(), 0);
}

// Twenty rows, five of them in view, the list shown with the focus.
template <typename List>
class RowListSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        list_.show();
        testsupport::SetClientHeight(list_, 50); // five rows of ten pixels
        for (int key = 0; key < 20; ++key)
            list_.Add(key);
        list_.activateWindow();
        list_.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list_));
        ASSERT_TRUE(list_.hasFocus());
    }
    List list_;
};
TYPED_TEST_SUITE(RowListSelection, Lists, ListName);

TYPED_TEST(RowListSelection, KeysMoveTheSelectionAndNotify)
{
    auto &list = this->list_;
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
        QSignalSpy spy(&list, TypeParam::kSelectionChanged);
        QTest::keyClick(&list, c.key);
        EXPECT_EQ(list.Selected(), c.to) << "from " << c.from << " key " << c.key;
        EXPECT_EQ(spy.count(), c.to != c.from ? 1 : 0) << "from " << c.from << " key " << c.key;
        const int top = list.TopRow();
        EXPECT_TRUE(top <= c.to && c.to < top + 5) << "selection " << c.to << " out of view at top " << top;
    }
}

TYPED_TEST(RowListSelection, ClicksSelectTheRowUnderThePointerAndSetCurSelStaysQuiet)
{
    auto &list = this->list_;
    QSignalSpy spy(&list, TypeParam::kSelectionChanged);
    list.Select(12);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(list.TopRow(), 8); // scrolled so that 12 is the last row in view

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 25));
    EXPECT_EQ(list.Selected(), 10);
    EXPECT_EQ(spy.count(), 1);
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(list.Selected(), 10);
    EXPECT_EQ(spy.count(), 1);

    list.SetTopRow(17); // rows 15..19 in view, the range's end
    EXPECT_EQ(list.TopRow(), 15);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 49));
    EXPECT_EQ(list.Selected(), 19);
    EXPECT_EQ(spy.count(), 2);
}

TYPED_TEST(RowListSelection, WheelScrollsByRows)
{
    auto &list = this->list_;
    const QPoint at(5, 5);
    QWheelEvent down(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &down);
    EXPECT_EQ(list.TopRow(), QApplication::wheelScrollLines());
}

TYPED_TEST(RowListSelection, ScrollBarsFollowTheListAndTheListFollowsThem)
{
    auto &list = this->list_;
    list.SetTopRow(6);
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

    list.WidenRowsBy(300);
    QCoreApplication::sendPostedEvents(&list);
    list.horizontalScrollBar()->setValue(120);
    list.Add(1);
    EXPECT_EQ(list.RowLeft(0), -120);
}

TYPED_TEST(RowListSelection, PaintsOnlyTheRowsInViewAndTheEmptyListsFocus)
{
    auto &list = this->list_;
    list.SetTopRow(7);
    QImage image(list.viewport()->size(), QImage::Format_RGB32);
    list.drawn.clear();
    list.viewport()->render(&image);
    EXPECT_EQ(list.drawn, (std::vector<int>{7, 8, 9, 10, 11}));

    list.Clear();
    list.drawn.clear();
    image.fill(Qt::black);
    list.viewport()->render(&image);
    list.ExpectEmptyListFocus(image, true);
    list.clearFocus();
    list.drawn.clear();
    image.fill(Qt::black);
    list.viewport()->render(&image);
    list.ExpectEmptyListFocus(image, false);
}

} // namespace
