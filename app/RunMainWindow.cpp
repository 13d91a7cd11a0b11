/*
 * Shows interrupted saves in the log, queues the script file, then blocks in the window's loop.
 */
#include "app/RunMainWindow.h"

#include "app/MainWindow.h"
#include "events/TraceEvent.h"
#include "platform/OldContentCopy.h"

#include <QTimer>

void RunMainWindow(const QString &scriptFile, std::optional<std::uint32_t> heapSize)
{
    MainWindow window;
    for (const platform::InterruptedSave &save : platform::InterruptedSaves())
        window.AddEvent(new TraceFormatError(-1, resources::StringId::SaveNotFinished, save.file, save.copy));
    // The zero timer cannot fire before exec() runs the loop, so OpenFile waits until then.
    if (!scriptFile.isEmpty())
        QTimer::singleShot(0, &window, [&window, scriptFile, heapSize] { window.OpenFile(scriptFile, heapSize); });
    window.exec();
}
