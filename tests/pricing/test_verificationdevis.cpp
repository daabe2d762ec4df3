// What "Valider" looks for before writing the quote, and the window that shows it.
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
#include "platform/Interactions.h"
#include "platform/TexteWindows.h"
#include "pricing/TFicheVerificationDevis.h"
#include "pricing/VerificationDevis.h"

#include "ui_TFicheModeNormal.h"
#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"
#include "ui_TFicheVerificationDevis.h"

#include <QFile>
#include <QTableView>

#include <optional>

namespace {
// Rows of the catalogue's tariffs, as "(IdTarif, IdPose, IdCategorie, IdPoseur, Prix)".
void tarifs(CatalogueTemporaire &c, const char *lignes)
{
    c.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) "
                              "VALUES ") +
               QString::fromLatin1(lignes));
}

// One line of an item: its tariff, sale price, installer and his price, VAT type (-1: none).
struct Ligne {
    const char *tarif = "10";
    double prix = 100;
    const char *poseur = "5";
    double achat = 60;
    int typeTva = 3;
};

struct Devis {
    TPoseLivraison pose;
    TMenuiseries menuiseries;
    TQuincailleries globales;

    // An item coded code with these lines, the lines labelled "Pose 1", "Pose 2"...
    void ajouter(const char *code, std::initializer_list<Ligne> lignes)
    {
        TMenuiserie &m = menuiseries.Ajouter();
        m.setCode(QString::fromLatin1(code));
        m.setQuantite(1);
        for (const Ligne &ligne : lignes) {
            TTarif &t = m.tarifs().Ajouter();
            t.setId(QString::fromLatin1(ligne.tarif));
            t.setLibelle(QStringLiteral("Pose %1").arg(m.tarifs().Count()));
            t.setPrix(ligne.prix);
            t.setPoseur_id(QString::fromLatin1(ligne.poseur));
            t.setPoseur_prix(ligne.achat);
            if (ligne.typeTva >= 0)
                t.tva().Copier(TTva(ligne.typeTva, QStringLiteral("TVA 20 %"), 20));
        }
    }
    QString document() const { return ConstruireDocumentSortie(pose, true, globales, menuiseries); }
};

// "menuiserie/ligne|item|line|what", a finding a text.
QStringList textes(const QVector<TConstatDevis> &constats)
{
    QStringList resultat;
    for (const TConstatDevis &c : constats)
        resultat << QStringLiteral("%1/%2|%3|%4|%5")
                        .arg(c.menuiserie)
                        .arg(c.tarif)
                        .arg(c.designation, c.ligne, c.quoi);
    return resultat;
}

// Where the check sends the user back to, when he asks for it.
struct Retour {
    int menuiserie = -1;
    int tarif = -1;
};

// "Valider" as the pricing screen runs it: the check first; the file is written when it finds
// nothing, or on "Valider quand même". A row chosen in the window gives where to go back to.
std::optional<Retour> valider(TDMPose &dm, const Devis &d, const QString &fichier,
                              const std::optional<double> &margeMini)
{
    const QVector<TConstatDevis> constats = VerifierDevis(dm, d.menuiseries, margeMini);
    if (!constats.isEmpty()) {
        TFicheVerificationDevis fiche(constats);
        if (ExecuterModal(fiche) != QDialog::Accepted) {
            if (fiche.AllerAuConstat())
                return Retour{fiche.MenuiserieChoisie(), fiche.TarifChoisi()};
            return std::nullopt;
        }
    }
    EcrireFichierEchange(fichier, fichier + QStringLiteral(".archive"), d.pose, true, d.globales,
                         d.menuiseries);
    return std::nullopt;
}

// The quote of the check's window: F001 without any line, F002 with a line without installer.
void devisAVerifier(Devis &d)
{
    d.ajouter("F001", {});
    d.ajouter("F002", {Ligne{"10", 100, "", 0}});
}

