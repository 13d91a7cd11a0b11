// The yardstick for the program's start: a minimal Qt dialog with a few buttons, a list and a
// label, started, painted once and ended. It links Qt Widgets alone.
#include "bench/start/QuitAfterFirstPaint.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A heap of 4096 bytes"), &dialog));
    auto *list = new QListWidget(&dialog);
    for (int i = 0; i < 8; ++i)
        list->addItem(QStringLiteral("Block %1").arg(i));
    layout->addWidget(list);
    auto *buttons = new QHBoxLayout;
    for (const char *text : {"Create", "Allocate", "Free", "Coalesce"})
        buttons->addWidget(new QPushButton(QString::fromLatin1(text), &dialog));
    layout->addLayout(buttons);
    new QuitAfterFirstPaint(dialog);
    dialog.show();
    return application.exec();
}
