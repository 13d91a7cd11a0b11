// The second step of File > Open Trace...: the heap the chosen trace is played on. The field
// left empty lets the trace choose its heap; a size typed there is used as given.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QDialogButtonBox;
class QLineEdit;

class TraceOpenDialog : public QDialog {
    Q_OBJECT

public:
    explicit TraceOpenDialog(const QString &path, QWidget *parent = nullptr);

    // The size typed, or nothing for the trace's own choice.
    std::optional<std::uint32_t> HeapSize() const;

private:
    void Check();

    QLineEdit *heapSize = nullptr;
    QDialogButtonBox *buttons = nullptr;
};
