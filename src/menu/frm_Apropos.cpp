/*
 * Builds and fills a small box showing a logo, an application name, a version and a notice. The
 * constructor only creates and places the widgets, leaving the labels empty. Form_Load then
 * supplies the texts and the picture, falling back on built-in values where the logo file or the
 * version text is missing.
 */
#include "menu/frm_Apropos.h"

#include "platform/Twips.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"

frm_Apropos::frm_Apropos()
{
    // The size is fixed because the children sit at absolute positions, with no layout to move
    // them.
    setFixedSize(plat::twips(6495), plat::twips(4140));
    Picture1 = new QLabel(this);
    Picture1->setGeometry(plat::twipsRect(120, 120, 1215, 1935));
    Picture1->setAlignment(Qt::AlignCenter);
    lbl_NomApplication = new QLabel(this);
    lbl_NomApplication->setGeometry(plat::twipsRect(1560, 120, 4650, 375));
    QFont gras = lbl_NomApplication->font();
    gras.setBold(true);
    // Scaled from the label's own font, so 10 points become 13.
    gras.setPointSizeF(gras.pointSizeF() * 1.3);
    lbl_NomApplication->setFont(gras);
    lbl_Version = new QLabel(this);
    lbl_Version->setGeometry(plat::twipsRect(1560, 660, 4665, 270));
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(plat::twipsRect(120, 2040, 6260, 30));
    fra_Avertissement = new QGroupBox(this);
    fra_Avertissement->setGeometry(plat::twipsRect(120, 2160, 6270, 1425));
    lbl_Avertissement = new QLabel(fra_Avertissement);
    // Relative to the group box, not the form: the label ends at 6060 by 1320, inside the frame's
    // 6270 by 1425.
    lbl_Avertissement->setGeometry(plat::twipsRect(120, 240, 5940, 1080));
    lbl_Avertissement->setWordWrap(true);
    lbl_Avertissement->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmd_Ok = new QPushButton(QStringLiteral("Ok"), this);
    cmd_Ok->setGeometry(plat::twipsRect(4800, 3720, 1485, 330));
    cmd_Ok->setDefault(true);
    // Escape closes the box like its button (the form's Escape is its close).
    connect(cmd_Ok, &QPushButton::clicked, this, [this] { Unload(); });
}

void frm_Apropos::Form_Load()
{
    loadPrelude(Chore::Icon);
    const QPixmap logo = Charge_Image(Chemin_Appli(), QStringLiteral("config_l1.bmp"));
    // Looked up separately from the loading, so that the built-in logo replaces only a file that
    // is not there, not one that failed to load.
    const bool fichier = !Trouve_Fichier(Chemin_Appli(), QStringLiteral("config_l1.bmp")).isEmpty();
    // A logo file that cannot be read leaves the box empty.
    Picture1->setPixmap(fichier ? logo : Image_Ressource(QStringLiteral("logo_apropos")));

    lbl_NomApplication->setText(Lit_Texte("ABOUT", "Config_appli", "Configuration"));
    setWindowTitle(lbl_NomApplication->text());
    QString version = Lit_Texte("ABOUT", "Config_version", "");
    // A configured version text wins as it stands; otherwise the build's numbers are used, 2, 0
    // and 5 giving "Version 2.0.5".
    if (version.isEmpty())
        version = QStringLiteral("Version %1.%2.%3")
                      .arg(VS_VERSION_MAJOR)
                      .arg(VS_VERSION_MINOR)
                      .arg(VS_VERSION_PATCH);
    lbl_Version->setText(version);
    lbl_Avertissement->setText(Lit_Texte("ABOUT", "Avertissement", ""));
}
