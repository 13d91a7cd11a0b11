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
    // The later installed is asked first: the program's own texts are the most asked for.
    if (!qt_.isEmpty())
        QCoreApplication::installTranslator(&qt_);
    QCoreApplication::installTranslator(&program_);
    // Each install posts a language change that every widget answers by laying itself out
    // again: delivered now, before any window is built, it costs nothing.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::LanguageChange);
}

} // namespace resources
