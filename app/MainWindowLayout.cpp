/*
 * Builds the main window's widgets from a table and recomputes their rectangles when the client
 * area changes size. Build walks kRows once: Make creates the widget for the row's kind, the row's
 * units become a pixel rectangle, and its store function files the pointer in the shared controls
 * struct. On the way it records the opening size and opening rectangles. Fit works from those
 * records, so repeated resizes do not add up. WidenListPane updates widgets and records together;
 * it needs Build to have run, while Fit returns early until then.
 */
#include "app/MainWindowLayout.h"

#include "app/PaneLayout.h"
#include "log/EventLog.h"
#include "resources/Text.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "widgets/LayoutUnits.h"
#include "widgets/PushButton.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using resources::LoadText;
using resources::StringId;

// Selects the widget class in Make. Button and WrappedButton make the same widget; they differ
// only in that Build passes the second to WrapCaption. HeapSizeBox and Statistics also get their
// own treatment in Build.
enum class Kind { Label, GroupBox, Button, WrappedButton, CheckBox, HeapSizeBox, EventLog, MemoryMap, AllocationList, Statistics, Frame };

// Bits that a row joins with | and Build tests one by one, so each needs its own power of two.
enum Flags : unsigned {
    kNone = 0,
    kTabStop = 1u << 0,
    kHidden = 1u << 1,
    kBelowStatistics = 1u << 2, // moves down as the statistics text grows
};

using Store = void (*)(MainWindowControls &, QWidget *);

// One instance per member, so a row can hold a plain function pointer. The target class is taken
// from the member's declared type: the frame row makes a QFrame, which fits because
// minimumSizeFrame is a QWidget pointer.
template <auto member>
void StoreIn(MainWindowControls &controls, QWidget *widget)
{
    using Widget = std::remove_pointer_t<std::remove_reference_t<decltype(controls.*member)>>;
    controls.*member = qobject_cast<Widget *>(widget); // null where a row's kind does not fit
}

// The index must match the order of the sizes that the window connects to these buttons: index 3
// is the 8K button and is given 8192 bytes there.
template <std::size_t index>
void StoreAllocate(MainWindowControls &controls, QWidget *widget)
{
    controls.allocateButtons[index] = qobject_cast<QPushButton *>(widget);
}

struct Row {
    Kind kind;
    const char *name;    // the object name; none for texts and group boxes
    StringId caption; // none for a control that shows no caption
    // In layout units, not pixels; Build converts it with the units of the window font.
    UnitRect at;
    unsigned flags;
    // Stays null for labels and group boxes, which nobody needs to reach after Build.
    Store store = nullptr;
    StringId accessibleName = StringId::None; // for a control that shows no caption of its own
};

constexpr int kFontPoints = 8;
// One unit more than the panes reach: the memory map ends at 156 + 234 = 390 across and 108 + 102
// = 210 down.
constexpr int kClientWidth = 391; // layout units
constexpr int kClientHeight = 211;

using namespace controls;

