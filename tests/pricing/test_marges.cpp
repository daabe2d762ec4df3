#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "DevisDeTest.h"
#include "EcranDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"
#include "platform/ParametresModule.h"
#include "platform/TexteWindows.h"
#include "pricing/CalculsDevis.h"
#include "pricing/MargesDevis.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseurChoix.h"

#include "ui_TFicheModeNormal.h"
#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QDir>
#include <QFile>

#include <optional>

// The demo catalogue, installation type 1: general tariffs 1 (145,00), 13 (185,00) and 121
// (380,00); installer 1 (Lefèvre) charges 101,50, 129,50 and 266,00 for them, installer 2
// (Garnier) 104,50, 133,00 and 273,50; hardware article 4 sells at 32,00 and costs 18,50.

namespace {
std::optional<double> mini(double valeur)
{
    return valeur;
}

// Module_Orvane.ini beside the program (the catalogue's temporary folder).
void ecrireParametres(const QByteArray &contenu)
{
    EcrireFichier(CheminParametresModule(), contenu);
}

const QString Vis = QStringLiteral(
    "<quincaillerie id=\"4\" libelle=\"Vis\" tarif_vente=\"32\" tarif_achat=\"18,5\" "
    "nb_pieces=\"100\" nb_pieces_ml=\"2,5\" quantite=\"2\"/>");

// A quote of installation type 1, delivery chosen at 45,00, holding:
// - "Fenêtre" (quantite 1, QUANTITE 2): lines 13 at 185 bought 150, 1 at 115 bought 100, 13 at
//   130 bought 120, and 121 at 380 without installer;
// - "Porte" (quantite 1, QUANTITE 1): line 121 at 300 bought 273,50 from Garnier, with two
//   screws included (sold 2 × 32,00 = 64,00, bought 2 × 18,50 = 37,00).
QString devisMarges(CatalogueTemporaire &c, const QString &nom = QStringLiteral("devis.xml"))
{
    const QString lefevre = QStringLiteral("Lefèvre");
    const QString fenetre = ligneTarifPosee(QStringLiteral("13"), QStringLiteral("185"),
                                            QStringLiteral("1"), lefevre, QStringLiteral("150")) +
                            ligneTarifPosee(QStringLiteral("1"), QStringLiteral("115"),
                                            QStringLiteral("1"), lefevre, QStringLiteral("100")) +
                            ligneTarifPosee(QStringLiteral("13"), QStringLiteral("130"),
                                            QStringLiteral("1"), lefevre, QStringLiteral("120")) +
                            ligneTarifPosee(QStringLiteral("121"), QStringLiteral("380"));
    const QString porte =
        ligneTarifPosee(QStringLiteral("121"), QStringLiteral("300"), QStringLiteral("2"),
                        QStringLiteral("Garnier"), QStringLiteral("273,5"), Vis);
    const QString chemin = ecrireDevis(
        c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                  QStringLiteral("<livraison choix=\"1\" prix=\"45\"/>"), 2,
                                  QStringLiteral("10")) +
                         QStringLiteral("<menuiseries>") +
                         menuiserie(QStringLiteral("Fenêtre"), Fenetre, fenetre) +
                         menuiserie(QStringLiteral("Porte"), PorteEntree, porte) +
                         QStringLiteral("</menuiseries>"));
    if (nom == QStringLiteral("devis.xml"))
        return chemin;
    const QString copie = c.dossier() + nom;
    QFile::remove(copie);
    QFile::copy(chemin, copie);
    return copie;
}

