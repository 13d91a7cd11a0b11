/*
 * Gathers an icon's PNG sizes from the resources into one QIcon.
 */
#include "widgets/ProgramIcons.h"

#include <QFile>
#include <QIcon>

QIcon LoadProgramIcon(ProgramIcon icon)
{
    QIcon loaded;
    for (const int size : {16, 32, 48}) {
        // Main at 16 gives ":/icons/icon128-16.png".
        const QString path = QStringLiteral(":/icons/icon%1-%2.png").arg(static_cast<unsigned>(icon)).arg(size);
        if (QFile::exists(path))
            loaded.addFile(path, QSize(size, size));
    }
    // Null when no size was found.
    return loaded;
}
