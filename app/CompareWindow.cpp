/*
 * Builds the comparison window and keeps it in step with the driver, which owns the play and the
 * heaps. The buttons and keys act on the driver alone; its signals come back here and lead to
 * ShowState, which redraws panes, line, ranking and buttons from the driver's present state. A
 * lane's number serves as its pane's index and its column in the ranking, so the order of lanes
 * has to be the same throughout. Open must hand the panes their lanes before ShowState draws them.
 */
#include "app/CompareWindow.h"

#include "app/ComparePane.h"
#include "resources/Text.h"
#include "views/MemoryMapView.h"
#include "views/PlacementTexts.h"
#include "widgets/WindowSizing.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using resources::LoadText;
using resources::StringId;

// Row titles of the ranking, matched to kCompareFigures by position.
constexpr StringId kRankTitles[] = {StringId::CompareRankLargestFree, StringId::CompareRankFreeBlocks,
                                    StringId::CompareRankFragmentation, StringId::CompareRankUtilisation,
                                    StringId::CompareRankFailed};
// Checks the count only; a change of order in one list has to be made by hand in the other.
static_assert(std::size(kRankTitles) == std::size(kCompareFigures));

QPushButton *AddButton(QHBoxLayout &row, StringId text, StringId tip, QWidget *parent)
{
    auto *button = new QPushButton(LoadText(text), parent);
    button->setToolTip(LoadText(tip));
    row.addWidget(button);
    return button;
}

} // namespace

CompareWindow::CompareWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(LoadText(StringId::CompareWindowTitle));
    auto *rows = new QVBoxLayout(this);
    auto *controls = new QHBoxLayout;
    back_ = AddButton(*controls, StringId::CompareBackButton, StringId::CompareBackTip, this);
    step_ = AddButton(*controls, StringId::CompareStepButton, StringId::CompareStepTip, this);
    play_ = AddButton(*controls, StringId::ComparePlayButton, StringId::ComparePlayTip, this);
    stop_ = AddButton(*controls, StringId::CompareStopButton, StringId::CompareStopTip, this);
    line_ = new QLabel(this);
    // The label's width hint is ignored, so a long script line cannot widen the window; the
    // stretch below gives it the room the buttons leave.
    line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Script text is shown as written, even where it looks like markup.
    line_->setTextFormat(Qt::PlainText);
    controls->addWidget(line_, 1);
    rows->addLayout(controls);

    // Four panes of one size: with one heap size, one scale for every map.
    grid_ = new QWidget(this);
    auto *grid = new QGridLayout(grid_);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        panes_[static_cast<std::size_t>(lane)] = new ComparePane(grid_);
        // Lanes fill the grid row by row: lane 2 goes to row 1, column 0, and lane 3 to row 1,
        // column 1.
        grid->addWidget(Pane(lane), lane / 2, lane % 2);
    }
    for (int i = 0; i < 2; ++i) {
        grid->setRowStretch(i, 1);
        grid->setColumnStretch(i, 1);
    }
    rows->addWidget(grid_, 1);

    rankingTitle_ = new QLabel(this);
    rows->addWidget(rankingTitle_);
    ranking_ = new QTableWidget(static_cast<int>(std::size(kCompareFigures)), CompareDriver::kLanes, this);
    ranking_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ranking_->setSelectionMode(QAbstractItemView::NoSelection);
    QStringList policies;
    // Column i is headed by the policy at i and filled from lane i, so the driver's lanes must
    // follow the order of kPlacementPolicies. The ampersand marks a menu's access key and would
    // show up in a header.
    for (const PlacementPolicy policy : kPlacementPolicies)
        policies << PolicyMenuText(policy).remove(QLatin1Char('&'));
    ranking_->setHorizontalHeaderLabels(policies);
    QStringList figures;
    for (const StringId title : kRankTitles)
        figures << LoadText(title);
    ranking_->setVerticalHeaderLabels(figures);
    ranking_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ranking_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ranking_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ranking_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, a row that did not fit could not be reached, so the height is
    // fixed to the sum of the header, every row and the frame at top and bottom.
    int tableHeight = ranking_->horizontalHeader()->sizeHint().height() + 2 * ranking_->frameWidth();
    for (int row = 0; row < ranking_->rowCount(); ++row)
        tableHeight += ranking_->verticalHeader()->sectionSizeHint(row);
    ranking_->setFixedHeight(tableHeight);
    rows->addWidget(ranking_);

    connect(back_, &QPushButton::clicked, &driver_, &CompareDriver::Back);
    connect(step_, &QPushButton::clicked, &driver_, &CompareDriver::Step);
    connect(play_, &QPushButton::clicked, &driver_, &CompareDriver::Play);
    connect(stop_, &QPushButton::clicked, &driver_, &CompareDriver::Stop);
    // The flag is read at each signal, so SetFollowsDriver takes effect from the next line played.
    connect(&driver_, &CompareDriver::stepped, this, [this] {
        if (followsDriver_)
            ShowState();
    });
    // Connected whether or not the window follows the driver: the buttons have to change when a
    // play starts or ends.
    connect(&driver_, &CompareDriver::playingChanged, this, &CompareWindow::UpdateButtons);
    // As in the main window: F10 plays the next line, Escape stops a play.
    const auto addKey = [this](const QKeySequence &key, QPushButton *button) {
        auto *action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        // The key goes through its button, so it does what a click does and nothing while the
        // button is disabled.
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        addAction(action);
    };
    addKey(QKeySequence(Qt::Key_F10), step_);
    addKey(QKeySequence(Qt::Key_Escape), stop_);
    AddMapZoomKeys(*this, [this](ZoomStep step) { Zoom(step); });
    resize(BoundedByScreen(*this, QSize(1000, 760)));
    // Gives every pane a lane from the start. It comes last because ShowState uses the panes, the
    // labels and the table made above.
    Open({}, CoalescingMode::manual);
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::Open(const QStringList &script, CoalescingMode mode, const QString &folder)
{
    driver_.Load(script, mode, folder);
    // Only after the load, so that the panes are given the lanes of the new script before
    // ShowState draws them.
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane)
        Pane(lane)->SetLane(driver_.Lane(lane));
    ShowState();
}