// The warning marks of a row: its tooltip after the red state's line, empty without any (the
// icon goes with them). Tooltip and accessible description say the same over the whole row.
QStringList marques(const QAbstractItemView *liste)
{
    const QStringList etats = {QStringLiteral("Diffère du tarif général"),
                               QStringLiteral("Une ligne diffère du tarif général")};
    QStringList resultat;
    for (int ligne = 0; ligne < NbRangees(*liste); ++ligne) {
        const QString infobulle = InfobulleRangee(*liste, ligne);
        QStringList textes = infobulle.split(u'\n', Qt::SkipEmptyParts);
        if (!textes.isEmpty() && etats.contains(textes.first()))
            textes.removeFirst();
        const QString alerte = textes.join(u'\n');
        bool complete =
            alerte.isEmpty() == DonneeRangee(*liste, ligne, 0, Qt::DecorationRole).isNull();
        for (int colonne = 0; colonne < liste->model()->columnCount(); ++colonne)
            complete =
                complete &&
                DonneeRangee(*liste, ligne, colonne, Qt::ToolTipRole).toString() == infobulle &&
                DonneeRangee(*liste, ligne, colonne, Qt::AccessibleDescriptionRole).toString() ==
                    infobulle;
        if (!complete)
            return {QStringLiteral("marque incomplète à la ligne %1").arg(ligne)};
        resultat << alerte;
    }
    return resultat;
}

// A margin label and its warning mark, as "valeur" or "valeur | alerte". The value's tooltip
// begins with the warning (an item's or the quote's then says which lines it counts).
QString marge(const QLabel *valeur, const QLabel *alerte)
{
    if (alerte->isHidden())
        return alerte->toolTip().isEmpty() ? valeur->text()
                                           : QStringLiteral("alerte cachée mais renseignée");
    if (alerte->accessibleDescription() != alerte->toolTip() ||
        !valeur->toolTip().startsWith(alerte->toolTip()) || alerte->pixmap().isNull())
        return QStringLiteral("alerte incomplète");
    return valeur->text() + QStringLiteral(" | ") + alerte->toolTip();
}

// An item of the model: its quantite field and its QUANTITE property.
TMenuiserie &ajouterMenuiserie(TMenuiseries &menuiseries, int quantite, const QString &propriete)
{
    TMenuiserie &m = menuiseries.Ajouter();
    m.setQuantite(quantite);
    TPropriete &p = m.proprietes().Ajouter();
    p.setId(QStringLiteral("QUANTITE"));
    p.setValeur(propriete);
    return m;
}

TTarif &ajouterTarif(TMenuiserie &menuiserie, double prix, double prixPoseur)
{
    TTarif &t = menuiserie.tarifs().Ajouter();
    t.setPrix(prix);
    t.setPoseur_prix(prixPoseur);
    return t;
}

void ajouterQuincaillerie(TQuincailleries &liste, double vente, double achat, double quantite)
{
    TQuincaillerie &q = liste.Ajouter();
    q.setTarif_vente(vente);
    q.setTarif_achat(achat);
    q.setQuantite(quantite);
}

QString alerte(const char *taux, const char *minimum)
{
    return QStringLiteral("Marge %1 % inférieure à la marge mini de %2 %")
        .arg(QString::fromUtf8(taux), QString::fromUtf8(minimum));
}
} // namespace

class TestMarges : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void margeDUneLigne_data();
    void margeDUneLigne();
    void margesDuDevisSurSesTotaux();
    void margeMiniLueALOuverture_data();
    void margeMiniLueALOuverture();
    void marquesDeLEcran();
    void commandesRafraichissentLesMarques();
    void fichierDEchangeInchange();

private:
    std::unique_ptr<TFicheModeNormal> ouvrir(CatalogueTemporaire &c, const QString &fichier)
    {
        return OuvrirEcran(c, fichier);
    }

    static void selectionnerTarif(TFicheModeNormal &fiche, int ligne)
    {
        ChoisirRangee(*fiche.ui->lvCategorie, ligne);
    }

    UtilisateurScripte utilisateur;
};

