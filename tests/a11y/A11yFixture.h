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

    // Lets the views paint, so the map's blocks have their places.
    void Settle() const
    {
        QApplication::processEvents();
        Map()->repaint();
    }
};