QByteArray contenu(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Double-clicks the row of the list, as the user does.
void doubleCliquer(QTableView &vue, int rangee)
{
    const QPoint centre = vue.visualRect(vue.model()->index(rangee, 0)).center();
    QTest::mouseClick(vue.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(vue.viewport(), Qt::LeftButton, {}, centre);
}
} // namespace

Q_DECLARE_METATYPE(Ligne)

class TestVerificationDevis : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void constats_data();
    void constats();
    void plusieursMenuiseries();
    void revenirOuValiderQuandMeme_data();
    void revenirOuValiderQuandMeme();
    void allerALaLigne_data();
    void allerALaLigne();
    void ligneSansTvaNeSeValidePas();
    void surLEcran();
    void catalogueIllisible();
    void devisEnOrdreSansFenetre();

private:
    UtilisateurScripte utilisateur;
};

void TestVerificationDevis::constats_data()
{
    QTest::addColumn<Ligne>("ligne");
    QTest::addColumn<double>("margeMini"); // -1: none
    QTest::addColumn<QStringList>("attendus");
    QTest::addColumn<bool>("bloquant");

    // General tariff 10 at 100, sold 100, bought 60: (100 - 60) / 60 = 66,7 % of margin.
    QTest::newRow("ligne en ordre") << Ligne{} << 15.0 << QStringList() << false;
    QTest::newRow("sans poseur") << Ligne{"10", 100, "", 0} << 15.0
                                 << QStringList{QStringLiteral("0/0|F001|Pose 1|Pas de poseur")}
                                 << false;
    QTest::newRow("poseur sans prix")
        << Ligne{"10", 100, "5", 0} << 15.0
        << QStringList{QStringLiteral("0/0|F001|Pose 1|Pas de prix d'achat")} << false;
    QTest::newRow("sans TVA") << Ligne{"10", 100, "5", 60, -1} << 15.0
                              << QStringList{QStringLiteral("0/0|F001|Pose 1|Pas de taux de TVA")}
                              << true;
    // Sold 0 against 60: the margin's -100 % is not said besides.
    QTest::newRow("prix de vente nul")
        << Ligne{"10", 0} << 15.0
        << QStringList{QStringLiteral("0/0|F001|Pose 1|Prix de vente à 0,00")} << false;
    // (65 - 60) / 60 = 8,33 %.
    QTest::newRow("marge insuffisante")
        << Ligne{"10", 65} << 15.0
        << QStringList{QStringLiteral(
               "0/0|F001|Pose 1|Marge 8,3 % inférieure à la marge mini de 15 %")}
        << false;
    // (69 - 60) / 60 = 15 %: at the minimum is not below.
    QTest::newRow("à la marge mini") << Ligne{"10", 69} << 15.0 << QStringList() << false;
    QTest::newRow("sans marge mini") << Ligne{"10", 65} << -1.0 << QStringList() << false;
    QTest::newRow("tarif supprimé")
        << Ligne{"99"} << 15.0
        << QStringList{QStringLiteral("0/0|F001|Pose 1|Tarif supprimé du catalogue")} << false;
    QTest::newRow("identifiant illisible")
        << Ligne{"abc"} << 15.0
        << QStringList{QStringLiteral("0/0|F001|Pose 1|Tarif supprimé du catalogue")} << false;
    QTest::newRow("tout à la fois")
        << Ligne{"99", 0, "", 0, -1} << 15.0
        << QStringList{QStringLiteral("0/0|F001|Pose 1|Tarif supprimé du catalogue"),
                       QStringLiteral("0/0|F001|Pose 1|Pas de poseur"),
                       QStringLiteral("0/0|F001|Pose 1|Pas de taux de TVA"),
                       QStringLiteral("0/0|F001|Pose 1|Prix de vente à 0,00")}
        << true;
}

void TestVerificationDevis::constats()
{
    QFETCH(Ligne, ligne);
    QFETCH(double, margeMini);
    QFETCH(QStringList, attendus);
    QFETCH(bool, bloquant);

    CatalogueTemporaire c;
    tarifs(c, "(10, 1, 1, 0, 100), (11, 1, 1, 5, 60)");
    Devis d;
    d.ajouter("F001", {ligne});
    const QVector<TConstatDevis> constats = VerifierDevis(
        c.dm, d.menuiseries, margeMini < 0 ? std::nullopt : std::optional<double>(margeMini));
    QCOMPARE(textes(constats), attendus);
    QCOMPARE(ConstatsBloquants(constats), bloquant);
}