void TestMarges::margeDUneLigne_data()
{
    QTest::addColumn<double>("achat");
    QTest::addColumn<double>("vente");
    QTest::addColumn<std::optional<double>>("minimum");
    QTest::addColumn<QString>("texte"); // the rate as shown; empty without a rate
    QTest::addColumn<bool>("insuffisante");
    QTest::addColumn<QString>("message");
    const std::optional<double> aucune;
    QTest::newRow("sans poseur") << 0.0 << 150.0 << mini(15) << QString() << false << QString();
    QTest::newRow("achat négatif") << -10.0 << 5.0 << mini(15) << QString() << false << QString();
    // 1e300 × 100 / 1e-300 is beyond a double.
    QTest::newRow("taux infini") << 1e-300 << 1e300 << mini(15) << QString() << false << QString();
    // (100 − 100) / 100 = 0
    QTest::newRow("prix égaux") << 100.0 << 100.0 << mini(15) << QStringLiteral("0,0 %") << true
                                << alerte("0,0", "15");
    QTest::newRow("prix égaux, marge mini 0")
        << 100.0 << 100.0 << mini(0) << QStringLiteral("0,0 %") << false << QString();
    // 18,50 / 100 = 18,5 %
    QTest::newRow("au-dessus") << 100.0 << 118.5 << mini(15) << QStringLiteral("18,5 %") << false
                               << QString();
    // 15 / 100 = 15 %: at the minimum is not below it.
    QTest::newRow("à la marge mini")
        << 100.0 << 115.0 << mini(15) << QStringLiteral("15,0 %") << false << QString();
    // 10,10 / 100 = 10,1 %, which binary arithmetic makes 10,0999999…
    QTest::newRow("à la marge mini, au bruit binaire près")
        << 100.0 << 110.1 << mini(10.1) << QStringLiteral("10,1 %") << false << QString();
    // 10 / 120 = 8,333 %
    QTest::newRow("au-dessous") << 120.0 << 130.0 << mini(15) << QStringLiteral("8,3 %") << true
                                << alerte("8,3", "15");
    // −10 / 100 = −10 %
    QTest::newRow("marge négative, mini 0")
        << 100.0 << 90.0 << mini(0) << QStringLiteral("-10,0 %") << true << alerte("-10,0", "0");
    QTest::newRow("mini négatif, au-dessus")
        << 100.0 << 90.0 << mini(-15) << QStringLiteral("-10,0 %") << false << QString();
    // −15 / 100 = −15 %
    QTest::newRow("mini négatif, atteint")
        << 100.0 << 85.0 << mini(-15) << QStringLiteral("-15,0 %") << false << QString();
    // −20 / 100 = −20 %
    QTest::newRow("mini négatif, au-dessous")
        << 100.0 << 80.0 << mini(-15) << QStringLiteral("-20,0 %") << true
        << alerte("-20,0", "-15");
    // −80 / 80 = −100 %
    QTest::newRow("vente nulle") << 80.0 << 0.0 << mini(0) << QStringLiteral("-100,0 %") << true
                                 << alerte("-100,0", "0");
    QTest::newRow("vente nulle sans marge mini")
        << 80.0 << 0.0 << aucune << QStringLiteral("-100,0 %") << false << QString();
    // −50 / 100 = −50 %
    QTest::newRow("sans marge mini")
        << 100.0 << 50.0 << aucune << QStringLiteral("-50,0 %") << false << QString();
    // 14,96 / 100 = 14,96 %: "15,0 %" would not read below 15.
    QTest::newRow("une décimale ne suffit pas")
        << 100.0 << 114.96 << mini(15) << QStringLiteral("14,96 %") << true
        << alerte("14,96", "15");
    // 15,04 / 100 = 15,04 %, at a minimum of 15,04: "15,0 %" would read below it.
    QTest::newRow("marge mini à deux décimales, atteinte")
        << 100.0 << 115.04 << mini(15.04) << QStringLiteral("15,04 %") << false << QString();
    // 20 / 200 = 10 %
    QTest::newRow("marge mini 12,5") << 200.0 << 220.0 << mini(12.5) << QStringLiteral("10,0 %")
                                     << true << alerte("10,0", "12,5");
    // 33 / 400 = 8,25 %: the half goes away from zero.
    QTest::newRow("demi") << 400.0 << 433.0 << aucune << QStringLiteral("8,3 %") << false
                          << QString();
    // −0,0005 / 1000 = −0,00005 %: no sign on a rate shown as zero.
    QTest::newRow("presque nulle")
        << 1000.0 << 999.9995 << aucune << QStringLiteral("0,0 %") << false << QString();
}

