// The pricing screen and its dialogs worked with the keyboard alone, as the key events reach the
// control that has the focus; VAT that changes only on a choice; the lines' states in words.
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ChoixDeTest.h"
#include "DevisDeTest.h"
#include "EcranDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "model/TMenuiseries.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/Nombres.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseChoix.h"
#include "pricing/TFichePoseurChoix.h"
#include "pricing/TFicheQuincaillerieChoix.h"
#include "pricing/TFicheQuincaillerieDetail.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheModeNormal.h"
#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheQuincaillerieChoix.h"
#include "ui_TFicheQuincaillerieDetail.h"
#include "ui_TFicheTarifChoix.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QWheelEvent>

namespace {
// Two windows of the demo catalogue's code 10101 (1350 mm high, 2 leaves), installation type 1,
// VAT 20 %: each is proposed the line "Fenêtre 2 vantaux" (185,00) when the quote opens.
QString deuxFenetres(CatalogueTemporaire &c, const QString &tarifs = QString())
{
    const QString pose =
        QStringLiteral("<pose id=\"1\" libelle=\"Pose en rénovation\" code_export=\"RENO\">"
                       "<tva type_tva=\"3\" libelle=\"TVA 20 %\" valeur=\"20\"/></pose>");
    return ecrireDevis(c.dossier(),
                       poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                    QString(), 3, QStringLiteral("20")) +
                           QStringLiteral("<menuiseries>") +
                           menuiserie(QStringLiteral("Fenêtre A"), Fenetre, tarifs, pose) +
                           menuiserie(QStringLiteral("Fenêtre B"), Fenetre, tarifs, pose) +
                           QStringLiteral("</menuiseries>"));
}

QStringList libelles(const TMenuiserie &menuiserie)
{
    QStringList resultat;
    for (const TTarif &tarif : menuiserie.tarifs())
        resultat << tarif.libelle();
    return resultat;
}

// The wheel turned one notch over a control, the mouse resting on it.
void molette(QWidget *controle, int sens)
{
    const QPointF centre = QPointF(controle->rect().center());
    QWheelEvent evenement(centre, controle->mapToGlobal(centre), QPoint(), QPoint(0, 120 * sens),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(controle, &evenement);
}

// The next two article choices, by keys: "cales" typed and Enter, then "mastic" and Enter.
void choisirCalesPuisMastic(UtilisateurScripte &utilisateur)
{
    for (const QString &recherche : {QStringLiteral("cales"), QStringLiteral("mastic")}) {
        utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieChoix"), [=](QDialog &d) {
            auto &f = static_cast<TFicheQuincaillerieChoix &>(d);
            d.show();
            QTest::keyClicks(f.ui->edtRecherche, recherche);
            QTest::keyClick(f.ui->edtRecherche, Qt::Key_Return);
            return d.result();
        });
    }
}

// The colour a view paints at a point of a row.
QColor CouleurDansLaRangee(QAbstractItemView &vue, int rangee, int x)
{
    const QRect zone = vue.visualRect(vue.model()->index(rangee, 0));
    return vue.viewport()->grab().toImage().pixelColor(x, zone.center().y());
}
} // namespace

class TestClavier : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void ecranAuClavier();
    void quincaillerieAuClavier();
    void tvaChoisieDeliberement();
    void valeurRefuseeRevientASonChamp();
    void etatDesLignesEnTexte();
    void focusVisibleSurUneLigne();

private:
    UtilisateurScripte utilisateur;
};

