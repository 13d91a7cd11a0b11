// The memory map window: holds the map's state, lays it out and draws it at every paint, and
// asks its host (the main window) which block is selected, to select one on a click and to
// free one from its context menu.
#pragma once

#include "views/MemoryMapHost.h"
#include "views/MemoryMapLayout.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QColor;
class QPalette;
class QMenu;
class QPoint;

// The colour the map paints for this MapColor with this palette (button face comes from it).
QColor MapQColor(MapColor color, const QPalette &palette);

// Shows the popup at the global point and returns the action chosen, or null when the menu
// was dismissed. Tests install one to choose a command without a modal menu.
using MapPopupHandler = std::function<QAction *(QMenu &menu, const QPoint &globalPos)>;

// base and scaleBytes (from MemoryMapState) are public: the main window writes them directly.
class CMemoryMap : public QWidget, public MemoryMapState {
    Q_OBJECT
public:
    explicit CMemoryMap(QWidget *parent = nullptr);
    ~CMemoryMap() override;

    // The window the map asks; without one nothing is selected and clicks change nothing.
    // The host must outlive the map or be unset first.
    void SetHost(MemoryMapHost *host) { host_ = host; }

    // Both repaint the whole map with the background erased.
    void AddBlock(const BlockInfo &info);
    void ResetBlocks();

    // Whether the host holds the block at this index as the selected one.
    bool IsBlockSelected(std::size_t index) const;
    // Asks the host to select the block at this index, as a click on it does.
    void SelectBlock(std::size_t index);

    // Marks these blocks (indices in walk order) as changed by the last operation, until the
    // next call; an empty list clears the marks.
    void SetMarkedBlocks(std::vector<std::size_t> indices);
    const std::vector<std::size_t> &MarkedBlocks() const { return markedBlocks; }

    // Replaces QMenu::exec for every map's popup; an empty handler restores it.
    static void SetPopupHandler(MapPopupHandler handler);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::ptrdiff_t HitTest(const QPoint &point);
    void TrackPopup(std::ptrdiff_t index, const QPoint &point);
    void OnCommand(unsigned id);
    void OnFree();
    void *Selected() const { return host_ ? host_->QuerySelected() : nullptr; }

    MemoryMapHost *host_ = nullptr;
    std::vector<std::size_t> markedBlocks;
};
