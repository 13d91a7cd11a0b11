// Stands in for the file dialog and the message box while it lives: every file dialog is
// answered with `answer` (nothing: cancelled) and recorded, and every message box is recorded.
#pragma once

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QStringList>

#include <optional>
#include <vector>

struct DialogSeams {
    DialogSeams()
    {
        platform::SetFileDialogHandler([this](QWidget *, const platform::FileDialogRequest &request) {
            requests.push_back(request);
            return answer;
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
    std::vector<platform::FileDialogRequest> requests;
    QStringList boxes;
};