// The screen's main path with keys only: items by Page Down and Page Up, a line added with Insert
// through the tariff choice worked with the arrows and Enter, its tariff changed with Enter, a
// line removed with Delete, an installer given with Enter on his field, the installation type
// kept with Enter, every line of an item removed with Ctrl+Delete after a question whose default
// is Non, and the quote validated with Ctrl+Enter.
void TestClavier::ecranAuClavier()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString fichier = deuxFenetres(c);
    auto fiche = OuvrirEcran(c, fichier);
    fiche->show();
    Ui::TFicheModeNormal &ui = *fiche->ui;
    TMenuiserie &a = fiche->Menuiseries()[0];
    TMenuiserie &b = fiche->Menuiseries()[1];
    QCOMPARE(libelles(a), QStringList{QStringLiteral("Fenêtre 2 vantaux")});

    QTest::keyClick(ui.lvListe, Qt::Key_PageDown);
    QCOMPARE(fiche->MenuiserieCourante(), &b);
    QTest::keyClick(ui.lvCategorie, Qt::Key_PageUp);
    QCOMPARE(fiche->MenuiserieCourante(), &a);

    // Insert: "Sans filtrage" by Space, the third tariff by Home and two Down, chosen by Enter.
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [](QDialog &d) {
        auto &f = static_cast<TFicheTarifChoix &>(d);
        d.show();
        QTest::keyClick(f.ui->cbSansFiltrage, Qt::Key_Space);
        for (Qt::Key touche : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
            QTest::keyClick(f.ui->lvListe, touche);
        return d.result();
    });
    QTest::keyClick(ui.lvCategorie, Qt::Key_Insert);
    QCOMPARE(libelles(a), (QStringList{QStringLiteral("Fenêtre 2 vantaux"),
                                       QStringLiteral("Fenêtre 2 vantaux grande hauteur")}));
    QCOMPARE(a.tarifs()[1].prix(), 230.0);
    QCOMPARE(fiche->TarifCourant(), &a.tarifs()[1]);

    // Enter on the line: its tariff is the row the keys start from; Up and Enter take the one
    // before.
    QString preselection;
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &d) {
        auto &f = static_cast<TFicheTarifChoix &>(d);
        d.show();
        QTest::keyClick(f.ui->cbSansFiltrage, Qt::Key_Space);
        preselection = f.ui->lvListe->currentIndex().data().toString();
        QTest::keyClick(f.ui->lvListe, Qt::Key_Up);
        QTest::keyClick(f.ui->lvListe, Qt::Key_Return);
        return d.result();
    });
    QTest::keyClick(ui.lvCategorie, Qt::Key_Return);
    QCOMPARE(preselection, QStringLiteral("Fenêtre 2 vantaux grande hauteur"));
    QCOMPARE(libelles(a), QStringList(2, QStringLiteral("Fenêtre 2 vantaux")));
    QCOMPARE(a.tarifs()[1].prix(), 185.0);

    // Delete: the current line goes, the one before is selected.
    QTest::keyClick(ui.lvCategorie, Qt::Key_Delete);
    QCOMPARE(a.tarifs().Count(), 1);
    QCOMPARE(fiche->TarifCourant(), &a.tarifs()[0]);

    // Enter on the installer's field: the installers by name, the first chosen by Home and Enter;
    // not given to the other window's line, which has none.
    utilisateur.piloterDialogue(QStringLiteral("TFichePoseurChoix"), [](QDialog &d) {
        auto &f = static_cast<TFichePoseurChoix &>(d);
        d.show();
        QTest::keyClick(f.ui->lvListe, Qt::Key_Home);
        QTest::keyClick(f.ui->lvListe, Qt::Key_Return);
        return d.result();
    });
    utilisateur.repondre(false);
    QTest::keyClick(ui.edtPoseur, Qt::Key_Return);
    QCOMPARE(a.tarifs()[0].poseur_nom(), QStringLiteral("Atelier Garnier"));
    QCOMPARE(ui.edtPoseur->text(), QStringLiteral("Atelier Garnier"));
    QCOMPARE(b.tarifs()[0].poseur_nom(), QString());

    // Enter on the item's installation type: its own is the one selected; Enter keeps it.
    QString poseProposee;
    utilisateur.piloterDialogue(QStringLiteral("TFichePoseChoix"), [&](QDialog &d) {
        auto &f = static_cast<TFichePoseChoix &>(d);
        d.show();
        poseProposee = f.ui->lvListe->currentIndex().data().toString();
        QTest::keyClick(f.ui->lvListe, Qt::Key_Return);
        return d.result();
    });
    QTest::keyClick(ui.lvPoseMenuiserie, Qt::Key_Return);
    QCOMPARE(poseProposee, QStringLiteral("Pose en rénovation"));
    QCOMPARE(a.pose().id(), QStringLiteral("1"));

    // Ctrl+Delete on the second window's lines: asked first, Non the default.
    QTest::keyClick(ui.lvListe, Qt::Key_PageDown);
    utilisateur.repondre(true);
    QTest::keyClick(ui.lvCategorie, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(b.tarifs().Count(), 0);
    QCOMPARE(a.tarifs().Count(), 1);
    const QString question = QStringLiteral("Supprimer la ligne de la menuiserie ?");
    QCOMPARE(utilisateur.questionsNonParDefaut(), QStringList{question});
    QVERIFY(utilisateur.questionsPosees().contains(question));

    // Ctrl+Enter: "Valider" shows the item left without lines; Space on "Valider quand même"
    // writes the quote with the installer given, and closes.
    QStringList constats;
    utilisateur.piloterDialogue(QStringLiteral("TFicheVerificationDevis"), [&](QDialog &d) {
        d.show();
        constats = RangeesDuDialogue(d);
        QTest::keyClick(d.findChild<QPushButton *>(QStringLiteral("btnValiderQuandMeme")),
                        Qt::Key_Space);
        return d.result();
    });
    QTest::keyClick(ui.lvListe, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(constats.size(), 1);
    QVERIFY2(constats.first().endsWith(QStringLiteral("|Aucune ligne de pose")),
             qPrintable(constats.first()));
    QCOMPARE(fiche->result(), int(QDialog::Accepted));
    QFile ecrit(fichier);
    QVERIFY(ecrit.open(QIODevice::ReadOnly));
    QVERIFY(ecrit.readAll().contains("Atelier Garnier"));
}

// The hardware of a line with keys only: Space on its button, Insert for an article found by what
// is typed and chosen by Enter, its quantity typed and taken by Enter, another article added then
// removed by Delete, the dialog closed by Enter ("Fermer" being its default button).
void TestClavier::quincaillerieAuClavier()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = OuvrirEcran(c, deuxFenetres(c));
    fiche->show();
    choisirCalesPuisMastic(utilisateur);
    QStringList apresAjout;
    QStringList apresSuppression;
    bool ouverte = true;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        QTableWidget &grille = *f.ui->sgListe;
        QTest::keyClick(&grille, Qt::Key_Insert);
        // Typing in the quantity's cell replaces it; Enter takes it.
        QTest::keyClick(&grille, Qt::Key_3);
        if (auto *saisie = grille.findChild<QLineEdit *>())
            QTest::keyClick(saisie, Qt::Key_Return);
        QTest::keyClick(&grille, Qt::Key_Insert);
        for (int r = 0; r < grille.rowCount(); ++r)
            apresAjout << grille.item(r, 0)->text() + u'|' + grille.item(r, 3)->text();
        QTest::keyClick(&grille, Qt::Key_Delete);
        for (int r = 0; r < grille.rowCount(); ++r)
            apresSuppression << grille.item(r, 0)->text() + u'|' + grille.item(r, 3)->text();
        QTest::keyClick(&grille, Qt::Key_Return);
        ouverte = d.isVisible();
        return d.result();
    });
    QTest::keyClick(fiche->ui->btnQuincaillerie, Qt::Key_Space);
    // The mastic for 1350 x 1200 mm: 5,1 m x 0,15 / 1 = 0,765, so 1 cartridge sold whole.
    QCOMPARE(apresAjout, (QStringList{QStringLiteral("Cales de pose assorties|3,00"),
                                      QStringLiteral("Mastic silicone neutre blanc|1,00")}));
    QCOMPARE(apresSuppression, QStringList{QStringLiteral("Cales de pose assorties|3,00")});
    QVERIFY(!ouverte);
    const TQuincailleries &quincailleries = fiche->TarifCourant()->quincailleries();
    QCOMPARE(quincailleries.Count(), 1);
    QCOMPARE(quincailleries[0].quantite(), 3.0);
    // 3 x 19,90 = 59,70.
    QCOMPARE(fiche->ui->lblQuincaillerieHt->text(), QStringLiteral("59,70"));
}

