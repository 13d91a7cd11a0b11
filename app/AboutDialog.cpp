/*
 * Builds the About box wholly in its constructor, placing the icons, version line and OK button by
 * layout units measured from the dialog's own font, so the font is settled before any control is
 * placed.
 */
#include "app/AboutDialog.h"

#include "resources/Text.h"
#include "widgets/LayoutUnits.h"
#include "widgets/ProgramIcons.h"
#include "widgets/PushButton.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kFontPoints = 8;

// Icons keep their own pixel size; their place in layout units only positions them.
void AddIcon(QWidget &dialog, const LayoutUnits &units, ProgramIcon icon, int x, int y)
{
    auto *label = new QLabel(&dialog);
    // The picture is asked for at 32 by 32 pixels whatever the font, while the label around it
    // follows the units.
    label->setPixmap(LoadProgramIcon(icon).pixmap(32, 32));
    label->setGeometry(units.ToPixels(x, y, 20, 20));
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(resources::LoadText(resources::StringId::AboutTitle));
    setWindowIcon(LoadProgramIcon(ProgramIcon::Main));
    const QFont font = LayoutUnits::Font(kFontPoints);
    setFont(font);
    const LayoutUnits units = LayoutUnits::Of(font);

    AddIcon(*this, units, ProgramIcon::Main, 9, 4);
    auto *version = new QLabel(resources::LoadText(resources::StringId::VersionLine), this);
    version->setGeometry(units.ToPixels(42, 8, 169, 8));
    QPushButton *ok = MakePushButton(resources::LoadText(resources::StringId::OkButton), this, true);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(units.ToPixels(157, 44, 50, 14));
    AddIcon(*this, units, ProgramIcon::Second, 10, 29);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Runs after the last control is made, since findChildren sees only children that exist by
    // now; Tab then has nowhere to go but OK.
    for (QWidget *control : findChildren<QWidget *>())
        control->setFocusPolicy(control == ok ? Qt::StrongFocus : Qt::NoFocus);
    setFixedSize(units.ToPixels(212, 62));
}
