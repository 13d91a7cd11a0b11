#include "script/ScriptFiles.h"

#include "script/ScriptHost.h"
#include "events/TraceEvent.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "resources/Text.h"
#include "platform/FileBytes.h"
#include "script/ScriptFileFormat.h"
#include "script/ScriptLanguage.h"

#include <QFileInfo>

#include <cerrno>
#include <new>
#include <optional>

using resources::StringId;

namespace {

constexpr int kNoTag = -1;

std::optional<QString> ChooseScriptFile(ScriptHost &host, bool save)
{
    return platform::ChooseFile(host.Window(), {save, QString(), resources::LoadText(StringId::ScriptFileFilter),
                                                QStringLiteral("script")});
}

// Every failure of a script file reads as a failed open: the box first, then the log.
void ReportFileFailure(ScriptHost &host, const QString &path, int code)
{
    platform::ShowErrorMessage(host.Window(),
                               resources::FormatResource(StringId::FileOpenFailedBox, path,
                                                        platform::SystemErrorText(static_cast<std::uint32_t>(code))));
    host.AddEvent(new TraceFormatError(kNoTag, StringId::FileOpenFailed, path));
}

} // namespace

void SaveScript(ScriptHost &host)
{
    const std::optional<QString> path = ChooseScriptFile(host, true);
    if (!path)
        return;
    // A line that is not valid text would come back as another script, and a file past the
    // load limit would not come back at all, so nothing is written and the system's word for it
    // is shown.
    const script::EncodedScript encoded = script::EncodeScriptFile(host.ScriptBuffer(), host.Origin().byteLines);
    if (encoded.unencodableLine || encoded.tooLarge) {
        ReportFileFailure(host, *path, encoded.tooLarge ? EFBIG : EILSEQ);
        return;
    }
    platform::FileReplacement file;
    if (const int error = file.Open(*path)) {
        ReportFileFailure(host, *path, error);
        return;
    }
    host.AddEvent(new TraceFormatComment(kNoTag, StringId::SavingScript, *path));
    if (const int error = file.Commit(encoded.bytes))
        ReportFileFailure(host, *path, error);
}

void LoadScript(ScriptHost &host)
{
    if (const std::optional<QString> path = ChooseScriptFile(host, false))
        LoadScriptFile(host, *path);
}

bool LoadScriptFile(ScriptHost &host, const QString &path)
{
    QStringList lines;
    script::ByteLines byteLines;
    {
        QByteArray bytes;
        int error = platform::ReadFileBytes(path, bytes, script::kMaxScriptFileBytes);
        if (error == 0 && script::SavedScriptSize(bytes) > script::kMaxScriptFileBytes)
            error = EFBIG;
        if (error) {
            ReportFileFailure(host, path, error);
            return false;
        }
        // The limit keeps a load far from exhausting memory, but the system may still refuse
        // some; the buffer is replaced only once the whole file has been read into lines.
        try {
            lines = script::DecodeScriptFile(bytes, &byteLines);
        } catch (const std::bad_alloc &) {
            ReportFileFailure(host, path, ENOMEM);
            return false;
        }
    }
    host.AddEvent(new TraceFormatComment(kNoTag, StringId::LoadingScript));
    host.ScriptBuffer() = std::move(lines);
    host.Origin() = {QFileInfo(path).absolutePath(), std::move(byteLines)};
    host.SetRecording(false);
    return true;
}
