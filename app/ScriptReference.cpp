/*
 * Builds the list of paths where the reference page may lie, without checking that it is there,
 * and opens the first that is a file.
 */
#include "app/ScriptReference.h"

#include "widgets/MessageBox.h"
#include "resources/Text.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kPageName = QStringLiteral("script-language.html");

// The build's programs sit at most this deep below its top: app/, tests/app/, bench/app/.
constexpr int kBuildDepth = 3;

} // namespace

QStringList ScriptReferencePlaces(const QString &programFolder)
{
    const QDir program(programFolder);
    QStringList places{QDir::cleanPath(program.filePath(QStringLiteral("../share/doc/heapwright/") + kPageName))};
    QDir up = program;
    // From BUILD/tests/app the climb tests BUILD/tests, then BUILD, and stops at its
    // CMakeCache.txt; the program's own folder is not tested.
    for (int depth = 1; depth <= kBuildDepth && up.cdUp(); ++depth) {
        if (up.exists(QStringLiteral("CMakeCache.txt"))) {
            places << QDir::cleanPath(up.filePath(QStringLiteral("doc/") + kPageName));
            break;
        }
    }
    return places;
}

bool OpenScriptReference(QWidget *parent, const QStringList &places)
{
    for (const QString &place : places) {
        if (!QFileInfo(place).isFile())
            continue;
        // Only the first file found is tried: if the desktop refuses it, the box names it and
        // later places are skipped.
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(place)))
            return true;
        ShowErrorMessage(parent, resources::LoadText(resources::StringId::ScriptReferenceNotOpened).arg(QDir::toNativeSeparators(place)));
        return false;
    }
    ShowErrorMessage(parent, resources::LoadText(resources::StringId::ScriptReferenceMissing)
                                 .arg(QDir::toNativeSeparators(places.join(QLatin1Char('\n')))));
    return false;
}
