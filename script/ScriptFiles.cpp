#include "script/ScriptFiles.h"

#include "events/TraceEvent.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "platform/SystemError.h"
#include "resources/Text.h"
#include "platform/FileBytes.h"
#include "script/ScriptFileFormat.h"
#include "script/ScriptLanguage.h"
#include "session/HeapSession.h"

#include <QFileInfo>

#include <cerrno>
#include <new>
#include <optional>

using resources::StringId;

namespace {

constexpr int kNoTag = -1;

std::optional<QString> ChooseScriptFile(QWidget *window, bool save)
{
    return ChooseFile(window, {save, QString(), resources::LoadText(StringId::ScriptFileFilter),
                                                QStringLiteral("script")});
}

// Every failure of a script file reads as a failed open: the box first, then the log.
void ReportFileFailure(HeapSession &session, QWidget *window, const QString &path, int code)
{
    ShowErrorMessage(window,
                               resources::FormatResource(StringId::FileOpenFailedBox, path,
                                                        platform::SystemErrorText(static_cast<std::uint32_t>(code))));
    session.AddEvent(new TraceFormatError(kNoTag, StringId::FileOpenFailed, path));
}

} // namespace

void SaveScript(HeapSession &session, QWidget *window)
{
    const std::optional<QString> path = ChooseScriptFile(window, true);
    if (!path)
        return;
    // A line that is not valid text would come back as another script, and a file past the
    // load limit would not come back at all, so nothing is written and the system's word for it
    // is shown.
    const script::EncodedScript encoded = script::EncodeScriptFile(session.ScriptBuffer(), session.Origin().byteLines);
    if (encoded.unencodableLine || encoded.tooLarge) {
        ReportFileFailure(session, window, *path, encoded.tooLarge ? EFBIG : EILSEQ);
        return;
    }
    platform::FileReplacement file;
    if (const int error = file.Open(*path)) {
        ReportFileFailure(session, window, *path, error);
        return;
    }
    session.AddEvent(new TraceFormatComment(kNoTag, StringId::SavingScript, *path));
    if (const int error = file.Commit(encoded.bytes))
        ReportFileFailure(session, window, *path, error);
}

void LoadScript(HeapSession &session, QWidget *window)
{
    if (const std::optional<QString> path = ChooseScriptFile(window, false))
        LoadScriptFile(session, window, *path);
}

int ReadScriptFile(const QString &path, QStringList &lines, script::ByteLines &byteLines)
{
    QByteArray bytes;
    int error = platform::ReadFileBytes(path, bytes, script::kMaxScriptFileBytes);
    if (error == 0 && script::SavedScriptSize(bytes) > script::kMaxScriptFileBytes)
        error = EFBIG;
    if (error)
        return error;
    // The limit keeps a load far from exhausting memory, but the system may still refuse
    // some; the lines are replaced only once the whole file has been read into lines.
    try {
        script::ByteLines readByteLines;
        QStringList read = script::DecodeScriptFile(bytes, &readByteLines);
        lines = std::move(read);
        byteLines = std::move(readByteLines);
    } catch (const std::bad_alloc &) {
        return ENOMEM;
    }
    return 0;
}

bool LoadScriptFile(HeapSession &session, QWidget *window, const QString &path)
{
    QStringList lines;
    script::ByteLines byteLines;
    if (const int error = ReadScriptFile(path, lines, byteLines)) {
        ReportFileFailure(session, window, path, error);
        return false;
    }
    session.AddEvent(new TraceFormatComment(kNoTag, StringId::LoadingScript));
    session.ReplaceScript(std::move(lines), {QFileInfo(path).absolutePath(), std::move(byteLines)});
    session.SetRecording(false);
    return true;
}
