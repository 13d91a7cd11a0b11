// The program speaks the language its locale asks for, and every catalogue it ships holds
// every text of the table, finished and fit to be filled as the English text is.
#include "resources/Text.h"
#include "resources/Translation.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <string>

using resources::StringId;

namespace {

struct LocaleCase {
    const char *name;
    const char *locale;
    const char *language;   // of the catalogue loaded, empty for English
    const char *saveLogTitle;
};

void PrintTo(const LocaleCase &c, std::ostream *out) { *out << c.name; }

class LocaleChoosesCatalogue : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleChoosesCatalogue, AndEveryTextFollows)
{
    const LocaleCase &c = GetParam();
    resources::Translation translation{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_EQ(translation.Language(), QString::fromLatin1(c.language));
    translation.Install();
    EXPECT_EQ(resources::LoadText(StringId::SaveLogTitle), QString::fromUtf8(c.saveLogTitle));
    // The two texts spelled "Free" in English part in a translation.
    if (*c.language) {
        EXPECT_NE(resources::LoadText(StringId::Free), resources::LoadText(StringId::FreeBlockButton));
        // Qt's own dialogs speak the same language: a button of its message boxes.
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    } else {
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleChoosesCatalogue,
    testing::Values(LocaleCase{"German", "de_DE", "de", "Logdatei speichern unter"},
                    LocaleCase{"Austrian German", "de_AT", "de", "Logdatei speichern unter"},
                    LocaleCase{"French", "fr_FR", "fr", "Enregistrer le journal sous"},
                    LocaleCase{"Canadian French", "fr_CA", "fr", "Enregistrer le journal sous"},
                    LocaleCase{"English", "en_GB", "", "Save Log File As"},
                    LocaleCase{"Spanish without a catalogue", "es_ES", "", "Save Log File As"},
                    LocaleCase{"C", "C", "", "Save Log File As"}),
    hwtest::CaseName());

TEST(Translation, WithoutInstallTheTextsStayEnglish)
{
    const resources::Translation translation{QLocale(QStringLiteral("de_DE"))};
    EXPECT_EQ(translation.Language(), QStringLiteral("de"));
    EXPECT_EQ(resources::LoadText(StringId::SaveLogTitle), QStringLiteral("Save Log File As"));
}

// The environment as a desktop session sets it, read the way the program reads it at start.
struct EnvironmentCase {
    const char *name;
    QStringList variables;
    const char *language;
};

void PrintTo(const EnvironmentCase &c, std::ostream *out) { *out << c.name; }

class EnvironmentChoosesCatalogue : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentChoosesCatalogue, AtStart)
{
    const EnvironmentCase &c = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const QString &variable : c.variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HW_LOCALE_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QString::fromLatin1(c.language));
}

INSTANTIATE_TEST_SUITE_P(
    Variables, EnvironmentChoosesCatalogue,
    testing::Values(EnvironmentCase{"LANG German", {"LANG=de_DE.UTF-8"}, "de"},
                    EnvironmentCase{"LANG French", {"LANG=fr_FR.UTF-8"}, "fr"},
                    EnvironmentCase{"LC_ALL over LANG", {"LC_ALL=fr_FR.UTF-8", "LANG=de_DE.UTF-8"}, "fr"},
                    EnvironmentCase{"LC_MESSAGES over LANG", {"LC_MESSAGES=de_DE.UTF-8", "LANG=fr_FR.UTF-8"}, "de"},
                    EnvironmentCase{"LANGUAGE over the rest", {"LANGUAGE=de", "LANG=fr_FR.UTF-8"}, "de"},
                    EnvironmentCase{"LANGUAGE alone", {"LANGUAGE=de"}, "de"},
                    EnvironmentCase{"LANGUAGE list skips a missing language", {"LANGUAGE=es:fr", "LANG=es_ES.UTF-8"}, "fr"},
                    EnvironmentCase{"missing language falls back to English", {"LANG=es_ES.UTF-8"}, ""},
                    EnvironmentCase{"no variables", {}, ""}),
    hwtest::CaseName());

// The printf-dialect conversions of a text, in order: a translation must fill the same
// arguments in the same order, or a number would land where a name belongs.
QStringList Conversions(const QString &text)
{
    static const QRegularExpression conversion(QStringLiteral("%[-+ #0]*(\\d+|\\*)?(\\.(\\d+|\\*))?(I64|I32|I|ll|l|hh|h|w)?[diuxXcsp%]"));
    QStringList found;
    for (const QRegularExpressionMatch &m : conversion.globalMatch(text))
        found << m.captured();
    return found;
}

// The %1-style places, which may move but must all be there.
QStringList Places(const QString &text)
{
    static const QRegularExpression place(QStringLiteral("%\\d"));
    QStringList found;
    for (const QRegularExpressionMatch &m : place.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

// The patterns of a file-dialog filter ("Name|*.a|Name|*.b|"): every second part.
QStringList Patterns(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList patterns;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        patterns << parts[i];
    return patterns;
}

qsizetype Mnemonics(const QString &text) { return QString(text).remove(QStringLiteral("&&")).count(u'&'); }

class Catalogue : public testing::TestWithParam<const char *> {};

TEST_P(Catalogue, TranslatesEveryTextOfTheTableFitToFill)
{
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral("heapwright_%1").arg(QString::fromLatin1(GetParam())),
                               QString::fromLatin1(resources::kCatalogueFolder)));
    for (const resources::TableText &entry : resources::AllTexts()) {
        const QString english = QString::fromUtf8(entry.source.text);
        const QString translated = catalogue.translate(resources::kTextContext, entry.source.text, entry.source.disambiguation);
        SCOPED_TRACE(english.toStdString());
        ASSERT_FALSE(translated.isEmpty()) << "no translation";
        EXPECT_EQ(Conversions(translated), Conversions(english));
        EXPECT_EQ(Places(translated), Places(english));
        EXPECT_EQ(Mnemonics(translated), Mnemonics(english));
        EXPECT_EQ(translated.count(u'\n'), english.count(u'\n'));
        if (english.contains(QStringLiteral("|*."))) {
            EXPECT_EQ(Patterns(translated), Patterns(english));
        }
    }
}

std::string LanguageName(const testing::TestParamInfo<const char *> &language) { return language.param; }

INSTANTIATE_TEST_SUITE_P(Languages, Catalogue, testing::Values("de", "fr"), LanguageName);

} // namespace
