/*
 * Shows an error in a modal critical box, unless a handler is set, which then gets the parent and
 * text instead; an empty handler brings the box back.
 */
#include "platform/MessageBox.h"

#include "platform/Text.h"
#include "resources/StringTable.h"

#include <QMessageBox>

namespace platform {
namespace {

MessageBoxHandler &Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    if (Handler()) {
        Handler()(parent, text);
        return;
    }
    QMessageBox::critical(parent, ToQString(resources::kProgramName), text);
}

} // namespace platform
