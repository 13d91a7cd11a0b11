// Layout units to pixels, the program's icons and the push buttons that every window makes.
#include "widgets/LayoutUnits.h"
#include "widgets/ProgramIcons.h"
#include "widgets/PushButton.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QIcon>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

TEST(LayoutUnits, BaseUnitsComeFromTheLetterAverageAndTheFontHeight)
{
    const QFont font = LayoutUnits::Font(8);
    EXPECT_EQ(font.pointSize(), 8);
    const QFontMetrics metrics(font);
    const LayoutUnits units = LayoutUnits::Of(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Adding 26, half of 52, rounds the average letter width to the nearest pixel: 300 pixels give
    // 326 / 52 = 6, where plain division gives 5.
    EXPECT_EQ(units.cx, (letters + 26) / 52);
    EXPECT_EQ(units.cy, metrics.height());

    const LayoutUnits fixed{6, 13};
    // Horizontal units are quarters of cx and vertical ones eighths of cy, with fractions dropped:
    // 110 * 6 / 4 = 165, 20 * 13 / 8 = 32.5 becomes 32, 39 * 6 / 4 = 58.5 becomes 58.
    EXPECT_EQ(fixed.ToPixels(110, 20, 39, 14), QRect(165, 32, 58, 22));
    EXPECT_EQ(fixed.ToPixels(391, 211), QSize(586, 342));
}

TEST(ProgramIcons, BothIconsComeFromTheResource)
{
    EXPECT_FALSE(LoadProgramIcon(ProgramIcon::Main).isNull());
    EXPECT_FALSE(LoadProgramIcon(ProgramIcon::Second).isNull());
}

TEST(PushButton, EnterAndSpacePressTheFocusedButtonWhichIsNoDefaultUnlessAsked)
{
    QWidget window;
    QPushButton *plain = MakePushButton(QStringLiteral("&Plain"), &window);
    QPushButton *chosen = MakePushButton(QStringLiteral("OK"), &window, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(plain->isDefault());
    EXPECT_FALSE(plain->autoDefault());
    EXPECT_TRUE(chosen->isDefault());

    QSignalSpy clicked(plain, &QPushButton::clicked);
    plain->setFocus();
    // The button is neither default nor auto-default, yet each of the three keys must click it
    // exactly once.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(plain, key);
    EXPECT_EQ(clicked.count(), 3);
    // A single ampersand marks the mnemonic and goes; a doubled one stands for a literal ampersand
    // and leaves one.
    EXPECT_EQ(WithoutMnemonic(QStringLiteral("&Save && go")), QStringLiteral("Save & go"));
}