void CompareWindow::ShowState()
{
    // One scale for all panes, taken from the largest heap, keeps equal byte counts equally long
    // on every map.
    const std::uint32_t scale = driver_.LargestHeapSize();
    for (ComparePane *pane : panes_)
        pane->ShowLane(scale);
    ShowLine();
    ShowRanking();
    UpdateButtons();
}

void CompareWindow::ShowLine()
{
    const qsizetype last = driver_.LastLine();
    // A negative index means no line has been played yet; the text then gives the script's line
    // count instead.
    if (last < 0) {
        line_->setText(LoadText(StringId::CompareNoLine).arg(driver_.Script().size()));
        return;
    }
    const StringId form = driver_.AtEnd() ? StringId::CompareEndLine : StringId::CompareLine;
    // The script's text is filled in last, so a "%1" within it is not taken for a place still to
    // fill.
    line_->setText(LoadText(form).arg(last).arg(driver_.Script().value(last).trimmed()));
}

void CompareWindow::ShowRanking()
{
    // Being at the end is not enough: with no line played there is nothing to rank.
    const bool atEnd = driver_.AtEnd() && driver_.LastLine() >= 0;
    rankingTitle_->setText(LoadText(atEnd ? StringId::CompareRankingTitle : StringId::CompareRankingWaiting));
    std::vector<PolicyStanding> standings;
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane)
        standings.push_back({driver_.Lane(lane).Session().Figures(), driver_.Lane(lane).LaneCounts().failedRequests});
    // Runs before the end too, writing empty cells, so that ranks shown at the end disappear after
    // a step back.
    for (std::size_t f = 0; f < std::size(kCompareFigures); ++f) {
        const std::vector<int> ranks = Ranks(standings, kCompareFigures[f]);
        for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
            const QString text = atEnd ? LoadText(StringId::CompareRankCell)
                                             .arg(ranks[static_cast<std::size_t>(lane)])
                                             .arg(FigureValueText(standings[static_cast<std::size_t>(lane)], kCompareFigures[f]))
                                       : QString();
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            // The table owns its items and deletes the one replaced, so a new item for each
            // refresh does not pile up.
            ranking_->setItem(static_cast<int>(f), lane, item);
        }
    }
    // Nothing in the table is chosen: no cell is marked as the current one.
    ranking_->setCurrentCell(-1, -1);
}

void CompareWindow::UpdateButtons()
{
    const bool playing = driver_.IsPlaying();
    back_->setEnabled(driver_.CanBack());
    step_->setEnabled(driver_.CanStep());
    // Play and Stop are never enabled together; at the end of the script neither Play nor, once
    // the play has ended, Stop can be used.
    play_->setEnabled(!playing && !driver_.AtEnd());
    stop_->setEnabled(playing);
}

void CompareWindow::closeEvent(QCloseEvent *event)
{
    driver_.Stop();
    QWidget::closeEvent(event);
}

// The map under the pointer zooms; with the pointer on none of them, all four do.
void CompareWindow::Zoom(ZoomStep step)
{
    for (ComparePane *pane : panes_) {
        MemoryMapView *map = pane->Map();
        // The pointer's screen position is converted to each map's own coordinates, and the first
        // map that contains it ends the search.
        if (map->rect().contains(map->mapFromGlobal(QCursor::pos()))) {
            ApplyZoomStep(*map, step);
            return;
        }
    }
    for (ComparePane *pane : panes_)
        ApplyZoomStep(*pane->Map(), step);
}
