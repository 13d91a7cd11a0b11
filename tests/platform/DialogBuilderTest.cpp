// Templates turned into widgets: dialog units to pixels, the widget kinds and their styles.
#include "platform/DialogBuilder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace resources;

// The expected units are worked out from the metrics of the very font that was asked for, so the
// test holds whichever typeface the machine supplies.
TEST(DialogBuilder, BaseUnitsComeFromTheLetterAverageAndTheFontHeight)
{
    const QFont font = platform::DialogFont(8);
    EXPECT_EQ(font.pointSize(), 8);
    const QFontMetrics metrics(font);
    const platform::DialogBaseUnits units = platform::BaseUnitsOf(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Adding 26, half of the 52 letters, rounds the average width to the nearest pixel: a total of
    // 338 gives 7, one of 337 gives 6.
    EXPECT_EQ(units.cx, (letters + 26) / 52);
    EXPECT_EQ(units.cy, metrics.height());

    // Fixed units take the font out of the arithmetic. Horizontal values are scaled by cx / 4 and
    // vertical ones by cy / 8, with fractions dropped: 39 * 6 / 4 = 58.5 gives 58, and 14 * 13 / 8
    // = 22.75 gives 22.
    const platform::DialogBaseUnits fixed{6, 13};
    EXPECT_EQ(platform::DialogToPixels(fixed, 110, 20, 39, 14), QRect(165, 32, 58, 22));
    EXPECT_EQ(platform::DialogSizeToPixels(fixed, 391, 211), QSize(586, 342));
}

TEST(DialogBuilder, BuildsEveryControlOfTheMainTemplateAtItsPlace)
{
    const DialogTemplate &dialog = *FindDialog(kMainDialog);
    QWidget client;
    const platform::DialogControls built = platform::BuildDialog(dialog, client);
    EXPECT_EQ(client.size(), platform::DialogSizeToPixels(built.units, 391, 211));
    EXPECT_EQ(client.findChildren<QGroupBox *>().size(), 2);
    EXPECT_EQ(built.byId.size(), 22u);

    for (const DialogControl &control : dialog.controls) {
        // A control with kNoControlId cannot be looked up by id. Combo boxes are left out of the
        // exact rectangle check; the heap size box is tested below for its presence and style
        // only.
        if (control.id == kNoControlId || control.kind == ControlKind::ComboBox)
            continue;
        EXPECT_EQ(built.Control(control.id)->geometry(),
                  platform::DialogToPixels(built.units, control.x, control.y, control.cx, control.cy))
            << "control " << control.id;
    }
    EXPECT_NE(built.As<QComboBox>(kHeapSizeBox), nullptr);
    EXPECT_FALSE(built.As<QComboBox>(kHeapSizeBox)->isEditable());
    EXPECT_TRUE(built.As<QPlainTextEdit>(kStatisticsText)->isReadOnly());
    EXPECT_EQ(built.As<QCheckBox>(kRecordBox)->text(), "Record");
    // The client is never shown, so isVisible() would be false for every child; isHidden() is true
    // only for one hidden on its own account.
    EXPECT_TRUE(built.Control(kMinimumSizeFrame)->isHidden());
    EXPECT_EQ(built.As<QPushButton>(kCreateHeapButton)->text(), "CreateMyHeap");
    EXPECT_TRUE(built.As<QPushButton>(kClearLogButton)->text().contains(QLatin1Char('\n')))
        << "the multi-line caption wraps in its narrow button";
    // An id that no control has gives a null pointer, so callers can probe for a control.
    EXPECT_EQ(built.Control(4242), nullptr);

    const QList<QLabel *> labels = client.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->buddy(), built.Control(kHeapSizeBox)) << "the mnemonic of \"&Heap size\" leads to the box";
}

TEST(DialogBuilder, FactoryWidgetsAreParentedAndPlaced)
{
    const DialogTemplate &dialog = *FindDialog(kScriptEditorDialog);
    QWidget client;
    QWidget *made = nullptr;
    // Returning null from the factory leaves the control to the builder, which is how the two
    // buttons below still come out as push buttons. The label is made without a parent, so the
    // builder has to give it to the client, which then owns it.
    const platform::DialogControls built =
        platform::BuildDialog(dialog, client, [&made](const DialogControl &control, QWidget *) -> QWidget * {
            return control.id == kScriptEditBox ? (made = new QLabel) : nullptr;
        });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(built.Control(kScriptEditBox), made);
    EXPECT_EQ(made->parentWidget(), &client);
    EXPECT_EQ(made->geometry(), platform::DialogToPixels(built.units, 0, 19, 124, 293));
    EXPECT_TRUE(built.As<QPushButton>(kOkButton)->isDefault());
    EXPECT_FALSE(built.As<QPushButton>(kCancelButton)->isDefault());
}

TEST(DialogBuilder, IconsComeFromTheResource)
{
    EXPECT_FALSE(platform::LoadIcon(kMainIcon).isNull());
    EXPECT_FALSE(platform::LoadIcon(kSecondIcon).isNull());
    EXPECT_TRUE(platform::LoadIcon(4711).isNull());
}

// Wherever a template puts a group box, before or after the controls inside it, each of those
// controls is what the dialog finds at its centre, so a click there reaches it.
TEST(DialogBuilder, GroupBoxesLieBeneathTheControlsTheyFrame)
{
    for (const unsigned id : {kMainDialog, kAboutDialog, kScriptEditorDialog}) {
        const DialogTemplate &dialog = *FindDialog(id);
        QWidget client;
        const platform::DialogControls built = platform::BuildDialog(dialog, client);
        int framed = 0;
        for (const QGroupBox *group : client.findChildren<QGroupBox *>()) {
            for (const auto &[controlId, widget] : built.byId) {
                // childAt() passes over hidden widgets, so a hidden control could never be found
                // at its centre.
                if (widget->isHidden() || !group->geometry().contains(widget->geometry()))
                    continue;
                ++framed;
                QWidget *found = client.childAt(widget->geometry().center());
                // childAt() returns the innermost widget, which may be a part inside the control,
                // such as a text edit's viewport; a descendant therefore counts as a hit.
                EXPECT_TRUE(found == widget || widget->isAncestorOf(found))
                    << "template " << id << ": control " << controlId << " lies under the group box \""
                    << group->title().toStdString() << "\"";
            }
        }
        if (id == kMainDialog) {
            // The count keeps the loop from passing without having compared anything, should the
            // frames stop enclosing their controls.
            EXPECT_EQ(framed, 9 + 3) << "the allocate buttons and Free; Record, Size and Capture";
        }
    }
}
