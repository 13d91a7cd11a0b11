// Undo and redo in the real window, by their keys: each row is a session of heap operations of
// every kind (buttons, the map's popup, a play); after every operation the undo must show
// exactly what was shown before it, the redo exactly what was shown after it, and the
// recorded script must follow.
#include "ScriptWindowFixture.h"

#include "tests/support/CaseName.h"
#include "tests/support/PopupSeam.h"

#include "heap/HeapValidator.h"
#include "heap/MyHeapChain.h"
#include "resources/Text.h"
#include "views/HeapStatusBar.h"

#include <QMenu>
#include <QPlainTextEdit>

#include <sys/mman.h>

#include <functional>
#include <ostream>
#include <random>

using namespace resources;
using namespace controls;
using resources::FormatResource;
using resources::LoadText;

namespace {

// Everything the window shows of the heap, with addresses as offsets so that a heap at
// another address compares equal.
struct ShownState {
    bool hasHeap = false;
    std::vector<Block> blocks;
    std::vector<std::ptrdiff_t> offsets;
    std::vector<std::vector<Rect>> mapRects;
    QString statistics;
    int selection = -1;
    QStringList script;
    bool operator==(const ShownState &) const = default;
};

void PrintTo(const ShownState &state, std::ostream *out)
{
    *out << (state.hasHeap ? "heap" : "no heap") << ", selection " << state.selection << ", blocks";
    for (std::size_t i = 0; i < state.blocks.size(); ++i)
        *out << " @" << state.offsets[i] << '{' << state.blocks[i].size << ',' << state.blocks[i].requested << '}';
    *out << ", script [" << state.script.join(QStringLiteral("|")).toStdString() << "], statistics \""
         << state.statistics.toStdString() << '"';
}

class HistoryFixture : public ScriptWindowFixture {
public:
    // What the table's actions do, as the user does it.
    using ScriptWindowFixture::Choose;
    using ScriptWindowFixture::Click;
    using ScriptWindowFixture::CreateHeapWithButton;
    using ScriptWindowFixture::SelectEntry;
    QStringList &Script() const { return window->Session().ScriptBuffer(); }

protected:
    void SetUp() override
    {
        ScriptWindowFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    ShownState Shown() const
    {
        ShownState state;
        state.hasHeap = window->HasHeap();
        state.blocks = Blocks();
        state.offsets = Offsets();
        Map()->repaint();
        for (std::size_t i = 0; i < Map()->blocks.size(); ++i)
            state.mapRects.push_back(Map()->Locations(i));
        state.statistics = Control<QPlainTextEdit>(kStatisticsText)->toPlainText();
        state.selection = List()->Selected();
        state.script = window->Session().ScriptBuffer();
        return state;
    }

    // Ctrl+Z and Ctrl+Shift+Z, pressed where the keyboard focus is.
    void PressUndo() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); }
    void PressRedo() const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The last "Undid"/"Redid" entry: a note that the region moved may follow it.
    QString LastHistoryEntry() const
    {
        const QString undid = FormatResource(StringId::Undid, QString());
        const QString redid = FormatResource(StringId::Redid, QString());
        const QStringList log = LogTexts();
        for (qsizetype i = log.size(); i-- > 0;) {
            if (log[i].startsWith(undid) || log[i].startsWith(redid))
                return log[i];
        }
        return {};
    }

public:
    // The centre of the block's first piece in the map.
    QPoint BlockCentre(std::size_t index) const
    {
        Map()->repaint();
        const Rect piece = Map()->Locations(index).at(0);
        return QPoint(piece.left + piece.Width() / 2, piece.top + piece.Height() / 2);
    }
    void ClickBlock(std::size_t index) const { QTest::mouseClick(Map(), Qt::LeftButton, {}, BlockCentre(index)); }

    // Frees the block at this index through the map's popup; the press selects it first.
    void FreeFromMap(std::size_t index)
    {
        mapPopup.choose = [](QMenu &menu) { return hwtest::MapPopupFree(menu); };
        QTest::mouseClick(Map(), Qt::RightButton, {}, BlockCentre(index));
        mapPopup.choose = {};
    }

protected:
    PopupSeam mapPopup;
};