// The rate, whether it is below the minimum, and what the screen writes of it.
void TestMarges::margeDUneLigne()
{
    QFETCH(double, achat);
    QFETCH(double, vente);
    QFETCH(std::optional<double>, minimum);
    QFETCH(QString, texte);
    QFETCH(bool, insuffisante);
    QFETCH(QString, message);
    const TMarge m = Marge(achat, vente, minimum);
    QCOMPARE(m.taux.has_value(), !texte.isEmpty());
    if (m.taux)
        QCOMPARE(TexteTauxDeMarge(*m.taux, minimum), texte);
    QCOMPARE(m.insuffisante, insuffisante);
    QCOMPARE(TexteAlerteMarge(m, minimum), message);

    // A line: its own price against its installer's, its hardware aside.
    TTarif tarif;
    tarif.setPrix(vente);
    tarif.setPoseur_prix(achat);
    ajouterQuincaillerie(tarif.quincailleries(), 1000, 0, 1);
    const TMarge ligne = MargeTarif(tarif, minimum);
    QCOMPARE(ligne.taux.has_value(), !texte.isEmpty());
    if (ligne.taux)
        QCOMPARE(TexteTauxDeMarge(*ligne.taux, minimum), texte);
    QCOMPARE(ligne.insuffisante, insuffisante);
}

// Items and the quote on their purchase and sale totals: hardware included where the line
// includes it, the items' quantities and global hardware; never delivery.
void TestMarges::margesDuDevisSurSesTotaux()
{
    TMenuiseries menuiseries;
    TMenuiserie &fenetre = ajouterMenuiserie(menuiseries, 3, QStringLiteral("3"));
    TTarif &a = ajouterTarif(fenetre, 200, 120);
    ajouterQuincaillerie(a.quincailleries(), 10, 6, 3);
    TTarif &sansPoseur = ajouterTarif(fenetre, 50, 0);

    TMenuiserie &porte = ajouterMenuiserie(menuiseries, 1, QStringLiteral("1"));
    TTarif &c = ajouterTarif(porte, 90, 100);
    c.setQuincaillerie_incluse(false);
    ajouterQuincaillerie(c.quincailleries(), 40, 5, 1);

    TQuincailleries globales(20);
    ajouterQuincaillerie(globales, 20, 30, 1);

    const std::optional<double> quinze = mini(15);
    // Line a: (200 − 120) / 120 = 66,67 %, its hardware aside; the line without installer: none.
    QCOMPARE(TexteTauxDeMarge(*MargeTarif(a, quinze).taux, quinze), QStringLiteral("66,7 %"));
    QVERIFY(!MargeTarif(sansPoseur, quinze).taux);
    // The window, 3 of them, on its line that has a purchase price: bought 3 × (120 + 3 × 6) =
    // 414, sold 3 × (200 + 3 × 10) = 690; 276 / 414 = 66,7 %. The line without installer is left
    // out: its 3 × 50 sold would have lifted it to 426 / 414 = 102,9 %.
    const TMarge m1 = MargeMenuiserie(fenetre, quinze);
    QCOMPARE(TexteTauxDeMarge(*m1.taux, quinze), QStringLiteral("66,7 %"));
    QVERIFY(!m1.insuffisante);
    QCOMPARE(m1.lignesSansAchat, 1);
    QCOMPARE(TexteBaseMarge(m1), QStringLiteral("Marge calculée sur les lignes qui ont un prix "
                                                "d'achat. Une ligne sans prix d'achat est laissée "
                                                "de côté."));
    // The door, its lock not included: (90 − 100) / 100 = −10 %, below 15.
    const TMarge m2 = MargeMenuiserie(porte, quinze);
    QCOMPARE(TexteAlerteMarge(m2, quinze), alerte("-10,0", "15"));
    QCOMPARE(TexteBaseMarge(m2),
             QStringLiteral("Marge calculée sur les lignes qui ont un prix d'achat."));

    // The quote: bought 414 + 100 + 30 = 544, sold 690 + 90 + 20 = 800; 256 / 544 = 47,1 %.
    // Delivery has no purchase amount and plays no part.
    const TMarge devis = MargeDevis(menuiseries, globales, quinze);
    QCOMPARE(TexteTauxDeMarge(*devis.taux, quinze), QStringLiteral("47,1 %"));
    QVERIFY(!devis.insuffisante);
    QCOMPARE(devis.lignesSansAchat, 1);
    // With a minimum of 50 it is below.
    QCOMPARE(TexteAlerteMarge(MargeDevis(menuiseries, globales, mini(50)), mini(50)),
             alerte("47,1", "50"));
}

