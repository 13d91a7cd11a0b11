// Alt and a key opens one menu of the bar and, in an open menu, chooses one item: in every
// language, no two menus of the bar and no two items of one menu share a key.
#include "app/MainMenu.h"
#include "resources/Translation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The key after "&", lower case; none for a text without one.
QChar MnemonicOf(const QString &text)
{
    const qsizetype at = QString(text).replace(QStringLiteral("&&"), QStringLiteral("__")).indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
}

class MenuKeys : public testing::TestWithParam<const char *> {};

TEST_P(MenuKeys, EveryMenuAndItemHasAKeyOfItsOwn)
{
    const QString language = QString::fromLatin1(GetParam());
    resources::Translation translation{QLocale(language)};
    ASSERT_EQ(translation.Language(), language == QLatin1String("en") ? QString() : language);
    translation.Install();
    QMenuBar bar;
    const MainMenu menu(bar);
    QString barKeys;
    int items = 0;
    for (const QAction *entry : bar.actions()) {
        const QMenu *popup = entry->menu();
        ASSERT_NE(popup, nullptr) << entry->text().toStdString();
        const QChar key = MnemonicOf(entry->text());
        EXPECT_FALSE(key.isNull()) << entry->text().toStdString();
        EXPECT_FALSE(barKeys.contains(key)) << entry->text().toStdString();
        barKeys += key;
        QString keys;
        for (const QAction *item : popup->actions()) {
            if (item->isSeparator())
                continue;
            ++items;
            const QChar itemKey = MnemonicOf(item->text());
            if (itemKey.isNull())
                continue;
            EXPECT_FALSE(keys.contains(itemKey)) << item->text().toStdString();
            keys += itemKey;
        }
    }
    EXPECT_EQ(barKeys.size(), 5); // File, Edit, View, Script, Help
    EXPECT_GT(items, 15);
}

std::string LanguageName(const testing::TestParamInfo<const char *> &language) { return language.param; }

INSTANTIATE_TEST_SUITE_P(Languages, MenuKeys, testing::Values("en", "de", "fr"), LanguageName);

} // namespace
