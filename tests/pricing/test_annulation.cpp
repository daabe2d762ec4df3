/*
 * Tests the undo and redo of the pricing screen's commands. Each command is run as a user would
 * run it, with the dialog answers queued beforehand on a scripted user. The exchange file that
 * validation would write is then compared, as bytes, with the text the screen shows: before the
 * command, after it, after undo and after redo. The data-driven test lists the commands through
 * TCommande, and executer turns each one into clicks and answers. The later tests check step
 * order, the dropping of redo steps, closing the screen, dialogs that change nothing, Ctrl+Z
 * inside a field, rollback after an error and nested commands, the last two on a bare
 * TControleurDevis.
 */
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "DevisDeTest.h"
#include "EcranDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "exchange/EcritureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"
#include "pricing/ControleurDevis.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFicheQuincaillerieDetail.h"

#include "ui_TFicheModeNormal.h"
#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QSignalSpy>
#include <QTest>

// Every command of the pricing screen undone and redone on the demo quote priced "Pose en
// rénovation" (each item pre-filled with the general tariffs of its categories; the demo catalogue
// has installers P001 Lefèvre, P002 Garnier; VAT types 1 = 5,5 %, 2 = 10 %, 3 = 20 %).

namespace {
// Each value is both a row of the data-driven test and a case of executer, so adding a command
// means adding both.
enum TCommande {
    Ajouter,
    Dupliquer,
    Modifier,
    Supprimer,
    SupprimerTout,
    PoseurDeLaLigne,
    PoseurATous,
    TvaDeLaLigne,
    TvaDeLaLigneEtDeLaMenuiserie,
    TvaDeLaMenuiserie,
    PoseDuDevis,
    PoseDeLaMenuiserie,
    ChoixLivraison,
    LivraisonDecochee,
    PrixLivraison,
    PriseDeCote,
    QuincaillerieIncluse,
    QuincaillerieDeLaLigne,
    QuincailleriesGlobales,
    Actualiser,
};
} // namespace
// QTest::addColumn and QFETCH carry the column as a QVariant, which needs TCommande registered as
// a metatype.
Q_DECLARE_METATYPE(TCommande)

class TestAnnulation : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function (and every data row), so queued answers and
    // dialog scripts never carry over from one test to the next.
    void init() { utilisateur.reinitialiser(); }
    // Qt Test runs cleanup after every test function, and the macro then checks the scripted
    // user's state.
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void chaqueCommandeAnnuleeEtRetablie_data();
    void chaqueCommandeAnnuleeEtRetablie();
    void plusieursEtapesPuisUneNouvelle();
    void fermerApresAnnulationNeDemandeRien();
    void dialogueFermeSansChangementNEstPasUneEtape();
    void ctrlZDansUnPrixEnCoursDeSaisie();
    void commandeEnErreurNeChangeRien();
    void commandeDansUneAutreEstUneSeuleEtape();
    void capture();

