// The memory map as assistive technology sees it: a list of the heap's blocks in address
// order, each named by its label (the index the map draws on it) and the block's address,
// size, requested size and state, with its place on screen and whether it is the selected
// block, and described by the text its tooltip shows. Pressing a block selects it, as a
// click does.
#pragma once

#include "views/ItemViewAccessible.h"

class MemoryMapView;

class MemoryMapAccessible : public ItemViewAccessible {
public:
    explicit MemoryMapAccessible(MemoryMapView *map);

    int ItemCount() const override;
    QString ItemText(int index) const override;
    // The block's tooltip text: the reader hears what the pointer shows.
    QString ItemDescription(int index) const override;
    QRect ItemRect(int index) const override;
    bool IsItemSelected(int index) const override;
    void SelectItem(int index) override;
    int ItemAt(const QPoint &point) const override;

private:
    MemoryMapView *Map() const;
};

// Makes QAccessible use MemoryMapAccessible for every MemoryMapView; the map's constructor calls it.
void InstallMemoryMapAccessible();
