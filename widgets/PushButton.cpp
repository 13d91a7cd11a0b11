#include "widgets/PushButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class EnterPressesButton final : public QObject {
public:
    explicit EnterPressesButton(QPushButton *pressed) : QObject(pressed), button(pressed) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != button || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        button->click();
        return true;
    }

private:
    QPushButton *button;
};

} // namespace

QPushButton *MakePushButton(const QString &caption, QWidget *parent, bool isDefault)
{
    auto *button = new QPushButton(caption, parent);
    // Not Qt's auto-default: a dialog without a default button would make its first push
    // button the default when shown, and show it framed as the one Enter presses.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    button->installEventFilter(new EnterPressesButton(button));
    return button;
}

QString WithoutMnemonic(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        text += caption[i];
    }
    return text;
}
