// The real program run as a process, with no display of any kind in its environment.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct ProgramRun {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// `shell` runs the arguments' first item as a sh command with the program in $HW, for
// arguments that are bytes rather than text. The program runs in `language`, whatever the
// locale of the one running the tests.
inline ProgramRun RunProgram(const QStringList &arguments, const QString &folder = QString(), bool shell = false,
                      const QString &language = QStringLiteral("en"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HW"), QStringLiteral(HW_PROGRAM));
    environment.insert(QStringLiteral("LANGUAGE"), language);
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    if (shell)
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), arguments.value(0)});
    else
        process.start(QStringLiteral(HW_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    ProgramRun run;
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Qt's own note about a missing runtime folder is not the program's. The program writes
    // UTF-8, with every byte that is not text escaped.
    for (const QString &line : QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            run.err += line + QLatin1Char('\n');
    return run;
}
