/*
 * Checks a table widget that lists heap blocks, both through its accessors and by reading pixels
 * of what it paints. Records go in as a shared, read-only vector, either made up from invented
 * addresses or walked from a real heap, and the tests then read back order, texts, selection and
 * column positions. The painting tests share a fixture that shows the list in a window with fixed
 * colours and renders its viewport to an image, whose coordinates are those of the row rectangles.
 * They depend on the window being active, since focus changes what is drawn, and many move the
 * focus to a button before sampling.
 */
#include "views/AllocationList.h"

#include "heap/BlockList.h"
#include "heap/MyHeap.h"
#include "resources/Text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Turns a made-up number into a block address. The results are compared, looked up and printed
// here but never dereferenced, so they need not point at memory.
void *Address(std::uintptr_t value) { return reinterpret_cast<void *>(value); }

// Reads the addresses back in display order, row 0 first, which is what the ordering test
// compares.
std::vector<void *> Addresses(const AllocationList &list)
{
    std::vector<void *> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Record(i)->data);
    return out;
}

// Hands the list a complete new set of records, replacing the previous one. The vector is moved
// into a shared const object, the form SetBlocks takes, so the caller's records may come in any
// order and need not outlive the call.
void Show(AllocationList &list, std::vector<BlockInfo> records)
{
    list.SetBlocks(std::make_shared<const std::vector<BlockInfo>>(std::move(records)));
}

TEST(AllocationList, ItemsComeOutInAddressOrderFromAnyInsertionOrder)
{
    // The top address sorts last: the comparison is unsigned.
    const std::array<std::uintptr_t, 4> sorted = {0x1000, 0x1010, 0x7fff0000, UINTPTR_MAX - 15};
    // Starts ascending because next_permutation returns false once it wraps round to the sorted
    // order; from here the loop covers all 4! = 24 insertion orders.
    std::array<std::size_t, 4> order = {0, 1, 2, 3};
    do {
        AllocationList list;
        std::vector<BlockInfo> records;
        for (std::size_t i : order)
            records.push_back(BlockInfo{Address(sorted[i]), 4, 1});
        Show(list, records);
        std::vector<void *> expected;
        for (std::uintptr_t a : sorted)
            expected.push_back(Address(a));
        EXPECT_EQ(Addresses(list), expected) << "inserted as " << order[0] << order[1] << order[2] << order[3];
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(AllocationList, CompareAddressesBothWays)
{
    // The fields are address, size and requested bytes, and a block with 0 requested is a free
    // one. The high address has its top bit set, so a signed comparison would put it below 0x1000
    // and swap the first two results.
    const BlockInfo low{Address(0x1000), 4, 1};
    const BlockInfo high{Address(UINTPTR_MAX - 15), 968, 0};
    // Same address as the first record but another size and state: the result must still be 0, as
    // only the address counts.
    const BlockInfo lowAgain{Address(0x1000), 8, 0};
    EXPECT_EQ(BlockListModel::CompareAddresses(low, high), -1);
    EXPECT_EQ(BlockListModel::CompareAddresses(high, low), 1);
    EXPECT_EQ(BlockListModel::CompareAddresses(low, lowAgain), 0);
}

TEST(AllocationList, FreshHeapThenOneByte)
{
    MyHeap *heap = CreateMyHeap(1024);
    ASSERT_NE(heap, nullptr);
    AllocationList list;
    list.SetBlocks(WalkBlocks(heap));
    // The first block's data starts after the 28-byte heap header and its own 12-byte block
    // header, 28 + 12 = 40. That leaves 1024 - 40 = 984 bytes in the single free block.
    void *first = reinterpret_cast<char *>(heap) + 40;
    using Texts = AllocationList::ColumnTexts;
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ItemTexts(0), (Texts{resources::FormatText("%p ", first), "984 ", "0 ", "Free"}));

    // One byte is rounded up to 4, and the rest is split off behind a new 12-byte header: its data
    // starts at 40 + 4 + 12 = 56 and its size is 984 - 4 - 12 = 968.
    void *p = AllocateMyHeap(heap, 1);
    ASSERT_EQ(p, first);
    list.SetBlocks(WalkBlocks(heap));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ItemTexts(0), (Texts{resources::FormatText("%p ", first), "4 ", "1 ", "Allocated"}));
    EXPECT_EQ(list.ItemTexts(1), (Texts{resources::FormatText("%p ", reinterpret_cast<char *>(heap) + 56),
                                        "968 ", "0 ", "Free"}));
    EXPECT_EQ(list.ItemTexts(2), Texts{}) << "out of range";
    // Two hex digits for each byte of a pointer plus the trailing blank, 17 characters with 8-byte
    // pointers, so addresses keep one length whatever their value.
    EXPECT_EQ(list.ItemTexts(0)[AllocationList::kAddress].size(), 2 * sizeof(void *) + 1);
    FreeMyHeap(heap);
}

