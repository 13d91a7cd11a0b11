/*
 * Manages a list of equally high rows of which it knows only the number; their look and texts are
 * left to MeasureRow, DrawRow and RowTexts. It scrolls by whole rows down and by pixels across.
 * The offsets held here lead and the scroll bars follow through a queued Sync, while a scroll by
 * the user comes back through scrollContentsBy. Keys and mouse end in SelectByUser, which emits
 * selectionChanged; Select moves the selection without that signal.
 */
#include "log/OwnerDrawListBox.h"

#include "log/ListBoxAccessible.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

// Saturates instead of wrapping: row 200,000,000 at 16 pixels a row would lie at 3,200,000,000 and
// is placed at 2,147,483,647, still far below the view.
std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

OwnerDrawListBox::OwnerDrawListBox(QWidget *parent) : QAbstractScrollArea(parent), rowsMoved_(this)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setBackgroundRole(QPalette::Base);
    InstallListBoxAccessible();
}

OwnerDrawListBox::~OwnerDrawListBox() = default;

// Keeps the selection and the caret on the rows they were on: with row 3 selected, an insertion at
// 2 makes it 4, and one at 5 leaves it at 3. No selection, -1, stays as it is.
void OwnerDrawListBox::RowInserted(int position)
{
    ++count_;
    if (curSel_ >= position)
        ++curSel_;
    // The first row of an empty list must not push the caret from 0 to 1, where there is no row.
    if (caret_ >= position && count_ > 1)
        ++caret_;
    rowsMoved_.From(position);
    ScheduleSync();
    // A row below the rows in view changes nothing on screen but the scroll bar.
    if (position <= topIndex_ + FullRowsInView())
        viewport()->update();
}

void OwnerDrawListBox::Clear()
{
    count_ = 0;
    curSel_ = -1;
    // Not -1: the caret waits at the place of the first row to come.
    caret_ = 0;
    topIndex_ = 0;
    rowsMoved_.From(0);
    ScheduleSync();
    viewport()->update();
}

int OwnerDrawListBox::Select(int index)
{
    if (index < 0 || index >= Count()) {
        // An index out of range drops the selection but leaves the caret, so the arrow keys can
        // resume from there.
        curSel_ = -1;
        viewport()->update();
        return -1;
    }
    curSel_ = caret_ = index;
    EnsureVisible(index);
    viewport()->update();
    AccessibleSelectionChanged(this, index);
    return index;
}

void OwnerDrawListBox::SetTopRow(int index)
{
    // With 100 rows and 10 in view the highest top row is 90, so asking for 95 gives 90.
    const int top = std::clamp(index, 0, MaxTopIndex());
    if (top == topIndex_)
        return;
    topIndex_ = top;
    ScheduleSync();
    viewport()->update();
}

Rect OwnerDrawListBox::RowRect(int index)
{
    if (index < 0 || index >= Count())
        return {};
    const std::int64_t height = RowHeight();
    // Relative to the viewport, and negative for rows above it: row 3 under top row 5 at 16 pixels
    // starts at -32. The product is taken in 64 bits because a long list overflows 32.
    const std::int64_t top = (static_cast<std::int64_t>(index) - TopRow()) * height;
    const int left = -leftOffset_;
    const int width = std::max(viewport()->width(), horizontalExtent_);
    return Rect{left, ClampToInt32(top), left + width, ClampToInt32(top + height)};
}

Rect OwnerDrawListBox::ClientRect() const { return Rect{0, 0, viewport()->width(), viewport()->height()}; }

int OwnerDrawListBox::RowHeight()
{
    // Zero means not measured yet; one measurement then serves every row. An empty list measures
    // with index -1, and the result is at least 1 because other methods divide by it.
    if (height_ == 0) {
        RowMeasure measure{count_ == 0 ? -1 : 0, fontMetrics().height()};
        MeasureRow(measure);
        height_ = std::max(1, measure.height);
    }
    return height_;
}

void OwnerDrawListBox::SetHorizontalExtent(int extent)
{
    horizontalExtent_ = std::max(0, extent);
    ClampOffsets();
    ScheduleSync();
    viewport()->update();
}

QStringList OwnerDrawListBox::RowTexts(int) const { return {}; }

// Leaving the measure alone keeps the font height that RowHeight put in it.
void OwnerDrawListBox::MeasureRow(RowMeasure &) {}

int OwnerDrawListBox::FullRowsInView()
{
    // A client shorter than one row still shows the row at the top.
    return std::max(1, viewport()->height() / RowHeight());
}

int OwnerDrawListBox::RowAt(int y)
{
    if (y < 0)
        return -1;
    // With top row 5 and rows of 16 pixels, y = 40 gives 5 + 2 = row 7. Below the last row the
    // answer is -1.
    const std::int64_t index = TopRow() + static_cast<std::int64_t>(y / RowHeight());
    return index < Count() ? static_cast<int>(index) : -1;
}

int OwnerDrawListBox::MaxTopIndex() { return std::max(0, Count() - FullRowsInView()); }

int OwnerDrawListBox::MaxLeftOffset() const { return std::max(0, horizontalExtent_ - viewport()->width()); }

void OwnerDrawListBox::ClampOffsets()
{
    // A taller view lowers the limit: at top row 90 of 100, growing from 10 to 20 rows in view
    // brings the top back to 80.
    topIndex_ = std::clamp(topIndex_, 0, MaxTopIndex());
    leftOffset_ = std::clamp(leftOffset_, 0, MaxLeftOffset());
}

void OwnerDrawListBox::ScheduleSync()
{
    // Many changes in one go share one queued call: a thousand insertions before the event loop
    // runs cost a single Sync.
    if (syncPending_)
        return;
    syncPending_ = true;
    QMetaObject::invokeMethod(this, &OwnerDrawListBox::Sync, Qt::QueuedConnection);
}

