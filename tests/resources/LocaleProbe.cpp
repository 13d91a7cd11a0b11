// Starts as the program does and prints the language of the catalogue it chose from the
// environment, nothing for English.
#include "resources/Translation.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const resources::Translation translation(QLocale::system());
    QTextStream(stdout) << translation.Language() << '\n';
    return 0;
}
