// Enter in a dialog presses the push button that has the focus, as Space does; with the focus
// elsewhere the main window still does nothing, and a dialog with a default button presses
// that one. Escape keeps its own meaning.
#include "MainWindowFixture.h"

#include "ShownDialog.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace resources;
using namespace controls;

namespace {

struct EnterKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Qt gives the main Return key and the keypad Enter different key codes, and a keypad key also
// carries KeypadModifier, so each test runs once for both.
const EnterKey kEnterKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

class EnterOnMainWindow : public MainWindowFixture {
protected:
    // Focus counts only in an active window, so the window is activated and waited for before
    // setFocus. A failed ASSERT here returns from Press alone: the failure is recorded, but the
    // calling test goes on.
    void Press(QWidget &focused, const EnterKey &key)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        focused.setFocus();
        ASSERT_TRUE(focused.hasFocus());
        QTest::keyClick(&focused, key.key, key.modifiers);
    }
};

} // namespace

TEST_F(EnterOnMainWindow, PressesTheFocusedButtonAndNothingElse)
{
    for (const EnterKey &key : kEnterKeys) {
        SCOPED_TRACE(key.name);
        // The pass for the previous key leaves its heap behind. It is freed first so that the
        // check after CreateMyHeap can only be met by this pass's key press.
        if (window->HasHeap())
            Click(kFreeHeapButton);
        ClearLog();
        ChooseHeapSize(4);
        Press(*Button(kCreateHeapButton), key);
        EXPECT_TRUE(window->HasHeap()) << "CreateMyHeap pressed";
        Press(*Button(kAlloc4KButton), key);
        EXPECT_EQ(window->Session().AllocationCount(), 2) << "4K pressed";
        Press(*Button(kClearLogButton), key);
        EXPECT_EQ(Log()->Count(), 0) << "Clear Log pressed";

        // Not on a push button: the window's own Enter does nothing and does not end it.
        int finished = 0;
        QObject::connect(window.get(), &QDialog::finished, [&finished](int) { ++finished; });
        // The casts give all the list's elements the one type QWidget *, which the braced list
        // needs for its type to be deduced.
        for (QWidget *other : {Control(kHeapSizeBox), static_cast<QWidget *>(Control<QCheckBox>(kRecordBox)),
                               Control(kStatisticsText), static_cast<QWidget *>(List())}) {
            // A disabled widget cannot take the focus, so Press would fail on it.
            if (!other->isEnabled())
                continue;
            // Taken anew for each widget, so that a change is reported against the widget that
            // caused it.
            const QStringList script = window->Session().ScriptBuffer();
            const int blocks = window->Session().AllocationCount();
            Press(*other, key);
            EXPECT_EQ(window->Session().AllocationCount(), blocks) << other->objectName().toStdString();
            EXPECT_EQ(Log()->Count(), 0) << other->objectName().toStdString();
            EXPECT_FALSE(Control<QCheckBox>(kRecordBox)->isChecked());
            EXPECT_EQ(window->Session().ScriptBuffer(), script);
        }
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST(EnterOnDialogs, PressesTheFocusedButtonOrTheDefaultOne)
{
    // QDialog's result is Rejected from the start, so for the row that stays open the result alone
    // proves nothing; closes tells it apart from Cancel.
    struct Case {
        const char *name;
        bool editor;
        const char *focused;
        QDialog::DialogCode result;
        bool closes;
    };
    const Case cases[] = {
        {"About box, OK focused", false, "okButton", QDialog::Accepted, true},
        {"editor, OK focused", true, "okButton", QDialog::Accepted, true},
        {"editor, Cancel focused", true, "cancelButton", QDialog::Rejected, true},
        {"editor, edit box focused: a line break", true, "scriptEdit", QDialog::Rejected, false},
    };
    for (const EnterKey &key : kEnterKeys) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << key.name);
            // A script opens the editor on it, and nullopt the About box, where editor is null.
            // Each case gets a fresh dialog, so no result or text carries over.
            const ShownDialog shown(c.editor ? std::optional<QStringList>(QStringList{"a"}) : std::nullopt);
            ASSERT_TRUE(shown.active);
            QDialog *const dialog = shown.dialog.get();
            ScriptEditor *const editor = shown.editor;
            if (editor) // a change that only OK keeps
                QTest::keyClicks(editor->edit, QStringLiteral("b"));
            QWidget *focused = shown.Control(c.focused);
            ASSERT_NE(focused, nullptr);
            focused->setFocus();
            QTest::keyClick(focused, key.key, key.modifiers);
            EXPECT_EQ(dialog->isVisible(), !c.closes);
            EXPECT_EQ(dialog->result(), c.result);
            if (editor && c.result == QDialog::Accepted) {
                // The caret starts before the "a", so the typed "b" makes "ba".
                EXPECT_EQ(editor->lines, QStringList{"ba"});
            }
            if (editor && !c.closes) {
                // Enter splits "ba" at the caret, after the "b"; the last line break was there
                // before the key.
                EXPECT_EQ(editor->edit->toPlainText(), QStringLiteral("b\na\n"));
            }
        }
    }
}