void TestMarges::margeMiniLueALOuverture_data()
{
    QTest::addColumn<QByteArray>("parametres"); // Module_Orvane.ini; none when null
    QTest::addColumn<bool>("dossier");          // a folder in the file's place: unreadable
    QTest::addColumn<std::optional<double>>("lue");
    QTest::addColumn<QString>("ecrite"); // the minimum as the alert writes it
    const std::optional<double> aucune;
    QTest::newRow("sans fichier") << QByteArray() << false << aucune << QString();
    QTest::newRow("sans section")
        << QByteArray("[Divers]\r\nMini=15\r\n") << false << aucune << QString();
    QTest::newRow("sans clé") << QByteArray("[Marge]\r\nMaxi=15\r\n") << false << aucune
                              << QString();
    QTest::newRow("vide") << QByteArray("[Marge]\r\nMini=\r\n") << false << aucune << QString();
    QTest::newRow("pas un nombre")
        << QByteArray("[Marge]\r\nMini=abc\r\n") << false << aucune << QString();
    QTest::newRow("-1, pris pour pas un nombre")
        << QByteArray("[Marge]\r\nMini=-1\r\n") << false << aucune << QString();
    QTest::newRow("illisible") << QByteArray() << true << aucune << QString();
    QTest::newRow("0, une marge mini")
        << QByteArray("[marge]\r\nmini=0\r\n") << false << mini(0) << QStringLiteral("0");
    QTest::newRow("12,5") << QByteArray("[Marge]\r\nMini = 12,5\r\n") << false << mini(12.5)
                          << QStringLiteral("12,5");
    QTest::newRow("-5") << QByteArray("[Marge]\r\nMini=-5\r\n") << false << mini(-5)
                        << QStringLiteral("-5");
}

// A minimum that is not set, or cannot be read, is none: nothing is flagged and nothing said. A
// minimum of 0 is one, and flags a line sold below its cost.
void TestMarges::margeMiniLueALOuverture()
{
    QFETCH(QByteArray, parametres);
    QFETCH(bool, dossier);
    QFETCH(std::optional<double>, lue);
    QFETCH(QString, ecrite);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    if (!parametres.isNull())
        ecrireParametres(parametres);
    if (dossier) {
        QVERIFY(QDir().mkdir(CheminParametresModule()));
        QVERIFY_THROWS_EXCEPTION(EFileError, LireMargeMini());
    } else {
        QCOMPARE(LireMargeMini(), lue);
    }

    // One line sold at 90, bought 100: −10 %.
    auto fiche = ouvrir(
        c, ecrireDevis(c.dossier(),
                       poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"), QString(), 2,
                                    QStringLiteral("10")) +
                           QStringLiteral("<menuiseries>") +
                           menuiserie(QStringLiteral("Fenêtre"), Fenetre,
                                      ligneTarifPosee(QStringLiteral("1"), QStringLiteral("90"),
                                                      QStringLiteral("1"), QStringLiteral("L"),
                                                      QStringLiteral("100"))) +
                           QStringLiteral("</menuiseries>")));
    QCOMPARE(fiche->MargeMini(), lue);
    const bool marquee = lue && *lue > -10;
    const QString message = marquee ? alerte("-10,0", qPrintable(ecrite)) : QString();
    QCOMPARE(marques(fiche->ui->lvCategorie), QStringList{message});
    QCOMPARE(marques(fiche->ui->lvListe), QStringList{message});
    QCOMPARE(marge(fiche->ui->lblMargeTarif, fiche->ui->lblAlerteMargeTarif),
             marquee ? QStringLiteral("-10,0 % | ") + message : QStringLiteral("-10,0 %"));
    QVERIFY(utilisateur.prendreMessages().isEmpty());
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
}