// The line's VAT changes only when chosen: the wheel over the combo without the focus does
// nothing; with the focus, the wheel and the arrows show another rate that nothing takes and
// nothing asks about; Escape shows the chosen one again; Enter, or leaving the combo, chooses it.
// The rates are in the order of their values.
void TestClavier::tvaChoisieDeliberement()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = OuvrirEcran(c, deuxFenetres(c));
    fiche->show();
    QComboBox *tva = fiche->ui->cmbTVA;
    const TTarif &ligne = *fiche->TarifCourant();
    QStringList taux;
    for (int i = 0; i < tva->count(); ++i)
        taux << tva->itemText(i);
    QCOMPARE(taux, (QStringList{QStringLiteral("TVA 5,5 %"), QStringLiteral("TVA 10 %"),
                                QStringLiteral("TVA 20 %")}));
    QCOMPARE(tva->currentText(), QStringLiteral("TVA 20 %"));

    fiche->ui->lvCategorie->setFocus();
    molette(tva, 1);
    QCOMPARE(tva->currentText(), QStringLiteral("TVA 20 %"));

    tva->setFocus();
    molette(tva, 1);
    QCOMPARE(tva->currentText(), QStringLiteral("TVA 10 %"));
    QTest::keyClick(tva, Qt::Key_Up);
    QCOMPARE(tva->currentText(), QStringLiteral("TVA 5,5 %"));
    QCOMPARE(ligne.tva().valeur(), 20.0);
    QCOMPARE(utilisateur.questionsPosees(), QStringList());
    QTest::keyClick(tva, Qt::Key_Escape);
    QCOMPARE(tva->currentText(), QStringLiteral("TVA 20 %"));

    // Enter chooses; the item's VAT is asked about, and kept.
    const QString question = QStringLiteral(
        "Voulez-vous affecter la nouvelle TVA de ce tarif de pose à la menuiserie ?");
    utilisateur.repondre(false);
    QTest::keyClick(tva, Qt::Key_Up);
    QTest::keyClick(tva, Qt::Key_Return);
    QCOMPARE(ligne.tva().valeur(), 10.0);
    QCOMPARE(utilisateur.questionsPosees(), QStringList{question});
    // 185,00 x 10 % = 18,50 in the line's row.
    QCOMPARE(TexteRangee(*fiche->ui->lvCategorie, 0, 3), QStringLiteral("18,50"));

    // Leaving the combo with the keyboard chooses what it shows.
    utilisateur.repondre(false);
    QTest::keyClick(tva, Qt::Key_Up);
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(tva, &sortie);
    QCOMPARE(ligne.tva().valeur(), 5.5);
    QCOMPARE(utilisateur.questionsPosees(), QStringList(2, question));
    QCOMPARE(fiche->Menuiseries()[0].pose().tva().valeur(), 20.0);
}

