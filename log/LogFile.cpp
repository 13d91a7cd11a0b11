/*
 * Builds the whole log in memory first, so the file is written only after the last line is handed
 * out, in one call.
 */
#include "log/LogFile.h"

#include "platform/FileBytes.h"

#include <QByteArray>

namespace logfile {

int WriteLogFile(const QString &path, const LineSource &nextLine)
{
    QByteArray bytes;
    QString line;
    while (nextLine(line)) {
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return platform::WriteFileBytes(path, bytes);
}

} // namespace logfile