private:
    // The demo quote, its installation type chosen at the opening.
    std::unique_ptr<TFicheModeNormal> ouvrirDemo(CatalogueTemporaire &c)
    {
        const QString fichier = c.dossier() + QStringLiteral("devis.xml");
        // A failed copy returns nullptr, and every caller stops on it with QVERIFY(fiche).
        if (!QFile::copy(CheminExemple(QStringLiteral("devis.xml")), fichier))
            return nullptr;
        // Opening the quote asks for its installation type, so the answer must be queued before
        // OuvrirEcran runs.
        ChoisirPose(utilisateur, QStringLiteral("Pose en rénovation"));
        auto fiche = OuvrirEcran(c, fichier);
        fiche->show();
        return fiche;
    }

    // The exchange file "Valider" would write now, as bytes.
    QByteArray fichierEcrit(CatalogueTemporaire &c, TFicheModeNormal &fiche)
    {
        // Each call overwrites the same output path, so snapshots are kept as the returned bytes
        // and never re-read from disk.
        const QString chemin = c.dossier() + QStringLiteral("sortie.xml");
        TControleurDevis &devis = fiche.Controleur();
        // The export is built from the controller's quote-level installation, measuring flag,
        // global hardware and items, so a byte comparison covers everything that validation would
        // save.
        EcrireFichierEchange(chemin, c.dossier() + QStringLiteral("archive"), devis.PoseDevis(),
                             devis.PriseDeCote(), devis.QuincailleriesGlobales(),
                             devis.Menuiseries());
        return LireFichier(chemin);
    }

    // What the screen shows of the quote: totals, the current item's lines and the line panel.
    static QStringList ecranDe(TFicheModeNormal &fiche)
    {
        const Ui::TFicheModeNormal &ui = *fiche.ui;
        // Checkbox states become a fixed word or an empty string, so checking or unchecking a box
        // changes the list even when no total moves.
        QStringList vu{ui.lblTotalHt->text(),
                       ui.lblTotalTtc->text(),
                       ui.lblTotalLivraisonHt->text(),
                       ui.lblTotalMenuiserieTtc->text(),
                       ui.lblQuincaillerieHt->text(),
                       ui.lblQuincailleriesGlobalesHt->text(),
                       ui.lvPose->item(0)->text(),
                       ui.lvPoseMenuiserie->item(0)->text(),
                       ui.edtLivraison->text(),
                       ui.cbLivraison->isChecked() ? QStringLiteral("livrée") : QString(),
                       ui.cbLivraisonManutention->isChecked() ? QStringLiteral("manut.")
                                                              : QString(),
                       ui.cbPriseDeCote->isChecked() ? QStringLiteral("cotes") : QString(),
                       ui.cbQuincaillerie->isChecked() ? QStringLiteral("quinc.") : QString(),
                       ui.cmbTVA->currentText(),
                       ui.cbTvaMenuiserie->currentText(),
                       ui.edtPoseur->text()};
        // Every cell of the line model is appended row by row, so a line added, removed or
        // repriced makes the lists differ.
        const QAbstractItemModel *lignes = ui.lvCategorie->model();
        for (int r = 0; r < lignes->rowCount(); ++r)
            for (int col = 0; col < lignes->columnCount(); ++col)
                vu << lignes->index(r, col).data().toString();
        return vu;
    }

    // Runs the command as the user does, answering its questions.
    void executer(TCommande commande, CatalogueTemporaire &c, TFicheModeNormal &fiche);

    UtilisateurScripte utilisateur;
};

