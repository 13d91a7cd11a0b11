#include "tests/support/EventClock.h"
#include "tests/log/LogTestSupport.h"
#include "views/Gdi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>

namespace {

using logtest::CountedEvent;

class TraceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(900, 400);
        list = new EventLog(&window);
        button = new QPushButton(QStringLiteral("Elsewhere"), &window);
        button->setGeometry(0, 350, 100, 30);
        QFont font = list->font();
        font.setStyleStrategy(QFont::NoAntialias); // text pixels in exactly the pen colour
        list->setFont(font);
        list->setGeometry(0, 0, 800, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        height = list->RowHeight();
        ASSERT_GT(height, 0);
    }

    int Add(const QString &text = QStringLiteral("event"))
    {
        return list->AddEvent(new CountedEvent(destroyed, nextId++, text));
    }

    eventtest::ScopedClock clock{&eventtest::FixedClock};
    std::map<int, int> destroyed;
    int nextId = 0;
    QWidget window;
    EventLog *list = nullptr;
    QPushButton *button = nullptr;
    int height = 0;
};

TEST_F(TraceListTest, ItemHeightIsOneCellOfTheListsFont)
{
    EXPECT_EQ(height, list->lineHeight);
    EXPECT_GE(list->lineHeight, QFontMetrics(list->font()).height());
}

TEST_F(TraceListTest, EndInViewMovesTheViewByOneEntryAtMost)
{
    testsupport::SetClientHeight(*list, 4 * height);
    ASSERT_EQ(list->ClientRect().bottom, 4 * height);

    // An empty list counts as looking at the end; the first entry cannot move the view.
    EXPECT_EQ(Add(), 0);
    EXPECT_EQ(list->TopRow(), 0);
    // The fourth entry ends exactly on the bottom edge: nothing is hidden, nothing moves.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Add(), i);
    EXPECT_EQ(list->RowRect(3).bottom, list->ClientRect().bottom);
    EXPECT_EQ(list->TopRow(), 0);
    // With the last entry exactly on the bottom edge, each new one moves the view by one.
    for (int count = 5; count <= 8; ++count) {
        Add();
        EXPECT_EQ(list->TopRow(), count - 4) << count << " entries";
    }
    // Scrolled away from the end: the view stays.
    list->SetTopRow(1);
    Add();
    EXPECT_EQ(list->TopRow(), 1);
    // Back at the end with a partly visible last row: still one entry per new entry.
    testsupport::SetClientHeight(*list, 4 * height + height / 2);
    list->SetTopRow(list->Count());
    const int top = list->TopRow();
    Add();
    EXPECT_EQ(list->TopRow(), top + 1);
}

// A wide entry brings the horizontal scroll bar, which takes the bottom of the client area:
// the entries at the end must not disappear under it, then or later.
TEST_F(TraceListTest, TheEndStaysInViewWhenAWideEntryBringsTheScrollBar)
{
    testsupport::SetClientHeight(*list, 4 * height);
    for (int i = 0; i < 5; ++i)
        Add();
    ASSERT_EQ(list->TopRow(), 1);
    ASSERT_FALSE(list->horizontalScrollBar()->isVisible());

    Add(QString(400, QLatin1Char('W')));
    for (int i = 0; i < 6; ++i) {
        // The list sets the scroll range at the next pass; the scroll area shows the bar at the one after.
        for (int pass = 0; pass < 2; ++pass)
            QCoreApplication::processEvents();
        ASSERT_TRUE(list->horizontalScrollBar()->isVisible());
        const int last = list->Count() - 1;
        EXPECT_LE(list->RowRect(last).bottom, list->ClientRect().bottom) << "entry " << last << " hidden";
        EXPECT_GE(list->RowRect(last).top, 0);
        Add();
    }
}

