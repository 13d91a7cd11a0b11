/*
 * Shows a model's rows as a plain list, without grid or headers, in which at most one row is
 * selected. SetRowModel comes before Select, which uses the model and its selection model
 * unchecked. Select raises selecting_ while it works, so selectionChangedByUser reports only
 * changes made outside it, such as by mouse or keyboard. Row positions and paging rest on one
 * shared row height and on a vertical scroll bar that counts rows, while column 0 is refitted
 * whenever the viewport or the wanted row width changes.
 */
#include "views/RowTable.h"

#include "views/Gdi.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

RowTable::RowTable(QWidget *parent) : QTableView(parent)
{
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    // Scrolling by item makes the vertical scroll bar's value a row number; TopRow, SetTopRow and
    // RowRect depend on it.
    setVerticalScrollMode(ScrollPerItem);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    viewport()->setBackgroundRole(QPalette::Base);
}

void RowTable::SetRowModel(QAbstractItemModel *rows)
{
    setModel(rows);
    // Connected after setModel, which is what creates the selection model; connecting earlier
    // would miss the new one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selecting_)
            emit selectionChangedByUser();
    });
}

int RowTable::RowCount() const { return model() ? model()->rowCount() : 0; }

int RowTable::Selected() const
{
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    return selection.isEmpty() ? -1 : selection.first().top();
}

int RowTable::Select(int index)
{
    const QModelIndex row = model()->index(index, 0);
    selecting_ = true;
    executeDelayedItemsLayout(); // the scroll range must know the rows added just now
    if (row.isValid()) {
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(row);
    } else {
        // An index with no row, such as -1, clears the selection but keeps the current index, from
        // which keyPressEvent can pick up again.
        selectionModel()->clearSelection();
    }
    selecting_ = false;
    return row.isValid() ? index : -1;
}

int RowTable::TopRow() const { return std::max(0, verticalScrollBar()->value()); }

void RowTable::SetTopRow(int index)
{
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(index);
}

QRect RowTable::RowRect(int index) const
{
    if (index < 0 || index >= RowCount())
        return {};
    const int height = RowHeight();
    // With rows 20 pixels high and row 5 at the top, row 7 starts at y = 40 and row 4 at y = -20,
    // outside the view.
    return QRect(-horizontalOffset(), (index - TopRow()) * height, columnWidth(0), height);
}

int RowTable::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void RowTable::SetRowHeight(int height) { verticalHeader()->setDefaultSectionSize(std::max(1, height)); }

// A row cut off at the bottom is not counted: 105 pixels of 20-pixel rows give 5. The result is at
// least 1 even in a tiny viewport.
int RowTable::FullRowsInView() const { return std::max(1, viewport()->height() / RowHeight()); }

void RowTable::SetRowWidth(int width)
{
    rowWidth_ = std::max(0, width);
    FitColumn();
}

// Column 0 fills at least the viewport: in a 300-pixel viewport a row width of 200 gives 300,
// while 500 stays 500 and scrolls sideways.
void RowTable::FitColumn()
{
    if (model() && model()->columnCount() > 0)
        setColumnWidth(0, std::max(viewport()->width(), rowWidth_));
}

void RowTable::paintEvent(QPaintEvent *event)
{
    if (RowCount() > 0) {
        QTableView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(event->rect(), GetSysColor(kColorWindow, palette()));
    // With no rows, the focus frame is drawn where the first row would be, so an empty list still
    // shows that it has the focus.
    if (hasFocus())
        DrawFocusRect(painter, Rect{0, 0, std::max(viewport()->width(), rowWidth_), RowHeight()});
}

void RowTable::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects; a click below the last row changes nothing.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

bool RowTable::viewportEvent(QEvent *event)
{
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        FitColumn();
    return handled;
}

void RowTable::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The list's own focus notice is sent once this event is over; the row's must come after
    // it, or the list would be the last word.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QModelIndex row = currentIndex();
            // Checked when the queued call runs, since the focus or the current row may have
            // changed after the event.
            if (!hasFocus() || !row.isValid() || !QAccessible::isActive())
                return;
            QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
            QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
            QAccessibleInterface *cell = cells ? cells->cellAt(row.row(), 0) : nullptr;
            if (!cell)
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(table->indexOfChild(cell));
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

void RowTable::keyPressEvent(QKeyEvent *event)
{
    // With nothing selected, the first step up or down selects the row with the focus.
    const bool step = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (step && event->modifiers() == Qt::NoModifier && Selected() < 0 && RowCount() > 0) {
        executeDelayedItemsLayout();
        // The current row itself is selected rather than its neighbour, or row 0 when there is no
        // current row.
        const QModelIndex row = currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(row);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex RowTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int count = RowCount();
    if (count == 0)
        return QTableView::moveCursor(action, modifiers);
    // A page is one row less than fits, so one row stays in view as context. With 10 full rows the
    // page is 9: from row 3 of 20, Page Down goes to 12, and the next one aims at 21 and is
    // clamped to 19.
    const int page = std::max(1, FullRowsInView() - 1);
    const int at = currentIndex().isValid() ? currentIndex().row() : 0;
    int target = at;
    switch (action) {
    case MoveHome: target = 0; break;
    case MoveEnd: target = count - 1; break;
    case MovePageUp: target = at - page; break;
    case MovePageDown: target = at + page; break;
    default: return QTableView::moveCursor(action, modifiers);
    }
    return model()->index(std::clamp(target, 0, count - 1), 0);
}