// The answers and dialog scripts are queued before each click because the click runs its questions
// and dialogs before it returns, and they take the queued answers in order.
void TestAnnulation::executer(TCommande commande, CatalogueTemporaire &c, TFicheModeNormal &fiche)
{
    Ui::TFicheModeNormal &ui = *fiche.ui;
    switch (commande) {
    case Ajouter:
        ChoisirTarif(utilisateur, QStringLiteral("Porte d'entrée standard"));
        ui.btnAjouter->click();
        break;
    case Dupliquer:
        ui.btnDupliquer->click();
        break;
    case Modifier:
        ChoisirTarif(utilisateur, QStringLiteral("Fenêtre 1 vantail"));
        ui.btnModifier->click();
        break;
    case Supprimer:
        ui.btnSupprimer->click();
        break;
    case SupprimerTout:
        utilisateur.repondre(true); // "Supprimer les 3 lignes de la menuiserie ?"
        ui.btnSupprimerTout->click();
        break;
    case PoseurDeLaLigne:
        ChoisirPoseur(utilisateur, QStringLiteral("P002"));
        utilisateur.repondre(false); // not to every line without one
        ui.btnPoseur->click();
        break;
    case PoseurATous:
        ChoisirPoseur(utilisateur, QStringLiteral("P001"));
        utilisateur.repondre(true);
        ui.btnPoseur->click();
        break;
    case TvaDeLaLigne:
        utilisateur.repondre(false); // the item keeps its VAT
        // A failing QVERIFY in this helper records the failure and returns from executer only; the
        // calling test goes on.
        QVERIFY(ChoisirTva(ui.cmbTVA, 1));
        break;
    case TvaDeLaLigneEtDeLaMenuiserie:
        utilisateur.repondre(true); // the item takes it
        utilisateur.repondre(true); // and so its other lines
        // Two answers are queued, in the order the screen asks its two questions.
        QVERIFY(ChoisirTva(ui.cmbTVA, 3));
        break;
    case TvaDeLaMenuiserie:
        utilisateur.repondre(true); // its lines take it
        QVERIFY(ChoisirTva(ui.cbTvaMenuiserie, 1));
        break;
    case PoseDuDevis:
        ChoisirPose(utilisateur, QStringLiteral("Rénovation énergétique"));
        // The slot is called directly rather than by clicking a list item.
        fiche.lvPoseClick();
        break;
    case PoseDeLaMenuiserie:
        ChoisirPose(utilisateur, QStringLiteral("Pose en neuf"));
        fiche.lvPoseMenuiserieClick();
        break;
    case ChoixLivraison:
        ui.cbLivraisonManutention->click();
        break;
    case LivraisonDecochee:
        // Unchecking the delivery unchecks its options: one step.
        ui.cbLivraison->click();
        break;
    case PrixLivraison:
        // setText does not emit editingFinished, so the signal is emitted by hand to commit the
        // price as leaving the field would.
        ui.edtLivraison->setText(QStringLiteral("61,50"));
        emit ui.edtLivraison->editingFinished();
        break;
    case PriseDeCote:
        ui.cbPriseDeCote->click();
        break;
    case QuincaillerieIncluse:
        ui.cbQuincaillerie->click();
        break;
    case QuincaillerieDeLaLigne:
    case QuincailleriesGlobales:
        // The dialog edits the list in place: a line added and another's quantity changed are
        // one step.
        utilisateur.piloterDialogue(
            QStringLiteral("TFicheQuincaillerieDetail"), [&fiche, commande](QDialog &) {
                // commande is captured by value, so the lambda knows which list to edit when the
                // dialog later runs it.
                TQuincailleries &liste = commande == QuincailleriesGlobales
                                             ? fiche.QuincailleriesGlobales()
                                             : fiche.TarifCourant()->quincailleries();
                TQuincaillerie &vis = liste.Ajouter();
                vis.setId(QStringLiteral("4"));
                vis.setTarif_vente(32);
                vis.setQuantite(2);
                // Index 0 exists because chaqueCommandeAnnuleeEtRetablie adds an entry to both
                // lists before any command runs.
                liste[0].setQuantite(5);
                // Returning Accepted without showing a window makes the screen act as if the user
                // confirmed the dialog.
                return int(QDialog::Accepted);
            });
        (commande == QuincailleriesGlobales ? ui.btnQuincailleriesGlobales : ui.btnQuincaillerie)
            ->click();
        break;
    case Actualiser:
        // Raising by 10 the catalogue prices of tariff rows with IdPoseur 0 gives the refresh
        // something to change, so the command is not empty.
        c.executer(QStringLiteral("UPDATE Tarif SET Prix = Prix + 10 WHERE IdPoseur = 0"));
        ActualisationAppliquee(utilisateur);
        ui.btnActualiser->click();
        break;
    }
    utilisateur.prendreMessages();
}

