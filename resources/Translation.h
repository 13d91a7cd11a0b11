// The program in the user's language: its own catalogue of the text table, and Qt's catalogue
// for the dialogs Qt draws (file dialogs, message box buttons), both in one language.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace resources {

// Where the program's catalogues are: built into the program as a Qt resource.
inline constexpr char kCatalogueFolder[] = ":/i18n";

class Translation {
public:
    // Loads the program's catalogue for the first of the locale's languages (QLocale's
    // uiLanguages: LANGUAGE, then LC_ALL, LC_MESSAGES, LANG for the system locale) that the
    // program has, and Qt's own catalogue of that language. A language without a catalogue
    // of the program's leaves everything in English, Qt's dialogs too, so that a window
    // never mixes two languages.
    explicit Translation(const QLocale &locale);

    // The language of the loaded catalogue ("de"), empty when the program stays in English.
    QString Language() const { return language_; }

    // Puts the catalogues into effect for every text loaded from now on; they leave the
    // application with this object. Meant for the start, before any window is built.
    void Install();

private:
    QTranslator program_;
    QTranslator qt_;
    QString language_;
};

} // namespace resources
