#include "views/AllocationList.h"

#include "platform/Gdi.h"
#include "platform/Text.h"
#include "views/AllocationRowDelegate.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// The fixed-pitch font at the size of the list's own.
QFont NumberFont(const QFont &listFont)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (listFont.pixelSize() > 0)
        font.setPixelSize(listFont.pixelSize());
    else
        font.setPointSizeF(listFont.pointSizeF());
    font.setStyleStrategy(listFont.styleStrategy());
    return font;
}

// The columns of a heap of up to 256K: six digits.
constexpr int kDigitsShown = 6;

} // namespace

AllocationList::AllocationList(QWidget *parent)
    : QTableView(parent), headings_(new QHeaderView(Qt::Horizontal, this)), headingTexts_(new QStandardItemModel(0, 4, this))
{
    setModel(&model_);
    setItemDelegate(new AllocationRowDelegate(*this));
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    viewport()->setBackgroundRole(QPalette::Base);
    // The pointer is followed without a button held, so that the map can mark its block.
    viewport()->setMouseTracking(true);

    // The headings sit above the rows, inside the frame, at the rows' stops; they take no
    // part in the rows' layout, selection or what assistive technology reads as rows.
    const QStringList headings{tr("Address"), tr("Size"), tr("Requested"), tr("State")};
    headingTexts_->setHorizontalHeaderLabels(headings);
    // A heading wider than its column ends in "…"; the whole word is its tooltip.
    for (int i = 0; i < headings.size(); ++i)
        headingTexts_->setHeaderData(i, Qt::Horizontal, headings[i], Qt::ToolTipRole);
    headings_->setTextElideMode(Qt::ElideRight);
    headings_->setModel(headingTexts_);
    headings_->setSectionResizeMode(QHeaderView::Fixed);
    headings_->setSectionsClickable(false);
    headings_->setHighlightSections(false);
    headings_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headings_->setFocusPolicy(Qt::NoFocus);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selecting_)
            emit selectionChangedByUser();
    });
    FontsChanged();
}

AllocationList::~AllocationList() = default;

void AllocationList::SetBlocks(BlockList blocks)
{
    const int widest = model_.WidestNumber();
    model_.SetBlocks(std::move(blocks));
    if (std::max(widest, kDigitsShown) != std::max(model_.WidestNumber(), kDigitsShown)) {
        columns_.reset();
        FitColumn();
    }
}

void AllocationList::Clear() { SetBlocks(nullptr); }

int AllocationList::Selected() const
{
    const QItemSelection selection = selectionModel()->selection();
    return selection.isEmpty() ? -1 : selection.first().top();
}

int AllocationList::Select(int index)
{
    selecting_ = true;
    const QModelIndex row = model_.index(index, 0);
    if (row.isValid()) {
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(row);
    } else {
        selectionModel()->clearSelection();
    }
    selecting_ = false;
    return row.isValid() ? index : -1;
}

int AllocationList::SelectByAddress(const void *address) { return Select(IndexOfAddress(address)); }

int AllocationList::TopRow() const { return std::max(0, verticalScrollBar()->value()); }

QRect AllocationList::RowRect(int index) const
{
    if (!Record(index))
        return {};
    const int height = RowHeight();
    return QRect(-horizontalOffset(), (index - TopRow()) * height, columnWidth(0), height);
}

int AllocationList::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

AllocationList::ColumnTexts AllocationList::ItemTexts(int index) const
{
    const BlockInfo *record = Record(index);
    return record ? ItemTexts(*record) : ColumnTexts{};
}

void AllocationList::SetHoverAddress(const void *address)
{
    if (address == hoverAddress_)
        return;
    hoverAddress_ = address;
    viewport()->update();
}

void AllocationList::SetMarkedAddresses(std::vector<const void *> addresses)
{
    std::sort(addresses.begin(), addresses.end(), std::less<>());
    marked_ = std::move(addresses);
    viewport()->update();
}

bool AllocationList::IsMarked(const void *address) const
{
    return std::binary_search(marked_.begin(), marked_.end(), address, std::less<>());
}

