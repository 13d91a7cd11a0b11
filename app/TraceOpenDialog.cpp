/*
 * Asks for a heap size and keeps the OK button in step with what is typed. Each edit runs Check(),
 * which trims and parses the text just as HeapSize() does, so an accepted dialog gives no value
 * only for an empty field.
 */
#include "app/TraceOpenDialog.h"

#include "app/TraceFiles.h"
#include "resources/Text.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using resources::StringId;

TraceOpenDialog::TraceOpenDialog(const QString &path, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(resources::LoadText(StringId::OpenTraceTitle));
    auto *layout = new QFormLayout(this);
    auto *file = new QLabel(QFileInfo(path).fileName(), this);
    // Keeps a file name that looks like markup from being shown as rich text.
    file->setTextFormat(Qt::PlainText);
    layout->addRow(file);
    heapSize = new QLineEdit(this);
    heapSize->setObjectName(QStringLiteral("heapSize"));
    // Ten characters are enough for the largest size, 4294967295.
    heapSize->setMaxLength(10);
    auto *label = new QLabel(resources::LoadText(StringId::TraceHeapSizeField), this);
    label->setBuddy(heapSize);
    layout->addRow(label, heapSize);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Check() is not run here: the field starts empty, which is usable, and OK starts enabled.
    connect(heapSize, &QLineEdit::textChanged, this, &TraceOpenDialog::Check);
}

std::optional<std::uint32_t> TraceOpenDialog::HeapSize() const { return ReadHeapSize(heapSize->text().trimmed()); }

// OK waits for a size that can be used, or for an empty field.
void TraceOpenDialog::Check()
{
    const QString text = heapSize->text().trimmed();
    const bool usable = text.isEmpty() || ReadHeapSize(text);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(usable);
    heapSize->setToolTip(usable ? QString() : resources::LoadText(StringId::TraceHeapSizeInvalid).arg(text));
}
