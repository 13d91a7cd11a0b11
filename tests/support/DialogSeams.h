// Stands in for the file dialog and the message box while it lives: every file dialog is
// recorded and answered by `chooser` when one is set, else with `answer` (nothing: cancelled),
// and every message box is recorded.
#pragma once

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct DialogSeams {
    DialogSeams()
    {
        platform::SetFileDialogHandler([this](QWidget *, const platform::FileDialogRequest &request) {
            requests.push_back(request);
            return chooser ? chooser(request) : answer;
        });
        platform::SetMessageBoxHandler([this](QWidget *, const QString &text) { boxes << text; });
    }
    ~DialogSeams()
    {
        platform::SetFileDialogHandler({});
        platform::SetMessageBoxHandler({});
    }
    DialogSeams(const DialogSeams &) = delete;
    DialogSeams &operator=(const DialogSeams &) = delete;

    std::optional<QString> answer;
    std::function<std::optional<QString>(const platform::FileDialogRequest &)> chooser;
    std::vector<platform::FileDialogRequest> requests;
    QStringList boxes;
};