// One thing the user does; it makes `steps` heap operations, the last of them named `name` in
// the "Undid"/"Redid" entries.
struct Action {
    const char *what;
    std::function<void(HistoryFixture &)> prepare; // done before the state is taken
    std::function<void(HistoryFixture &)> perform;
    QString name;
    int steps = 1;
};

struct SessionCase {
    const char *name;
    bool record;
    std::vector<Action> actions;
};

void PrintTo(const SessionCase &row, std::ostream *out) { *out << row.name; }

class HistorySessionTest : public HistoryFixture, public ::testing::WithParamInterface<SessionCase> {};

QString StepName(StringId id) { return LoadText(id); }
template <typename T>
QString StepName(StringId id, T value) { return FormatResource(id, value); }

void Nothing(HistoryFixture &) {}

Action Button(const char *what, const char *id, QString name)
{
    return {what, Nothing, [id](HistoryFixture &f) { f.Click(id); }, std::move(name)};
}

// A button whose operation fails changes nothing and makes no step.
Action FailingButton(const char *what, const char *id)
{
    return {what, Nothing, [id](HistoryFixture &f) { f.Click(id); }, QString(), 0};
}

Action CreateButton(int kilobytes)
{
    return {"create", Nothing,
            [kilobytes](HistoryFixture &f) { f.CreateHeapWithButton(kilobytes); },
            StepName(StringId::StepCreate, std::int64_t{kilobytes} * 1024)};
}

Action FreeButton(int index)
{
    return {"free button", [index](HistoryFixture &f) { f.SelectEntry(index); },
            [](HistoryFixture &f) { f.Click(kFreeBlockButton); },
            StepName(StringId::StepFree, index)};
}

Action MapFree(int index)
{
    // The right press selects the block before its menu frees it: that selection is the one
    // an undo brings back.
    return {"map free", [index](HistoryFixture &f) { f.ClickBlock(static_cast<std::size_t>(index)); },
            [index](HistoryFixture &f) { f.FreeFromMap(static_cast<std::size_t>(index)); },
            StepName(StringId::StepFree, index)};
}

Action Play(const char *line, QString name, int steps = 1)
{
    const QString text = QString::fromLatin1(line);
    return {line, [text](HistoryFixture &f) { f.Script() = QStringList{text}; },
            [](HistoryFixture &f) { ASSERT_TRUE(f.Choose(&MainMenu::playScript)); },
            std::move(name), steps};
}

const SessionCase kSessions[] = {
    {"Buttons", true,
     {CreateButton(4), Button("1K", kAlloc1KButton, StepName(StringId::StepAllocate, std::int64_t{1024})),
      Button("2K", kAlloc2KButton, StepName(StringId::StepAllocate, std::int64_t{2048})),
      FailingButton("64K fails", kAlloc64KButton),
      Button("1K*1", kSmallAllocButton, StepName(StringId::StepAllocateSmall, std::int64_t{1})), FreeButton(1),
      MapFree(2), MapFree(0), FreeButton(3),
      Button("coalesce", kCoalesceButton, StepName(StringId::StepCoalesce)),
      Button("release", kFreeHeapButton, StepName(StringId::StepRelease)), CreateButton(16)}},
    {"Played", false,
     {Play("create 8192", StepName(StringId::StepCreate, std::int64_t{8192})),
      Play("alloc 100", StepName(StringId::StepAllocate, std::int64_t{100})),
      Play("alloc 200", StepName(StringId::StepAllocate, std::int64_t{200})),
      Play("alloc1k 16", StepName(StringId::StepAllocateSmall, std::int64_t{16})),
      Play("free 0", StepName(StringId::StepFree, 0)), Play("free 1", StepName(StringId::StepFree, 1)),
      Play("coalesce", StepName(StringId::StepCoalesce)),
      // A heap exists: the line releases it and creates the new one, two operations.
      Play("create 2048", StepName(StringId::StepCreate, std::int64_t{2048}), 2),
      Play("destroy", StepName(StringId::StepRelease)), Play("destroy", StepName(StringId::StepRelease))}},
    {"RecordedAndPlayed", true,
     {CreateButton(2), FailingButton("4K fails", kAlloc4KButton),
      Play("alloc 300", StepName(StringId::StepAllocate, std::int64_t{300})),
      Button("1K", kAlloc1KButton, StepName(StringId::StepAllocate, std::int64_t{1024})), MapFree(0), FreeButton(1),
      Button("coalesce", kCoalesceButton, StepName(StringId::StepCoalesce))}},
};

