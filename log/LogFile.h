// Writing the log to a file so that a failure costs the user nothing the file held before,
// wherever the file system allows it.
#pragma once

#include <QString>

#include <functional>

namespace logfile {

// Hands out the next line, without a line end; false when there are no more.
using LineSource = std::function<bool(QString &line)>;

// Writes every line in UTF-8, each followed by CR LF and nothing else, through
// platform::WriteFileBytes, which says when a failed save keeps the old content. A
// line break inside a line becomes a blank, so that n lines give n lines of text. Returns 0,
// or the errno of the step that failed.
int WriteLogFile(const QString &path, const LineSource &nextLine);

} // namespace logfile