// Each finding names its own item and line, in the quote's order.
void TestVerificationDevis::plusieursMenuiseries()
{
    CatalogueTemporaire c;
    tarifs(c, "(10, 1, 1, 0, 100), (13, 1, 2, 0, 150)");
    Devis d;
    d.ajouter("F001", {Ligne{}, Ligne{"13", 150, "5", 0}});
    d.ajouter("", {});
    d.ajouter("F003", {Ligne{"10", 100, ""}, Ligne{}, Ligne{"12"}});
    QCOMPARE(textes(VerifierDevis(c.dm, d.menuiseries, std::nullopt)),
             (QStringList{QStringLiteral("0/1|F001|Pose 2|Pas de prix d'achat"),
                          QStringLiteral("1/-1|n° 2||Aucune ligne de pose"),
                          QStringLiteral("2/0|F003|Pose 1|Pas de poseur"),
                          QStringLiteral("2/2|F003|Pose 3|Tarif supprimé du catalogue")}));
}

// The quote of an item without lines and a line without installer shows the check: "Revenir au
// devis" (its button, Enter on the window, or Escape) writes nothing; "Valider quand même"
// writes the very file a validation without the check writes.
void TestVerificationDevis::revenirOuValiderQuandMeme_data()
{
    QTest::addColumn<QString>("geste");
    QTest::addColumn<bool>("ecrit");

    QTest::newRow("Revenir au devis") << QStringLiteral("revenir") << false;
    QTest::newRow("Entrée") << QStringLiteral("entree") << false;
    QTest::newRow("Échap") << QStringLiteral("echap") << false;
    QTest::newRow("Valider quand même") << QStringLiteral("valider") << true;
}

void TestVerificationDevis::revenirOuValiderQuandMeme()
{
    QFETCH(QString, geste);
    QFETCH(bool, ecrit);

    CatalogueTemporaire c;
    tarifs(c, "(10, 1, 1, 0, 100)");
    Devis d;
    devisAVerifier(d);
    const QString fichier = c.dossier() + QStringLiteral("devis.xml");
    const QByteArray avant = QByteArrayLiteral("<Orvane/>");
    EcrireFichierTexte(fichier, QString::fromLatin1(avant));
    // What a validation without the check writes.
    const QString aujourdhui = c.dossier() + QStringLiteral("aujourdhui.xml");
    EcrireFichierEchange(aujourdhui, aujourdhui + QStringLiteral(".archive"), d.pose, true,
                         d.globales, d.menuiseries);

    QStringList lignes;
    utilisateur.piloterDialogue(QStringLiteral("TFicheVerificationDevis"), [&](QDialog &dialogue) {
        auto &fiche = static_cast<TFicheVerificationDevis &>(dialogue);
        fiche.show();
        // As the list shows them.
        const QAbstractItemModel &modele = *fiche.ui->lvConstats->model();
        for (int r = 0; r < modele.rowCount(); ++r) {
            QStringList cellules;
            for (int colonne = 0; colonne < modele.columnCount(); ++colonne)
                cellules << modele.index(r, colonne).data().toString();
            lignes << cellules.join(u'|');
        }
        if (geste == QStringLiteral("revenir"))
            QTest::mouseClick(fiche.ui->btnRevenir, Qt::LeftButton);
        else if (geste == QStringLiteral("entree"))
            QTest::keyClick(&fiche, Qt::Key_Return);
        else if (geste == QStringLiteral("echap"))
            QTest::keyClick(&fiche, Qt::Key_Escape);
        else
            QTest::mouseClick(fiche.ui->btnValiderQuandMeme, Qt::LeftButton);
        return fiche.result();
    });
    QVERIFY(!valider(c.dm, d, fichier, 15.0));
    QCOMPARE(lignes, (QStringList{QStringLiteral("F001||Aucune ligne de pose"),
                                  QStringLiteral("F002|Pose 1|Pas de poseur")}));
    QCOMPARE(contenu(fichier), ecrit ? contenu(aujourdhui) : avant);
}