TEST_P(HistorySessionTest, UndoShowsTheStateBeforeAndRedoTheStateAfterEveryOperation)
{
    const SessionCase &session = GetParam();
    SetRecord(session.record);
    std::vector<ShownState> before;
    std::vector<ShownState> after;
    QString previousName;
    for (const Action &action : session.actions) {
        SCOPED_TRACE(action.what);
        action.prepare(*this);
        before.push_back(Shown());
        action.perform(*this);
        after.push_back(Shown());
        if (action.steps == 0) {
            // One Ctrl+Z takes back the operation before the failure, and Ctrl+Shift+Z redoes it.
            PressUndo();
            EXPECT_EQ(LastHistoryEntry(), FormatResource(StringId::Undid, previousName));
            PressRedo();
            EXPECT_EQ(Shown(), after.back());
            continue;
        }
        previousName = action.name;

        for (int k = 0; k < action.steps; ++k)
            PressUndo();
        EXPECT_EQ(Shown(), before.back());
        if (action.steps == 1) {
            EXPECT_EQ(LastHistoryEntry(), FormatResource(StringId::Undid, action.name));
        }
        for (int k = 0; k < action.steps; ++k)
            PressRedo();
        EXPECT_EQ(Shown(), after.back());
        EXPECT_EQ(LastHistoryEntry(), FormatResource(StringId::Redid, action.name));
        if (window->HasHeap()) {
            ASSERT_EQ(ValidateMyHeap(window->Session().Heap()), "");
        }
    }

    // All the way back to the start, then forward to the end again. A play's line was put in
    // the buffer by hand, not by an operation, so the buffer is left out here.
    const auto unscripted = [](ShownState state) {
        state.script.clear();
        return state;
    };
    for (std::size_t i = session.actions.size(); i-- > 0;) {
        SCOPED_TRACE(session.actions[i].what);
        for (int k = 0; k < session.actions[i].steps; ++k)
            PressUndo();
        EXPECT_EQ(unscripted(Shown()), unscripted(before[i]));
    }
    EXPECT_FALSE(window->Session().CanUndo());
    for (std::size_t i = 0; i < session.actions.size(); ++i) {
        SCOPED_TRACE(session.actions[i].what);
        for (int k = 0; k < session.actions[i].steps; ++k)
            PressRedo();
        EXPECT_EQ(unscripted(Shown()), unscripted(after[i]));
    }
    EXPECT_FALSE(window->Session().CanRedo());
}

INSTANTIATE_TEST_SUITE_P(Sessions, HistorySessionTest, ::testing::ValuesIn(kSessions),
                         hwtest::CaseName());

TEST_F(HistoryFixture, UndoLogsTheOperationItTakesBack)
{
    CreateHeapWithButton(4);
    Click(kAlloc2KButton);
    PressUndo();
    EXPECT_EQ(LastHistoryEntry(), FormatResource(StringId::Undid, FormatResource(StringId::StepAllocate, std::int64_t{2048})));
    PressUndo();
    EXPECT_EQ(LastHistoryEntry(), FormatResource(StringId::Undid, FormatResource(StringId::StepCreate, std::int64_t{4096})));
    const int entries = Log()->Count();
    PressUndo(); // nothing left: nothing happens
    EXPECT_EQ(Log()->Count(), entries);
}

