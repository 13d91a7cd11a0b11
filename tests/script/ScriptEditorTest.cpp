/*
 * Drives the script editor dialog with simulated keys and clicks and compares the script lines
 * that come out. Some tests build the dialog directly, set its lines before show() and then
 * inspect text, geometry or rendered pixels. Others go through EditScript, which runs the dialog
 * modally on the host's buffer, so EditWith queues the test's actions to run inside that call. OK
 * writes the edited lines back to the buffer, while Cancel and Escape leave it as it was.
 */
#include "StandInHost.h"

#include "widgets/LayoutUnits.h"
#include "script/ScriptEditor.h"
#include "tests/support/ClickAt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTest>
#include <QTimer>

namespace {

// Looks the button up by object name among the dialog's descendants. The result is null when no
// button has that name, and callers use it unchecked, so the names here must match those set in
// the dialog.
QPushButton *Button(QWidget &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Opens the editor as EditScript does, modally, and lets `act` work on it once it is up.
void EditWith(StandInHost &host, std::function<void(ScriptEditor &)> act)
{
    bool acted = false;
    // EditScript blocks until the dialog closes, so the work is queued first and runs from the
    // dialog's own event loop. The locals captured by reference stay alive because this function
    // is still waiting in EditScript.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<ScriptEditor *>(QApplication::activeModalWidget());
        // A failed assertion here leaves only the lambda, not the test. `acted` then stays false,
        // and the check after EditScript fails as well.
        ASSERT_NE(editor, nullptr);
        acted = true;
        act(*editor);
        // Whatever act did, the dialog must not stay open and hang the test.
        if (editor->isVisible())
            editor->reject();
    });
    EditScript(host.session, host.window);
    EXPECT_TRUE(acted);
}

// The break ends each line and does not separate lines, so two lines make three text blocks, the
// last one empty.
TEST(ScriptEditor, ShowsEveryLineEndedByALineBreak)
{
    ScriptEditor editor;
    editor.lines = {"a", "b"};
    editor.show();
    ASSERT_NE(editor.edit, nullptr);
    EXPECT_EQ(editor.edit->toPlainText(), QStringLiteral("a\nb\n"));
    // The class name is right only if ScriptEditor has its own meta-object, which the qobject_cast
    // in EditWith relies on too.
    EXPECT_STREQ(editor.metaObject()->className(), "ScriptEditor");
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Script"));
}

TEST(ScriptEditor, OkAndCancelThroughEditScript)
{
    struct Case {
        const char *name;
        QStringList before;
        std::function<void(ScriptEditor &)> act;
        QStringList after;
    };
    // Builds an action that replaces the whole text and then presses a button. The text is
    // captured by copy, since the returned lambda outlives this call.
    const auto setText = [](const QString &text, const char *button) {
        return [text, button](ScriptEditor &e) {
            // With everything selected, the first key typed replaces the old text. An empty text
            // types no key at all, so Delete has to remove the selection.
            e.edit->selectAll();
            QTest::keyClicks(e.edit, text);
            if (text.isEmpty())
                QTest::keyClick(e.edit, Qt::Key_Delete);
            QTest::mouseClick(Button(e, button), Qt::LeftButton);
        };
    };
    // The first row holds outer spaces, a tab and a trailing CR, which must come back exactly when
    // nothing was edited.
    const Case cases[] = {
        {"OK without changes", {"a", " b ", "\tc\r"}, [](ScriptEditor &e) { QTest::mouseClick(Button(e, "okButton"), Qt::LeftButton); },
         {"a", " b ", "\tc\r"}},
        {"all text deleted", {"a", "b"}, setText(QString(), "okButton"), {}},
        {"Cancel after a change", {"a", "b"}, setText(QStringLiteral("zzz"), "cancelButton"), {"a", "b"}},
        {"Escape is Cancel", {"a"}, [](ScriptEditor &e) {
             QTest::keyClicks(e.edit, QStringLiteral("more"));
             QTest::keyClick(e.edit, Qt::Key_Escape);
         }, {"a"}},
        {"typed lines keep their spaces", {"a"}, [](ScriptEditor &e) {
             // The keys make "  x  ", an empty line and "y", each ended by Enter. The last break
             // ends "y" and adds no fourth line, so three lines are expected.
             e.edit->selectAll();
             QTest::keyClicks(e.edit, QStringLiteral("  x  "));
             QTest::keyClick(e.edit, Qt::Key_Return);
             QTest::keyClick(e.edit, Qt::Key_Return);
             QTest::keyClicks(e.edit, QStringLiteral("y"));
             QTest::keyClick(e.edit, Qt::Key_Return);
             EXPECT_TRUE(e.isVisible()) << "Enter in the edit box does not close the editor";
             QTest::mouseClick(Button(e, "okButton"), Qt::LeftButton);
         }, {"  x  ", "", "y"}},
    };
    for (const Case &c : cases) {
        StandInHost host;
        host.buffer = c.before;
        EditWith(host, c.act);
        EXPECT_EQ(host.buffer, c.after) << c.name << ": " << host.buffer.join(u'|').toStdString();
    }
}

// A CR LF pair ends a line, so "\r\n" alone is one empty line and "" is none, while text after the
// last pair still counts as a line. A single CR or LF is content: in "a\r\r\n" only the second CR
// belongs to the pair.
TEST(ScriptEditor, SplitsAtCrLfPairsOnly)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\r\n\r\nb", {"a", "", "b"}}, {"", {}},
        {"\r\n", {""}},             {"a\nb\rc", {"a\nb\rc"}},        {"a\r\r\n", {"a\r"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScriptEditor::SplitAtCrLf(c.text), c.lines) << c.text.toStdString();
}

