// Every control of the main window, the About box and the editor, clicked with the mouse at its visible centre in each state
// of the enabling rules: the top-level window's hit testing decides which widget the click
// reaches. An enabled control must do its work; a disabled one must do nothing at all.
#include "views/Gdi.h"
#include "MainWindowFixture.h"

#include "ShownDialog.h"

#include "tests/support/CaseName.h"
#include "tests/support/ClickAt.h"
#include "tests/support/DialogSeams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <functional>
#include <vector>

using namespace resources;
using namespace controls;

namespace {

// What a click can change, as the window shows it.
struct Seen {
    QStringList log;
    bool heap = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks; // size, requested
    // -1 means that no row is selected; otherwise it is an index into blocks, since Look fills
    // both in row order.
    int selected = -1;
    QStringList script;
    bool record = false;
    std::size_t fileDialogs = 0;
    // This pointer is compared and followed only while the window of the same round is alive, as
    // both snapshots are taken between two calls of Arrange.
    QWidget *focus = nullptr;
    bool popupShown = false;
    // The defaulted comparison takes in each member, so a field added here also joins the check
    // that a disabled control changes nothing.
    bool operator==(const Seen &) const = default;
};

// Arrange applies the flags in this order, and the later ones build on the earlier: the create
// button is enabled once a size is picked, and the allocate buttons once there is a heap. A state
// with createHeap but without pickSize could not be reached.
struct WindowState {
    const char *name;
    bool pickSize = false; // 128K, so that every allocate button finds room
    bool createHeap = false;
    bool allocate = false; // 1K, which selects the new block
    bool record = false;
};

void PrintTo(const WindowState &state, std::ostream *out) { *out << state.name; }

// One control of the window with two separate judgements: enabled says what the rules expect in a
// state, and effect compares two snapshots to tell whether the click did its work. The id doubles
// as the widget's object name.
struct ControlCase {
    const char *id;
    const char *name;
    // Whether the enabling rules enable the control in this state.
    std::function<bool(const WindowState &)> enabled;
    // Whether the click had the control's effect; `before` and `after` are what the window showed.
    std::function<bool(const Seen &before, const Seen &after, const char *id)> effect;
};

bool Always(const WindowState &) { return true; }
bool WithHeap(const WindowState &s) { return s.createHeap; }

// Exactly one new entry is required. The size check comes first, so the list is known to have a
// last entry when it is read. Only the start of the text is compared, because a heap address may
// follow it.
bool LogGained(const Seen &before, const Seen &after, const QString &text)
{
    return after.log.size() == before.log.size() + 1 && after.log.back().startsWith(text);
}

// The allocate buttons: their block is added and its allocation logged.
const char *const kAllocateButtons[] = {kAlloc1KButton,  kAlloc2KButton,  kAlloc4KButton, kAlloc8KButton,
                                        kAlloc16KButton, kAlloc32KButton, kAlloc64KButton};

// The search compares pointers, not characters, so id must come from the array above, as it does
// in MainControls. The position then gives the size: kAlloc4KButton stands at index 2, and 1024 <<
// 2 is 4096. The block count grows by one because the allocation splits a free block.
bool Allocated(const Seen &before, const Seen &after, const char *id)
{
    const auto button = std::find(std::begin(kAllocateButtons), std::end(kAllocateButtons), id);
    const std::uint32_t size = 1024u << (button - std::begin(kAllocateButtons));
    return LogGained(before, after, QStringLiteral("Allocated %1 @").arg(size))
        && after.blocks.size() == before.blocks.size() + 1;
}

const std::vector<ControlCase> &MainControls()
{
    // The list is built once, on the first call, by a lambda that is called at once; this lets a
    // loop add the allocate buttons while the finished list stays const.
    static const std::vector<ControlCase> cases = [] {
        std::vector<ControlCase> c{
            {kHeapSizeBox, "heap-size box", [](const WindowState &s) { return !s.createHeap; },
             [](const Seen &, const Seen &after, const char *) { return after.popupShown; }},
            {kCreateHeapButton, "CreateMyHeap", [](const WindowState &s) { return s.pickSize && !s.createHeap; },
             [](const Seen &before, const Seen &after, const char *) {
                 // 131072 is 128 * 1024, the size Arrange picks, so this text depends on the
                 // choice made there.
                 return !before.heap && after.heap && LogGained(before, after, "Created heap size 131072, @");
             }},
            {kFreeHeapButton, "FreeMyHeap", WithHeap,
             [](const Seen &before, const Seen &after, const char *) {
                 return !after.heap && after.blocks.empty()
                     && LogGained(before, after, "Heap has been freed, storage returned to operating system");
             }},
            {kCoalesceButton, "CoalesceMyHeap", WithHeap,
             [](const Seen &before, const Seen &after, const char *) { return LogGained(before, after, "Coalesced heap"); }},
            {kSmallAllocButton, "1K*1", WithHeap,
             [](const Seen &before, const Seen &after, const char *) {
                 // The first of the new entries is examined rather than the last, so the button
                 // may log more than one line.
                 return after.blocks.size() > before.blocks.size() + 1000
                     && after.log.mid(before.log.size()).first().startsWith("Allocation of small quantity 1 worked");
             }},
            {kFreeBlockButton, "Free", [](const WindowState &s) { return s.allocate; },
             [](const Seen &before, const Seen &after, const char *) {
                 // The selection from before the click names the freed row. That row stays in the
                 // list with nothing requested, so the index still fits; 1024 is the block Arrange
                 // allocated with the 1K button.
                 return before.selected >= 0 && after.blocks.at(before.selected).second == 0
                     && LogGained(before, after, "Freed 1024 @");
             }},
            {kClearLogButton, "Clear Log", Always,
             [](const Seen &before, const Seen &after, const char *) { return !before.log.isEmpty() && after.log.isEmpty(); }},
            {kSizeButton, "Size", [](const WindowState &s) { return s.record; },
             [](const Seen &before, const Seen &after, const char *) {
                 // The button is enabled while recording, and its effect is one more line in the
                 // script, not in the log.
                 return after.script.size() == before.script.size() + 1 && after.script.back().startsWith("size ");
             }},
            {kCaptureButton, "Capture", Always,
             [](const Seen &before, const Seen &after, const char *) { return after.fileDialogs == before.fileDialogs + 1; }},
            {kRecordBox, "Record", Always,
             [](const Seen &before, const Seen &after, const char *) { return after.record != before.record; }},
            {kStatisticsText, "statistics text", Always,
             [](const Seen &, const Seen &after, const char *id) {
                 // Arrange leaves the focus on the window itself, so finding it on this control
                 // shows that the click moved it.
                 return after.focus && after.focus->objectName() == QString::fromLatin1(id);
             }},
            {kLogList, "log", Always,
             [](const Seen &, const Seen &after, const char *id) {
                 return after.focus && after.focus->objectName() == QString::fromLatin1(id);
             }},
            {kAllocationList, "allocation list", Always,
             [](const Seen &, const Seen &after, const char *id) {
                 return after.focus && after.focus->objectName() == QString::fromLatin1(id);
             }},
        };
        // The seven allocate buttons share one rule and one effect; Allocated tells them apart by
        // id.
        for (const char *id : kAllocateButtons)
            c.push_back({id, "allocate", WithHeap, Allocated});
        return c;
    }();
    return cases;
}

class ClickTable : public MainWindowFixture, public ::testing::WithParamInterface<WindowState> {
protected:
    // A fresh window brought into the state with the mouse and the keyboard.
    void Arrange()
    {
        const WindowState &state = GetParam();
        // A click may change the heap, the log or the focus, so each control starts from a window
        // of its own instead of what the previous click left behind.
        window = std::make_unique<MainWindow>();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (state.pickSize)
            ChooseHeapSize(7);
        if (state.createHeap)
            Click(kCreateHeapButton);
        if (state.allocate)
            Click(kAlloc1KButton);
        if (state.record)
            SetRecord(true);
        // This confirms that the clicks above really produced the wanted state, before a control
        // is blamed for a wrong one.
        ASSERT_EQ(window->HasHeap(), state.createHeap);
        // Clear Log needs something to clear.
        if (Log()->Count() == 0)
            window->Session().DoCoalesceHeap();
        // The focus somewhere no click of the table puts it.
        window->setFocus();
    }