// The Edit menu names the step each item carries out, and the status bar tells an undo as the
// undoing of its step.
TEST_F(HistoryFixture, UndoAndRedoItemsNameTheirStep)
{
    QMenu *edit = nullptr;
    edit = window->Menu().edit;
    ASSERT_NE(edit, nullptr);
    QAction *undo = Command(&MainMenu::undo);
    QAction *redo = Command(&MainMenu::redo);
    const auto openEdit = [this, edit] {
        edit->popup(window->mapToGlobal(QPoint(10, 10)));
        edit->hide();
    };
    CreateHeapWithButton(64);
    Click(kAlloc4KButton);
    openEdit();
    EXPECT_EQ(undo->text(), FormatResource(StringId::UndoMenuItem, FormatResource(StringId::StepAllocate, std::int64_t{4096})));
    EXPECT_EQ(redo->text(), QStringLiteral("&Redo"));
    EXPECT_FALSE(redo->isEnabled());

    PressUndo();
    EXPECT_EQ(window->StatusBar()->ChangeText(), FormatResource(StringId::Undid, FormatResource(StringId::StepAllocate, std::int64_t{4096})));
    openEdit();
    EXPECT_EQ(undo->text(), FormatResource(StringId::UndoMenuItem, FormatResource(StringId::StepCreate, std::int64_t{65536})));
    EXPECT_EQ(redo->text(), FormatResource(StringId::RedoMenuItem, FormatResource(StringId::StepAllocate, std::int64_t{4096})));
    EXPECT_TRUE(redo->isEnabled());
}

// A button that fails (a 64K block in a 4K heap, small blocks in a full heap) changes nothing:
// one Ctrl+Z takes back what came before it.
TEST_F(HistoryFixture, AFailedOperationMakesNoStep)
{
    CreateHeapWithButton(1);
    Click(kSmallAllocButton);
    Click(kSmallAllocButton); // the heap is full: not one block
    Click(kAlloc64KButton);
    EXPECT_EQ(window->Session().History().StepCount(), 2u);
    PressUndo();
    EXPECT_EQ(LastHistoryEntry(), FormatResource(StringId::Undid, FormatResource(StringId::StepAllocateSmall, std::int64_t{1})));
    PressUndo();
    EXPECT_EQ(LastHistoryEntry(), FormatResource(StringId::Undid, FormatResource(StringId::StepCreate, std::int64_t{1024})));
    EXPECT_FALSE(window->HasHeap());
}

TEST_F(HistoryFixture, ANewOperationAfterAnUndoDropsTheRedoSteps)
{
    SetRecord(true);
    CreateHeapWithButton(8);
    Click(kAlloc1KButton);
    Click(kAlloc2KButton);
    PressUndo();
    ASSERT_TRUE(window->Session().CanRedo());
    Click(kAlloc4KButton);
    EXPECT_FALSE(window->Session().CanRedo());
    const ShownState now = Shown();
    PressRedo();
    EXPECT_EQ(Shown(), now);
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList({"create 8192", "alloc 1024", "alloc 4096"}));
    EXPECT_EQ(Blocks(), (std::vector<Block>{{1024, 1024}, {4096, 4096}, {8192 - 28 - 36 - 1024 - 4096, 0}}));
}

TEST_F(HistoryFixture, TheRecordedScriptKeepsLinesThatAreNoHeapOperation)
{
    SetRecord(true);
    CreateHeapWithButton(8);
    Click(kAlloc1KButton);
    Click(kSizeButton); // records the window's size, not a heap operation
    const QString sizeLine = window->Session().ScriptBuffer().last();
    PressUndo();
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList({"create 8192", sizeLine}));
    PressRedo();
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList({"create 8192", "alloc 1024", sizeLine}));

    // A buffer replaced since is the user's: undo takes no line out of it.
    window->Menu().clearScript->trigger();
    window->Session().ScriptBuffer() = QStringList{"alloc 1024", "alloc 1024"};
    PressUndo();
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList({"alloc 1024", "alloc 1024"}));
    EXPECT_EQ(window->Session().AllocationCount(), 1);
}

TEST_F(HistoryFixture, AStepThroughTheScriptKeepsItsNextLineWhenAnUndoTakesALineOut)
{
    SetRecord(true);
    CreateHeapWithButton(8);
    Click(kAlloc1KButton);
    window->Session().ScriptBuffer() << QStringLiteral("alloc 2048"); // typed on by hand
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10); // "create 8192" afresh
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10); // "alloc 1024"
    ASSERT_EQ(window->Session().Player().Position().next, 2);
    for (int i = 0; i < 3; ++i)
        PressUndo(); // the steps' allocation, heap and release
    PressUndo();     // the recorded 1K block: its line, before the next one, goes
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList({"create 8192", "alloc 2048"}));
    OpenScriptMenu();
    EXPECT_EQ(Command(&MainMenu::stepScript)->text(), FormatResource(StringId::StepMenuItem, 1, QStringLiteral("alloc 2048")));
}

