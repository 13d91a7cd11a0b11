#include "script/ScriptEditor.h"

#include "resources/Text.h"
#include "script/LineNumberedEdit.h"
#include "session/HeapSession.h"
#include "widgets/LayoutUnits.h"
#include "widgets/PushButton.h"
#include "widgets/WindowSizing.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>

ScriptEditor::ScriptEditor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(resources::LoadText(resources::StringId::EditScriptTitle));
    const QFont font = LayoutUnits::Font(8);
    setFont(font);
    const LayoutUnits units = LayoutUnits::Of(font);
    resize(units.ToPixels(123, 313));

    // In Tab order: the text, then OK beside Cancel above it.
    edit = new LineNumberedEdit(this);
    edit->setObjectName(QStringLiteral("scriptEdit"));
    edit->setGeometry(units.ToPixels(0, 19, 124, 293));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTabChangesFocus(true);
    // A script line may be longer than the box; wrapping would look like a line break.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPushButton *ok = MakePushButton(resources::LoadText(resources::StringId::OkButton), this, true);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(units.ToPixels(58, 0, 50, 14));
    QPushButton *cancel = MakePushButton(resources::LoadText(resources::StringId::CancelButton), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(units.ToPixels(0, 0, 50, 14));
    connect(ok, &QPushButton::clicked, this, &ScriptEditor::accept);
    connect(cancel, &QPushButton::clicked, this, &ScriptEditor::reject);
}

QString ScriptEditor::JoinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList ScriptEditor::SplitAtCrLf(const QString &text)
{
    QStringList out;
    const QString crlf = QStringLiteral("\r\n");
    qsizetype start = 0;
    for (qsizetype pair = text.indexOf(crlf); pair >= 0; pair = text.indexOf(crlf, start)) {
        out.append(text.sliced(start, pair - start));
        start = pair + 2;
    }
    if (start < text.size())
        out.append(text.sliced(start));
    return out;
}

void ScriptEditor::OnInitDialog()
{
    initialized = true;
    // Measured with the default font, not the edit box's own, as the width rule asks.
    const QFontMetrics metrics{QFont()};
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (edit)
        edit->setPlainText(JoinLines(lines));
    // QWidget sizes are client sizes: the window system adds the frame and caption itself.
    resize(UsableSize(widest + metrics.horizontalAdvance(QStringLiteral("  ")), height()));
}

// A short script would leave the title unreadable and OK outside the window; a long line (a
// loaded binary file has them) would push the title bar off the screen.
QSize ScriptEditor::UsableSize(int width, int height) const
{
    int least = TitleBarWidth(*this) - FrameExtra(*this).width();
    for (const QPushButton *button : findChildren<QPushButton *>())
        least = std::max(least, button->geometry().right() + 1);
    return BoundedByScreen(*this, QSize(std::max(width, least), height));
}

void ScriptEditor::setVisible(bool visible)
{
    if (visible && !initialized)
        OnInitDialog();
    QDialog::setVisible(visible);
}

void ScriptEditor::accept()
{
    if (edit && edit->document()->isModified()) {
        // The raw text keeps no-break spaces, which toPlainText would turn into blanks; its
        // paragraph and line separators are the line breaks the user sees.
        QString text = edit->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
        lines = SplitAtCrLf(text);
    }
    // Unmodified, the box still holds exactly the text of the lines, which split back into
    // themselves; keeping them also keeps a lone CR, which the edit box shows as a break.
    QDialog::accept();
}

void ScriptEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!edit)
        return;
    const int top = edit->geometry().top();
    edit->setGeometry(edit->geometry().left(), top, event->size().width(),
                      std::max(0, event->size().height() - top));
}

void EditScript(HeapSession &session, QWidget *window)
{
    ScriptEditor editor(window);
    editor.lines = session.ScriptBuffer();
    if (editor.exec() == QDialog::Accepted)
        session.ReplaceScript(editor.lines);
}