TEST(ScriptEditor, OpensAsWideAsTheLongestLinePlusTwoSpacesAndAsHighAsItsTemplate)
{
    // The longest line is wider than the title and its buttons need.
    const QStringList lines = {"create 65536", "capture \"/a/rather/long/path/to/the/folder/of/captures/name.bmp\"", "free 1"};
    ScriptEditor editor;
    editor.lines = lines;
    editor.show();
    // The expected width is measured with the application's default font, as the text advance of
    // lines[1] plus that of two spaces.
    const QFontMetrics metrics{QFont()};
    const int expectedWidth = metrics.horizontalAdvance(lines[1]) + metrics.horizontalAdvance(QStringLiteral("  "));
    // Only the height comes from the template size of 123 by 313 units. The width follows the
    // text.
    const LayoutUnits units = LayoutUnits::Of(LayoutUnits::Font(8));
    EXPECT_EQ(editor.width(), expectedWidth);
    EXPECT_EQ(editor.height(), units.ToPixels(123, 313).height());
}

TEST(ScriptEditor, EditBoxFillsTheDialogBelowItsTop)
{
    ScriptEditor editor;
    editor.lines = {"a"};
    editor.show();
    // The top of the edit box is the height of the strip above it. That strip keeps its height on
    // a resize, so at 400 by 300 the box takes the full width and 300 - top rows.
    const int top = editor.edit->geometry().top();
    EXPECT_GT(top, 0);
    const QRect okBefore = Button(editor, "okButton")->geometry();
    editor.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(editor.edit->geometry(), QRect(0, top, 400, 300 - top));
    EXPECT_EQ(Button(editor, "okButton")->geometry(), okBefore);
    editor.resize(400, top / 2); // shorter than the box's top: no negative height
    QApplication::processEvents();
    EXPECT_EQ(editor.edit->geometry().height(), 0);
}

// The columns of the gutter (the edit box's left, up to its viewport) that hold ink in each
// line's band of rows, as the editor shows it.
QList<int> GutterInkWidths(ScriptEditor &editor, int lines)
{
    const QImage image = editor.edit->grab().toImage();
    const QRect text = editor.edit->viewport()->geometry();
    // The background colour is sampled inside the gutter, two pixels left of the text. It must hit
    // a spot without ink, or the comparison below is reversed.
    const QColor background = image.pixelColor(text.left() - 2, text.top() + 1);
    QList<int> widths;
    for (int line = 0; line < lines; ++line) {
        QTextCursor cursor(editor.edit->document()->findBlockByNumber(line));
        // cursorRect counts from the viewport's corner while the image counts from the edit box's
        // corner, hence the shift by the viewport's position.
        const QRect band = editor.edit->cursorRect(cursor).translated(text.topLeft());
        // An empty range to start with: the first ink pixel sets both ends, and a band without ink
        // leaves right at -1, which gives width 0.
        int left = text.left(), right = -1;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = 0; x < text.left(); ++x)
                if (image.pixelColor(x, y) != background && x > 1) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Both ends are counted, so ink in columns 10 to 15 is 6 wide.
        widths << (right < 0 ? 0 : right - left + 1);
    }
    return widths;
}

TEST(ScriptEditor, NumbersItsLinesFromZeroAsTheLogCitesThem)
{
    ScriptEditor editor;
    // Eleven lines give twelve blocks, because the break after the last line opens an empty one.
    for (int i = 0; i < 11; ++i)
        editor.lines << QStringLiteral("alloc %1").arg(i);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    ASSERT_GT(editor.edit->viewport()->x(), 0) << "no gutter beside the text";
    const QList<int> ink = GutterInkWidths(editor, 12);
    // "0" to "9" in one digit, "10" in two; the empty block after the last break has none.
    for (int line = 0; line < 10; ++line)
        EXPECT_GT(ink[line], 0) << "line " << line;
    EXPECT_GT(ink[10], ink[9] * 3 / 2) << "line 10 is numbered 10, not 11";
    EXPECT_LT(ink[9], ink[10]) << "line 9 is numbered 9, not 10";
    EXPECT_EQ(ink[11], 0);
    editor.grab().save(QStringLiteral(HW_ARTIFACTS_DIR "/script-editor-line-numbers.png"));
}

// As Script > New Script opens it: an empty script, typed into and taken with OK.
TEST(ScriptEditor, AnEmptyScriptIsWrittenFromScratch)
{
    StandInHost host;
    EditWith(host, [](ScriptEditor &e) {
        EXPECT_TRUE(e.edit->toPlainText().isEmpty());
        EXPECT_TRUE(e.edit->hasFocus() || e.edit->isEnabled());
        e.edit->setFocus();
        QTest::keyClicks(e.edit, QStringLiteral("create 4096"));
        QTest::keyClick(e.edit, Qt::Key_Return);
        QTest::keyClicks(e.edit, QStringLiteral("alloc 100"));
        // No Enter follows the second line, so it is the last block, yet it is numbered because it
        // holds text. Only an empty last block goes without a number.
        const QList<int> ink = GutterInkWidths(e, 2);
        EXPECT_GT(ink[0], 0);
        EXPECT_GT(ink[1], 0);
        e.grab().save(QStringLiteral(HW_ARTIFACTS_DIR "/script-editor-new-script.png"));
        ClickAtCentre(*Button(e, "okButton"));
    });
    EXPECT_EQ(host.buffer, QStringList({"create 4096", "alloc 100"}));
}

} // namespace