    Seen Look() const
    {
        Seen seen;
        seen.log = LogTexts();
        seen.heap = window->HasHeap();
        // Free blocks are rows too, recorded with 0 as requested, so freeing a block shows as a
        // changed pair even though the row count stays the same.
        for (int i = 0; i < window->Session().AllocationCount(); ++i)
            seen.blocks.emplace_back(window->Session().AllocationRecord(i)->size, window->Session().AllocationRecord(i)->requested);
        seen.selected = List()->Selected();
        seen.script = window->Session().ScriptBuffer();
        seen.record = Control<QCheckBox>(kRecordBox)->isChecked();
        seen.fileDialogs = seams.requests.size();
        seen.focus = QApplication::focusWidget();
        // The list of the combo box is visible just while its popup is open, which is how a click
        // on the box is seen.
        seen.popupShown = Control<QComboBox>(kHeapSizeBox)->view()->isVisible();
        return seen;
    }

    DialogSeams seams; // the Capture button's file dialog, cancelled
};

} // namespace

// The round for one control has a fixed order: arrange, compare the enabled state with the rule,
// make sure the click will land on the control, then take a snapshot on either side of the click.
// Six states with 20 controls give 120 such rounds.
TEST_P(ClickTable, EveryControlDoesItsWorkOnlyWhileEnabled)
{
    const WindowState &state = GetParam();
    for (const ControlCase &c : MainControls()) {
        SCOPED_TRACE(testing::Message() << c.name << " (control " << c.id << ")");
        Arrange();
        QWidget &control = *Control(c.id);
        const bool enabled = c.enabled(state);
        // This comes before the click so that a wrong enabled state is reported as such and not as
        // a missing effect.
        ASSERT_EQ(control.isEnabled(), enabled) << "the enabling rules";
        const QPoint centre = VisibleCentre(control);
        ASSERT_TRUE(Reaches(control, centre))
            << "a click at its centre goes to " << WidgetAt(control, centre)->metaObject()->className() << " \""
            << WidgetAt(control, centre)->objectName().toStdString() << "\"";

        const Seen before = Look();
        ClickAt(control, centre);
        const Seen after = Look();
        if (enabled)
            EXPECT_TRUE(c.effect(before, after, c.id)) << "the click had no effect";
        else
            EXPECT_TRUE(before == after) << "a disabled control changed the window";
        // An open popup takes the mouse input, so it is closed before the next round clicks in a
        // new window. It does nothing when no popup is open.
        Control<QComboBox>(kHeapSizeBox)->hidePopup();
    }
}

