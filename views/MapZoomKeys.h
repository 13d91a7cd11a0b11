#pragma once

#include <functional>

class MemoryMapView;
class QWidget;

// The keys that zoom a memory map, wherever the focus is in its window: Ctrl+= (and Ctrl++)
// and Ctrl+- zoom in and out around the pointer, Ctrl+0 shows the whole heap again.
enum class ZoomStep { in, out, reset };

void ApplyZoomStep(MemoryMapView &map, ZoomStep step);

// Adds the keys to `window`; `zoom` carries out the step of the key pressed, on whichever maps
// the window decides.
void AddMapZoomKeys(QWidget &window, std::function<void(ZoomStep)> zoom);
