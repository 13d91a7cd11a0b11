#include "app/AboutDialog.h"

#include "platform/DialogBuilder.h"
#include "resources/Text.h"

#include <QPushButton>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    const resources::DialogTemplate &dialog = *resources::FindDialog(resources::kAboutDialog);
    setWindowTitle(resources::LoadText(dialog.caption));
    setWindowIcon(platform::LoadIcon(resources::kMainIcon));
    const platform::DialogControls controls = platform::BuildDialog(dialog, *this);
    setFixedSize(size());
    if (auto *ok = controls.As<QPushButton>(resources::kOkButton))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
