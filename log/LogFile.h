// Writing the log to a file so that a failure never costs the user what the file held before.
#pragma once

#include <QString>

#include <functional>

namespace logfile {

// Hands out the next line, without a line end; false when there are no more.
using LineSource = std::function<bool(QString &line)>;

// Writes every line in UTF-8, each followed by CR LF and nothing else, through
// platform::WriteFileBytes: the target holds either its old content or the whole new log. A
// line break inside a line becomes a blank, so that n lines give n lines of text. Returns 0,
// or the errno of the step that failed.
int WriteLogFile(const QString &path, const LineSource &nextLine);

} // namespace logfile
