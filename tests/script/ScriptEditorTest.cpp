#include "StandInHost.h"

#include "platform/DialogBuilder.h"
#include "script/ScriptEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QPushButton *Button(QWidget &dialog, int id)
{
    return dialog.findChild<QPushButton *>(QStringLiteral("control%1").arg(id));
}

// Opens the editor as EditScript does, modally, and lets `act` work on it once it is up.
void EditWith(StandInHost &host, std::function<void(ScriptEditor &)> act)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<ScriptEditor *>(QApplication::activeModalWidget());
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

TEST(ScriptEditor, ShowsEveryLineEndedByALineBreak)
{
    ScriptEditor editor;
    editor.lines = {"a", "b"};
    editor.show();
    ASSERT_NE(editor.edit, nullptr);
    EXPECT_EQ(editor.edit->toPlainText(), QStringLiteral("a\nb\n"));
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
    const auto setText = [](const QString &text, int button) {
        return [text, button](ScriptEditor &e) {
            e.edit->selectAll();
            QTest::keyClicks(e.edit, text);
            if (text.isEmpty())
                QTest::keyClick(e.edit, Qt::Key_Delete);
            QTest::mouseClick(Button(e, button), Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"OK without changes", {"a", " b ", "\tc\r"}, [](ScriptEditor &e) { QTest::mouseClick(Button(e, 1), Qt::LeftButton); },
         {"a", " b ", "\tc\r"}},
        {"all text deleted", {"a", "b"}, setText(QString(), 1), {}},
        {"Cancel after a change", {"a", "b"}, setText(QStringLiteral("zzz"), 2), {"a", "b"}},
        {"Escape is Cancel", {"a"}, [](ScriptEditor &e) {
             QTest::keyClicks(e.edit, QStringLiteral("more"));
             QTest::keyClick(e.edit, Qt::Key_Escape);
         }, {"a"}},
        {"typed lines keep their spaces", {"a"}, [](ScriptEditor &e) {
             e.edit->selectAll();
             QTest::keyClicks(e.edit, QStringLiteral("  x  "));
             QTest::keyClick(e.edit, Qt::Key_Return);
             QTest::keyClick(e.edit, Qt::Key_Return);
             QTest::keyClicks(e.edit, QStringLiteral("y"));
             QTest::keyClick(e.edit, Qt::Key_Return);
             EXPECT_TRUE(e.isVisible()) << "Enter in the edit box does not close the editor";
             QTest::mouseClick(Button(e, 1), Qt::LeftButton);
         }, {"  x  ", "", "y"}},
    };
    for (const Case &c : cases) {
        StandInHost host;
        host.buffer = c.before;
        EditWith(host, c.act);
        EXPECT_EQ(host.buffer, c.after) << c.name << ": " << host.buffer.join(u'|').toStdString();
    }
}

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
    const QStringList lines = {"create 65536", "capture \"/a/rather/long/path/name.bmp\"", "free 1"};
    ScriptEditor editor;
    editor.lines = lines;
    editor.show();
    const QFontMetrics metrics{QFont()};
    const int expectedWidth = metrics.horizontalAdvance(lines[1]) + metrics.horizontalAdvance(QStringLiteral("  "));
    const platform::DialogBaseUnits units = platform::BaseUnitsOf(platform::DialogFont(8));
    EXPECT_EQ(editor.width(), expectedWidth);
    EXPECT_EQ(editor.height(), platform::DialogSizeToPixels(units, 123, 313).height());
}

TEST(ScriptEditor, EditBoxFillsTheDialogBelowItsTop)
{
    ScriptEditor editor;
    editor.lines = {"a"};
    editor.show();
    const int top = editor.edit->geometry().top();
    EXPECT_GT(top, 0);
    const QRect okBefore = Button(editor, 1)->geometry();
    editor.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(editor.edit->geometry(), QRect(0, top, 400, 300 - top));
    EXPECT_EQ(Button(editor, 1)->geometry(), okBefore);
    editor.resize(400, top / 2); // shorter than the box's top: no negative height
    QApplication::processEvents();
    EXPECT_EQ(editor.edit->geometry().height(), 0);
}

} // namespace
