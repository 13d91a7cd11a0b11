// Saving, loading, clearing and editing the script from the real menu, and the Size and
// Capture buttons, with the file dialog and the message box answered by the test.
#include "ScriptWindowFixture.h"

#include "tests/support/DialogSeams.h"
#include "tests/support/FileContents.h"
#include "platform/SystemError.h"
#include "resources/Text.h"
#include "tests/support/CaseName.h"
#include "script/ScriptEditor.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <ostream>

using resources::StringId;

using namespace resources;
using namespace controls;
using resources::FormatResource;

namespace {

// Adds a temporary folder and scripted dialog answers to the script window, so that file commands
// run to their end without a person.
class ScriptCommands : public ScriptWindowFixture {
protected:
    void SetUp() override
    {
        // This override replaces the inherited set-up, so it has to be called by hand; it comes
        // first because the tests need the window.
        ScriptWindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // The folder and whatever a test wrote in it are deleted with the fixture.
    QTemporaryDir folder;
    DialogSeams seams;
    // The references are shortcuts into `seams` and must stay declared after it, since members are
    // initialised in order of declaration. An answer without a value stands for a cancelled
    // dialog.
    std::optional<QString> &answer = seams.answer;
    std::vector<FileDialogRequest> &requests = seams.requests;
    QStringList &boxes = seams.boxes;
};

} // namespace

TEST_F(ScriptCommands, SaveThenLoadGivesTheSameLinesAndUnticksRecord)
{
    // Blanks at both ends, an empty line and a comment line show that neither saving nor loading
    // trims or drops anything.
    const QStringList lines{"create 4096", "  alloc 1024 ", "", "# note"};
    const QString path = folder.filePath(QStringLiteral("session.script"));
    window->Session().ScriptBuffer() = lines;
    // The one answer serves both the save and the load dialog.
    answer = path;
    SetRecord(true);

    ASSERT_TRUE(Choose(&MainMenu::saveScript));
    // Each line ends in CR LF, the last one included, and the empty line is a bare CR LF.
    EXPECT_EQ(testsupport::ReadAll(path), QByteArray("create 4096\r\n  alloc 1024 \r\n\r\n# note\r\n"));
    EXPECT_TRUE(Control<QCheckBox>(kRecordBox)->isChecked()) << "a save keeps Record as it was";
    // The buffer is emptied in between; otherwise the comparison after the load would pass even if
    // nothing had been read.
    ASSERT_TRUE(Choose(&MainMenu::clearScript));
    EXPECT_TRUE(window->Session().ScriptBuffer().isEmpty());

    ASSERT_TRUE(Choose(&MainMenu::loadScript));

    EXPECT_EQ(window->Session().ScriptBuffer(), lines);
    EXPECT_FALSE(Control<QCheckBox>(kRecordBox)->isChecked());
    EXPECT_FALSE(Button(kSizeButton)->isEnabled()) << "Size follows the Record box";
    // Clearing the script leaves no entry of its own, so the log holds just the save and the load.
    EXPECT_EQ(LogTexts(), (QStringList{FormatResource(StringId::SavingScript, path), resources::LoadText(StringId::LoadingScript)}));
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].filter, resources::LoadText(StringId::ScriptFileFilter));
    EXPECT_EQ(requests[1].defaultExtension, QStringLiteral("script"));
}

TEST_F(ScriptCommands, AFailedLoadKeepsTheBufferAndRecordAndSaysWhy)
{
    // The subfolder `missing` is never created, so opening the file fails with ENOENT.
    const QString path = folder.filePath(QStringLiteral("missing/none.script"));
    window->Session().ScriptBuffer() = QStringList{"alloc 16"};
    SetRecord(true);
    answer = path;

    ASSERT_TRUE(Choose(&MainMenu::loadScript));

    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList{"alloc 16"});
    EXPECT_TRUE(Control<QCheckBox>(kRecordBox)->isChecked());
    // The message box gives the system's reason along with the path, while the log entry is built
    // from the path alone.
    EXPECT_EQ(boxes, QStringList{FormatResource(StringId::FileOpenFailedBox, path, platform::SystemErrorText(ENOENT))});
    EXPECT_EQ(LogTexts(), QStringList{FormatResource(StringId::FileOpenFailed, path)});
    EXPECT_TRUE(LogIsError(0));
}

