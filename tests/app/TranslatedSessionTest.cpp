// A session in German or French, driven by the same clicks as one in English, behaves the same:
// the same heap, the same buttons enabled, a script file byte for byte the same, and a log file
// that differs only in its messages, each the translation of the English message with the same
// numbers and addresses.
#include "ScriptWindowFixture.h"

#include "resources/Text.h"
#include "resources/Translation.h"
#include "tests/support/DialogSeams.h"
#include "tests/support/EventClock.h"
#include "tests/support/FileContents.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

using namespace resources;

namespace {

struct Session {
    QByteArray log;
    QByteArray script;
    std::vector<std::ptrdiff_t> offsets;
    std::vector<Block> blocks;
    QString statisticsNumbers;
    std::vector<bool> enabled;
};

// The printf-dialect conversions of a table text, as the log shows them filled.
const QRegularExpression &Conversion()
{
    static const QRegularExpression conversion(QStringLiteral("%[-+ #0]*\\d*(I64|I32|I|ll|l|h)?([dixXsp])"));
    return conversion;
}

// The English table text `format` as a pattern that matches it filled, each argument captured.
QRegularExpression FilledPattern(const QString &format)
{
    QString pattern = QStringLiteral("^");
    qsizetype done = 0;
    for (const QRegularExpressionMatch &m : Conversion().globalMatch(format)) {
        pattern += QRegularExpression::escape(format.mid(done, m.capturedStart() - done));
        const QChar kind = m.captured(2).at(0);
        pattern += kind == u's' ? QStringLiteral("(.*)") : kind == u'p' ? QStringLiteral("([0-9A-F]+)")
                 : kind == u'x' || kind == u'X' ? QStringLiteral("([0-9a-fA-F]+)") : QStringLiteral("(-?\\d+)");
        done = m.capturedEnd();
    }
    return QRegularExpression(pattern + QRegularExpression::escape(format.mid(done)) + u'$');
}

// `english`, a message made from a table text, in the language installed now: the translated
// text filled with the same arguments, and an argument that is itself a table text (the step
// an "Undid" names) translated too. A message from no table text (a file name) stays.
QString Translated(const QString &english)
{
    for (const TableText &entry : AllTexts()) {
        const QString source = QString::fromUtf8(entry.source.text);
        const QRegularExpressionMatch filled = FilledPattern(source).match(english);
        if (!filled.hasMatch())
            continue;
        const QString format = LoadText(entry.id);
        QString out;
        qsizetype done = 0;
        int argument = 0;
        for (const QRegularExpressionMatch &m : Conversion().globalMatch(format)) {
            const QString value = filled.captured(++argument);
            out += format.mid(done, m.capturedStart() - done) + (m.captured(2) == u"s" ? Translated(value) : value);
            done = m.capturedEnd();
        }
        return out + format.mid(done);
    }
    return english;
}

// Where the message of a saved log line begins: after the sequence (three digits or more) and
// its bar, the tag, the thread and the time.
qsizetype MessageStart(const QString &line) { return line.indexOf(u'|') + 26; }

// Sequence numbers run on through the process, and each heap lies wherever the system put it:
// a line's sequence is made relative to the first line's, and an address relative to the
// region the log last named, where a heap was created or where its region moved to. The
// messages are read in the language installed now.
QString Relative(const QString &log)
{
    static const QRegularExpression address(QStringLiteral("[0-9A-F]{16}"));
    const QRegularExpression created = FilledPattern(LoadText(StringId::HeapCreated));
    const QRegularExpression moved = FilledPattern(LoadText(StringId::RegionMoved));
    QStringList lines = log.split(QStringLiteral("\r\n"));
    const int first = lines.first().section(u'|', 0, 0).toInt();
    quint64 region = 0;
    for (QString &line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype start = MessageStart(line);
        const QString message = line.mid(start);
        // A move names the new region first and the old one second.
        quint64 now = region;
        if (const QRegularExpressionMatch made = created.match(message); made.hasMatch())
            now = made.captured(2).toULongLong(nullptr, 16);
        else if (const QRegularExpressionMatch move = moved.match(message); move.hasMatch())
            now = move.captured(1).toULongLong(nullptr, 16);
        const qsizetype bar = line.indexOf(u'|');
        QString relative = QString::number(line.left(bar).toInt() - first) + line.mid(bar, start - bar);
        qsizetype done = 0;
        int found = 0;
        for (const QRegularExpressionMatch &m : address.globalMatch(message)) {
            const quint64 base = found++ == 0 ? now : region;
            relative += message.mid(done, m.capturedStart() - done)
                + QStringLiteral("region%1%2").arg(QLatin1Char(m.captured().toULongLong(nullptr, 16) >= base ? '+' : '-'))
                      .arg(qAbs(static_cast<qint64>(m.captured().toULongLong(nullptr, 16) - base)));
            done = m.capturedEnd();
        }
        line = relative + message.mid(done);
        region = now;
    }
    return lines.join(QStringLiteral("\r\n"));
}

class TranslatedSession : public ScriptWindowFixture, public testing::WithParamInterface<const char *> {
protected:
    // One session in `language` ("en" for English), from a fresh window to the saved files.
    Session Run(const char *language)
    {
        Translation translation{QLocale(QString::fromLatin1(language))};
        translation.Install();
        Session session;
        ShowWindow(std::make_unique<MainWindow>());
        if (::testing::Test::HasFatalFailure())
            return session;
        SetRecord(true);
        CreateHeapWithButton(64);
        Click(controls::kAlloc4KButton);
        Click(controls::kAlloc1KButton);
        Click(controls::kAlloc16KButton);
        SelectEntry(1);
        Click(controls::kFreeBlockButton);
        SelectEntry(0);
        Click(controls::kFreeBlockButton);
        Click(controls::kCoalesceButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); // undo the coalesce
        Click(controls::kSmallAllocButton);
        // Each session's files in a folder named for its language.
        const QDir files(folder.filePath(QString::fromLatin1(language)));
        EXPECT_TRUE(files.mkpath(QStringLiteral(".")));
        const QString log = files.filePath(QStringLiteral("session.log"));
        const QString script = files.filePath(QStringLiteral("session.script"));
        seams.answer = script;
        EXPECT_TRUE(Choose(&MainMenu::saveScript));
        // The recorded lines played again, with a comment and lines a script can get wrong.
        SetRecord(false);
        window->Session().ScriptBuffer() << QStringLiteral("# a comment") << QStringLiteral("free 99") << QStringLiteral("bogus")
                               << QStringLiteral("size 1") << QStringLiteral("capture");
        EXPECT_TRUE(Choose(&MainMenu::playScript));
        seams.answer = log;
        Command(&MainMenu::saveLog)->trigger();
        EXPECT_TRUE(seams.boxes.isEmpty()) << seams.boxes.join(u'\n').toStdString();

        session.log = testsupport::ReadAll(log);
        session.script = testsupport::ReadAll(script);
        session.offsets = Offsets();
        session.blocks = Blocks();
        session.statisticsNumbers = Control<QPlainTextEdit>(controls::kStatisticsText)->toPlainText().remove(QRegularExpression(QStringLiteral("[^0-9\\n]")));
        for (QPushButton *button : window->Client()->findChildren<QPushButton *>())
            session.enabled.push_back(button->isEnabled());
        return session;
    }