// In Tab order. A text's mnemonic leads to the control after it.
const Row kRows[] = {
    {Kind::Label, nullptr, StringId::HeapSizeLabel, {110, 4, 39, 12}, kNone},
    {Kind::HeapSizeBox, kHeapSizeBox, StringId::None, {110, 20, 39, 30}, kTabStop, StoreIn<&MainWindowControls::heapSizeBox>},
    {Kind::Button, kCreateHeapButton, StringId::CreateHeapButton, {88, 35, 61, 14}, kTabStop, StoreIn<&MainWindowControls::createButton>},
    {Kind::Button, kFreeHeapButton, StringId::FreeHeapButton, {88, 52, 61, 14}, kTabStop, StoreIn<&MainWindowControls::freeHeapButton>},
    {Kind::Button, kCoalesceButton, StringId::CoalesceButton, {88, 69, 61, 14}, kTabStop, StoreIn<&MainWindowControls::coalesceButton>},
    {Kind::GroupBox, nullptr, StringId::AllocateGroup, {4, 95, 97, 64}, kBelowStatistics},
    {Kind::Button, kAlloc1KButton, StringId::Alloc1KButton, {10, 106, 24, 14}, kTabStop | kBelowStatistics, StoreAllocate<0>},
    {Kind::Button, kAlloc2KButton, StringId::Alloc2KButton, {10, 123, 24, 14}, kTabStop | kBelowStatistics, StoreAllocate<1>},
    {Kind::Button, kAlloc4KButton, StringId::Alloc4KButton, {10, 140, 24, 14}, kTabStop | kBelowStatistics, StoreAllocate<2>},
    {Kind::Button, kAlloc8KButton, StringId::Alloc8KButton, {41, 106, 24, 14}, kTabStop | kBelowStatistics, StoreAllocate<3>},
    {Kind::Button, kAlloc16KButton, StringId::Alloc16KButton, {41, 123, 24, 14}, kTabStop | kBelowStatistics, StoreAllocate<4>},
    {Kind::Button, kAlloc32KButton, StringId::Alloc32KButton, {41, 140, 24, 14}, kTabStop | kBelowStatistics, StoreAllocate<5>},
    {Kind::Button, kAlloc64KButton, StringId::Alloc64KButton, {72, 106, 24, 14}, kTabStop | kBelowStatistics, StoreAllocate<6>},
    {Kind::Button, kSmallAllocButton, StringId::SmallAllocButton, {71, 123, 24, 14}, kTabStop | kBelowStatistics,
     StoreIn<&MainWindowControls::smallAllocButton>},
    {Kind::Button, kFreeBlockButton, StringId::FreeBlockButton, {72, 140, 24, 14}, kTabStop | kBelowStatistics,
     StoreIn<&MainWindowControls::freeButton>},
    {Kind::EventLog, kLogList, StringId::None, {156, 1, 234, 102}, kTabStop, StoreIn<&MainWindowControls::log>,
     StringId::EventLogName},
    {Kind::MemoryMap, kMemoryMap, StringId::None, {156, 108, 234, 102}, kNone, StoreIn<&MainWindowControls::memoryMap>,
     StringId::MemoryMapName},
    {Kind::AllocationList, kAllocationList, StringId::None, {0, 161, 149, 49}, kTabStop | kBelowStatistics,
     StoreIn<&MainWindowControls::allocationList>, StringId::AllocationListName},
    // A tab stop, so that the keyboard can reach and read it.
    {Kind::Statistics, kStatisticsText, StringId::None, {0, 0, 84, 91}, kTabStop, StoreIn<&MainWindowControls::statisticsText>,
     StringId::StatisticsName},
    {Kind::Frame, kMinimumSizeFrame, StringId::None, {0, 1, 214, 209}, kHidden, StoreIn<&MainWindowControls::minimumSizeFrame>},
    {Kind::WrappedButton, kClearLogButton, StringId::ClearLogButton, {86, 13, 23, 21}, kTabStop,
     StoreIn<&MainWindowControls::clearLogButton>},
    {Kind::Button, kSizeButton, StringId::SizeButton, {110, 123, 34, 14}, kTabStop | kBelowStatistics,
     StoreIn<&MainWindowControls::sizeButton>},
    {Kind::GroupBox, nullptr, StringId::ScriptGroup, {104, 95, 47, 64}, kBelowStatistics},
    {Kind::Button, kCaptureButton, StringId::CaptureButton, {110, 140, 34, 14}, kTabStop | kBelowStatistics,
     StoreIn<&MainWindowControls::captureButton>},
    {Kind::CheckBox, kRecordBox, StringId::RecordBox, {109, 106, 39, 10}, kTabStop | kBelowStatistics,
     StoreIn<&MainWindowControls::recordBox>},
};

