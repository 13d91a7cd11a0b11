/*
 * Answers each question about the list by asking the widget at that moment, so nothing here has to
 * be kept in step with it. Rectangles and points are converted between the viewport, where rows
 * are placed, and the whole widget.
 */
#include "log/ListBoxAccessible.h"

#include "log/OwnerDrawListBox.h"

namespace {

QAccessibleInterface *ListBoxFactory(const QString &, QObject *object)
{
    // Null for any other object lets Qt go on to its other factories.
    auto *list = qobject_cast<OwnerDrawListBox *>(object);
    return list ? new ListBoxAccessible(list) : nullptr;
}

} // namespace

ListBoxAccessible::ListBoxAccessible(OwnerDrawListBox *list)
    : ItemViewAccessible(list, QAccessible::List, QAccessible::ListItem)
{
}

OwnerDrawListBox *ListBoxAccessible::List() const { return static_cast<OwnerDrawListBox *>(widget()); }

int ListBoxAccessible::ItemCount() const { return List()->Count(); }

QString ListBoxAccessible::ItemText(int index) const
{
    // The columns as drawn, without the blanks that keep them apart on screen.
    QStringList texts;
    for (const QString &text : List()->RowTexts(index)) {
        if (const QString trimmed = text.trimmed(); !trimmed.isEmpty())
            texts << trimmed;
    }
    return texts.join(QLatin1Char(' '));
}

QRect ListBoxAccessible::ItemRect(int index) const
{
    OwnerDrawListBox *list = List();
    const Rect r = list->RowRect(index);
    // An index out of range gives an empty rectangle, and so does a row so far away that its top
    // and bottom are clamped to the same limit.
    if (r.right <= r.left || r.bottom <= r.top)
        return {};
    // The rows are the viewport's; the interface speaks for the whole list.
    return QRect(QPoint(r.left, r.top), QSize(r.Width(), r.Height()))
        .translated(list->viewport()->pos())
        .intersected(list->viewport()->geometry());
}

bool ListBoxAccessible::IsItemSelected(int index) const { return List()->Selected() == index; }

int ListBoxAccessible::FocusedItem() const
{
    const OwnerDrawListBox *list = List();
    // An empty list keeps its caret at 0, which names no row yet, hence the comparison with the
    // count.
    return list->caret_ < list->Count() ? list->caret_ : -1;
}

void ListBoxAccessible::SelectItem(int index) { List()->SelectByUser(index); }

int ListBoxAccessible::ItemAt(const QPoint &point) const
{
    OwnerDrawListBox *list = List();
    // The reverse of the shift in ItemRect; a point on a scroll bar or the frame hits no row.
    const QPoint inViewport = point - list->viewport()->pos();
    return list->viewport()->rect().contains(inViewport) ? list->RowAt(inViewport.y()) : -1;
}

void InstallListBoxAccessible()
{
    // A static is initialised once, so the factory is installed once however many lists are built.
    static const bool installed = (QAccessible::installFactory(ListBoxFactory), true);
    (void)installed;
}