void TestAnnulation::chaqueCommandeAnnuleeEtRetablie_data()
{
    // etape is the step name that the undo button, its tooltip and its redo counterpart must
    // carry.
    QTest::addColumn<TCommande>("commande");
    QTest::addColumn<QString>("etape"); // as "Annuler" names it
    QTest::newRow("ajouter") << Ajouter << QStringLiteral("ajouter une ligne");
    QTest::newRow("dupliquer") << Dupliquer << QStringLiteral("dupliquer une ligne");
    QTest::newRow("modifier") << Modifier << QStringLiteral("modifier une ligne");
    QTest::newRow("supprimer") << Supprimer << QStringLiteral("supprimer une ligne");
    // The test duplicates the line twice before this command, so the first item holds 3 lines when
    // they are all deleted.
    QTest::newRow("supprimer tout") << SupprimerTout << QStringLiteral("supprimer 3 lignes");
    QTest::newRow("poseur") << PoseurDeLaLigne << QStringLiteral("affecter le poseur");
    // Both installer commands produce the same step name, whether one line or every line gets the
    // installer.
    QTest::newRow("poseur à tous") << PoseurATous << QStringLiteral("affecter le poseur");
    QTest::newRow("tva de la ligne")
        << TvaDeLaLigne << QStringLiteral("changer la TVA de la ligne");
    // This label is the same as for a change to the line alone, although the item's VAT changes
    // too.
    QTest::newRow("tva de la ligne et de la menuiserie")
        << TvaDeLaLigneEtDeLaMenuiserie << QStringLiteral("changer la TVA de la ligne");
    QTest::newRow("tva de la menuiserie")
        << TvaDeLaMenuiserie << QStringLiteral("changer la TVA de la menuiserie");
    QTest::newRow("pose et tva du devis")
        << PoseDuDevis << QStringLiteral("changer la pose du devis");
    QTest::newRow("pose de la menuiserie")
        << PoseDeLaMenuiserie << QStringLiteral("changer la pose de la menuiserie");
    QTest::newRow("option de livraison")
        << ChoixLivraison << QStringLiteral("changer les options de livraison");
    // Unchecking the delivery is named like any change of delivery options.
    QTest::newRow("livraison décochée")
        << LivraisonDecochee << QStringLiteral("changer les options de livraison");
    QTest::newRow("prix de livraison")
        << PrixLivraison << QStringLiteral("changer le prix de la livraison");
    QTest::newRow("prise de côte") << PriseDeCote << QStringLiteral("changer la prise de côte");
    QTest::newRow("quincaillerie incluse")
        << QuincaillerieIncluse << QStringLiteral("exclure la quincaillerie de la ligne");
    QTest::newRow("quincaillerie de la ligne")
        << QuincaillerieDeLaLigne << QStringLiteral("modifier la quincaillerie de la ligne");
    QTest::newRow("quincailleries globales")
        << QuincailleriesGlobales << QStringLiteral("modifier la quincaillerie globale");
    QTest::newRow("actualiser") << Actualiser << QStringLiteral("actualiser les tarifs");
}