// Lines, items and the quote at, above and below a minimum of 15 %, worked out by hand.
void TestMarges::marquesDeLEcran()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    ecrireParametres("[Marge]\r\nMini=15\r\n");
    auto fiche = ouvrir(c, devisMarges(c));
    TFicheModeNormal &f = *fiche;
    QCOMPARE(f.MargeMini(), mini(15));

    // Lines of the window: 35 / 150 = 23,3 %; 15 / 100 = 15 % (at the minimum); 10 / 120 =
    // 8,3 % (below); no installer, no rate: its own mark.
    QCOMPARE(marques(f.ui->lvCategorie), (QStringList{QString(), QString(), alerte("8,3", "15"),
                                                      QStringLiteral("Prix d'achat manquant")}));
    QCOMPARE(marge(f.ui->lblMargeTarif, f.ui->lblAlerteMargeTarif), QStringLiteral("23,3 %"));
    selectionnerTarif(f, 1);
    QCOMPARE(marge(f.ui->lblMargeTarif, f.ui->lblAlerteMargeTarif), QStringLiteral("15,0 %"));
    selectionnerTarif(f, 2);
    QCOMPARE(marge(f.ui->lblMargeTarif, f.ui->lblAlerteMargeTarif),
             QStringLiteral("8,3 % | ") + alerte("8,3", "15"));
    QCOMPARE(f.ui->lblAlerteMargeTarif->accessibleName(),
             QStringLiteral("Marge inférieure à la marge mini"));
    CapturerFenetre(f, QStringLiteral("TFicheModeNormal_marges"));
    selectionnerTarif(f, 3);
    QCOMPARE(marge(f.ui->lblMargeTarif, f.ui->lblAlerteMargeTarif), QString());

    // The window, on its lines that have a purchase price: bought 150 + 100 + 120 = 370, sold
    // 185 + 115 + 130 = 430; 60 / 370 = 16,2 % (the 380 of the line without installer would
    // make it 440 / 370 = 118,9 %). The door: bought 273,50 + 37,00 = 310,50, sold 300 + 64 =
    // 364; 53,50 / 310,50 = 17,2 %, although its line alone is at 26,50 / 273,50 = 9,7 %.
    QCOMPARE(marques(f.ui->lvListe),
             (QStringList{QStringLiteral("1 ligne : Prix d'achat manquant"), QString()}));
    QCOMPARE(marge(f.ui->lblMargeMenuiserie, f.ui->lblAlerteMargeMenuiserie),
             QStringLiteral("16,2 %"));
    QCOMPARE(f.ui->lblMargeMenuiserie->toolTip(),
             QStringLiteral("Marge calculée sur les lignes qui ont un prix d'achat. Une ligne "
                            "sans prix d'achat est laissée de côté."));
    // The quote (2 windows, 1 door) on the same lines: bought 2 × 370 + 310,50 = 1050,50, sold
    // 2 × 430 + 364 = 1224, the 45,00 of delivery aside; 173,50 / 1050,50 = 16,5 % (88,9 % with
    // the lines without purchase price). Its totals count every line: 2 × 810 + 364 + 45.
    QCOMPARE(f.ui->lblTotalHt->text(), QStringLiteral("2029,00"));
    QCOMPARE(marge(f.ui->lblMargeDevis, f.ui->lblAlerteMargeDevis), QStringLiteral("16,5 %"));
    QCOMPARE(f.ui->lblMargeDevis->toolTip(),
             QStringLiteral("Marge calculée sur les lignes qui ont un prix d'achat. Une ligne "
                            "sans prix d'achat est laissée de côté."));

    // The door: its line below, the door itself above.
    QTest::mouseClick(f.ui->btnSuivant, Qt::LeftButton);
    QCOMPARE(marques(f.ui->lvCategorie), QStringList{alerte("9,7", "15")});
    QCOMPARE(marge(f.ui->lblMargeTarif, f.ui->lblAlerteMargeTarif),
             QStringLiteral("9,7 % | ") + alerte("9,7", "15"));
    QCOMPARE(marge(f.ui->lblMargeMenuiserie, f.ui->lblAlerteMargeMenuiserie),
             QStringLiteral("17,2 %"));
}

