// The real main window with the helpers the keyboard and assistive-technology tests share.
#pragma once

#include "tests/app/MainWindowFixture.h"

#include <QAccessible>
#include <QApplication>

class A11yFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    static QAccessibleInterface *Accessible(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }

    // The names of an interface's children, in order.
    static QStringList ChildNames(QAccessibleInterface *parent)
    {
        QStringList names;
        for (int i = 0; i < parent->childCount(); ++i)
            names << parent->child(i)->text(QAccessible::Name);
        return names;
    }

    // The interface a reader that connects now meets. Qt's item views tell their interfaces of
    // changed rows only while the platform has a reader listening, which offscreen it never
    // has: the interface made before a change is dropped, so that the entries read are the
    // view's as it is (the AT-SPI check sees the same through a real reader's bus).
    static QAccessibleInterface *AsReaderSees(QWidget *view)
    {
        if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(view))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        return QAccessible::queryAccessibleInterface(view);
    }

    // A view's entries as a reader meets them: the cells of a table's rows (Qt's tables also
    // give their header cells, hidden or not, as children), or the children of a list.
    static int EntryCount(QAccessibleInterface *view)
    {
        QAccessibleTableInterface *table = view->tableInterface();
        return table ? table->rowCount() : view->childCount();
    }
    static QAccessibleInterface *Entry(QAccessibleInterface *view, int index)
    {
        QAccessibleTableInterface *table = view->tableInterface();
        return table ? table->cellAt(index, 0) : view->child(index);
    }

    // Lets the views paint, so the map's blocks have their places.
    void Settle() const
    {
        QApplication::processEvents();
        Map()->repaint();
    }
};
