// Which view the log and the allocation list are built on: both lists built on each, measured
// side by side at a thousand and a million entries, every view sharing the walk's block list.
//   ListBox   the program's lists as they are: the log on the owner-drawn list box
//             (log/EventLog), the allocation list on a table view (views/AllocationList)
//   ListView  QListView with uniform item sizes, a list model and a delegate that paints the
//             same columns
//   TreeView  a header-less QTreeView with uniform row heights, same model and delegate
//   TableView a QTableView whose vertical header is hidden and fixed at one row height, so that
//             rows are uniform and laid out by arithmetic; same model and delegate
// Every figure includes what the event loop does before the user sees the change: a pass of
// posted events and timers (the views lay out there), then a paint of the viewport.
#include "events/TraceEvent.h"
#include "heap/BlockList.h"
#include "heap/MyHeap.h"
#include "log/EventLog.h"
#include "views/Gdi.h"
#include "views/AllocationList.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTableView>
#include <QTreeView>
#include <QHeaderView>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Bytes taken from the heap, the large blocks that malloc maps on their own included.
std::size_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

enum Kind : int { kListBox, kListView, kTreeView, kTableView };

const char *KindName(int kind)
{
    static const char *const names[] = {"ListBox", "ListView", "TreeView", "TableView"};
    return names[kind];
}

TraceEvent *MakeEvent(int i)
{
    QString text = QStringLiteral("Allocated %1 @ 00000000DEADBEEF").arg(i, 7);
    text.squeeze();
    return new TraceComment(-1, text);
}

BlockList MakeBlocks(int count)
{
    auto blocks = std::make_shared<std::vector<BlockInfo>>();
    blocks->reserve(static_cast<std::size_t>(count));
    auto *base = reinterpret_cast<char *>(std::uintptr_t{0x7f0000000000});
    for (int i = 0; i < count; ++i)
        blocks->push_back({base + 40 + std::uintptr_t{16} * static_cast<unsigned>(i), 4, 1});
    return blocks;
}

// The event loop's pass after a change, then what the user sees.
void Show(QWidget *viewport, QImage &image)
{
    QCoreApplication::processEvents();
    viewport->render(&image);
}

// A list view with uniform item sizes, or a header-less, flat tree with uniform row heights,
// showing the model through the delegate at the given size.
std::unique_ptr<QAbstractItemView> MakeView(Kind kind, QAbstractItemModel &model, QAbstractItemDelegate &delegate, QSize size)
{
    std::unique_ptr<QAbstractItemView> view;
    if (kind == kListView) {
        auto *list = new QListView;
        list->setUniformItemSizes(true);
        view.reset(list);
    } else if (kind == kTableView) {
        auto *table = new QTableView;
        table->setShowGrid(false);
        table->horizontalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        QHeaderView *rows = table->verticalHeader();
        rows->hide();
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(QFontMetrics(QApplication::font()).height());
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        view.reset(table);
    } else {
        auto *tree = new QTreeView;
        tree->setHeaderHidden(true);
        tree->setUniformRowHeights(true);
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(false);
        view.reset(tree);
    }
    view->setModel(&model);
    view->setItemDelegate(&delegate);
    view->resize(size);
    view->show();
    return view;
}

// One of the program's lists, shown at the given size.
template <typename List>
std::unique_ptr<List> MakeBox(QSize size)
{
    auto list = std::make_unique<List>();
    list->resize(size);
    list->show();
    return list;
}

// --- The log on Qt's views -------------------------------------------------------------------

class EventModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : static_cast<int>(events.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const TraceEvent &e = *events[static_cast<std::size_t>(index.row())];
        return QStringList{e.GetTagText(), e.GetThreadText(), e.GetDisplayText()}.join(u' ');
    }
    void Add(TraceEvent *event)
    {
        const int row = static_cast<int>(events.size());
        beginInsertRows({}, row, row);
        events.emplace_back(event);
        endInsertRows();
    }
    std::vector<std::unique_ptr<TraceEvent>> events;
};