// Every command that changes an amount shows the margins again.
void TestMarges::commandesRafraichissentLesMarques()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    ecrireParametres("[Marge]\r\nMini=15\r\n");
    auto fiche = ouvrir(c, devisMarges(c));
    TFicheModeNormal &f = *fiche;

    // Removing the line without installer: the window bought 370, sold 430; 60 / 370 = 16,2 %.
    // The quote: bought 2 × 370 + 310,50 = 1050,50, sold 2 × 430 + 364 = 1224; 173,50 / 1050,50
    // = 16,5 %.
    selectionnerTarif(f, 3);
    QTest::mouseClick(f.ui->btnSupprimer, Qt::LeftButton);
    QCOMPARE(marge(f.ui->lblMargeMenuiserie, f.ui->lblAlerteMargeMenuiserie),
             QStringLiteral("16,2 %"));
    QCOMPARE(marge(f.ui->lblMargeDevis, f.ui->lblAlerteMargeDevis), QStringLiteral("16,5 %"));
    // The line shown now is the one above it, at 8,3 %.
    QCOMPARE(marge(f.ui->lblMargeTarif, f.ui->lblAlerteMargeTarif),
             QStringLiteral("8,3 % | ") + alerte("8,3", "15"));

    // The door's screws left out: the door bought 273,50, sold 300; 9,7 %, below. The quote:
    // bought 2 × 370 + 273,50 = 1013,50, sold 2 × 430 + 300 = 1160; 146,50 / 1013,50 = 14,5 %,
    // below (the delivery would have lifted it to 191,50 / 1013,50 = 18,9 %).
    QTest::mouseClick(f.ui->btnSuivant, Qt::LeftButton);
    QTest::mouseClick(f.ui->cbQuincaillerie, Qt::LeftButton);
    QVERIFY(!f.Menuiseries()[1].tarifs()[0].quincaillerie_incluse());
    QCOMPARE(marge(f.ui->lblMargeMenuiserie, f.ui->lblAlerteMargeMenuiserie),
             QStringLiteral("9,7 % | ") + alerte("9,7", "15"));
    QCOMPARE(marques(f.ui->lvListe), (QStringList{QString(), alerte("9,7", "15")}));
    QCOMPARE(marge(f.ui->lblMargeDevis, f.ui->lblAlerteMargeDevis),
             QStringLiteral("14,5 % | ") + alerte("14,5", "15"));

    // Duplicated: two such lines, the rate stays; the quote bought 740 + 547 = 1287, sold
    // 860 + 600 = 1460; 173 / 1287 = 13,4 %.
    QTest::mouseClick(f.ui->btnDupliquer, Qt::LeftButton);
    QCOMPARE(marques(f.ui->lvCategorie), QStringList(2, alerte("9,7", "15")));
    QCOMPARE(marge(f.ui->lblMargeDevis, f.ui->lblAlerteMargeDevis),
             QStringLiteral("13,4 % | ") + alerte("13,4", "15"));
    CapturerFenetre(f, QStringLiteral("TFicheModeNormal_marges_devis"));

    // Lefèvre for the door's second line: 266,00 (tariff 122); 34 / 266 = 12,8 %, still below.
    // The door bought 273,50 + 266 = 539,50, sold 600; 60,50 / 539,50 = 11,2 %.
    utilisateur.piloterDialogue(QStringLiteral("TFichePoseurChoix"), [](QDialog &d) {
        auto &choix = static_cast<TFichePoseurChoix &>(d);
        SelectionnerTexte(*choix.ui->lvListe, QStringLiteral("P001"));
        choix.lvListeClick();
        return choix.result();
    });
    QTest::mouseClick(f.ui->btnPoseur, Qt::LeftButton);
    QCOMPARE(marques(f.ui->lvCategorie), (QStringList{alerte("9,7", "15"), alerte("12,8", "15")}));
    QCOMPARE(f.Menuiseries()[1].tarifs()[1].poseur_prix(), 266.0);
    QCOMPARE(marge(f.ui->lblMargeTarif, f.ui->lblAlerteMargeTarif),
             QStringLiteral("12,8 % | ") + alerte("12,8", "15"));
    QCOMPARE(marge(f.ui->lblMargeMenuiserie, f.ui->lblAlerteMargeMenuiserie),
             QStringLiteral("11,2 % | ") + alerte("11,2", "15"));

    // The catalogue's prices: the window's lines at 185 / 129,50, 145 / 101,50 and 185 / 129,50
    // (42,9 % each), the door's at 380 bought 273,50 (Garnier) and 266 (Lefèvre): 38,9 % and
    // 42,9 %. Nothing is below; the quote bought 2 × 360,50 + 539,50 = 1260,50, sold 2 × 515 +
    // 760 = 1790; 529,50 / 1260,50 = 42,0 %.
    ActualisationAppliquee(utilisateur);
    QTest::mouseClick(f.ui->btnActualiser, Qt::LeftButton);
    QCOMPARE(marques(f.ui->lvCategorie), (QStringList{QString(), QString()}));
    QCOMPARE(marques(f.ui->lvListe), (QStringList{QString(), QString()}));
    QCOMPARE(marge(f.ui->lblMargeDevis, f.ui->lblAlerteMargeDevis), QStringLiteral("42,0 %"));

    // Back to the window: its first line's rate, 55,50 / 129,50 = 42,9 %.
    QTest::mouseClick(f.ui->btnPrecedent, Qt::LeftButton);
    QCOMPARE(marge(f.ui->lblMargeTarif, f.ui->lblAlerteMargeTarif), QStringLiteral("42,9 %"));
    QCOMPARE(marques(f.ui->lvCategorie), QStringList(3, QString()));
}