// A double click or Enter on a finding closes the window without writing, and says where to go:
// the item, and its line (-1 for the item itself).
void TestVerificationDevis::allerALaLigne_data()
{
    QTest::addColumn<bool>("souris");
    QTest::addColumn<int>("rangee");
    QTest::addColumn<int>("menuiserie");
    QTest::addColumn<int>("tarif");

    QTest::newRow("double clic sur la ligne") << true << 1 << 1 << 0;
    QTest::newRow("double clic sur la menuiserie") << true << 0 << 0 << -1;
    QTest::newRow("Entrée sur la ligne") << false << 1 << 1 << 0;
}

void TestVerificationDevis::allerALaLigne()
{
    QFETCH(bool, souris);
    QFETCH(int, rangee);
    QFETCH(int, menuiserie);
    QFETCH(int, tarif);

    CatalogueTemporaire c;
    tarifs(c, "(10, 1, 1, 0, 100)");
    Devis d;
    devisAVerifier(d);
    const QString fichier = c.dossier() + QStringLiteral("devis.xml");
    utilisateur.piloterDialogue(QStringLiteral("TFicheVerificationDevis"), [&](QDialog &dialogue) {
        auto &fiche = static_cast<TFicheVerificationDevis &>(dialogue);
        fiche.show();
        QTableView &vue = *fiche.ui->lvConstats;
        if (souris) {
            doubleCliquer(vue, rangee);
        } else {
            vue.setCurrentIndex(vue.model()->index(rangee, 0));
            QTest::keyClick(&vue, Qt::Key_Return);
        }
        return fiche.result();
    });
    const std::optional<Retour> retour = valider(c.dm, d, fichier, 15.0);
    QVERIFY(retour);
    QCOMPARE(retour->menuiserie, menuiserie);
    QCOMPARE(retour->tarif, tarif);
    QVERIFY(!QFile::exists(fichier));
}

// A line without VAT is never written: the window does not offer to validate anyway, and says
// why.
void TestVerificationDevis::ligneSansTvaNeSeValidePas()
{
    CatalogueTemporaire c;
    tarifs(c, "(10, 1, 1, 0, 100)");
    Devis d;
    devisAVerifier(d);
    d.ajouter("F003", {Ligne{"10", 100, "5", 60, -1}});
    TFicheVerificationDevis fiche(VerifierDevis(c.dm, d.menuiseries, std::nullopt));
    fiche.show();
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Vérification du devis"));
    QVERIFY(fiche.ui->btnRevenir->isDefault());
    QVERIFY(!fiche.ui->btnValiderQuandMeme->isEnabled());
    QVERIFY(fiche.ui->lblBloquant->isVisible());
    QCOMPARE(fiche.ui->lblBloquant->text(),
             QStringLiteral("Le devis ne peut pas être validé tant qu'une ligne n'a pas de taux de "
                            "TVA."));
    CapturerFenetre(fiche, QStringLiteral("TFicheVerificationDevis-tva"));
    QStringList sansNom;
    for (const QWidget *controle : fiche.findChildren<QWidget *>())
        if (controle->focusPolicy() != Qt::NoFocus && controle->accessibleName().isEmpty())
            sansNom << controle->objectName();
    QCOMPARE(sansNom, QStringList());
}

// A quote with nothing to say is written at once, the check's window never shown; the check
// itself leaves the quote as it was.
void TestVerificationDevis::devisEnOrdreSansFenetre()
{
    CatalogueTemporaire c;
    tarifs(c, "(10, 1, 1, 0, 100)");
    Devis d;
    d.ajouter("F001", {Ligne{}, Ligne{}});
    const QString document = d.document();
    const QString fichier = c.dossier() + QStringLiteral("devis.xml");
    QVERIFY(!valider(c.dm, d, fichier, 15.0));
    QVERIFY(QFile::exists(fichier));
    QCOMPARE(d.document(), document);

    // The capture of the usual window: the item without lines and the line without installer.
    Devis aVerifier;
    devisAVerifier(aVerifier);
    TFicheVerificationDevis fiche(VerifierDevis(c.dm, aVerifier.menuiseries, std::nullopt));
    fiche.show();
    QVERIFY(fiche.ui->btnValiderQuandMeme->isEnabled());
    QVERIFY(!fiche.ui->lblBloquant->isVisible());
    CapturerFenetre(fiche, QStringLiteral("TFicheVerificationDevis"));
}