QComboBox *MakeHeapSizeBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(false);
    // Assistive technology picks an entry by selecting it in the list while the list is
    // closed; take that as the user's choice, as a click in the open list would be.
    QObject::connect(box->view()->selectionModel(), &QItemSelectionModel::selectionChanged, box,
                     [box](const QItemSelection &selected) {
                         // An open list changes its selection while the user is still browsing, so
                         // only a closed one counts as a choice. A change that merely deselects
                         // brings an empty selection, on which front() would be invalid.
                         if (!box->view()->isVisible() && !selected.indexes().isEmpty())
                             box->setCurrentIndex(selected.indexes().front().row());
                     });
    return box;
}

QPlainTextEdit *MakeStatisticsText(QWidget *parent)
{
    auto *text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    // Otherwise the text edit would take the Tab key itself and hold the keyboard focus.
    text->setTabChangesFocus(true);
    // With the bar permanently there, the width left for text, and so the line wrapping, does not
    // change when the text outgrows the box.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return text;
}

// The parent owns the result. The caption is used only by labels, group boxes, buttons and the
// check box; the other kinds ignore it.
QWidget *Make(Kind kind, const QString &caption, QWidget *parent)
{
    switch (kind) {
    case Kind::Label: return new QLabel(caption, parent);
    case Kind::GroupBox: return new QGroupBox(caption, parent);
    case Kind::Button:
    case Kind::WrappedButton: return MakePushButton(caption, parent);
    case Kind::CheckBox: return new QCheckBox(caption, parent);
    case Kind::HeapSizeBox: return MakeHeapSizeBox(parent);
    case Kind::EventLog: return new EventLog(parent);
    case Kind::MemoryMap: return new MemoryMapView(parent);
    case Kind::AllocationList: return new AllocationList(parent);
    case Kind::Statistics: return MakeStatisticsText(parent);
    case Kind::Frame: {
        auto *frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        return frame;
    }
    }
    // Every Kind returns above; this gives the function a result for a value outside the
    // enumeration.
    return new QWidget(parent);
}

// The caption breaks at its blanks when it is wider than the button; its accessible name
// keeps the caption on one line.
void WrapCaption(QPushButton &button)
{
    const QString caption = button.text();
    // Two pixels' worth of room per side on average: a button 40 pixels wide wraps a caption wider
    // than 36.
    if (button.fontMetrics().horizontalAdvance(caption) > button.width() - 4) {
        // Works on a copy, because replace changes the string in place and the one-line caption is
        // still needed for the accessible name.
        button.setText(QString(caption).replace(QLatin1Char(' '), QLatin1Char('\n')));
        button.setAccessibleName(WithoutMnemonic(caption));
    }
}

} // namespace

MainWindowControls MainWindowLayout::Build(QWidget &client)
{
    // The font comes first, since the size of a layout unit, and with it every rectangle below, is
    // derived from it.
    const QFont font = LayoutUnits::Font(kFontPoints);
    client.setFont(font);
    const LayoutUnits units = LayoutUnits::Of(font);
    openingSize = units.ToPixels(kClientWidth, kClientHeight);
    client.resize(openingSize);

    // Filled in place, because Fit and WidenListPane go on using the same pointers; the caller
    // gets a copy of the struct, not of the widgets.
    MainWindowControls &controls = built;
    QLabel *labelWithMnemonic = nullptr;
    // Lowered after the loop from last to first: each lower() goes to the very bottom, so the box
    // made first ends up lowest.
    std::vector<QWidget *> groupBoxes;
    for (const Row &row : kRows) {
        const QString caption = LoadText(row.caption);
        QWidget *widget = Make(row.kind, caption, &client);
        QRect rect = units.ToPixels(row.at.x, row.at.y, row.at.width, row.at.height);
        // The heap-size box's height in the table includes its drop-down list; closed, it
        // keeps its own.
        if (row.kind == Kind::HeapSizeBox)
            rect.setHeight(widget->sizeHint().height());
        // Must come before WrapCaption, which compares the caption with the button's final width.
        widget->setGeometry(rect);
        if (row.kind == Kind::WrappedButton)
            WrapCaption(static_cast<QPushButton &>(*widget));
        widget->setFocusPolicy(row.flags & kTabStop ? Qt::StrongFocus : Qt::NoFocus);
        if (row.accessibleName != StringId::None)
            widget->setAccessibleName(LoadText(row.accessibleName));
        // A child hidden explicitly stays hidden when its parent is shown; the frame still has a
        // geometry, from which the window takes its minimum size.
        widget->setVisible(!(row.flags & kHidden));
        if (row.name)
            widget->setObjectName(QLatin1StringView(row.name));
        if (row.store)
            row.store(controls, widget);
        if (row.kind == Kind::GroupBox)
            groupBoxes.push_back(widget);
        // Kept as the base from which Fit stretches the text downwards.
        if (row.kind == Kind::Statistics)
            statisticsRect = rect;
        if (row.flags & kBelowStatistics)
            belowStatistics.push_back({widget, rect});
        // Tested before the current row can become the waiting label, so a label is paired with
        // the following row and never with itself.
        if (labelWithMnemonic) {
            labelWithMnemonic->setBuddy(widget);
            labelWithMnemonic = nullptr;
        }
        if (row.kind == Kind::Label && caption.contains(QLatin1Char('&')))
            labelWithMnemonic = static_cast<QLabel *>(widget);
    }
    // A group box only frames the controls inside it. Qt stacks later siblings on top, so a
    // box made after one of its controls would cover it and take its clicks: boxes go beneath
    // every other control and keep their own order.
    for (auto box = groupBoxes.rbegin(); box != groupBoxes.rend(); ++box)
        (*box)->lower();
    return built;
}

