// Runs the main window until it is closed; the program ends with it.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A save that an earlier run left unfinished is told in the log first (platform/OldContentCopy).
// A script file named here is loaded once the window shows, from inside the window's own loop,
// so that a message box about the file has the window behind it. A .rep file is opened as an
// allocation trace, on a heap of `heapSize` when one is given.
void RunMainWindow(const QString &scriptFile = QString(), std::optional<std::uint32_t> heapSize = std::nullopt);