TEST_F(HistoryFixture, AHeapChangedBehindTheHistoryIsNeverOverwritten)
{
    CreateHeapWithButton(4);
    Click(kAlloc1KButton);
    Click(kAlloc2KButton);
    // Not through the window: the steps no longer describe this heap.
    FreeMyHeapBlock(window->Session().Heap(), window->Session().AllocationRecord(0)->data);
    const HeapChain changed = ReadMyHeapChain(window->Session().Heap());
    PressUndo();
    EXPECT_EQ(ReadMyHeapChain(window->Session().Heap()), changed);
    EXPECT_EQ(LogTexts().last(), LoadText(StringId::HistoryLost));
    EXPECT_TRUE(LogIsError(Log()->Count() - 1));
    EXPECT_FALSE(window->Session().CanUndo());
    EXPECT_EQ(Blocks()[0], (Block{1024, 0})) << "the views show the heap as it is";
}

TEST_F(HistoryFixture, ARegionThatComesBackElsewhereIsLogged)
{
    CreateHeapWithButton(4);
    Click(kAlloc1KButton);
    const ShownState held = Shown();
    void *const oldBase = window->Session().Heap();
    Click(kFreeHeapButton);
    // Hold the old place, so that the heap cannot come back there.
    void *const blocker = mmap(oldBase, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(blocker, oldBase);
    PressUndo();
    EXPECT_EQ(Shown(), held);
    EXPECT_NE(static_cast<void *>(window->Session().Heap()), oldBase);
    const QStringList log = LogTexts();
    EXPECT_EQ(log.value(log.size() - 2), FormatResource(StringId::Undid, LoadText(StringId::StepRelease)));
    EXPECT_EQ(log.last(), FormatResource(StringId::RegionMoved, static_cast<const void *>(window->Session().Heap()), oldBase));
    munmap(blocker, 4096);
}

// Random operations, undos and redos against a model: the states the window has shown, in
// order, and the position among them. Every undo and redo must show one of them exactly.
TEST_F(HistoryFixture, RandomOperationsUndosAndRedosMatchTheStatesShown)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        ShowWindow(std::make_unique<MainWindow>());
        std::vector<ShownState> states{Shown()};
        std::size_t at = 0;
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        for (int i = 0; i < 300; ++i) {
            const int roll = pick(100);
            if (roll < 25 && at > 0) {
                window->Undo();
                ASSERT_EQ(Shown(), states[--at]) << "undo at step " << i;
            } else if (roll < 40 && at + 1 < states.size()) {
                window->Redo();
                ASSERT_EQ(Shown(), states[++at]) << "redo at step " << i;
            } else {
                const std::size_t stepsBefore = window->Session().History().StepCount();
                const bool couldRedo = window->Session().CanRedo();
                if (!window->HasHeap()) {
                    window->Session().DoCreateHeap(static_cast<std::uint32_t>(1024 << pick(5)));
                } else if (roll < 60) {
                    window->Session().DoAllocate(static_cast<std::uint32_t>(1 + pick(600)));
                } else if (roll < 80 && window->Session().AllocationCount() > 0) {
                    window->Session().DoFreeBlock(*window->Session().AllocationRecord(pick(window->Session().AllocationCount())));
                } else if (roll < 90) {
                    window->Session().DoCoalesceHeap();
                } else if (roll < 95) {
                    window->Session().DoAllocate1K(static_cast<std::uint32_t>(1 + pick(64)));
                } else {
                    window->Session().DoDestroyHeap();
                }
                // An operation that failed and changed nothing is no step, and leaves what it found.
                const bool stepped = window->Session().History().StepCount() != stepsBefore
                                     || (couldRedo && !window->Session().CanRedo());
                if (!stepped) {
                    ASSERT_EQ(Shown(), states[at]) << "a failure changed what is shown at step " << i;
                    continue;
                }
                states.resize(at + 1);
                states.push_back(Shown());
                ++at;
                ASSERT_FALSE(window->Session().CanRedo());
            }
            if (window->HasHeap()) {
                ASSERT_EQ(ValidateMyHeap(window->Session().Heap()), "") << "step " << i;
            }
        }
    }
}

} // namespace
