// The main window's controls as the layout table makes them: where each lies in layout units,
// its kind and caption, and the group boxes beneath the controls they frame.
#include "app/MainWindowLayout.h"

#include "app/AboutDialog.h"
#include "log/EventLog.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "script/ScriptEditor.h"
#include "widgets/LayoutUnits.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace controls;

// The layout is built on a bare, never shown QWidget, and each control's pixel geometry is
// compared with a conversion of its entry in layout units, so the expected pixels follow the
// font's metrics.
TEST(MainWindowLayout, BuildsEveryControlAtItsPlace)
{
    // `name` is the object name that findChild looks up; `at` holds x, y, width and height in
    // layout units, not pixels.
    struct Place {
        const char *name;
        UnitRect at;
    };
    // The opening layout in units of the 8-point window font; the heap-size box keeps the
    // height of its closed box.
    const Place places[] = {
        {kCreateHeapButton, {88, 35, 61, 14}}, {kFreeHeapButton, {88, 52, 61, 14}},   {kCoalesceButton, {88, 69, 61, 14}},
        {kAlloc1KButton, {10, 106, 24, 14}},   {kAlloc2KButton, {10, 123, 24, 14}},   {kAlloc4KButton, {10, 140, 24, 14}},
        {kAlloc8KButton, {41, 106, 24, 14}},   {kAlloc16KButton, {41, 123, 24, 14}},  {kAlloc32KButton, {41, 140, 24, 14}},
        {kAlloc64KButton, {72, 106, 24, 14}},  {kSmallAllocButton, {71, 123, 24, 14}}, {kFreeBlockButton, {72, 140, 24, 14}},
        {kLogList, {156, 1, 234, 102}},        {kMemoryMap, {156, 108, 234, 102}},    {kAllocationList, {0, 161, 149, 49}},
        {kStatisticsText, {0, 0, 84, 91}},     {kMinimumSizeFrame, {0, 1, 214, 209}}, {kClearLogButton, {86, 13, 23, 21}},
        {kSizeButton, {110, 123, 34, 14}},     {kCaptureButton, {110, 140, 34, 14}},  {kRecordBox, {109, 106, 39, 10}},
    };
    QWidget client;
    MainWindowLayout layout;
    const MainWindowControls built = layout.Build(client);
    // The units come from the same 8-point font the client is checked for next; with another font
    // every expected rectangle would be scaled differently.
    const LayoutUnits units = LayoutUnits::Of(LayoutUnits::Font(8));
    EXPECT_EQ(client.font(), LayoutUnits::Font(8));
    // One unit is left over at the right and the bottom: the log and the map end at 156 + 234 =
    // 390, the map at 108 + 102 = 210.
    EXPECT_EQ(client.size(), units.ToPixels(391, 211));
    EXPECT_EQ(layout.OpeningSize(), client.size());
    for (const Place &place : places) {
        const QWidget *control = client.findChild<QWidget *>(QString::fromLatin1(place.name));
        // A missing control ends the test here, before its geometry is read through a null
        // pointer.
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), units.ToPixels(place.at.x, place.at.y, place.at.width, place.at.height)) << place.name;
    }
    // Only the corner is compared, so the 39 and 30 given here do not affect the result.
    EXPECT_EQ(built.heapSizeBox->geometry().topLeft(), units.ToPixels(110, 20, 39, 30).topLeft());
    // The casts give the braced list one element type, without which the loop could not deduce it.
    for (const QWidget *member :
         {static_cast<QWidget *>(built.log), static_cast<QWidget *>(built.memoryMap), static_cast<QWidget *>(built.allocationList),
          static_cast<QWidget *>(built.freeHeapButton), static_cast<QWidget *>(built.coalesceButton),
          static_cast<QWidget *>(built.smallAllocButton), static_cast<QWidget *>(built.freeButton),
          static_cast<QWidget *>(built.sizeButton), static_cast<QWidget *>(built.captureButton)})
        EXPECT_NE(member, nullptr);
    for (const QPushButton *button : built.allocateButtons)
        EXPECT_NE(button, nullptr);

    EXPECT_FALSE(built.heapSizeBox->isEditable());
    EXPECT_TRUE(built.statisticsText->isReadOnly());
    EXPECT_EQ(built.recordBox->text(), "Record");
    // The client is never shown, so isVisible() would be false for every control; isHidden() tells
    // a control hidden on purpose from one merely waiting for its parent.
    EXPECT_TRUE(built.minimumSizeFrame->isHidden());
    EXPECT_EQ(built.createButton->text(), "CreateMyHeap");
    EXPECT_TRUE(built.clearLogButton->text().contains(QLatin1Char('\n'))) << "the caption wraps in its narrow button";
    EXPECT_EQ(built.clearLogButton->accessibleName(), "Clear Log");
    EXPECT_EQ(client.findChildren<QGroupBox *>().size(), 2);
    const QList<QLabel *> labels = client.findChildren<QLabel *>();
    // Exactly one label must exist before front() may be read.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->buddy(), built.heapSizeBox) << "the mnemonic of \"&Heap size\" leads to the box";
}