class EventDelegate : public QAbstractItemDelegate {
public:
    explicit EventDelegate(const EventModel &model, int height) : model_(model), height_(height) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TraceEvent &e = *model_.events[static_cast<std::size_t>(index.row())];
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : FromColorRef(e.GetColor()));
        const int left = option.rect.left();
        const int top = option.rect.top();
        TextOut(*painter, left, top, e.GetTagText());
        TextOut(*painter, left + 30, top, e.GetThreadText());
        TextOut(*painter, left + 100, top, e.GetDisplayText());
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {extent, height_}; }
    int extent = 0;

private:
    const EventModel &model_;
    const int height_;
};

// The log's rules written the way Qt's views allow: the widest text sets the item width, and the
// end stays in view when the scroll bar was at its end (applied after the view's delayed layout).
class QtLog {
public:
    explicit QtLog(Kind kind)
        : delegate(model, QFontMetrics(QApplication::font()).height()), view(MakeView(kind, model, delegate, {600, 300}))
    {
    }
    void AddEvent(TraceEvent *event)
    {
        QScrollBar *bar = view->verticalScrollBar();
        const bool endInView = bar->value() == bar->maximum();
        model.Add(event);
        const int width = view->fontMetrics().horizontalAdvance(event->GetDisplayText());
        if (width > delegate.extent) {
            delegate.extent = width;
            // A table's rows are as wide as its column: the widest text widens it.
            if (auto *table = qobject_cast<QTableView *>(view.get()))
                table->setColumnWidth(0, std::max(width, table->viewport()->width()));
        }
        if (endInView && !followPending_) {
            followPending_ = true;
            QTimer::singleShot(0, view.get(), [this] {
                followPending_ = false;
                view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            });
        }
    }
    QWidget *Viewport() const { return view->viewport(); }

    EventModel model;
    EventDelegate delegate;
    std::unique_ptr<QAbstractItemView> view;

private:
    bool followPending_ = false;
};

// --- The allocation list on Qt's views -------------------------------------------------------

class BlockModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : static_cast<int>(Records().size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const auto texts = AllocationList::ItemTexts(Records()[static_cast<std::size_t>(index.row())]);
        return QStringList(texts.begin(), texts.end()).join(u' ');
    }
    // The views take the walk's shared list as it is: it is in address order already.
    void Refill(const BlockList &walk)
    {
        beginResetModel();
        shared = walk;
        endResetModel();
    }
    const std::vector<BlockInfo> &Records() const { return *shared; }
    BlockList shared = std::make_shared<const std::vector<BlockInfo>>();
};

class BlockDelegate : public QAbstractItemDelegate {
public:
    BlockDelegate(const BlockModel &model, const QFontMetrics &metrics)
        : model_(model), height_(metrics.height()),
          x1_(metrics.horizontalAdvance(resources::FormatText(QStringLiteral("%p  "), nullptr))),
          w2_(metrics.horizontalAdvance(QStringLiteral("000000  "))), ws_(metrics.horizontalAdvance(u' '))
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto texts = AllocationList::ItemTexts(model_.Records()[static_cast<std::size_t>(index.row())]);
        const QRect r = option.rect;
        painter->fillRect(r, option.palette.color((option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Base));
        const int x1 = r.left() + x1_;
        const int x2 = x1 + w2_;
        const int x3 = x2 + w2_;
        TextOut(*painter, x1, r.top(), texts[AllocationList::kAddress], TextAlign::Right);
        painter->drawLine(x1, r.top(), x1, r.bottom());
        TextOut(*painter, x2, r.top(), texts[AllocationList::kSize], TextAlign::Right);
        painter->drawLine(x2, r.top(), x2, r.bottom());
        TextOut(*painter, x3, r.top(), texts[AllocationList::kRequested], TextAlign::Right);
        TextOut(*painter, x3 + ws_, r.top(), texts[AllocationList::kState]);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {x1_ + 3 * w2_, height_}; }

private:
    const BlockModel &model_;
    const int height_, x1_, w2_, ws_;
};

struct QtBlockList {
    explicit QtBlockList(Kind kind)
        : delegate(model, QFontMetrics(QApplication::font())), view(MakeView(kind, model, delegate, {300, 300}))
    {
    }
    BlockModel model;
    BlockDelegate delegate;
    std::unique_ptr<QAbstractItemView> view;
};

// --- The same operations on each kind -------------------------------------------------------