void TestAnnulation::chaqueCommandeAnnuleeEtRetablie()
{
    QFETCH(TCommande, commande);
    QFETCH(QString, etape);
    // Each row gets its own temporary catalogue and fresh copy of the demo quote, so no row sees
    // another's changes.
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrirDemo(c);
    QVERIFY(fiche);
    Ui::TFicheModeNormal &ui = *fiche->ui;
    // What the commands act on: a line of the first item with hardware, a delivery option
    // chosen, hardware of the quote; made steps themselves, then forgotten as steps.
    QVERIFY(fiche->TarifCourant());
    // A handling option is checked so that LivraisonDecochee has an option to uncheck. For
    // ChoixLivraison it is unchecked again below, so the command checks it.
    ui.cbLivraisonManutention->click();
    if (commande == SupprimerTout) {
        // Two duplicates give the first item 3 lines, matching the step name "supprimer 3 lignes".
        ui.btnDupliquer->click();
        ui.btnDupliquer->click();
    }
    if (commande == ChoixLivraison)
        ui.cbLivraisonManutention->click();
    // Hardware id "1" at 9,5 with quantity 1 is put straight into the model, on the current line
    // and in the quote's global list. This gives the hardware commands an existing entry to change
    // and makes the hardware totals non-zero.
    for (TQuincailleries *liste :
         {&fiche->TarifCourant()->quincailleries(), &fiche->QuincailleriesGlobales()}) {
        TQuincaillerie &mousse = liste->Ajouter();
        mousse.setId(QStringLiteral("1"));
        mousse.setTarif_vente(9.5);
        mousse.setQuantite(1);
    }
    // Clearing the stack forgets the setup steps, so Annuler starts disabled and the command must
    // leave exactly one step. The two Afficher calls refresh a screen that did not see the direct
    // model edits.
    fiche->Controleur().Pile().clear();
    fiche->AfficherQuincailleriesGlobales();
    fiche->AfficherMenuiserie();

    const QByteArray avant = fichierEcrit(c, *fiche);
    const QStringList vuAvant = ecranDe(*fiche);
    QVERIFY(!ui.btnAnnuler->isEnabled());
    executer(commande, c, *fiche);
    const QByteArray apres = fichierEcrit(c, *fiche);
    const QStringList vuApres = ecranDe(*fiche);
    // This guards against a command that changes nothing, which would make the undo and redo
    // comparisons pass trivially.
    QVERIFY2(apres != avant, "the command changed nothing");
    // Exactly one step per command, even for commands that ask several questions or change several
    // values.
    QCOMPARE(fiche->Controleur().Pile().count(), 1);
    QCOMPARE(ui.btnAnnuler->accessibleName(), QStringLiteral("Annuler : ") + etape);
    QCOMPARE(ui.btnAnnuler->toolTip(), QStringLiteral("Annuler : %1 (Ctrl+Z)").arg(etape));
    // Rétablir stays disabled until something has been undone.
    QVERIFY(!ui.btnRetablir->isEnabled());

    // Undone by the button: the file and the screen as before.
    QTest::mouseClick(ui.btnAnnuler, Qt::LeftButton);
    QCOMPARE(fichierEcrit(c, *fiche), avant);
    QCOMPARE(ecranDe(*fiche), vuAvant);
    QCOMPARE(ui.btnRetablir->accessibleName(), QStringLiteral("Rétablir : ") + etape);
    // Redone by Ctrl+Y, undone by Ctrl+Z, redone by Ctrl+Shift+Z, from the line list.
    QTest::keyClick(ui.lvCategorie, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(fichierEcrit(c, *fiche), apres);
    QCOMPARE(ecranDe(*fiche), vuApres);
    QTest::keyClick(ui.lvCategorie, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fichierEcrit(c, *fiche), avant);
    QTest::keyClick(ui.lvCategorie, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fichierEcrit(c, *fiche), apres);
    QCOMPARE(ecranDe(*fiche), vuApres);
    // Nothing was asked again.
    QCOMPARE(utilisateur.questionsPosees().size(),
             commande == TvaDeLaLigneEtDeLaMenuiserie ? 2
             : commande == SupprimerTout || commande == PoseurDeLaLigne ||
                     commande == PoseurATous || commande == TvaDeLaLigne ||
                     commande == TvaDeLaMenuiserie
                 ? 1
                 : 0);
}

// Steps undone one after the other come back in order; a new command then forgets those undone.
void TestAnnulation::plusieursEtapesPuisUneNouvelle()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrirDemo(c);
    QVERIFY(fiche);
    Ui::TFicheModeNormal &ui = *fiche->ui;
    const QByteArray ouvert = fichierEcrit(c, *fiche);
    // This is the line count of the first item, which the duplication is expected to raise and the
    // final undo to restore.
    const int lignes = fiche->Menuiseries()[0].tarifs().Count();
    ui.btnDupliquer->click();
    const QByteArray duplique = fichierEcrit(c, *fiche);
    // The next item is shown and its line removed; moving between items must not add a step of its
    // own.
    ui.btnSuivant->click(); // navigation is no step
    ui.btnSupprimer->click();
    QCOMPARE(ui.btnAnnuler->accessibleName(), QStringLiteral("Annuler : supprimer une ligne"));

    // The removal is undone on the second item, which is shown again with its line selected.
    ui.btnPrecedent->click();
    ui.btnAnnuler->click();
    QCOMPARE(fiche->MenuiserieCourante(), &fiche->Menuiseries()[1]);
    QCOMPARE(fiche->TarifCourant(), &fiche->Menuiseries()[1].tarifs()[0]);
    QCOMPARE(fichierEcrit(c, *fiche), duplique);
    ui.btnAnnuler->click();
    QCOMPARE(fiche->MenuiserieCourante(), &fiche->Menuiseries()[0]);
    QCOMPARE(fiche->Menuiseries()[0].tarifs().Count(), lignes);
    QCOMPARE(fichierEcrit(c, *fiche), ouvert);
    // Once every step is undone, the button is disabled and its text loses the step name.
    QVERIFY(!ui.btnAnnuler->isEnabled());
    QCOMPARE(ui.btnAnnuler->text(), QStringLiteral("Annuler"));
    QCOMPARE(ui.btnRetablir->accessibleName(), QStringLiteral("Rétablir : dupliquer une ligne"));

    // A new command after the undos drops the steps that could still be redone: Rétablir is
    // disabled and the stack counts only the new step, not 3.
    ui.cbPriseDeCote->click();
    QVERIFY(!ui.btnRetablir->isEnabled());
    QCOMPARE(fiche->Controleur().Pile().count(), 1);
}

