#include "views/AllocationList.h"

#include "heap/MyHeap.h"
#include "resources/Text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

void *Address(std::uintptr_t value) { return reinterpret_cast<void *>(value); }

std::vector<void *> Addresses(const AllocationList &list)
{
    std::vector<void *> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetItemData(i)->data);
    return out;
}

TEST(AllocationList, ItemsComeOutInAddressOrderFromAnyInsertionOrder)
{
    // The top address sorts last: the comparison is unsigned.
    const std::array<std::uintptr_t, 4> sorted = {0x1000, 0x1010, 0x7fff0000, UINTPTR_MAX - 15};
    std::array<std::size_t, 4> order = {0, 1, 2, 3};
    do {
        AllocationList list;
        for (std::size_t i : order)
            list.AddString(BlockInfo{Address(sorted[i]), 4, 1});
        std::vector<void *> expected;
        for (std::uintptr_t a : sorted)
            expected.push_back(Address(a));
        EXPECT_EQ(Addresses(list), expected) << "inserted as " << order[0] << order[1] << order[2] << order[3];
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(AllocationList, CompareItemBothWays)
{
    const BlockInfo low{Address(0x1000), 4, 1};
    const BlockInfo high{Address(UINTPTR_MAX - 15), 968, 0};
    const BlockInfo lowAgain{Address(0x1000), 8, 0};
    EXPECT_EQ(AllocationList::CompareItem(low, high), -1);
    EXPECT_EQ(AllocationList::CompareItem(high, low), 1);
    EXPECT_EQ(AllocationList::CompareItem(low, lowAgain), 0);
}

bool AddToList(const BlockInfo *info, void *context)
{
    static_cast<AllocationList *>(context)->AddString(*info);
    return true;
}

TEST(AllocationList, FreshHeapThenOneByte)
{
    MyHeap *heap = CreateMyHeap(1024);
    ASSERT_NE(heap, nullptr);
    AllocationList list;
    WalkMyHeap(heap, AddToList, &list);
    void *first = reinterpret_cast<char *>(heap) + 40;
    using Texts = AllocationList::ColumnTexts;
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.ItemTexts(0), (Texts{resources::FormatText("%p ", first), "984 ", "0 ", "Free"}));

    void *p = AllocateMyHeap(heap, 1);
    ASSERT_EQ(p, first);
    list.ResetContent();
    WalkMyHeap(heap, AddToList, &list);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.ItemTexts(0), (Texts{resources::FormatText("%p ", first), "4 ", "1 ", "Allocated"}));
    EXPECT_EQ(list.ItemTexts(1), (Texts{resources::FormatText("%p ", reinterpret_cast<char *>(heap) + 56),
                                        "968 ", "0 ", "Free"}));
    EXPECT_EQ(list.ItemTexts(2), Texts{}) << "out of range";
    EXPECT_EQ(list.ItemTexts(0)[AllocationList::kAddress].size(), 2 * sizeof(void *) + 1);
    FreeMyHeap(heap);
}

TEST(AllocationList, SelectByAddress)
{
    AllocationList list;
    QSignalSpy notified(&list, &platform::OwnerDrawListBox::selectionChanged);
    EXPECT_EQ(list.SelectByAddress(Address(0x1000)), -1) << "empty list";
    EXPECT_EQ(list.GetCurSel(), -1);

    for (std::uintptr_t a : {0x1000, 0x1010, 0x1020})
        list.AddString(BlockInfo{Address(a), 4, 1});
    EXPECT_EQ(list.SelectByAddress(Address(0x1020)), 2) << "last block";
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.SelectByAddress(Address(0x1000)), 0);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(list.SelectByAddress(Address(0x1008)), -1) << "no block there";
    EXPECT_EQ(list.GetCurSel(), -1) << "an unknown address clears the selection";
    EXPECT_EQ(notified.count(), 0) << "the window updates its own controls";
}

TEST(AllocationList, NamesItsClassAndItsBase)
{
    AllocationList list;
    EXPECT_STREQ(list.metaObject()->className(), "AllocationList");
    EXPECT_TRUE(list.inherits("platform::OwnerDrawListBox"));
}

// A window with the list and a button to take the focus away, in known colours and a font
// without antialiasing so that text pixels carry the text colour exactly.
class ColouredList : public ::testing::Test {
protected:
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
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(kGrayText));
        window.setPalette(palette);
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        font.setStyleStrategy(QFont::NoAntialias);
        window.setFont(font);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list = new AllocationList);
        layout->addWidget(button = new QPushButton("Free"));
        window.resize(400, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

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
        const platform::Rect r = list->GetItemRect(index);
        EXPECT_EQ(image.pixel(image.width() - 2, r.top + 1), fill) << what << ": fill";
        bool textSeen = false;
        for (int y = r.top; y < r.bottom; ++y)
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
    list->AddString(BlockInfo{Address(0x1000), 4, 1});
    list->AddString(BlockInfo{Address(0x1010), 968, 0});
    list->SetCurSel(0);

    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    QImage image = Render();
    ExpectRow(image, 0, kHighlight, kHighlightText, "selected, focused");
    ExpectRow(image, 1, kWindow, kWindowText, "not selected");

    button->setFocus();
    ASSERT_FALSE(list->hasFocus());
    ExpectRow(Render(), 0, kButtonFace, kWindowText, "selected, focus on a button");

    list->setEnabled(false);
    image = Render();
    ExpectRow(image, 0, kGrayText, kWindowText, "selected, disabled");
    ExpectRow(image, 1, kButtonFace, kGrayText, "not selected, disabled");
}

