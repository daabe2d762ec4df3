/*
 * Implements the interactions with real Qt dialogs: message boxes titled with the application
 * title and parented on the active window, the two-button questions built by one helper and both
 * file dialogs built by another. A single instance is made on the first call to
 * interactionsReelles and lives until the program ends.
 */
#include "platform/InteractionsReelles.h"

#include "platform/DossierProgramme.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {
// Escape or closing the box presses Non, so only an explicit Oui returns true.
bool questionDeuxBoutons(QMessageBox::Icon icone, const QString &texte, const QString &oui,
                         const QString &non, TParDefaut defaut)
{
    QMessageBox boite(icone, TitreApplication(), texte, QMessageBox::NoButton,
                      QApplication::activeWindow());
    QPushButton *boutonOui = boite.addButton(oui, QMessageBox::YesRole);
    QPushButton *boutonNon = boite.addButton(non, QMessageBox::NoRole);
    // The default picks the button that Enter presses.
    boite.setDefaultButton(defaut == TParDefaut::Non ? boutonNon : boutonOui);
    boite.setEscapeButton(boutonNon);
    boite.exec();
    return boite.clickedButton() == boutonOui;
}

QString choisir(QFileDialog::AcceptMode mode, QWidget *parent, const ChoixFichier &choix)
{
    QFileDialog dialogue(parent, choix.titre, choix.dossierInitial, choix.filtre);
    dialogue.setAcceptMode(mode);
    // Opening accepts only an existing file; saving also accepts a new name.
    dialogue.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    if (!choix.nomFichier.isEmpty())
        dialogue.selectFile(choix.nomFichier);
    // A name typed without an extension, such as tarifs with csv here, comes back as tarifs.csv.
    if (!choix.extensionParDefaut.isEmpty())
        dialogue.setDefaultSuffix(choix.extensionParDefaut);
    // Cancelling, or accepting with nothing selected, gives the empty text callers take as a
    // cancel.
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return QString();
    return dialogue.selectedFiles().constFirst();
}

class InteractionsReelles final : public Interactions {
public:
    void afficherMessage(const QString &texte) override
    {
        QMessageBox boite(QMessageBox::NoIcon, TitreApplication(), texte, QMessageBox::Ok,
                          QApplication::activeWindow());
        boite.exec();
    }
    bool confirmer(const QString &texte, TParDefaut defaut) override
    {
        return questionDeuxBoutons(QMessageBox::Question, texte, QStringLiteral("&Oui"),
                                   QStringLiteral("&Non"), defaut);
    }
    bool questionOuiNon(const QString &texte, TParDefaut defaut) override
    {
        return questionDeuxBoutons(QMessageBox::Information, texte, QStringLiteral("&Oui"),
                                   QStringLiteral("&Non"), defaut);
    }
    TReponse questionOuiNonAnnuler(const QString &texte) override
    {
        QMessageBox boite(QMessageBox::Question, TitreApplication(), texte, QMessageBox::NoButton,
                          QApplication::activeWindow());
        QPushButton *oui = boite.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
        QPushButton *non = boite.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
        // Annuler carries the reject role, so closing the box counts as cancelling.
        QPushButton *annuler = boite.addButton(QStringLiteral("&Annuler"), QMessageBox::RejectRole);
        boite.setDefaultButton(oui);
        boite.setEscapeButton(annuler);
        boite.exec();
        if (boite.clickedButton() == oui)
            return TReponse::Oui;
        // Any button other than Oui and Non, closing included, gives Annuler.
        return boite.clickedButton() == non ? TReponse::Non : TReponse::Annuler;
    }
    void afficherErreur(const QString &texte) override
    {
        QMessageBox boite(QMessageBox::Critical, TitreApplication(), texte, QMessageBox::Ok,
                          QApplication::activeWindow());
        boite.exec();
    }
    int executerModal(QDialog &dialogue) override { return dialogue.exec(); }
    QString choisirFichierOuvrir(QWidget *parent, const ChoixFichier &choix) override
    {
        return choisir(QFileDialog::AcceptOpen, parent, choix);
    }
    QString choisirFichierEnregistrer(QWidget *parent, const ChoixFichier &choix) override
    {
        return choisir(QFileDialog::AcceptSave, parent, choix);
    }
    bool choisirImprimante(QWidget *parent, QPrinter &imprimante) override
    {
        // On acceptance, the dialog leaves the chosen printer and settings in imprimante.
        QPrintDialog dialogue(&imprimante, parent);
        return dialogue.exec() == QDialog::Accepted;
    }
};
} // namespace

Interactions &interactionsReelles()
{
    static InteractionsReelles reelles;
    return reelles;
}
