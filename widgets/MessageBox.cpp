#include "widgets/MessageBox.h"

#include "resources/Text.h"
#include "resources/StringTable.h"

#include <QMessageBox>

namespace {

MessageBoxHandler &Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

// A path may hold a run of characters without a place to break the line that is wider than the
// screen, and the box would reach past its edge. A zero-width space every few characters of
// such a run lets the box wrap it; the text reads the same.
QString WithLineBreaks(const QString &text)
{
    constexpr int kLongestRun = 32;
    QString broken;
    int run = 0;
    for (const QChar c : text) {
        broken += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run == kLongestRun) {
            broken += QChar(0x200B);
            run = 0;
        }
    }
    return broken;
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    if (Handler()) {
        Handler()(parent, text);
        return;
    }
    QMessageBox::critical(parent, resources::LoadText(resources::StringId::ProgramName), WithLineBreaks(text));
}
