/*
 * Checks how a Windows file filter is rewritten in Qt's form, and how an installed handler answers
 * ChooseFile, so that a choice can be tested without a user.
 */
#include "platform/FileDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialog, WindowsFilterBecomesQtFilter)
{
    EXPECT_EQ(platform::ToQtFilter(QStringLiteral("Log files (*.log)|*.log|All files (*.*)|*.*|")),
              QStringLiteral("Log files (*.log);;All files (*.*)"));
    EXPECT_EQ(platform::ToQtFilter(QStringLiteral("Pictures|*.bmp;*.png|")), QStringLiteral("Pictures (*.bmp *.png)"));
    EXPECT_EQ(platform::ToQtFilter(QString()), QString());
}

TEST(FileDialog, StandInAnswersAndCanBeRemoved)
{
    platform::FileDialogRequest seen;
    platform::SetFileDialogHandler([&](QWidget *, const platform::FileDialogRequest &request) {
        seen = request;
        return std::optional<QString>(QStringLiteral("/tmp/x.log"));
    });
    platform::FileDialogRequest request;
    request.defaultExtension = QStringLiteral("log");
    EXPECT_EQ(platform::ChooseFile(nullptr, request), QStringLiteral("/tmp/x.log"));
    EXPECT_EQ(seen.defaultExtension, QStringLiteral("log"));
    // The handler captures seen by reference, so it has to be taken out before this test returns;
    // a later call would otherwise write to a dead local.
    platform::SetFileDialogHandler({});
}

} // namespace