void OwnerDrawListBox::Sync()
{
    // Cleared first, since a resize caused below must be able to queue another call.
    syncPending_ = false;
    // A scroll bar that appears or goes resizes the viewport, which schedules the next sync.
    syncing_ = true;
    const int rows = FullRowsInView();
    QScrollBar *vertical = verticalScrollBar();
    // A shorter range can move the bar's value at once and so call scrollContentsBy. Without
    // syncing_ that value would overwrite topIndex_ before setValue passes it on.
    vertical->setRange(0, MaxTopIndex());
    vertical->setPageStep(rows);
    vertical->setValue(topIndex_);

    const int width = viewport()->width();
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, MaxLeftOffset());
    horizontal->setPageStep(std::max(1, width));
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    horizontal->setValue(leftOffset_);
    syncing_ = false;
}

void OwnerDrawListBox::EnsureVisible(int index)
{
    // Scrolls no further than needed: with top row 10 and 5 rows in view, row 17 makes 13 the top
    // and row 8 makes it 8. A row cut off at the bottom counts as out of view.
    const int top = TopRow();
    const int rows = FullRowsInView();
    if (index < top)
        SetTopRow(index);
    else if (index >= top + rows)
        SetTopRow(index - rows + 1);
}

void OwnerDrawListBox::SelectByUser(int index)
{
    // Dragging within one row calls this again and again, so listeners are told only when the
    // selection changes. The index is not checked here: the keys clamp theirs and the mouse passes
    // only rows that RowAt found.
    const bool changed = curSel_ != index;
    curSel_ = caret_ = index;
    EnsureVisible(index);
    viewport()->update();
    if (changed) {
        AccessibleSelectionChanged(this, index);
        emit selectionChanged();
    }
}

void OwnerDrawListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int height = RowHeight();
    const unsigned listState = isEnabled() ? 0u : unsigned{kRowDisabled};
    const bool focused = hasFocus();
    const QColor window = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);

    if (count_ == 0) {
        painter.fillRect(dirty, window);
        if (focused) {
            const Rect first{0, 0, std::max(viewport()->width(), horizontalExtent_), height};
            // Row -1 stands for no row: an empty list with the focus still shows where it is, so
            // DrawRow must accept that index.
            DrawRow({painter, -1, first, kRowFocus | listState});
        }
        return;
    }

    // Only the rows that cross the dirty rectangle: the cost follows the view, not the list.
    const int top = TopRow();
    // With top row 5 and rows of 16 pixels, a dirty area from 20 to 50 covers rows 6 to 8.
    const int first = top + std::max(0, dirty.top()) / height;
    const int last = std::min(Count() - 1, top + std::max(0, dirty.bottom()) / height);
    for (int i = first; i <= last; ++i) {
        unsigned state = listState;
        if (i == curSel_)
            state |= kRowSelected;
        if (focused && i == caret_)
            state |= kRowFocus;
        DrawRow({painter, i, RowRect(i), state});
    }
    // The rows fill their own background, so only the space under the last one is left. If row 6
    // is the last, under top row 5, it starts at 2 * 16 = 32.
    const int below = (last + 1 - top) * height;
    if (below <= dirty.bottom())
        painter.fillRect(QRect(dirty.left(), below, dirty.width(), dirty.bottom() + 1 - below), window);
}

void OwnerDrawListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    ClampOffsets();
    ScheduleSync();
}

void OwnerDrawListBox::wheelEvent(QWheelEvent *event)
{
    // The wheel moves the scroll bar, which must know the list as it is now.
    if (syncPending_)
        Sync();
    QAbstractScrollArea::wheelEvent(event);
}

void OwnerDrawListBox::keyPressEvent(QKeyEvent *event)
{
    const int count = Count();
    // One row less than the view holds, so a row of the old page stays in sight, but at least one
    // so that the key still moves.
    const int page = std::max(1, FullRowsInView() - 1);
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up: target = caret_ - 1; break;
    case Qt::Key_Down: target = caret_ + 1; break;
    case Qt::Key_PageUp: target = caret_ - page; break;
    case Qt::Key_PageDown: target = caret_ + page; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // Accepted even when the list is empty, so the key does not travel on to the parent.
    event->accept();
    if (count == 0)
        return;
    // With nothing selected, the first step selects the item with the focus.
    if (curSel_ < 0 && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
        target = caret_;
    // Steps past either end stop at the first or last row.
    SelectByUser(std::clamp(target, 0, count - 1));
}

void OwnerDrawListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int index = RowAt(event->position().toPoint().y());
    if (index >= 0)
        SelectByUser(index);
}

void OwnerDrawListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Dragging with the button held moves the selection along, as far as the rows in view.
    const int y = std::clamp(event->position().toPoint().y(), 0, std::max(0, viewport()->height() - 1));
    const int index = RowAt(y);
    if (index >= 0)
        SelectByUser(index);
}

void OwnerDrawListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The click was the list's; its end is too.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void OwnerDrawListBox::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Readers hear of the list's focus once this event is over; the entry's must come after
    // it, or the list would be the last word.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked when the queued call runs, as the focus may have left or the list been
            // cleared by then.
            if (hasFocus() && caret_ < Count())
                AccessibleFocusMoved(this, caret_);
        },
        Qt::QueuedConnection);
    viewport()->update();
}

void OwnerDrawListBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void OwnerDrawListBox::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
}

void OwnerDrawListBox::scrollContentsBy(int, int)
{
    // Sync sets the bars from the offsets, so reading them back halfway would undo part of its
    // work.
    if (syncing_)
        return;
    topIndex_ = verticalScrollBar()->value();
    leftOffset_ = horizontalScrollBar()->value();
    viewport()->update();
}
