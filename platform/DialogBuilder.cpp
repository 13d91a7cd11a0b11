#include "platform/DialogBuilder.h"

#include "resources/Text.h"
#include "platform/WindowSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <vector>

namespace platform {
namespace {

using resources::ControlKind;
using resources::DialogControl;

bool Has(const DialogControl &control, unsigned style) { return (control.styles & style) != 0; }

// As in any dialog, Enter on the push button that has the focus presses it, as Space does.
// Without this Qt hands the key on to the dialog, which presses its default button, or in the
// main window, which has none, nothing.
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

QWidget *StandardWidget(const DialogControl &control, QWidget *parent)
{
    const QString caption = resources::LoadText(control.caption);
    switch (control.kind) {
    case ControlKind::Static:
        if (Has(control, resources::kStyleBlackFrame)) {
            auto *frame = new QFrame(parent);
            frame->setFrameShape(QFrame::Box);
            frame->setFrameShadow(QFrame::Plain);
            return frame;
        }
        return new QLabel(caption, parent);
    case ControlKind::Icon: {
        auto *label = new QLabel(parent);
        // Icons keep their own pixel size, as the template's size only places them.
        label->setPixmap(LoadIcon(control.icon).pixmap(32, 32));
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(caption, parent);
    case ControlKind::PushButton: {
        auto *button = new QPushButton(caption, parent);
        // Not Qt's auto-default: a dialog without a default button would make its first push
        // button the default when shown, and show it framed as the one Enter presses.
        button->setAutoDefault(false);
        button->setDefault(Has(control, resources::kStyleDefault));
        button->installEventFilter(new EnterPressesButton(button));
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(!Has(control, resources::kStyleDropDownList));
        // Assistive technology picks an entry by selecting it in the list while the list is
        // closed; take that as the user's choice, as a click in the open list would be.
        QObject::connect(combo->view()->selectionModel(), &QItemSelectionModel::selectionChanged, combo,
                         [combo](const QItemSelection &selected) {
                             if (!combo->view()->isVisible() && !selected.indexes().isEmpty())
                                 combo->setCurrentIndex(selected.indexes().front().row());
                         });
        return combo;
    }
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::Edit:
        if (Has(control, resources::kStyleMultiLine)) {
            auto *edit = new QPlainTextEdit(parent);
            edit->setReadOnly(Has(control, resources::kStyleReadOnly));
            edit->setTabChangesFocus(true);
            edit->setVerticalScrollBarPolicy(Has(control, resources::kStyleVScroll) ? Qt::ScrollBarAlwaysOn
                                                                                    : Qt::ScrollBarAsNeeded);
            return edit;
        }
        return new QLineEdit(caption, parent);
    }
    return new QWidget(parent);
}

// A caption as read aloud: "&&" stands for "&", a single "&" marks the mnemonic.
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

// A multi-line button caption breaks at its blanks when it is wider than the button; its
// accessible name keeps the caption on one line.
void WrapCaption(QPushButton &button, int width)
{
    const QString caption = button.text();
    if (button.fontMetrics().horizontalAdvance(caption) > width - 4) {
        button.setText(QString(caption).replace(QLatin1Char(' '), QLatin1Char('\n')));
        button.setAccessibleName(WithoutMnemonic(caption));
    }
}

void Place(QWidget &widget, const DialogControl &control, QRect rect)
{
    // A combo box's template height includes its drop-down list; the closed box keeps its own.
    if (control.kind == ControlKind::ComboBox)
        rect.setHeight(widget.sizeHint().height());
    widget.setGeometry(rect);
    if (control.kind == ControlKind::PushButton && Has(control, resources::kStyleMultiLine)) {
        if (auto *button = qobject_cast<QPushButton *>(&widget))
            WrapCaption(*button, rect.width());
    }
}

} // namespace

QFont DialogFont(int pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average of the 52 letters, rounded to the nearest pixel.
    return DialogBaseUnits{(letters + 26) / 52, metrics.height()};
}

QRect DialogToPixels(const DialogBaseUnits &units, int x, int y, int cx, int cy)
{
    return QRect(x * units.cx / 4, y * units.cy / 8, cx * units.cx / 4, cy * units.cy / 8);
}

QSize DialogSizeToPixels(const DialogBaseUnits &units, int cx, int cy)
{
    return QSize(cx * units.cx / 4, cy * units.cy / 8);
}

QIcon LoadIcon(unsigned id)
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        const QString path = QStringLiteral(":/icons/icon%1-%2.png").arg(id).arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

QWidget *DialogControls::Control(int id) const
{
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

DialogControls BuildDialog(const resources::DialogTemplate &dialog, QWidget &client, const ControlFactory &factory)
{
    DialogControls built;
    const QFont font = DialogFont(dialog.pointSize);
    client.setFont(font);
    built.units = BaseUnitsOf(font);
    client.resize(DialogSizeToPixels(built.units, dialog.cx, dialog.cy));

    // A text's mnemonic moves the focus to the control that follows it, as in a dialog.
    QLabel *labelWithMnemonic = nullptr;
    std::vector<QWidget *> groupBoxes;
    for (const DialogControl &control : dialog.controls) {
        QWidget *widget = factory ? factory(control, &client) : nullptr;
        if (widget)
            widget->setParent(&client);
        else
            widget = StandardWidget(control, &client);
        Place(*widget, control, DialogToPixels(built.units, control.x, control.y, control.cx, control.cy));
        widget->setFocusPolicy(Has(control, resources::kStyleTabStop) ? Qt::StrongFocus : Qt::NoFocus);
        if (control.accessibleName != resources::StringId::None)
            widget->setAccessibleName(resources::LoadText(control.accessibleName));
        if (Has(control, resources::kStyleHidden))
            widget->hide();
        else
            widget->show();
        if (control.kind == ControlKind::GroupBox)
            groupBoxes.push_back(widget);
        if (labelWithMnemonic) {
            labelWithMnemonic->setBuddy(widget);
            labelWithMnemonic = nullptr;
        }
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->text().contains(QLatin1Char('&')))
            labelWithMnemonic = label;
        if (control.id != resources::kNoControlId) {
            widget->setObjectName(QStringLiteral("control%1").arg(control.id));
            built.byId.emplace(control.id, widget);
        }
    }
    // A group box only frames the controls inside it. Qt stacks later siblings on top, so a
    // box made after one of its controls would cover it and take its clicks: boxes go beneath
    // every other control, whatever their place in the template, and keep their own order.
    for (auto box = groupBoxes.rbegin(); box != groupBoxes.rend(); ++box)
        (*box)->lower();
    return built;
}

int TitleBarWidth(const QWidget &window)
{
    QString title = window.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program))
        title += (title.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    // The icon and the minimize, maximize and close buttons are squares about a title high;
    // a little more keeps the text clear of them.
    const int square = metrics.height() + 6;
    return metrics.horizontalAdvance(title) + 4 * square + 2 * metrics.averageCharWidth();
}

QSize FrameExtra(const QWidget &window)
{
    const QWidget *framed = &window;
    if (!window.isVisible()) {
        framed = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        if (!framed || !framed->isVisible())
            return {};
    }
    return OuterGeometry(*framed).size() - framed->size();
}

QSize BoundedByScreen(const QWidget &window, QSize wanted)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - FrameExtra(window));
}

} // namespace platform