// Measuring and drawing a text costs time in its length: an entry shows a bounded prefix, and
// the cut falls between characters.
TEST_F(TraceListTest, ALongEntryShowsABoundedPrefixWithAMark)
{
    const qsizetype shown = EventLog::kShownLength;
    const qsizetype time = TraceComment(-1, QString()).GetDisplayText().size();
    const QString pair = QString::fromUtf16(u"\U0001F600");
    struct Case {
        const char *what;
        QString message;
        QString expectedEnd; // of the shown text
        qsizetype expectedLength;
    };
    const QString fill(shown - time - 1, QLatin1Char('x'));
    const Case cases[] = {
        {"exactly the bound", fill + "y", "xy", shown},
        {"one beyond", fill + "yz", QStringLiteral("xy\u2026"), shown + 1},
        {"a pair across the cut", fill + pair + "z", QStringLiteral("x\u2026"), shown},
        {"ten million", QString(10'000'000, QLatin1Char('m')), QStringLiteral("mm\u2026"), shown + 1},
    };
    for (const Case &c : cases) {
        list->Clear();
        Add(c.message);
        const QString text = list->ShownDisplayText(0);
        EXPECT_EQ(text.size(), c.expectedLength) << c.what;
        EXPECT_TRUE(text.endsWith(c.expectedEnd)) << c.what;
        EXPECT_EQ(list->RowTexts(0).last(), text) << c.what;
        EXPECT_EQ(list->Entry(0)->GetLogLine().size(), TraceComment(-1, c.message).GetLogLine().size())
            << c.what << ": the event keeps every character";
        EXPECT_EQ(list->HorizontalExtent(), TextExtent(QFontMetrics(QApplication::font(list)), text))
            << c.what;
    }
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    list->viewport()->render(&image); // draws the prefix, not ten million characters
}

TEST_F(TraceListTest, AddingNeitherSelectsNorMovesTheSelection)
{
    Add();
    EXPECT_EQ(list->Selected(), -1);
    Add();
    list->Select(1);
    Add();
    Add();
    EXPECT_EQ(list->Selected(), 1);
}

TEST_F(TraceListTest, HorizontalExtentFollowsTheWidestEntryInTheDefaultFont)
{
    QFont big = list->font();
    big.setPixelSize(40); // the list's own font must not be the one that measures
    list->setFont(big);
    const QFontMetrics defaultMetrics(QApplication::font(list));
    auto widthOf = [&](const QString &text) {
        return TextExtent(defaultMetrics, TraceComment(-1, text).GetDisplayText());
    };
    const QString wide(120, QLatin1Char('W'));
    Add(wide);
    const int wideWidth = widthOf(wide);
    EXPECT_EQ(list->HorizontalExtent(), wideWidth);
    EXPECT_EQ(list->maxExtent, static_cast<unsigned>(wideWidth));
    Add(QStringLiteral("i"));
    EXPECT_EQ(list->HorizontalExtent(), wideWidth);

    list->Clear();
    EXPECT_EQ(list->maxExtent, 0u);
    EXPECT_EQ(list->HorizontalExtent(), wideWidth);
    Add(QStringLiteral("i"));
    EXPECT_EQ(list->HorizontalExtent(), widthOf(QStringLiteral("i")));
    EXPECT_LT(list->HorizontalExtent(), wideWidth);
}