TEST_P(ClickTable, EveryMenuOfTheMenuBarOpensOnAClickOnItsTitle)
{
    Arrange();
    QMenuBar &bar = *window->MenuBar();
    for (QAction *title : bar.actions()) {
        SCOPED_TRACE(title->text().toStdString());
        const QPoint centre = bar.actionGeometry(title).center();
        // A title is an action drawn by the menu bar, not a widget, so the widget expected under
        // the point is the bar itself.
        ASSERT_EQ(WidgetAt(bar, centre), &bar);
        ClickAt(bar, centre);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(title->menu()));
        // Closing the menu lets the next title be clicked with no other menu open.
        title->menu()->close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ClickTable,
    ::testing::Values(WindowState{"NoHeap"}, WindowState{"SizePicked", true},
                      WindowState{"Heap", true, true}, WindowState{"HeapWithAllocatedBlockSelected", true, true, true},
                      WindowState{"Recording", false, false, false, true},
                      WindowState{"RecordingWithHeap", true, true, true, true}),
    hwtest::CaseName());

namespace {

class RowsAndBlocks : public MainWindowFixture {
protected:
    // A 16K heap with blocks of several sizes and a freed one among them.
    void SetUp() override
    {
        // The base class sets up the window that the calls below use, so it has to run first.
        MainWindowFixture::SetUp();
        CreateHeapWithButton(16);
        for (const char *id : {kAlloc1KButton, kAlloc4KButton, kAlloc2KButton, kAlloc1KButton})
            Click(id);
        // Four allocated blocks and the free rest of the heap make five rows.
        ASSERT_EQ(window->Session().AllocationCount(), 5);
        // The Free button acts on the selected row, here the 4K block. The selection is cleared
        // afterwards so that one made by a click in the tests can be told from a leftover.
        window->Session().Select(1);
        Click(kFreeBlockButton);
        window->Session().Select(-1);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(RowsAndBlocks, AClickOnARowSelectsIt)
{
    for (int row = window->Session().AllocationCount() - 1; row >= 0; --row) {
        const Rect item = FromQRect(List()->RowRect(row));
        // RowRect answers in the viewport's coordinates, while the click is given in those of the
        // list, whose frame may shift them.
        const QPoint centre = List()->viewport()->mapTo(List(), QPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2));
        ASSERT_TRUE(Reaches(*List(), centre)) << "row " << row;
        ClickAt(*List(), centre);
        EXPECT_EQ(List()->Selected(), row);
        // Free is offered for an allocated row. Row 1, freed in SetUp, and row 4, the rest of the
        // heap, must leave the button disabled.
        EXPECT_EQ(Button(kFreeBlockButton)->isEnabled(), window->Session().AllocationRecord(row)->requested != 0) << "row " << row;
    }
}

TEST_F(RowsAndBlocks, AClickOnABlockOfTheMapSelectsItsRow)
{
    // repaint() paints at once instead of queueing an update, so the positions read below belong
    // to the heap as it is now.
    Map()->repaint();
    ASSERT_EQ(Map()->blocks.size(), static_cast<std::size_t>(window->Session().AllocationCount()));
    // The index is unsigned, so it is compared before it is lowered: with five blocks the body
    // sees 4 down to 0 and the loop ends without using a wrapped value.
    for (std::size_t block = Map()->blocks.size(); block-- > 0;) {
        const std::vector<Rect> pieces = Map()->Locations(block);
        // The list must not be empty, because max_element would then return the end, which must
        // not be dereferenced.
        ASSERT_FALSE(pieces.empty()) << "block " << block << " is shown";
        // The block's largest piece, as a person aims at the biggest part of it.
        const Rect piece = *std::max_element(pieces.begin(), pieces.end(), [](const auto &a, const auto &b) {
            return (a.right - a.left) * (a.bottom - a.top) < (b.right - b.left) * (b.bottom - b.top);
        });
        const QPoint centre((piece.left + piece.right) / 2, (piece.top + piece.bottom) / 2);
        ASSERT_TRUE(Reaches(*Map(), centre)) << "block " << block;
        ClickAt(*Map(), centre);
        EXPECT_EQ(List()->Selected(), static_cast<int>(block));
        EXPECT_TRUE(Map()->IsBlockSelected(block));
    }
}

// The About box and the editor: each of their controls clicked at its centre. The texts and
// icons of the About box take a click without effect; the box stays open.
TEST(DialogClicks, EveryControlOfTheAboutBoxAndTheEditorDoesItsWork)
{
    // One row for a control, or for a group of controls, of one of the two dialogs. Rejected is
    // also the result of a dialog that is still open, so closes is needed to tell Cancel from a
    // click without effect.
    struct Case {
        const char *name;
        bool editor;
        const char *id; // null: every control without a name, none of which may act
        QDialog::DialogCode result; // for a button; Rejected and still open for the others
        bool closes;
    };
    const Case cases[] = {
        {"About: OK", false, "okButton", QDialog::Accepted, true},
        {"About: its icons and text", false, nullptr, QDialog::Rejected, false},
        {"editor: OK", true, "okButton", QDialog::Accepted, true},
        {"editor: Cancel", true, "cancelButton", QDialog::Rejected, true},
        {"editor: edit box", true, "scriptEdit", QDialog::Rejected, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Script lines open the editor, and no value opens the About box. Each row gets a dialog
        // of its own, since a button may have closed the last one.
        const ShownDialog shown(c.editor ? std::optional<QStringList>(QStringList{"alloc 1024"}) : std::nullopt);
        ASSERT_TRUE(shown.active);
        QDialog *const dialog = shown.dialog.get();
        std::vector<QWidget *> targets;
        if (c.id) {
            targets.push_back(shown.Control(c.id));
        } else {
            for (QWidget *child : dialog->findChildren<QWidget *>())
                if (child->objectName().isEmpty() && child->isVisible())
                    targets.push_back(child);
            // The exact number makes a new unnamed widget in the box fail here until this table
            // takes it into account.
            ASSERT_EQ(targets.size(), 3u) << "two icons and the text";
        }
        for (QWidget *target : targets) {
            ASSERT_NE(target, nullptr);
            const QPoint centre = VisibleCentre(*target);
            ASSERT_TRUE(Reaches(*target, centre)) << "a click at its centre goes to "
                                                  << WidgetAt(*target, centre)->metaObject()->className();
            ClickAt(*target, centre);
        }
        EXPECT_EQ(dialog->isVisible(), !c.closes);
        EXPECT_EQ(dialog->result(), c.result);
        // The editor flag is tested first because a null id occurs in an About row, and a null
        // pointer must not be turned into a string_view.
        if (c.editor && c.id == std::string_view("scriptEdit")) {
            auto *edit = static_cast<QPlainTextEdit *>(targets.front());
            EXPECT_TRUE(edit->hasFocus());
            QTest::keyClicks(edit, QStringLiteral("x"));
            EXPECT_TRUE(edit->toPlainText().contains(u'x')) << "typing goes where the click put the caret";
        }
    }
}