TEST_F(ScriptCommands, CancelledDialogsChangeNothing)
{
    window->Session().ScriptBuffer() = QStringList{"alloc 16"};
    answer.reset();

    ASSERT_TRUE(Choose(&MainMenu::saveScript));
    ASSERT_TRUE(Choose(&MainMenu::loadScript));
    // With Record ticked, a completed capture would add a line to the buffer, so the unchanged
    // buffer below also covers the capture.
    SetRecord(true);
    Click(kCaptureButton);

    // Three requests prove that each command did reach its dialog and was stopped there.
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList{"alloc 16"});
    EXPECT_TRUE(LogTexts().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

namespace {

struct EditCase {
    const char *name;
    QStringList before;
    QString newText; // empty: leave the text as shown
    bool ok;
    QStringList after;
};

// Replaces the whole text with the keyboard, Return for each line break.
void TypeOver(QPlainTextEdit &edit, const QString &text)
{
    // Select all and Delete come first, so an empty `text` leaves the editor empty: it splits into
    // one empty piece and no further key is sent.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Return goes between pieces only: "create 1024\n\n alloc 4 \n" splits into four pieces
        // and takes three Returns.
        if (i > 0)
            QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, lines[i]);
    }
}

// Named, so that gtest prints the case rather than its raw bytes (padding included).
void PrintTo(const EditCase &c, std::ostream *out) { *out << c.name; }

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from ScriptCommands.
class EditThroughMenu : public ScriptCommands, public ::testing::WithParamInterface<EditCase> {};

} // namespace

TEST_P(EditThroughMenu, TakesTheTextBackOnlyOnOk)
{
    const EditCase &c = GetParam();
    window->Session().ScriptBuffer() = c.before;
    QString shown;
    // The editor is modal: answer it from the event loop it runs.
    QTimer::singleShot(0, window.get(), [&] {
        // This runs while the menu command below is still inside the dialog, so the timer has to
        // be set before Choose().
        auto *editor = qobject_cast<ScriptEditor *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        shown = editor->edit->toPlainText();
        // Only a null string leaves the text alone. QStringLiteral("") is empty but not null, so
        // the OkEmptied case does clear the editor.
        if (!c.newText.isNull())
            TypeOver(*editor->edit, c.newText);
        if (c.ok)
            editor->accept();
        else
            editor->reject();
    });

    ASSERT_TRUE(Choose(&MainMenu::editScript));

    // The editor returns its line breaks as a plain "\n", so the CR LF pairs of the joined text
    // are converted before comparing.
    EXPECT_EQ(shown, ScriptEditor::JoinLines(c.before).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(window->Session().ScriptBuffer(), c.after);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// In OkWithNewText the inner empty line and the blanks around "alloc 4" survive, while the final
// line break adds no fourth line. OkEmptied gives an empty list, not one empty line.
INSTANTIATE_TEST_SUITE_P(
    Editor, EditThroughMenu,
    ::testing::Values(EditCase{"OkUnchanged", {"a", "b"}, QString(), true, {"a", "b"}},
                      EditCase{"OkWithNewText", {"a"}, QStringLiteral("create 1024\n\n alloc 4 \n"), true, {"create 1024", "", " alloc 4 "}},
                      EditCase{"OkEmptied", {"a", "b"}, QStringLiteral(""), true, {}},
                      EditCase{"CancelAfterAChange", {"a", "b"}, QStringLiteral("other"), false, {"a", "b"}}),
    hwtest::CaseName());

TEST_F(ScriptCommands, SizeAndCaptureButtonsRecordWhatPlaysBack)
{
    SetRecord(true);
    window->resize(700, 520);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(700, 520); }));
    // The recorded size is that of the window with its frame, so the outer size is kept for
    // comparing with the script line and with the window after the play.
    const QSize outer = window->frameGeometry().size();
    Click(kSizeButton);
    const QString path = folder.filePath(QStringLiteral("window.bmp"));
    answer = path;
    Click(kCaptureButton);

    EXPECT_EQ(window->Session().ScriptBuffer(), (QStringList{QStringLiteral("size %1, %2").arg(outer.width()).arg(outer.height()),
                                                   QStringLiteral("capture \"%1\"").arg(path)}));
    EXPECT_EQ(requests.at(0).filter, resources::LoadText(StringId::BitmapFileFilter));
    // Offscreen there is no frame to read back: the capture is the window's own image.
    const QSize image = window->size();
    EXPECT_EQ(QImage(path).size(), image);
    EXPECT_EQ(LogTexts(), QStringList{FormatResource(StringId::WroteCapture, path)});

    SetRecord(false);
    // With the file gone and the window at another size, the checks below can only pass if the
    // play itself resizes the window and writes the capture again.
    QFile::remove(path);
    window->resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(900, 700); }));
    ASSERT_TRUE(Choose(&MainMenu::playScript));

    EXPECT_EQ(window->frameGeometry().size(), outer);
    EXPECT_EQ(QImage(path).size(), image);
    EXPECT_EQ(window->Session().ScriptBuffer().size(), 2) << "playing records nothing";
}