TEST_F(TraceListTest, ColoursBySelectionAndFocusInThreeColumns)
{
    QPalette colours = list->palette();
    colours.setColor(QPalette::Base, QColor(255, 255, 255));
    colours.setColor(QPalette::Highlight, QColor(0, 0, 200));
    colours.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    colours.setColor(QPalette::Button, QColor(160, 160, 160));
    colours.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    list->setPalette(colours);
    list->AddEvent(new TraceComment(-1, QStringLiteral("comment")));
    list->AddEvent(new TraceFormatMessage(2));

    struct Case {
        const char *what;
        int row;
        bool selected;
        bool focused;
        QColor background;
        QColor text;
    };
    const Case cases[] = {
        {"comment, selected, focused", 0, true, true, QColor(0, 0, 200), QColor(255, 255, 0)},
        {"comment, selected, focus elsewhere", 0, true, false, QColor(160, 160, 160), QColor(0, 0, 255)},
        {"comment, unselected", 0, false, true, QColor(255, 255, 255), QColor(0, 128, 0)},
        {"error, unselected", 1, false, false, QColor(255, 255, 255), QColor(192, 0, 0)},
        {"error, selected, focused", 1, true, true, QColor(0, 0, 200), QColor(255, 255, 0)},
    };
    for (const Case &c : cases) {
        if (c.focused)
            list->setFocus();
        else
            button->setFocus();
        ASSERT_EQ(list->hasFocus(), c.focused) << c.what;
        list->Select(c.selected ? c.row : 1 - c.row);
        QImage image(list->viewport()->size(), QImage::Format_RGB32);
        list->viewport()->render(&image);

        const Rect row = list->RowRect(c.row);
        EXPECT_EQ(QColor(image.pixel(row.right - 3, row.top + height / 2)), c.background) << c.what;
        // Text pixels: none in the blank tag column, some in the thread and the message columns.
        auto textPixels = [&](int from, int to) {
            int found = 0;
            for (int y = row.top + 1; y < row.bottom - 1; ++y)
                for (int x = std::max(from, 1); x < to; ++x)
                    found += QColor(image.pixel(x, y)) == c.text;
            return found;
        };
        const int thread = EventLog::tagColumnWidth;
        const int message = thread + EventLog::threadColumnWidth;
        EXPECT_EQ(textPixels(0, thread), 0) << c.what;
        EXPECT_GT(textPixels(thread, message), 0) << c.what;
        EXPECT_GT(textPixels(message, row.right - 1), 0) << c.what;
    }
}

TEST_F(TraceListTest, EmptyListWithFocusShowsAFocusedRowOnTheWindowColour)
{
    list->setFocus();
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    list->viewport()->render(&image);
    const QColor windowColour = GetSysColor(kColorWindow, list->palette());
    EXPECT_EQ(QColor(image.pixel(5, height / 2)), windowColour);
    // The dotted outline changes some pixels of the first row's border, none below it.
    int changed = 0;
    for (int x = 0; x < image.width(); ++x)
        changed += QColor(image.pixel(x, 0)) != windowColour;
    EXPECT_GT(changed, 0);
    EXPECT_EQ(QColor(image.pixel(5, height + 2)), windowColour);
}

TEST_F(TraceListTest, EveryEventIsDestroyedExactlyOnce)
{
    for (int i = 0; i < 5; ++i)
        Add();
    list->Clear();
    testsupport::ExpectEachDestroyedOnce(destroyed, 5);
    EXPECT_EQ(list->Count(), 0);

    for (int i = 0; i < 3; ++i)
        Add();
    delete list;
    list = nullptr;
    testsupport::ExpectEachDestroyedOnce(destroyed, 8);
}

// The log keeps what an event shows and saves, not the event: each is destroyed as it is added.
TEST_F(TraceListTest, AnAddedEventIsDestroyedAtOnceAndItsEntryStays)
{
    eventtest::ScopedClock unrepresentable{&eventtest::UnrepresentableClock};
    const int kept = Add(QStringLiteral("kept"));
    testsupport::ExpectEachDestroyedOnce(destroyed, 1);
    ASSERT_TRUE(list->Entry(kept));
    EXPECT_EQ(list->Entry(kept)->message, "kept");
    EXPECT_EQ(list->Entry(kept)->GetDisplayText(), "kept") << "no time text for a time local time cannot show";
    EXPECT_FALSE(list->Entry(kept + 1));
    EXPECT_EQ(list->AddEvent(nullptr), -1);
    EXPECT_EQ(list->Count(), 1);
}

} // namespace