// A value refused puts the keyboard back where it is to be typed again: a delivery price in its
// edit, a hardware quantity in its cell.
void TestClavier::valeurRefuseeRevientASonChamp()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = OuvrirEcran(c, deuxFenetres(c));
    fiche->show();
    QLineEdit *livraison = fiche->ui->edtLivraison;
    fiche->ui->lvListe->setFocus();
    QTest::keyClick(livraison, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(livraison, QStringLiteral("abc"));
    QTest::keyClick(livraison, Qt::Key_Return);
    const QStringList messages = utilisateur.prendreMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(
                 QStringLiteral("Veuillez saisir un chiffre correct pour la livraison\n")),
             qPrintable(messages.first()));
    QCOMPARE(fiche->focusWidget(), livraison);
    QCOMPARE(livraison->selectedText(), livraison->text());

    // "1" for the cales, then "abc" for the mastic, and "Recalculer la quantité" by its key.
    choisirCalesPuisMastic(utilisateur);
    int rangee = -1;
    bool surLaGrille = false;
    QStringList refus;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        QTableWidget &grille = *f.ui->sgListe;
        QTest::keyClick(&grille, Qt::Key_Insert);
        QTest::keyClick(&grille, Qt::Key_Insert);
        QTest::keyClicks(&grille, QStringLiteral("abc"));
        if (auto *saisie = grille.findChild<QLineEdit *>())
            QTest::keyClick(saisie, Qt::Key_Return);
        f.ui->btnFermer->setFocus();
        QTest::keyClick(f.ui->btnRecalculer, Qt::Key_Space);
        refus = utilisateur.prendreMessages();
        rangee = grille.currentRow();
        surLaGrille = d.focusWidget() == &grille;
        return int(QDialog::Accepted);
    });
    QTest::keyClick(fiche->ui->btnQuincaillerie, Qt::Key_Space);
    QCOMPARE(refus.size(), 1);
    QVERIFY2(refus.first().contains(QStringLiteral("Mastic silicone neutre blanc")),
             qPrintable(refus.first()));
    QCOMPARE(rangee, 1);
    QVERIFY(surLaGrille);
}