TEST(AllocationList, SelectByAddress)
{
    AllocationList list;
    // Connected before the first selection call so that it counts every emission; selecting from
    // code must leave it at 0.
    QSignalSpy notified(&list, &AllocationList::selectionChangedByUser);
    EXPECT_EQ(list.SelectByAddress(Address(0x1000)), -1) << "empty list";
    EXPECT_EQ(list.Selected(), -1);

    Show(list, {{Address(0x1000), 4, 1}, {Address(0x1010), 4, 1}, {Address(0x1020), 4, 1}});
    EXPECT_EQ(list.SelectByAddress(Address(0x1020)), 2) << "last block";
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.SelectByAddress(Address(0x1000)), 0);
    EXPECT_EQ(list.Selected(), 0);
    // 0x1008 lies between two listed blocks, so this fails if the lookup settles for the nearest
    // address instead of an exact match.
    EXPECT_EQ(list.SelectByAddress(Address(0x1008)), -1) << "no block there";
    EXPECT_EQ(list.Selected(), -1) << "an unknown address clears the selection";
    EXPECT_EQ(notified.count(), 0) << "the window updates its own controls";
}

TEST(AllocationList, NamesItsClassAndItsBase)
{
    AllocationList list;
    // The meta-object gives this name only if the class has its own Q_OBJECT macro; without it the
    // name of the nearest base that has one would come back.
    EXPECT_STREQ(list.metaObject()->className(), "AllocationList");
    EXPECT_TRUE(list.inherits("QTableView"));
}

// A window with the list and a button to take the focus away, in known colours and a font
// without antialiasing so that text pixels carry the text colour exactly.
class ColouredList : public ::testing::Test {
protected:
    // All have alpha 0xff because pixels read from a Format_RGB32 image come back opaque, and the
    // tests compare whole QRgb values.
    static constexpr QRgb kHighlight = 0xff0000c8, kHighlightText = 0xff00ff00, kButtonFace = 0xffc0c0c0,
                          kWindowText = 0xff000080, kWindow = 0xffffffff, kGrayText = 0xff808080;

    void SetUp() override
    {
        QPalette palette;
        palette.setColor(QPalette::Highlight, QColor(kHighlight));
        palette.setColor(QPalette::HighlightedText, QColor(kHighlightText));
        palette.setColor(QPalette::Button, QColor(kButtonFace));
        palette.setColor(QPalette::Text, QColor(kWindowText));
        palette.setColor(QPalette::Base, QColor(kWindow));
        // Has to follow the plain Text call above, which sets the colour for every group, the
        // disabled one included.
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(kGrayText));
        window.setPalette(palette);
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        font.setStyleStrategy(QFont::NoAntialias);
        window.setFont(font);
        auto *layout = new QVBoxLayout(&window);
        // Adding the widgets to the layout makes them children of the window, which deletes them;
        // the fixture's pointers do not own them.
        layout->addWidget(list = new AllocationList);
        layout->addWidget(button = new QPushButton("Free"));
        window.resize(400, 200);
        window.show();
        window.activateWindow();
        // A widget has focus only in an active window, so the focus checks would fail without this
        // wait. A failure here is fatal and keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Paints the viewport alone, without headings or frame, so y = 0 is the top of the first row.
    // render() draws at once, so a change made just before the call shows without running the
    // event loop.
    QImage Render()
    {
        QWidget *viewport = list->viewport();
        QImage image(viewport->size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(1);
        viewport->render(&image);
        return image;
    }

    // The fill at the right end of the row and whether the text colour occurs in the row.
    void ExpectRow(const QImage &image, int index, QRgb fill, QRgb text, const char *what)
    {
        const QRect r = list->RowRect(index);
        // Sampled one pixel in from the right and top edges, so that an outline along the row's
        // border is not taken for its fill.
        EXPECT_EQ(image.pixel(image.width() - 2, r.top() + 1), fill) << what << ": fill";
        bool textSeen = false;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = 0; x < image.width(); ++x)
                textSeen = textSeen || image.pixel(x, y) == text;
        EXPECT_TRUE(textSeen) << what << ": text colour";
    }