// Undone back to the quote as opened, the screen closes without asking; one step away, it asks.
void TestAnnulation::fermerApresAnnulationNeDemandeRien()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrirDemo(c);
    QVERIFY(fiche);
    // The spy counts real closes, since finished is emitted only when the dialog actually closes.
    QSignalSpy fermee(fiche.get(), &QDialog::finished);
    fiche->ui->btnSupprimer->click();
    // Answering no to the close question keeps the screen open, so finished is not emitted yet.
    utilisateur.repondre(false);
    fiche->close();
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral(
                 "Fermer sans valider ? Les modifications du devis seront perdues.")});
    QCOMPARE(fermee.count(), 0);
    // Undoing the removal brings the quote back to its opened state, so the second close asks
    // nothing (still 1 question) and closes.
    QTest::keyClick(fiche->ui->lvCategorie, Qt::Key_Z, Qt::ControlModifier);
    fiche->close();
    QCOMPARE(utilisateur.questionsPosees().size(), 1);
    QCOMPARE(fermee.count(), 1);
}

// A hardware dialog closed without a change, dialogs cancelled: no step.
void TestAnnulation::dialogueFermeSansChangementNEstPasUneEtape()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrirDemo(c);
    QVERIFY(fiche);
    // The hardware dialog is accepted without editing its list, and the tariff choice below is
    // rejected; neither may leave a step.
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"),
                                [](QDialog &) { return int(QDialog::Accepted); });
    fiche->ui->btnQuincaillerie->click();
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"),
                                [](QDialog &) { return int(QDialog::Rejected); });
    fiche->ui->btnModifier->click();
    // The refresh's window cancelled, with prices to change.
    c.executer(QStringLiteral("UPDATE Tarif SET Prix = Prix + 10 WHERE IdPoseur = 0"));
    // The false argument scripts the refresh window as cancelled, although there are price changes
    // to apply.
    ActualisationAppliquee(utilisateur, false);
    fiche->ui->btnActualiser->click();
    // None of the three dialogs left a step, so undo stays disabled.
    QCOMPARE(fiche->Controleur().Pile().count(), 0);
    QVERIFY(!fiche->ui->btnAnnuler->isEnabled());
}

// In a price being typed, Ctrl+Z undoes the typing, as in any edit; elsewhere, the last step.
void TestAnnulation::ctrlZDansUnPrixEnCoursDeSaisie()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrirDemo(c);
    QVERIFY(fiche);
    Ui::TFicheModeNormal &ui = *fiche->ui;
    const int lignes = fiche->Menuiseries()[0].tarifs().Count();
    ui.btnDupliquer->click();
    // After the duplication the delivery field holds 45,00, and typing "7" appends to it.
    QCOMPARE(ui.edtLivraison->text(), QStringLiteral("45,00"));
    QTest::keyClicks(ui.edtLivraison, QStringLiteral("7"));
    QCOMPARE(ui.edtLivraison->text(), QStringLiteral("45,007"));
    // Inside the field, Ctrl+Z is handled as the edit's own undo of the typing. The line count
    // stays at lignes + 1, so the duplication step is untouched.
    QTest::keyClick(ui.edtLivraison, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ui.edtLivraison->text(), QStringLiteral("45,00"));
    QCOMPARE(fiche->Menuiseries()[0].tarifs().Count(), lignes + 1);
    // Once the key is sent to the list instead, Ctrl+Z undoes the last quote step, the
    // duplication.
    QTest::keyClick(ui.lvListe, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fiche->Menuiseries()[0].tarifs().Count(), lignes);
}

namespace {
// Two items of one line each at 100,00, the second current.
void remplir(TControleurDevis &devis)
{
    // Each pass appends an item and gives it one line with id "1" priced at 100.
    for (int i = 0; i < 2; ++i) {
        TTarif &tarif = devis.Menuiseries().Ajouter().tarifs().Ajouter();
        tarif.setId(QStringLiteral("1"));
        tarif.setPrix(100);
    }
    devis.SetMenuiserieCourante(&devis.Menuiseries()[1]);
    devis.SetTarifCourant(&devis.Menuiseries()[1].tarifs()[0]);
    devis.CommencerEnregistrement();
}
} // namespace

