// While a script plays inside its menu command, the window keeps answering: it paints, and the
// menus open, so that Script > Stop can be chosen. Any other input would run a second command in
// the middle of the play, so it is dropped; Escape anywhere outside a menu asks to stop.
#pragma once

#include <QObject>

#include <functional>

class PlayInputGuard : public QObject {
public:
    explicit PlayInputGuard(std::function<void()> onEscape);
    ~PlayInputGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> onEscape;
};
