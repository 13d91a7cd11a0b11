#include "widgets/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {

FileDialogHandler &Handler()
{
    static FileDialogHandler handler;
    return handler;
}

} // namespace

QString ToQtFilter(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QChar(u'|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QChar(u';'), QChar(u' '));
        // QFileDialog reads the patterns from the parentheses of each entry.
        filters << (description.contains(QChar(u'(')) ? description
                                                        : description + QStringLiteral(" (") + pattern + QChar(u')'));
    }
    return filters.join(QStringLiteral(";;"));
}

void SetFileDialogHandler(FileDialogHandler handler) { Handler() = std::move(handler); }

std::optional<QString> ChooseFile(QWidget *parent, const FileDialogRequest &request)
{
    if (Handler())
        return Handler()(parent, request);

    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(ToQtFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultExtension);
    // The save kind asks before replacing an existing file; QFileDialog does so by default.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
