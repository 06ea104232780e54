/*
 * Builds the About window from three centred labels and closes it on a mouse press or key press
 * that reaches it.
 */
#include "Application/OVWindowAbout.h"

#include "Application/ProgramVersion.h"

#include <QLabel>
#include <QVBoxLayout>

OVWindowAbout::OVWindowAbout(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setWindowTitle(tr("About Orvanti"));
    // Lets the window itself hold the keyboard focus, which keyPressEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    auto* name = new QLabel(QStringLiteral("<h2>Orvanti</h2>"));
    auto* version = new QLabel(tr("Version %1").arg(ProgramVersion::string()));
    auto* purpose = new QLabel(tr("Authoring and playing 3D animations."));
    for (QLabel* label : {name, version, purpose}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
}

void OVWindowAbout::OpenAboutWindow()
{
    show();
    raise();
    activateWindow();
    setFocus();
}

void OVWindowAbout::mousePressEvent(QMouseEvent*)
{
    // Closing only hides the window unless it is set to delete on close, so OpenAboutWindow can
    // show it again.
    close();
}

void OVWindowAbout::keyPressEvent(QKeyEvent*)
{
    close();
}
