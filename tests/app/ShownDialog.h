// The About box or the script editor, shown on its own and active, ready for clicks and keys.
#pragma once

#include "app/AboutDialog.h"
#include "script/ScriptEditor.h"

#include <QTest>

#include <memory>
#include <optional>

struct ShownDialog {
    // The editor holding `lines`, or (without lines) the About box.
    explicit ShownDialog(std::optional<QStringList> lines)
    {
        if (lines) {
            auto made = std::make_unique<ScriptEditor>();
            editor = made.get();
            editor->lines = *lines;
            dialog = std::move(made);
        } else {
            dialog = std::make_unique<AboutDialog>();
        }
        dialog->show();
        dialog->activateWindow();
        active = QTest::qWaitForWindowActive(dialog.get());
    }

    // A control by its object name.
    QWidget *Control(const char *name) const { return dialog->findChild<QWidget *>(QString::fromLatin1(name)); }

    std::unique_ptr<QDialog> dialog;
    ScriptEditor *editor = nullptr;
    bool active = false;
};