struct AnyLog {
    explicit AnyLog(int kind)
    {
        if (kind == kListBox)
            box = MakeBox<EventLog>({600, 300});
        else
            qt = std::make_unique<QtLog>(static_cast<Kind>(kind));
    }
    void Add(TraceEvent *event) { box ? static_cast<void>(box->AddEvent(event)) : qt->AddEvent(event); }
    QWidget *Viewport() const { return box ? box->viewport() : qt->Viewport(); }
    std::unique_ptr<EventLog> box;
    std::unique_ptr<QtLog> qt;
};

struct AnyBlockList {
    explicit AnyBlockList(int kind)
    {
        if (kind == kListBox)
            box = MakeBox<AllocationList>({300, 300});
        else
            qt = std::make_unique<QtBlockList>(static_cast<Kind>(kind));
    }
    void Refill(const BlockList &walk)
    {
        if (!box) {
            qt->model.Refill(walk);
            return;
        }
        box->SetBlocks(walk);
    }
    QWidget *Viewport() const { return box ? box->viewport() : qt->view->viewport(); }
    std::unique_ptr<AllocationList> box;
    std::unique_ptr<QtBlockList> qt;
};

void Label(benchmark::State &state) { state.SetLabel(KindName(static_cast<int>(state.range(0)))); }

// One event added to a log of n entries, until it is on screen: the log's steady state.
void BM_LogAddAndShow(benchmark::State &state)
{
    AnyLog log(static_cast<int>(state.range(0)));
    for (int i = 0; i < state.range(1); ++i)
        log.Add(MakeEvent(i));
    QImage image(log.Viewport()->size(), QImage::Format_RGB32);
    Show(log.Viewport(), image);
    for (auto _ : state) {
        log.Add(MakeEvent(0));
        Show(log.Viewport(), image);
    }
    Label(state);
}

// Repainting a log of n entries (an expose, a scroll).
void BM_LogPaint(benchmark::State &state)
{
    AnyLog log(static_cast<int>(state.range(0)));
    for (int i = 0; i < state.range(1); ++i)
        log.Add(MakeEvent(i));
    QImage image(log.Viewport()->size(), QImage::Format_RGB32);
    Show(log.Viewport(), image);
    for (auto _ : state)
        log.Viewport()->render(&image);
    Label(state);
}

// Heap bytes per entry of a log of n entries once shown: event, text, list and view.
void BM_LogMemory(benchmark::State &state)
{
    const auto count = static_cast<double>(state.range(1));
    double perEvent = 0;
    for (auto _ : state) {
        AnyLog log(static_cast<int>(state.range(0)));
        QImage image(log.Viewport()->size(), QImage::Format_RGB32);
        Show(log.Viewport(), image);
        malloc_trim(0);
        const std::size_t before = HeapBytes();
        for (int i = 0; i < state.range(1); ++i)
            log.Add(MakeEvent(i));
        Show(log.Viewport(), image);
        perEvent = static_cast<double>(HeapBytes() - before) / count;
    }
    state.counters["bytes_per_event"] = perEvent;
    Label(state);
}

// A refresh of the allocation list: emptied, refilled from the walk, shown.
void BM_AllocationRefill(benchmark::State &state)
{
    AnyBlockList list(static_cast<int>(state.range(0)));
    const BlockList walk = MakeBlocks(static_cast<int>(state.range(1)));
    QImage image(list.Viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        list.Refill(walk);
        Show(list.Viewport(), image);
    }
    Label(state);
}

void Kinds(benchmark::internal::Benchmark *b, std::initializer_list<std::int64_t> sizes)
{
    b->ArgNames({"kind", "n"})->Unit(benchmark::kMicrosecond);
    for (int kind : {kListBox, kListView, kTreeView, kTableView}) {
        for (std::int64_t n : sizes)
            b->Args({kind, n});
    }
}

BENCHMARK(BM_LogAddAndShow)->Apply([](auto *b) { Kinds(b, {1000, 1000000}); });
BENCHMARK(BM_LogPaint)->Apply([](auto *b) { Kinds(b, {1000, 1000000}); });
BENCHMARK(BM_LogMemory)->Apply([](auto *b) { Kinds(b, {1000, 1000000}); })->Iterations(1);
BENCHMARK(BM_AllocationRefill)->Apply([](auto *b) { Kinds(b, {1000, 16381, 1000000}); });

} // namespace