    eventtest::ScopedClock clock{eventtest::FixedClock};
    QTemporaryDir folder;
    DialogSeams seams;
};

std::string LanguageName(const testing::TestParamInfo<const char *> &info) { return info.param; }

} // namespace

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedSession, testing::Values("de", "fr"), LanguageName);

TEST_P(TranslatedSession, DiffersFromEnglishOnlyInTheMessages)
{
    ASSERT_TRUE(folder.isValid());
    const Session english = Run("en");
    const Session translated = Run(GetParam());
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(translated.script, english.script);
    EXPECT_EQ(translated.offsets, english.offsets);
    EXPECT_EQ(translated.blocks, english.blocks);
    EXPECT_EQ(translated.statisticsNumbers, english.statisticsNumbers);
    EXPECT_EQ(translated.enabled, english.enabled);

    // The English log as it reads translated: every message translated, every other byte kept.
    const QStringList englishLines = QString::fromUtf8(english.log).split(QStringLiteral("\r\n"));
    ASSERT_GT(englishLines.size(), 10);
    Translation translation{QLocale(QString::fromLatin1(GetParam()))};
    translation.Install();
    QStringList expected;
    for (const QString &line : englishLines)
        expected << (line.isEmpty() ? line : line.left(MessageStart(line)) + Translated(line.mid(MessageStart(line))));
    const QString translatedLog = QString::fromUtf8(translated.log);
    const QString created = QString::fromUtf8(FindText(StringId::HeapCreated).text).section(u'%', 0, 0);
    EXPECT_TRUE(QString::fromUtf8(english.log).contains(created));
    EXPECT_FALSE(translatedLog.contains(created)) << "the log was not translated";
    // The translated session saved into its own folder, which its log names.
    const QString folderName = QStringLiteral("/%1/").arg(QString::fromLatin1(GetParam()));
    const QStringList want = Relative(expected.join(QStringLiteral("\r\n")).replace(QStringLiteral("/en/"), folderName))
                                 .split(QStringLiteral("\r\n"));
    const QStringList have = Relative(translatedLog).split(QStringLiteral("\r\n"));
    ASSERT_EQ(have.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i)
        EXPECT_EQ(have[i], want[i]) << "line " << i;
}
