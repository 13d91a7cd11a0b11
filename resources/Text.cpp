/*
 * Passes an id's English text and disambiguation to Qt's translation lookup, under the table's
 * shared context.
 */
#include "resources/Text.h"

#include <QCoreApplication>

namespace resources {

QString LoadText(StringId id)
{
    const TextSource source = FindText(id);
    if (!source.text)
        return {};
    return QCoreApplication::translate(kTextContext, source.text, source.disambiguation);
}

} // namespace resources