    QWidget window;
    AllocationList *list = nullptr;
    QPushButton *button = nullptr;
};

TEST_F(ColouredList, ColoursFollowSelectionFocusAndEnabling)
{
    Show(*list, {{Address(0x1000), 4, 1}, {Address(0x1010), 968, 0}});
    list->Select(0);

    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    QImage image = Render();
    ExpectRow(image, 0, kHighlight, kHighlightText, "selected, focused");
    ExpectRow(image, 1, kWindow, kWindowText, "not selected");

    button->setFocus();
    // The row stays selected but must change from the highlight colours to the button face with
    // ordinary text.
    ASSERT_FALSE(list->hasFocus());
    ExpectRow(Render(), 0, kButtonFace, kWindowText, "selected, focus on a button");

    list->setEnabled(false);
    image = Render();
    ExpectRow(image, 0, kGrayText, kWindowText, "selected, disabled");
    ExpectRow(image, 1, kButtonFace, kGrayText, "not selected, disabled");
}

TEST_F(ColouredList, ColumnLinesAtTheStopsOfTheFont)
{
    Show(*list, {{Address(0x1000), 4, 1}, {Address(0x1010), 1234567, 0}}); // wider than six digits
    button->setFocus(); // no focus rectangle over the line ends
    const QImage image = Render();
    QFont numbers = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The fixture sets its font in pixels, so pixelSize() gives a real size here; for a font set
    // in points it would be -1.
    numbers.setPixelSize(list->font().pixelSize());
    const QFontMetrics metrics(numbers);
    // Addresses print at one length, so a null pointer measures the column as well as any other;
    // the second blank is the gap before the line.
    const int x1 = metrics.horizontalAdvance(resources::FormatText("%p  ", nullptr));
    // The number columns widen to the widest number shown: seven digits here.
    const int x2 = x1 + metrics.horizontalAdvance("0000000  ");
    for (int index : {0, 1}) {
        const QRect r = list->RowRect(index);
        for (int x : {x1, x2}) {
            EXPECT_EQ(image.pixel(x, r.top()), 0xff000000u) << "row " << index << " line at " << x;
            EXPECT_EQ(image.pixel(x, r.bottom()), 0xff000000u) << "row " << index << " line at " << x;
        }
        // The pixel just right of the line must not be black, or the line is wider than one pixel.
        EXPECT_NE(image.pixel(x2 + 1, r.top()), 0xff000000u) << "one pixel wide";
    }
}

// Hex letters are wider than zeros in a proportional font; the numbers' font gives every digit
// one width, so no address, however it is spelt, runs past the row's left edge.
TEST_F(ColouredList, EveryAddressShowsItsLeadingDigit)
{
    const std::uintptr_t addresses[] = {0x1000, static_cast<std::uintptr_t>(0xDDDDDDDDDDDDDDD0ull),
                                        static_cast<std::uintptr_t>(0xABCDEFABCDEFABC0ull), UINTPTR_MAX - 15};
    std::vector<BlockInfo> records;
    for (std::uintptr_t a : addresses)
        records.push_back(BlockInfo{Address(a), 999999, 999999});
    Show(*list, records);
    button->setFocus();
    const QImage image = Render();
    for (int index = 0; index < list->Count(); ++index) {
        const QRect r = list->RowRect(index);
        int ink = 0;
        // Adds 1 for each pixel of the leftmost column that is not background; a leading digit
        // pushed past the edge would leave some there.
        for (int y = r.top(); y <= r.bottom(); ++y)
            ink += image.pixel(0, y) != kWindow;
        EXPECT_EQ(ink, 0) << list->ItemTexts(index)[AllocationList::kAddress].toStdString() << " reaches the edge";
    }
}