// A line that differs from the general tariff says so in words, over its whole row, and so does
// its item; selected, it is drawn on dark red rather than on the selection's blue, so its state
// still shows.
void TestClavier::etatDesLignesEnTexte()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // "Fenêtre 2 vantaux" at its general price 185,00, then at 99,00.
    const QString idTarif = c.valeur(QStringLiteral(
        "SELECT t.IdTarif FROM Tarif t, Categorie c WHERE t.IdCategorie = c.IdCategorie AND "
        "c.Libelle = '2 vantaux' AND t.IdPose = 1 AND t.IdPoseur = 0"));
    auto fiche =
        OuvrirEcran(c, deuxFenetres(c, ligneTarifPosee(idTarif, QStringLiteral("185")) +
                                           ligneTarifPosee(idTarif, QStringLiteral("99"))));
    fiche->show();
    QTreeView &lignes = *fiche->ui->lvCategorie;
    QVERIFY(fiche->TarifEnRouge(1));
    for (int colonne = 0; colonne < lignes.model()->columnCount(); ++colonne) {
        QCOMPARE(DonneeRangee(lignes, 0, colonne, Qt::AccessibleDescriptionRole).toString(),
                 QString());
        QCOMPARE(DonneeRangee(lignes, 1, colonne, Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Diffère du tarif général"));
    }
    QCOMPARE(InfobulleRangee(lignes, 1), QStringLiteral("Diffère du tarif général"));
    QCOMPARE(DonneeRangee(*fiche->ui->lvListe, 0, 4, Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Une ligne diffère du tarif général"));

    // Painted beside its short label, inside the first column.
    const int x = lignes.columnWidth(0) - 10;
    QCOMPARE(CouleurDansLaRangee(lignes, 0, x), QColor(0, 102, 153));
    ChoisirRangee(lignes, 1);
    QCOMPARE(CouleurDansLaRangee(lignes, 1, x), QColor(153, 0, 0));
    QCOMPARE(CouleurDansLaRangee(lignes, 0, x), QColor(Qt::white));
}

// The screen with the keyboard's focus on a line, its frame around the row, written under
// build/captures for a look.
void TestClavier::focusVisibleSurUneLigne()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = OuvrirEcran(c, deuxFenetres(c));
    fiche->show();
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [](QDialog &d) {
        auto &f = static_cast<TFicheTarifChoix &>(d);
        d.show();
        QTest::keyClick(f.ui->cbSansFiltrage, Qt::Key_Space);
        QTest::keyClicks(f.ui->edtRecherche, QStringLiteral("grande hauteur"));
        QTest::keyClick(f.ui->edtRecherche, Qt::Key_Return);
        return d.result();
    });
    QTest::keyClick(fiche->ui->lvCategorie, Qt::Key_Insert);
    QTest::keyClick(fiche->ui->lvCategorie, Qt::Key_Up);
    fiche->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fiche.get()));
    fiche->ui->lvCategorie->setFocus();
    QVERIFY(!CapturerFenetre(*fiche, QStringLiteral("TFicheModeNormal_focus")).isEmpty());
}

ORVANE_TEST_MAIN(TestClavier)
#include "test_clavier.moc"
