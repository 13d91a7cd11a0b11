// Stands in for the file dialog and the message box while it lives: every file dialog is
// recorded and answered by `chooser` when one is set, else with `answer` (nothing: cancelled),
// and every message box is recorded.
#pragma once

#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct DialogSeams {
    DialogSeams()
    {
        SetFileDialogHandler([this](QWidget *, const FileDialogRequest &request) {
            requests.push_back(request);
            return chooser ? chooser(request) : answer;
        });
        SetMessageBoxHandler([this](QWidget *, const QString &text) { boxes << text; });
    }
    ~DialogSeams()
    {
        SetFileDialogHandler({});
        SetMessageBoxHandler({});
    }
    DialogSeams(const DialogSeams &) = delete;
    DialogSeams &operator=(const DialogSeams &) = delete;

    std::optional<QString> answer;
    std::function<std::optional<QString>(const FileDialogRequest &)> chooser;
    std::vector<FileDialogRequest> requests;
    QStringList boxes;
};