// The margins only inform: what "Valider" writes is the same with a minimum as without one.
void TestMarges::fichierDEchangeInchange()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    QByteArray ecrits[2];
    for (int avecMini = 0; avecMini < 2; ++avecMini) {
        if (avecMini)
            ecrireParametres("[Marge]\r\nMini=15\r\n");
        const QString fichier = devisMarges(c, QStringLiteral("devis%1.xml").arg(avecMini));
        auto fiche = ouvrir(c, fichier);
        selectionnerTarif(*fiche, 2);
        QTest::mouseClick(fiche->ui->btnDupliquer, Qt::LeftButton);
        QCOMPARE(fiche->ui->lblAlerteMargeTarif->isHidden(), !avecMini);
        // A line has no installer, and some fall below the minimum margin when there is one: the
        // check says so first, and is passed.
        QStringList constats;
        VerificationPassee(utilisateur, &constats);
        QTest::mouseClick(fiche->ui->btnValider, Qt::LeftButton);
        // The margins are said only with a minimum: 1 finding without, 4 with.
        QCOMPARE(constats.size(), avecMini ? 4 : 1);
        QVERIFY(constats.contains(QStringLiteral("C|Ligne 121|Pas de poseur")));
        QCOMPARE(fiche->result(), int(QDialog::Accepted));
        ecrits[avecMini] = LireFichier(fichier);
    }
    QVERIFY(ecrits[0].contains("<tarif "));
    QCOMPARE(ecrits[1], ecrits[0]);
}

ORVANE_TEST_MAIN(TestMarges)
#include "test_marges.moc"
