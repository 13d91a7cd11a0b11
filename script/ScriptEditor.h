// The script editor: the script's lines as one plain text, edited in a resizable dialog. Its
// list is a copy; the caller takes it back only after OK.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class HeapSession;

class ScriptEditor : public QDialog {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget *parent = nullptr);

    // Filled by the caller before the dialog is shown, read by it after OK.
    QStringList lines;
    QPlainTextEdit *edit = nullptr;

    // Runs once, when the dialog is first shown (by exec or show): the text of the lines into
    // the edit box, and the dialog as wide as the longest line plus two spaces, but no
    // narrower than its title and buttons need and no larger than the screen.
    void OnInitDialog();

    void setVisible(bool visible) override;
    void accept() override; // OnOK: the edit box's text back into lines at its CR LF pairs

    // The edit box's text as the lines hold it: one CR LF after every line.
    static QString JoinLines(const QStringList &lines);
    static QStringList SplitAtCrLf(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override; // OnSize

private:
    QSize UsableSize(int width, int height) const;

    bool initialized = false;
};

// Edits the session's script buffer over the window; the buffer changes only when the editor
// closes with OK.
void EditScript(HeapSession &session, QWidget *window);