// Wherever the table puts a group box, before or after the controls inside it, each of those
// controls is what the window finds at its centre, so a click there reaches it.
TEST(MainWindowLayout, GroupBoxesLieBeneathTheControlsTheyFrame)
{
    QWidget client;
    MainWindowLayout layout;
    layout.Build(client);
    int framed = 0;
    for (const QGroupBox *group : client.findChildren<QGroupBox *>()) {
        // Direct children share the client's coordinates with the group box, so the rectangles can
        // be compared; widgets nested inside a control are not counted.
        for (QWidget *widget : client.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden widgets are left out because childAt() passes over them too, and a control
            // that is only partly inside does not count as framed.
            if (widget == group || widget->isHidden() || !group->geometry().contains(widget->geometry()))
                continue;
            ++framed;
            QWidget *found = client.childAt(widget->geometry().center());
            // childAt() returns the innermost widget, so a child of the control also counts as
            // reaching it; a null result fails.
            EXPECT_TRUE(found == widget || widget->isAncestorOf(found))
                << widget->objectName().toStdString() << " lies under the group box \"" << group->title().toStdString() << "\"";
        }
    }
    // The count keeps the loop from passing without having checked anything. The nine are the
    // seven sizes from 1K to 64K, the small allocation and Free.
    EXPECT_EQ(framed, 9 + 3) << "the allocate buttons and Free; Record, Size and Capture";
}

// Both dialogs are measured in the units of the 8-point font and are built without being shown.
TEST(DialogLayouts, AboutBoxAndEditorHaveTheirSizesAndDefaultButtons)
{
    const LayoutUnits units = LayoutUnits::Of(LayoutUnits::Font(8));
    AboutDialog about;
    EXPECT_EQ(about.size(), units.ToPixels(212, 62));
    const auto *ok = about.findChild<QPushButton *>(QStringLiteral("okButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    // The button ends at 157 + 50 = 207 of 212 units across and 44 + 14 = 58 of 62 down.
    EXPECT_EQ(ok->geometry(), units.ToPixels(157, 44, 50, 14));

    ScriptEditor editor;
    const auto *editorOk = editor.findChild<QPushButton *>(QStringLiteral("okButton"));
    const auto *cancel = editor.findChild<QPushButton *>(QStringLiteral("cancelButton"));
    ASSERT_NE(editorOk, nullptr);
    ASSERT_NE(cancel, nullptr);
    // Return in a dialog presses its default button, so this must be OK and not Cancel.
    EXPECT_TRUE(editorOk->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_EQ(editorOk->geometry(), units.ToPixels(58, 0, 50, 14));
    EXPECT_EQ(cancel->geometry(), units.ToPixels(0, 0, 50, 14));
    // The text starts 5 units below the buttons, which end at 14.
    EXPECT_EQ(editor.edit->geometry(), units.ToPixels(0, 19, 124, 293));
}
