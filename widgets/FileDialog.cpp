#include "widgets/FileDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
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
    QCheckBox *box = nullptr;
    if (request.checked) {
        // A dialog of the desktop's own takes no widget of ours: Qt's own dialog shows the box
        // across the foot of its grid.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        box = new QCheckBox(request.checkBox, &dialog);
        box->setChecked(*request.checked);
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        else
            dialog.layout()->addWidget(box);
    }
    // The save kind asks before replacing an existing file; QFileDialog does so by default.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (box)
        *request.checked = box->isChecked();
    return dialog.selectedFiles().constFirst();
}