int MainWindowLayout::WidenListPane(int listWidth)
{
    const MainWindowControls &controls = built;
    // The leading :: picks the free function; inside the class the plain name would find this
    // method.
    const PaneRects panes = ::WidenListPane(
        listWidth, {controls.log->geometry(), controls.memoryMap->geometry(), controls.allocationList->geometry()});
    const int widened = panes.list.width() - controls.allocationList->width();
    controls.log->setGeometry(panes.log);
    controls.memoryMap->setGeometry(panes.map);
    controls.allocationList->setGeometry(panes.list);
    // Fit places the list from its recorded rectangle, so without this the next resize would undo
    // the widening. The log and the map need no record, as Fit reads their current geometry.
    for (Opening &opening : belowStatistics) {
        if (opening.widget == controls.allocationList)
            opening.rect = panes.list;
    }
    controls.minimumSizeFrame->resize(controls.minimumSizeFrame->width() + widened, controls.minimumSizeFrame->height());
    // Only the width changes, so the height that Fit measures growth against stays the same.
    openingSize.rwidth() += widened;
    return widened;
}

void MainWindowLayout::Fit(QSize client) const
{
    const MainWindowControls &controls = built;
    // The client's resize handler calls this, and Build resizes the client before it makes the
    // first control.
    if (!controls.log)
        return; // not built yet
    // Half of what four edge widths leave, rounded up: 301 pixels give 150 + 1 = 151, and 300 give
    // 150.
    const auto logHeight = [](int height) {
        const int d = height - 4 * kEdgeWidth;
        return d / 2 + (d & 1);
    };
    // If the log's share was 151 at opening and is now 171, everything below the statistics moves
    // down 20 pixels. A smaller client gives a negative difference, which is cut to 0.
    const int grown = std::max(0, logHeight(client.height()) - logHeight(openingSize.height()));
    controls.statisticsText->setGeometry(statisticsRect.adjusted(0, 0, 0, grown));
    QRect list;
    for (const Opening &opening : belowStatistics) {
        const QRect moved = opening.rect.translated(0, grown);
        // The list is held back because its final rectangle depends on the client size too;
        // LayoutPanes settles it together with the log and the map.
        if (opening.widget == controls.allocationList)
            list = moved;
        else
            opening.widget->setGeometry(moved);
    }
    const PaneRects panes = LayoutPanes(client.width(), client.height(), kEdgeWidth, controls.log->geometry(),
                                        controls.memoryMap->geometry(), list);
    controls.log->setGeometry(panes.log);
    controls.memoryMap->setGeometry(panes.map);
    controls.allocationList->setGeometry(panes.list);
}
