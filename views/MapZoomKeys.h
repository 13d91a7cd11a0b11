// The map's zoom keys: Ctrl+= (and Ctrl++) and Ctrl+- zoom in and out around the pointer, Ctrl+0
// shows the whole heap again, wherever the focus is in the window that holds them.
#pragma once

#include <functional>

class MemoryMapView;
class QWidget;

using MapZoom = void (MemoryMapView::*)();

// Adds the keys to `window`; each press hands its zoom to `zoom`, which applies it to the map or
// maps it means.
void AddMapZoomKeys(QWidget &window, const std::function<void(MapZoom)> &zoom);