// On the pricing screen: an item without lines and a line without installer stop "Valider" at
// the check; a double click on the line goes back to it and writes nothing; "Valider quand même"
// then writes what the screen would have written without the check.
void TestVerificationDevis::surLEcran()
{
    CatalogueTemporaire c;
    tarifs(c, "(10, 1, 1, 0, 100)");
    const QString fichier = ecrireDevis(
        c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"), QString(), 3,
                                  QStringLiteral("20")) +
                         QStringLiteral("<menuiseries>") + menuiserie(QStringLiteral("Un"), SansCode) +
                         menuiserie(QStringLiteral("Deux"), SansCode,
                                    ligneTarifPosee(QStringLiteral("10"), QStringLiteral("100"))) +
                         QStringLiteral("</menuiseries>"));
    auto ecran = OuvrirEcran(c, fichier);
    QCOMPARE(ecran->Menuiseries()[0].tarifs().Count(), 0);
    QCOMPARE(ecran->Menuiseries()[1].tarifs().Count(), 1);
    const QByteArray avant = contenu(fichier);

    QStringList lignes;
    utilisateur.piloterDialogue(QStringLiteral("TFicheVerificationDevis"), [&](QDialog &d) {
        auto &fiche = static_cast<TFicheVerificationDevis &>(d);
        fiche.show();
        lignes = RangeesDuDialogue(d);
        doubleCliquer(*fiche.ui->lvConstats, 1);
        return fiche.result();
    });
    QTest::mouseClick(ecran->ui->btnValider, Qt::LeftButton);
    QCOMPARE(lignes, (QStringList{QStringLiteral("C||Aucune ligne de pose"),
                                  QStringLiteral("C|Ligne 10|Pas de poseur")}));
    QCOMPARE(contenu(fichier), avant);
    QCOMPARE(ecran->Controleur().IndexMenuiserieCourante(), 1);
    QCOMPARE(ecran->Controleur().IndexTarifCourant(), 0);

    // What a validation without the check writes.
    const QString aujourdhui = c.dossier() + QStringLiteral("aujourdhui.xml");
    EcrireFichierEchange(aujourdhui, aujourdhui + QStringLiteral(".archive"), ecran->PoseDevis(),
                         ecran->Controleur().PriseDeCote(), ecran->QuincailleriesGlobales(),
                         ecran->Menuiseries());
    VerificationPassee(utilisateur);
    QTest::mouseClick(ecran->ui->btnValider, Qt::LeftButton);
    QCOMPARE(ecran->result(), int(QDialog::Accepted));
    QCOMPARE(contenu(fichier), contenu(aujourdhui));
}

// A catalogue that cannot be read (here its tariffs' table gone) never keeps the quote from being
// saved: the check says the tariffs were not looked for, lists the rest, and "Valider quand
// même" writes.
void TestVerificationDevis::catalogueIllisible()
{
    CatalogueTemporaire c;
    tarifs(c, "(10, 1, 1, 0, 100)");
    const QString fichier = ecrireDevis(
        c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"), QString(), 3,
                                  QStringLiteral("20")) +
                         QStringLiteral("<menuiseries>") +
                         menuiserie(QStringLiteral("Deux"), SansCode,
                                    ligneTarifPosee(QStringLiteral("10"), QStringLiteral("100"))) +
                         QStringLiteral("</menuiseries>"));
    auto ecran = OuvrirEcran(c, fichier);
    const QByteArray avant = contenu(fichier);
    c.executer(QStringLiteral("DROP TABLE Tarif"));
    QStringList lignes;
    VerificationPassee(utilisateur, &lignes);
    QTest::mouseClick(ecran->ui->btnValider, Qt::LeftButton);
    QCOMPARE(lignes, (QStringList{QStringLiteral("||Le catalogue n'a pas pu être lu : les tarifs "
                                                 "supprimés du catalogue n'ont pas été recherchés"),
                                  QStringLiteral("C|Ligne 10|Pas de poseur")}));
    QCOMPARE(ecran->result(), int(QDialog::Accepted));
    QVERIFY(contenu(fichier) != avant);
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
}

ORVANE_TEST_MAIN(TestVerificationDevis)
#include "test_verificationdevis.moc"
