#include "views/AllocationList.h"

#include "views/Gdi.h"
#include "resources/Text.h"
#include "views/AllocationRowDelegate.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMouseEvent>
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
    : RowTable(parent), headings_(new QHeaderView(Qt::Horizontal, this)), headingTexts_(new QStandardItemModel(0, 4, this))
{
    SetRowModel(&model_);
    setItemDelegate(new AllocationRowDelegate(*this));
    // The pointer is followed without a button held, so that the map can mark its block.
    viewport()->setMouseTracking(true);

    // The headings sit above the rows, inside the frame, at the rows' stops; they take no
    // part in the rows' layout, selection or what assistive technology reads as rows.
    using resources::StringId;
    const QStringList headings{resources::LoadText(StringId::HeadingAddress), resources::LoadText(StringId::HeadingSize),
                               resources::LoadText(StringId::HeadingRequested), resources::LoadText(StringId::HeadingState)};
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

    FontsChanged();
}

AllocationList::~AllocationList() = default;

void AllocationList::SetBlocks(BlockList blocks)
{
    const int widest = model_.WidestNumber();
    model_.SetBlocks(std::move(blocks));
    if (std::max(widest, kDigitsShown) != std::max(model_.WidestNumber(), kDigitsShown)) {
        columns_.reset();
        SetRowWidth(ColumnStops().rowWidth);
        PlaceHeadings();
    }
}

void AllocationList::Clear() { SetBlocks(nullptr); }

int AllocationList::SelectByAddress(const void *address) { return Select(IndexOfAddress(address)); }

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
    // The columns on show are measured for the same digits while no number is wider: they
    // serve, rather than measuring every text and heading once more.
    const int rowWidth = model_.WidestNumber() <= kDigitsShown ? ColumnStops().rowWidth : Measure(kDigitsShown).rowWidth;
    return rowWidth + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

const AllocationList::Columns &AllocationList::ColumnStops() const
{
    if (!columns_)
        columns_ = Measure(std::max(model_.WidestNumber(), kDigitsShown));
    return *columns_;
}

AllocationList::Columns AllocationList::Measure(int digitsShown) const
{
    const QFont numbers = NumberFont(font());
    const QFontMetrics digits(numbers);
    const QFontMetrics words = fontMetrics();
    const int w1 = TextExtent(digits, resources::FormatText(QStringLiteral("%p  "), nullptr));
    const int w2 = TextExtent(digits, QString(digitsShown, u'0') + QStringLiteral("  "));
    const int ws = TextExtent(words, QStringLiteral(" "));
    // A fixed-pitch font gives every character the same advance: numbers need no measuring.
    const QString all = QStringLiteral("0123456789ABCDEF ");
    const int advance = TextExtent(digits, QStringLiteral("0"));
    const int digitWidth = TextExtent(digits, all) == advance * all.size() ? advance : 0;
    const int stateWidth = std::max(TextExtent(words, resources::LoadText(resources::StringId::Allocated)),
                                    TextExtent(words, resources::LoadText(resources::StringId::Free)));
    // A column is as wide as its numbers, or as its heading where that is wider (a word of a
    // language can outgrow six digits), so that every heading shows whole over its column.
    const auto heading = [this](Column column) { return headings_->sectionSizeHint(column); };
    const int x1 = std::max(w1, heading(kAddress));
    const int x2 = x1 + std::max(w2, heading(kSize));
    const int x3 = x2 + std::max(w2, heading(kRequested));
    const int x4 = x3 + ws;
    // One blank after the state word, as before the others, keeps it off the frame.
    const int rowWidth = std::max(x4 + stateWidth + ws, x3 + heading(kState));
    return Columns{numbers, x1, x2, x3, x4, digitWidth, stateWidth, rowWidth};
}

void AllocationList::FontsChanged()
{
    columns_.reset();
    headings_->setFont(font());
    // Rows hold the numbers' font and the list's: the taller decides.
    SetRowHeight(std::max(fontMetrics().height(), QFontMetrics(ColumnStops().numbers).height()));
    SetRowWidth(ColumnStops().rowWidth);
    updateGeometries();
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
    RowTable::updateGeometries();
    const int height = headings_->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    headings_->setGeometry(area.left(), area.top() - height, area.width(), height);
    PlaceHeadings();
}

void AllocationList::changeEvent(QEvent *event)
{
    RowTable::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FontsChanged();
}

void AllocationList::mouseMoveEvent(QMouseEvent *event)
{
    RowTable::mouseMoveEvent(event);
    const BlockInfo *record = Record(indexAt(event->position().toPoint()).row());
    HoverRow(record ? record->data : nullptr);
}

bool AllocationList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        HoverRow(nullptr);
    const bool handled = RowTable::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        PlaceHeadings();
    return handled;
}

void AllocationList::HoverRow(const void *address)
{
    if (address == pointerRow_)
        return;
    pointerRow_ = address;
    emit rowHovered(address);
}