// A 4 GiB heap has sizes of ten digits: they widen their columns instead of running over the
// address, the window's width for the list stays what six digits need, and the rows scroll.
TEST_F(ColouredList, TenDigitSizesKeepClearOfTheAddressColumn)
{
    // Taken while the list is still empty, then compared after ten-digit sizes have widened the
    // columns.
    const int widthBefore = list->WidthForColumns();
    Show(*list, {{Address(0x1000), 4294967295u, 4294967295u}, {Address(0x1010), 4, 1}});
    button->setFocus();
    const QImage image = Render();
    // A copy, because the last check compares these stops with those of a later refill.
    const AllocationList::Columns columns = list->ColumnStops();
    const QRect r = list->RowRect(0);
    // Nothing but the line at the address column's stop between it and the size's first digit.
    for (int x = columns.x1 + 1; x < columns.x1 + columns.digitWidth; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            ASSERT_EQ(image.pixel(x, y), kWindow) << "ink at " << x << "," << y;
    EXPECT_GE(columns.x2 - columns.x1, 11 * columns.digitWidth) << "ten digits and a blank";
    EXPECT_EQ(list->WidthForColumns(), widthBefore);
    EXPECT_GE(r.width(), columns.rowWidth);

    Show(*list, {{Address(0x1000), 4, 1}});
    EXPECT_LT(list->ColumnStops().x2, columns.x2) << "back to six digits";
}

// The headings stand in a row of their own above the rows, inside the frame, each starting at
// its column; they are no row, so the rows are counted, selected and read as before.
TEST_F(ColouredList, HeadingsStandAboveTheRowsAtTheirColumns)
{
    Show(*list, {{Address(0x1000), 4, 1}, {Address(0x1010), 968, 0}});
    QHeaderView *found = nullptr;
    // A table view owns a vertical header as well as the horizontal one; the visible one is the
    // row of headings.
    for (QHeaderView *header : list->findChildren<QHeaderView *>())
        found = header->isVisible() ? header : found;
    ASSERT_NE(found, nullptr);
    const QRect rows = list->viewport()->geometry();
    const QRect row = found->geometry();
    // QRect::bottom() is the last row of pixels inside the rectangle, so the row below it is
    // bottom() + 1. Both rectangles are in the list's coordinates.
    EXPECT_EQ(row.bottom() + 1, rows.top()) << "directly above the rows, not over them";
    EXPECT_EQ(row.left(), rows.left());
    EXPECT_GE(row.top(), list->frameWidth());
    QStringList texts;
    for (int i = 0; i < found->count(); ++i)
        texts << found->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(texts, QStringList({"Address", "Size", "Requested", "State"}));
    const AllocationList::Columns &columns = list->ColumnStops();
    EXPECT_EQ(found->sectionPosition(1), columns.x1);
    EXPECT_EQ(found->sectionPosition(2), columns.x2);
    EXPECT_EQ(found->sectionPosition(3), columns.x3);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->RowRect(0).top(), 0);
}

TEST_F(ColouredList, HoverAndMarksFollowTheirBlocksThroughARefill)
{
    const BlockInfo a{Address(0x1000), 4, 1}, b{Address(0x1010), 4, 1}, c{Address(0x1020), 4, 1};
    Show(*list, {a, b, c});
    list->SetHoverAddress(b.data);
    // 0x9999 belongs to no block in the list, so marking an address without a row must leave the
    // other rows as they are.
    list->SetMarkedAddresses({c.data, Address(0x9999)});
    button->setFocus();

    struct Row {
        const void *address;
        bool tinted;
        bool outlined;
    };
    // Finds each row by its block's address, not by a fixed index, so the same expectations hold
    // before and after rows move. The tint is sampled inside the row at width - 4, top + 2, clear
    // of the outline, which is sampled on the right and top edges.
    auto expectRows = [&](std::initializer_list<Row> rows, const char *when) {
        const QImage image = Render();
        for (const Row &row : rows) {
            int index = -1;
            for (int i = 0; i < list->Count(); ++i)
                index = list->Record(i)->data == row.address ? i : index;
            ASSERT_GE(index, 0) << when;
            const int top = list->RowRect(index).top();
            const QRgb inside = image.pixel(image.width() - 4, top + 2);
            EXPECT_EQ(inside != kWindow, row.tinted) << when << ", row " << index << ": tint";
            EXPECT_EQ(image.pixel(image.width() - 1, top + 2) == kHighlight, row.outlined)
                << when << ", row " << index << ": outline";
            EXPECT_EQ(image.pixel(image.width() - 4, top) == kHighlight, row.outlined)
                << when << ", row " << index << ": outline";
        }
    };
    expectRows({{a.data, false, false}, {b.data, true, false}, {c.data, false, true}}, "marked");
    EXPECT_EQ(list->HoverAddress(), b.data);
    EXPECT_TRUE(list->IsMarked(c.data));
    EXPECT_FALSE(list->IsMarked(a.data));

    // A refill with a new block in front moves every row down; the marks stay on their blocks.
    Show(*list, {BlockInfo{Address(0x800), 4, 1}, a, b, c});
    // Block b was in row 1 and is now in row 2, and c went from 2 to 3; a tint or outline kept by
    // row number would show on the wrong block.
    expectRows({{a.data, false, false}, {b.data, true, false}, {c.data, false, true}}, "after the refill");

    list->SetHoverAddress(nullptr);
    list->SetMarkedAddresses({});
    expectRows({{b.data, false, false}, {c.data, false, false}}, "cleared");
}

