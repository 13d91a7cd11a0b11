#include "resources/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace resources {

Translation::Translation(const QLocale &locale)
{
    if (!program_.load(locale, QStringLiteral("heapwright"), QStringLiteral("_"), QString::fromLatin1(kCatalogueFolder)))
        return;
    language_ = program_.language();
    // Qt's catalogue may be missing (qt6-translations-l10n not installed): its dialogs then
    // speak English, and the program's texts are still translated.
    (void)qt_.load(QLocale(language_), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void Translation::Install()
{
    if (language_.isEmpty())
        return;
    QCoreApplication::installTranslator(&program_);
    if (!qt_.isEmpty())
        QCoreApplication::installTranslator(&qt_);
}

} // namespace resources
