// The main window in German and French shows every text in that language: each text of its
// menus, controls, tooltips and accessible names differs from the same text in English unless
// the catalogue's translation of it is spelled as the English one ("OK", "1K", "Zoom %1×").
// A text that bypassed the table would be English in every language and fail here.
#include "app/MainWindow.h"
#include "resources/Text.h"
#include "resources/Translation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {

// Every text the window shows a person or assistive technology, in a fixed order.
QStringList ShownTexts(const MainWindow &window)
{
    QStringList texts;
    for (const QAction *entry : window.MenuBar()->actions()) {
        texts << entry->text();
        if (const QMenu *menu = entry->menu())
            for (const QAction *item : menu->actions())
                texts << item->text();
    }
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        texts << widget->toolTip() << widget->accessibleName();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
    }
    texts << window.windowTitle();
    return texts;
}

// The table texts that the catalogue spells as in English, as patterns that take any
// argument where the text has a %1-style place.
std::vector<QRegularExpression> SameInBothLanguages(const char *language)
{
    QTranslator catalogue;
    EXPECT_TRUE(catalogue.load(QStringLiteral("heapwright_%1").arg(QString::fromLatin1(language)),
                               QString::fromLatin1(resources::kCatalogueFolder)));
    std::vector<QRegularExpression> same;
    for (const resources::TableText &entry : resources::AllTexts()) {
        const QString english = QString::fromUtf8(entry.source.text);
        if (catalogue.translate(resources::kTextContext, entry.source.text, entry.source.disambiguation) != english)
            continue;
        QStringList parts = english.split(QRegularExpression(QStringLiteral("%\\d")));
        for (QString &part : parts)
            part = QRegularExpression::escape(part);
        const QString pattern = parts.join(QStringLiteral(".*"));
        same.emplace_back(QRegularExpression::anchoredPattern(pattern));
    }
    return same;
}

QStringList ShownTextsIn(const char *language)
{
    resources::Translation translation{QLocale(QString::fromLatin1(language))};
    translation.Install();
    const auto window = std::make_unique<MainWindow>();
    window->Session().DoCreateHeap(64 * 1024);
    window->Session().DoAllocate(4096);
    return ShownTexts(*window);
}

class WindowLanguage : public testing::TestWithParam<const char *> {};

TEST_P(WindowLanguage, ShowsEveryTextInItsLanguage)
{
    const QStringList english = ShownTextsIn("en");
    const QStringList translated = ShownTextsIn(GetParam());
    ASSERT_EQ(translated.size(), english.size());
    const std::vector<QRegularExpression> same = SameInBothLanguages(GetParam());
    int compared = 0;
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (english[i].isEmpty() || translated[i] != english[i])
            continue;
        ++compared;
        const bool spelledAlike = std::any_of(same.begin(), same.end(), [&](const QRegularExpression &pattern) {
            return pattern.match(english[i]).hasMatch();
        });
        EXPECT_TRUE(spelledAlike) << "shown in English: \"" << english[i].toStdString() << '"';
    }
    EXPECT_GT(english.size() - compared, 60) << "too few texts to tell the languages apart";
}

std::string LanguageName(const testing::TestParamInfo<const char *> &language) { return language.param; }

INSTANTIATE_TEST_SUITE_P(Languages, WindowLanguage, testing::Values("de", "fr"), LanguageName);

} // namespace