// Rows drawn again from what an earlier paint kept show what a list painting them for the
// first time shows, pixel for pixel, after a refill changes one row's values or a font change.
TEST_F(ColouredList, RowsPaintedAgainMatchRowsPaintedFirst)
{
    // Renders the list and cuts the image down to its rows, leaving out the empty area below them.
    auto rows = [](AllocationList &shown) {
        QWidget *viewport = shown.viewport();
        QImage image(viewport->size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(1);
        viewport->render(&image);
        return image.copy(0, 0, image.width(), shown.Count() * shown.RowHeight());
    };
    QFont larger = list->font();
    larger.setPixelSize(15);
    const BlockInfo a{Address(0x1000), 4, 1}, b{Address(0x1010), 4, 1}, c{Address(0x1020), 4, 1};
    struct Case {
        const char *what;
        std::vector<BlockInfo> after;
        bool newFont;
    };
    const Case cases[] = {
        {"a size changes", {a, BlockInfo{b.data, 40, 1}, c}, false},
        {"a block is freed", {a, BlockInfo{b.data, 4, 0}, c}, false},
        {"a block moves", {a, BlockInfo{Address(0x1018), 4, 1}, c}, false},
        {"the font changes", {a, b, c}, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // Undoes the larger font that an earlier case may have set.
        list->setFont(window.font());
        Show(*list, {a, b, c});
        // The image is dropped on purpose: this paint gives the list something to keep from the
        // old rows before they change.
        rows(*list);
        if (test.newFont)
            list->setFont(larger);
        Show(*list, test.after);
        // A list of its own, so that nothing it draws was kept from the rows before.
        auto fresh = std::make_unique<AllocationList>(&window);
        fresh->setFont(list->font());
        // The new list is a child of the window but not in its layout, so it has to be given the
        // same size by hand for the images to be comparable.
        fresh->setGeometry(list->geometry());
        fresh->show();
        QApplication::processEvents();
        Show(*fresh, test.after);
        ASSERT_EQ(list->viewport()->width(), fresh->viewport()->width());
        // All three rows must fit in both viewports: copy() fills what lies outside an image with
        // blank pixels, and those would match without anything having been painted.
        ASSERT_GE(std::min(list->viewport()->height(), fresh->viewport()->height()), 3 * list->RowHeight());
        const QImage again = rows(*list), first = rows(*fresh);
        EXPECT_EQ(again, first);
    }
}

TEST_F(ColouredList, EmptyFocusedListShowsOneFocusRectangle)
{
    // No records are set, so there is no row to carry the focus; the rectangle must still appear,
    // one row high from y = 0 to height - 1.
    list->setFocus();
    const QImage image = Render();
    const int height = list->RowHeight();
    auto rowHasOtherThanWindow = [&](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWindow)
                return true;
        return false;
    };
    EXPECT_TRUE(rowHasOtherThanWindow(0)) << "top edge of the focus rectangle";
    EXPECT_TRUE(rowHasOtherThanWindow(height - 1)) << "bottom edge";
    EXPECT_FALSE(rowHasOtherThanWindow(height + 1)) << "window colour below";
}

} // namespace