int AllocationList::WidthForColumns() const
{
    return Measure(kDigitsShown).rowWidth + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

const AllocationList::Columns &AllocationList::ColumnStops() const
{
    if (!columns_)
        columns_ = Measure(std::max(model_.WidestNumber(), kDigitsShown));
    return *columns_;
}

AllocationList::Columns AllocationList::Measure(int digitsShown) const
{
    using platform::TextExtent;
    const QFont numbers = NumberFont(font());
    const QFontMetrics digits(numbers);
    const QFontMetrics words = fontMetrics();
    const int w1 = TextExtent(digits, platform::FormatText(QStringLiteral("%p  "), nullptr));
    const int w2 = TextExtent(digits, QString(digitsShown, u'0') + QStringLiteral("  "));
    const int ws = TextExtent(words, QStringLiteral(" "));
    // A fixed-pitch font gives every character the same advance: numbers need no measuring.
    const QString all = QStringLiteral("0123456789ABCDEF ");
    const int advance = TextExtent(digits, QStringLiteral("0"));
    const int digitWidth = TextExtent(digits, all) == advance * all.size() ? advance : 0;
    const int stateWidth = std::max(TextExtent(words, platform::LoadText(resources::StringId::Allocated)),
                                    TextExtent(words, platform::LoadText(resources::StringId::Free)));
    const int x4 = w1 + 2 * w2 + ws;
    // One blank after the state word, as before the others, keeps it off the frame.
    return Columns{numbers, w1, w1 + w2, w1 + 2 * w2, x4, digitWidth, stateWidth, x4 + stateWidth + ws};
}

void AllocationList::FontsChanged()
{
    columns_.reset();
    headings_->setFont(font());
    // Rows hold the numbers' font and the list's: the taller decides.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), QFontMetrics(ColumnStops().numbers).height()));
    FitColumn();
    updateGeometries();
}

void AllocationList::FitColumn()
{
    const Columns &columns = ColumnStops();
    setColumnWidth(0, std::max(viewport()->width(), columns.rowWidth));
    PlaceHeadings();
}

void AllocationList::PlaceHeadings()
{
    const Columns &columns = ColumnStops();
    // A heading stands over its column, left of the stop that ends it.
    headings_->resizeSection(0, columns.x1);
    headings_->resizeSection(1, columns.x2 - columns.x1);
    headings_->resizeSection(2, columns.x3 - columns.x2);
    headings_->resizeSection(3, std::max(columns.rowWidth, viewport()->width()) - columns.x3);
    headings_->setOffset(horizontalOffset());
}

void AllocationList::updateGeometries()
{
    QTableView::updateGeometries();
    const int height = headings_->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    headings_->setGeometry(area.left(), area.top() - height, area.width(), height);
    PlaceHeadings();
}

void AllocationList::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FontsChanged();
}

void AllocationList::paintEvent(QPaintEvent *event)
{
    if (Count() > 0) {
        QTableView::paintEvent(event);
        return;
    }
    // An empty list with the focus shows the focus rectangle where the first row would be.
    QPainter painter(viewport());
    painter.fillRect(event->rect(), platform::GetSysColor(platform::kColorWindow, palette()));
    if (hasFocus())
        platform::DrawFocusRect(painter, platform::Rect{0, 0, std::max(viewport()->width(), columnWidth(0)), RowHeight()});
}

void AllocationList::mousePressEvent(QMouseEvent *event)
{
    // A click below the last row leaves the selection as it was.
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void AllocationList::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    const BlockInfo *record = Record(indexAt(event->position().toPoint()).row());
    HoverRow(record ? record->data : nullptr);
}

bool AllocationList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        HoverRow(nullptr);
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        FitColumn();
    return handled;
}

QModelIndex AllocationList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Home and End go to the first and the last row, as in any list.
    if (action == MoveHome || action == MoveEnd) {
        const QModelIndex row = model_.index(action == MoveHome ? 0 : Count() - 1, 0);
        return row.isValid() ? row : currentIndex();
    }
    return QTableView::moveCursor(action, modifiers);
}

void AllocationList::HoverRow(const void *address)
{
    if (address == pointerRow_)
        return;
    pointerRow_ = address;
    emit rowHovered(address);
}
