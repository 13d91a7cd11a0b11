/*
 * Checks how bar-separated filters become Qt filters, and that an installed handler answers
 * ChooseFile in place of a dialog.
 */
#include "widgets/FileDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialog, WindowsFilterBecomesQtFilter)
{
    // The closing bar must not add an empty third filter.
    EXPECT_EQ(ToQtFilter(QStringLiteral("Log files (*.log)|*.log|All files (*.*)|*.*|")),
              QStringLiteral("Log files (*.log);;All files (*.*)"));
    EXPECT_EQ(ToQtFilter(QStringLiteral("Pictures|*.bmp;*.png|")), QStringLiteral("Pictures (*.bmp *.png)"));
    EXPECT_EQ(ToQtFilter(QString()), QString());
}

TEST(FileDialog, StandInAnswersAndCanBeRemoved)
{
    FileDialogRequest seen;
    SetFileDialogHandler([&](QWidget *, const FileDialogRequest &request) {
        seen = request;
        return std::optional<QString>(QStringLiteral("/tmp/x.log"));
    });
    FileDialogRequest request;
    request.defaultExtension = QStringLiteral("log");
    EXPECT_EQ(ChooseFile(nullptr, request), QStringLiteral("/tmp/x.log"));
    EXPECT_EQ(seen.defaultExtension, QStringLiteral("log"));
    // The handler refers to the local `seen`, so it has to be removed before the test returns.
    SetFileDialogHandler({});
}

} // namespace
