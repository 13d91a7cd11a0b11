// The real window driven through its menu commands and file seams, for the tables of hostile
// input and write faults.
#pragma once

#include "RobustFixture.h"

#include "platform/SystemError.h"
#include "app/MainMenu.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>

inline QString SystemText(int code) { return platform::SystemErrorText(static_cast<std::uint32_t>(code)); }

class BadInput : public RobustFixture {
protected:
    // Runs a menu command as the menu would: enabled for the state, then triggered; a play it
    // starts is waited for, with the window answering meanwhile.
    void Command(MenuCommand command)
    {
        QAction *action = window->Menu().*command;
        ASSERT_NE(action, nullptr);
        if (auto *menu = qobject_cast<QMenu *>(action->parent()))
            emit menu->aboutToShow();
        ASSERT_TRUE(action->isEnabled()) << "command " << action->text().toStdString();
        action->trigger();
        const QDeadlineTimer deadline(60000);
        while (window->Session().IsPlaying() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ASSERT_FALSE(window->Session().IsPlaying()) << "the play did not end";
    }

    void Play(const QStringList &lines)
    {
        window->Session().ScriptBuffer() = lines;
        Command(&MainMenu::playScript);
    }

    void AnswerFilesWith(const QString &path)
    {
        seams.chooser = [path](const FileDialogRequest &) { return std::optional<QString>(path); };
    }

    // The log's messages added since `from`.
    QStringList LogSince(qsizetype from) const { return LogTexts().mid(from); }

    void ExpectConsistent() const { EXPECT_EQ(CheckConsistency(), ""); }
};