// A command stopped by an error (an engine error halfway) leaves the quote as it was: what it had
// changed already is put back, and it is no step.
void TestAnnulation::commandeEnErreurNeChangeRien()
{
    // The controller is used without a screen, so the tests check only its model and undo stack.
    TControleurDevis devis;
    remplir(devis);
    QSignalSpy restaure(&devis, &TControleurDevis::devisChange);
    // The command changes a price (100 to 120), the delivery price (0 to 45) and empties the
    // second item, then throws. Executer must let the exception out after putting every change
    // back.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, devis.Executer(TPortee::Tout, [&]() -> QString {
        devis.Menuiseries()[0].tarifs()[0].setPrix(120);
        devis.PoseDevis().setLivraison_prix(45);
        devis.Menuiseries()[1].tarifs().Clear();
        throw EDatabaseError(QStringLiteral("connexion perdue"));
    }));
    // All three changes are reverted: price 100, delivery price 0 and one line in the second item.
    QCOMPARE(devis.Menuiseries()[0].tarifs()[0].prix(), 100.0);
    QCOMPARE(devis.PoseDevis().livraison_prix(), 0.0);
    QCOMPARE(devis.Menuiseries()[1].tarifs().Count(), 1);
    // The views are told, and the current line is the same line again.
    QCOMPARE(restaure.count(), 1);
    // The current line points at the second item's restored first line, even though the command
    // had cleared that list.
    QCOMPARE(devis.TarifCourant(), &devis.Menuiseries()[1].tarifs()[0]);
    // A failed command leaves no step on the stack.
    QCOMPARE(devis.Pile().count(), 0);

    // An error before anything changed puts nothing back.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, devis.Executer(TPortee::Menuiserie, []() -> QString {
        throw EDatabaseError(QStringLiteral("connexion perdue"));
    }));
    QCOMPARE(restaure.count(), 1);
}

// The item's installation type asked before a line is added: the two commands are one step,
// undone at once.
void TestAnnulation::commandeDansUneAutreEstUneSeuleEtape()
{
    TControleurDevis devis;
    remplir(devis);
    TMenuiserie &m = devis.Menuiseries()[1];
    // The inner Executer runs inside the outer one; both changes, pose id "2" and a line at 50,
    // become a single step named by the outer command's label.
    devis.Executer(TPortee::Menuiserie, [&] {
        devis.Executer(TPortee::Menuiserie, [&] {
            m.pose().setId(QStringLiteral("2"));
            return QStringLiteral("changer la pose de la menuiserie");
        });
        m.tarifs().Ajouter().setPrix(50);
        return QStringLiteral("ajouter une ligne");
    });
    QCOMPARE(devis.Pile().count(), 1);
    QCOMPARE(devis.Pile().undoText(), QStringLiteral("ajouter une ligne"));
    // One undo reverts both the inner and the outer change: the pose id is empty again and the
    // item is back to 1 line.
    devis.Pile().undo();
    QCOMPARE(m.pose().id(), QString());
    QCOMPARE(m.tarifs().Count(), 1);
    // Redo replays both changes together: pose id "2" and a second line priced at 50.
    devis.Pile().redo();
    QCOMPARE(m.pose().id(), QStringLiteral("2"));
    QCOMPARE(m.tarifs().Count(), 2);
    QCOMPARE(m.tarifs()[1].prix(), 50.0);
}

// Captures the screen with an undo step pending. Two duplicates give 3 lines, so the delete-all
// command is named "supprimer 3 lignes" on the button.
void TestAnnulation::capture()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrirDemo(c);
    QVERIFY(fiche);
    fiche->ui->btnDupliquer->click();
    fiche->ui->btnDupliquer->click();
    utilisateur.repondre(true);
    fiche->ui->btnSupprimerTout->click();
    CapturerFenetre(*fiche, QStringLiteral("TFicheModeNormal_annuler"));
    QCOMPARE(fiche->ui->btnAnnuler->text(), QStringLiteral("Annuler : supprimer 3 lignes"));
}

ORVANE_TEST_MAIN(TestAnnulation)
#include "test_annulation.moc"