TEST_F(ColouredList, ColumnLinesAtTheStopsOfTheFont)
{
    list->AddString(BlockInfo{Address(0x1000), 4, 1});
    list->AddString(BlockInfo{Address(0x1010), 1234567, 0}); // wider than its column
    button->setFocus(); // no focus rectangle over the line ends
    const QImage image = Render();
    QFont numbers = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    numbers.setPixelSize(list->font().pixelSize());
    const QFontMetrics metrics(numbers);
    const int x1 = metrics.horizontalAdvance(resources::FormatText("%p  ", nullptr));
    const int x2 = x1 + metrics.horizontalAdvance("000000  ");
    for (int index : {0, 1}) {
        const platform::Rect r = list->GetItemRect(index);
        for (int x : {x1, x2}) {
            EXPECT_EQ(image.pixel(x, r.top), 0xff000000u) << "row " << index << " line at " << x;
            EXPECT_EQ(image.pixel(x, r.bottom - 1), 0xff000000u) << "row " << index << " line at " << x;
        }
        EXPECT_NE(image.pixel(x2 + 1, r.top), 0xff000000u) << "one pixel wide";
    }
}

// Hex letters are wider than zeros in a proportional font; the numbers' font gives every digit
// one width, so no address, however it is spelt, runs past the row's left edge.
TEST_F(ColouredList, EveryAddressShowsItsLeadingDigit)
{
    const std::uintptr_t addresses[] = {0x1000, static_cast<std::uintptr_t>(0xDDDDDDDDDDDDDDD0ull),
                                        static_cast<std::uintptr_t>(0xABCDEFABCDEFABC0ull), UINTPTR_MAX - 15};
    for (std::uintptr_t a : addresses)
        list->AddString(BlockInfo{Address(a), 999999, 999999});
    button->setFocus();
    const QImage image = Render();
    for (int index = 0; index < list->GetCount(); ++index) {
        const platform::Rect r = list->GetItemRect(index);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
            ink += image.pixel(0, y) != kWindow;
        EXPECT_EQ(ink, 0) << list->ItemTexts(index)[AllocationList::kAddress].toStdString() << " reaches the edge";
    }
}

TEST_F(ColouredList, HoverAndMarksFollowTheirBlocksThroughARefill)
{
    const BlockInfo a{Address(0x1000), 4, 1}, b{Address(0x1010), 4, 1}, c{Address(0x1020), 4, 1};
    for (const BlockInfo &record : {a, b, c})
        list->AddString(record);
    list->SetHoverAddress(b.data);
    list->SetMarkedAddresses({c.data, Address(0x9999)});
    button->setFocus();

    struct Row {
        const void *address;
        bool tinted;
        bool outlined;
    };
    auto expectRows = [&](std::initializer_list<Row> rows, const char *when) {
        const QImage image = Render();
        for (const Row &row : rows) {
            int index = -1;
            for (int i = 0; i < list->GetCount(); ++i)
                index = list->GetItemData(i)->data == row.address ? i : index;
            ASSERT_GE(index, 0) << when;
            const platform::Rect r = list->GetItemRect(index);
            const QRgb inside = image.pixel(image.width() - 4, r.top + 2);
            EXPECT_EQ(inside != kWindow, row.tinted) << when << ", row " << index << ": tint";
            EXPECT_EQ(image.pixel(image.width() - 1, r.top + 2) == kHighlight, row.outlined)
                << when << ", row " << index << ": outline";
            EXPECT_EQ(image.pixel(image.width() - 4, r.top) == kHighlight, row.outlined)
                << when << ", row " << index << ": outline";
        }
    };
    expectRows({{a.data, false, false}, {b.data, true, false}, {c.data, false, true}}, "marked");
    EXPECT_EQ(list->HoverAddress(), b.data);
    EXPECT_TRUE(list->IsMarked(c.data));
    EXPECT_FALSE(list->IsMarked(a.data));

    // A refill with a new block in front moves every row down; the marks stay on their blocks.
    list->ResetContent();
    for (const BlockInfo &record : {BlockInfo{Address(0x800), 4, 1}, a, b, c})
        list->AddString(record);
    expectRows({{a.data, false, false}, {b.data, true, false}, {c.data, false, true}}, "after the refill");

    list->SetHoverAddress(nullptr);
    list->SetMarkedAddresses({});
    expectRows({{b.data, false, false}, {c.data, false, false}}, "cleared");
}

TEST_F(ColouredList, EmptyFocusedListShowsOneFocusRectangle)
{
    list->setFocus();
    const QImage image = Render();
    const int height = list->GetItemHeight();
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
