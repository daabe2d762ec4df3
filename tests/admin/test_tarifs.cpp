#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheAdministration.h"
#include "admin/TFicheCopieTarifs.h"
#include "admin/TFicheTarifListe.h"
#include "admin/TarifsCatalogue.h"
#include "catalogue/TObjectCode.h"
#include "platform/TexteWindows.h"

#include "ui_TFicheAdministration.h"
#include "ui_TFicheCopieTarifs.h"
#include "ui_TFicheTarifListe.h"

#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {
// Types: 1 "Fenêtre", 2 "Volet roulant". Categories: 10 "PVC" and 11 "" of type 1, 12
// 'Zinc "premium"' and 14 "Bois" of type 2, 13 "orpheline" of a type that is gone (never listed).
// Installation types: 1 "Dépose et pose", 2 "Pose en neuf". Installers: 5 "Lefèvre Pose",
// 6 "Atelier Garnier".
// Tariffs of the general tariff of installation type 1: 1 (category 10, 185), 3 (12, NULL),
// 4 and 5 (both 14: 99,5 then 1234,5), 7 (13, 50). Tariff 2 is installer 5's (10, 130), 6 is
// installation type 2's general one (10, 160).
void remplirCatalogue(CatalogueTemporaire &c)
{
    const char *const instructions[] = {
        "INSERT INTO CategorieType (IdCategorieType, Libelle, KestrovaLibelle, MotsClefs) VALUES "
        "(1, 'Fenêtre', '10101', ''), (2, 'Volet roulant', '10300', '')",
        "INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) VALUES (10, 'PVC', 1), "
        "(11, '', 1), (12, 'Zinc \"premium\"', 2), (13, 'orpheline', 99), (14, 'Bois', 2)",
        "INSERT INTO Pose (IdPose, Libelle, CodeExport, Livraison, LivraisonCompliquee, "
        "Autorisation, Manutention, TypeTva) VALUES (1, 'Dépose et pose', 'DEP', 0, 0, 0, 0, 1), "
        "(2, 'Pose en neuf', 'NEUF', 0, 0, 0, 0, 1)",
        "INSERT INTO Poseur (IdPoseur, Code, Nom) VALUES (5, 'P001', 'Lefèvre Pose'), "
        "(6, 'P002', 'Atelier Garnier')",
        "INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) VALUES "
        "(1, 1, 10, 0, 185), (2, 1, 10, 5, 130), (3, 1, 12, 0, NULL), (4, 1, 14, 0, 99.5), "
        "(5, 1, 14, 0, 1234.5), (6, 2, 10, 0, 160), (7, 1, 13, 0, 50)",
    };
    for (const char *instruction : instructions)
        c.executer(QString::fromUtf8(instruction));
}

// The small catalogue above, in a temporary file.
class CatalogueTarifs : public CatalogueTemporaire {
public:
    CatalogueTarifs() { remplirCatalogue(*this); }
};

// The grid shown on it, as the hub opens it.
struct GrilleOuverte {
    GrilleOuverte() { fiche.show(); }
    CatalogueTarifs catalogue;
    TFicheTarifListe fiche{catalogue.dm};
};

const QString sqlTarifs = QStringLiteral(
    "SELECT IdTarif, IdPose, IdCategorie, IdPoseur, Prix FROM Tarif ORDER BY IdTarif");

// The tariffs of one pair, without their identifiers: "category|price", by category and price.
QStringList tarifsDe(CatalogueTemporaire &c, int idPose, int idPoseur)
{
    return c.lignes(QStringLiteral("SELECT IdCategorie, Prix FROM Tarif WHERE IdPose = %1 AND "
                                   "IdPoseur = %2 ORDER BY IdCategorie, Prix")
                        .arg(idPose)
                        .arg(idPoseur));
}

// The grid as a test reads it, in the order shown: "IdCategorie|label|price" a row.
QStringList grille(const TFicheTarifListe &fiche)
{
    return LignesDeListe(*fiche.ui->sgListe);
}

// Each entry of a combo box as "code|text".
QStringList entrees(const QComboBox *combo)
{
    QStringList resultat;
    for (int i = 0; i < combo->count(); ++i)
        resultat << CodeSelectionne(combo, i) + u'|' + combo->itemText(i);
    return resultat;
}

void choisir(QComboBox *combo, const QString &texte)
{
    const int index = combo->findText(texte, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(texte));
    combo->setCurrentIndex(index);
}

// Types a price in the grid's price column, as the user does.
void saisirPrix(TFicheTarifListe &fiche, int rangee, const QString &texte)
{
    SaisirDansCellule(*fiche.ui->sgListe, rangee, 1, texte);
}

const QStringList tarifsInitiaux = {
    QStringLiteral("1|1|10|0|185"), QStringLiteral("2|1|10|5|130"), QStringLiteral("3|1|12|0|"),
    QStringLiteral("4|1|14|0|99,5"), QStringLiteral("5|1|14|0|1234,5"),
    QStringLiteral("6|2|10|0|160"),  QStringLiteral("7|1|13|0|50")};

const QString questionEnregistrer = QStringLiteral("Enregistrer les modifications des tarifs ?");

const QStringList grilleGeneralePose1 = {QStringLiteral("11|Fenêtre|"),
                                         QStringLiteral("10|Fenêtre PVC|185"),
                                         QStringLiteral("14|Volet roulant Bois|1234,5"),
                                         QStringLiteral("12|Volet roulant Zinc \"premium\"|")};

// A device that takes limite bytes, then refuses every write (a full disk).
class SortieLimitee : public QBuffer {
public:
    explicit SortieLimitee(qint64 limite)
        : m_limite(limite)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 writeData(const char *donnees, qint64 taille) override
    {
        if (size() + taille > m_limite)
            return -1;
        return QBuffer::writeData(donnees, taille);
    }

private:
    qint64 m_limite;
};

// The export of the general tariff of installation type 1, byte by byte: Windows-1252 (é is
// 0xE9), every field quoted and followed by a semicolon, a double quote doubled, CR LF. Prices in
// fixed notation with two decimals and no group separator (1234,5 gives 1234,50).
const QByteArray entete = "\"IdPose\";\"Pose\";\"IdPoseur\";\"Poseur\";\"IdCategorieType\";"
                          "\"CategorieType\";\"IdCat\xE9gorie\";\"Cat\xE9gorie\";"
                          "\"Cat\xE9gorieLibelle\";\"Prix\";\r\n";
const QByteArray couple = "\"1\";\"D\xE9pose et pose\";\"0\";\"<Tarif g\xE9n\xE9ral de vente>\";";
const QByteArray ligne11 = couple + "\"1\";\"Fen\xEAtre\";\"11\";\"\";\"Fen\xEAtre\";\"\";\r\n";
const QByteArray ligne10 =
    couple + "\"1\";\"Fen\xEAtre\";\"10\";\"PVC\";\"Fen\xEAtre PVC\";\"185,00\";\r\n";
const QByteArray ligne14 =
    couple + "\"2\";\"Volet roulant\";\"14\";\"Bois\";\"Volet roulant Bois\";\"1234,50\";\r\n";
const QByteArray ligne12 = couple + "\"2\";\"Volet roulant\";\"12\";\"Zinc \"\"premium\"\"\";"
                                    "\"Volet roulant Zinc \"\"premium\"\"\";\"\";\r\n";
} // namespace

class TestTarifs : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void ouvertureSurLeTarifGeneral();
    void seulsLesPrixSeSaisissent();
    void sauvegarde();
    void deuxTarifsPourUneCategorie();
    void autrePosteEntreDeuxSauvegardes();
    void changementDeCoupleSauvegardeLePrecedent();
    void prixQuiNEstPasUnNombre_data();
    void prixQuiNEstPasUnNombre();
    void sauvegardeToutOuRien();
    void sansPoseNiCategorie();
    void exportation();
    void exportationEchouee();
    void ecritureRefusee_data();
    void ecritureRefusee();
    void copieDuTarifGeneralVersUnPoseur();
    void copieRefusee_data();
    void copieRefusee();
    void copieDUneSourceVide();
    void copieToutOuRien();
    void copieOuverteSurLeCoupleDeLaGrille();
    void hubOuvreLesTarifs();
    void captures();

private:
    UtilisateurScripte utilisateur;
};

// The window opens on the general tariff of the first installation type by label; every
// category of an existing type is listed, priced or not, by type label then label; a category
// without label shows its type's label alone; a NULL price shows empty. Closing it frees every
// code object.
void TestTarifs::ouvertureSurLeTarifGeneral()
{
    CatalogueTarifs catalogue;
    const int objetsAvant = NombreObjetsCode();
    {
        TFicheTarifListe fiche(catalogue.dm);
        QCOMPARE(fiche.windowTitle(), QStringLiteral("Liste des tarifs"));
        QCOMPARE(entrees(fiche.ui->cmbPose), (QStringList{QStringLiteral("1|Dépose et pose"),
                                                          QStringLiteral("2|Pose en neuf")}));
        QCOMPARE(
            entrees(fiche.ui->cmbPoseur),
            (QStringList{QStringLiteral("0|<Tarif général de vente>"),
                         QStringLiteral("6|Atelier Garnier"), QStringLiteral("5|Lefèvre Pose")}));
        QCOMPARE(fiche.ui->cmbPose->currentText(), QStringLiteral("Dépose et pose"));
        QCOMPARE(fiche.ui->cmbPoseur->currentText(), QStringLiteral("<Tarif général de vente>"));
        QCOMPARE(fiche.IdPose(), QStringLiteral("1"));
        QCOMPARE(fiche.IdPoseur(), QStringLiteral("0"));
        QCOMPARE(grille(fiche), grilleGeneralePose1);
        QCOMPARE(EntetesDeListe(*fiche.ui->sgListe),
                 (QStringList{QStringLiteral("Catégorie"), QStringLiteral("Prix")}));
        QVERIFY(fiche.ui->imgYes->isHidden());

        fiche.show();
        QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
        QVERIFY(!fiche.isVisible());
        QCOMPARE(NombreObjetsCode(), objetsAvant);
    }
    // Closing a grid left as loaded asks nothing and writes nothing.
    QCOMPARE(catalogue.lignes(sqlTarifs), tarifsInitiaux);
}

// A click on a category's label moves to its price; labels cannot be edited.
void TestTarifs::seulsLesPrixSeSaisissent()
{
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    QTableView *g = fiche.ui->sgListe;
    const QModelIndex categorie = g->model()->index(2, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(categorie).center());
    QCOMPARE(g->currentIndex().row(), 2);
    QCOMPARE(g->currentIndex().column(), 1);
    QVERIFY(!(categorie.flags() & Qt::ItemIsEditable));
    QVERIFY(g->model()->index(2, 1).flags() & Qt::ItemIsEditable);
    QVERIFY(!fiche.sgListeSelectCell(0));
    QVERIFY(fiche.sgListeSelectCell(1));
}

// "Sauvegarder": a typed price is inserted for the pair, an erased one deleted, a changed one
// updated (and the older tariff of its category deleted, so that it never shows again); the NULL
// price left as it was is not touched. The grid then shows the catalogue again, new identifiers
// included. The price still being typed counts; the keypad's point is a decimal mark.
void TestTarifs::sauvegarde()
{
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    saisirPrix(fiche, 0, QStringLiteral("45"));
    saisirPrix(fiche, 1, QString());
    saisirPrix(fiche, 2, QStringLiteral("1234.56"));
    QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);

    QCOMPARE(catalogue.lignes(sqlTarifs),
             (QStringList{QStringLiteral("2|1|10|5|130"), QStringLiteral("3|1|12|0|"),
                          QStringLiteral("5|1|14|0|1234,56"), QStringLiteral("6|2|10|0|160"),
                          QStringLiteral("7|1|13|0|50"), QStringLiteral("8|1|11|0|45")}));
    QCOMPARE(grille(fiche),
             (QStringList{QStringLiteral("11|Fenêtre|45"), QStringLiteral("10|Fenêtre PVC|"),
                          QStringLiteral("14|Volet roulant Bois|1234,56"),
                          QStringLiteral("12|Volet roulant Zinc \"premium\"|")}));
    QVERIFY(fiche.isVisible());

    // Saved again without a change: nothing is written, nothing is asked.
    const QStringList apres = catalogue.lignes(sqlTarifs);
    catalogue.executer(QStringLiteral("UPDATE Tarif SET Prix = 999 WHERE IdTarif = 5"));
    QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT Prix FROM Tarif WHERE IdTarif = 5")),
             QStringLiteral("999"));
    QCOMPARE(utilisateur.questionsPosees(), QStringList());
}

// Two tariffs of one pair for one category (an old catalogue): the higher IdTarif shows; a price
// saved keeps that one alone, and an erased price takes both, never bringing the older one back.
void TestTarifs::deuxTarifsPourUneCategorie()
{
    {
        GrilleOuverte ouverte;
        auto &[catalogue, fiche] = ouverte;
        QCOMPARE(grille(fiche).at(2), QStringLiteral("14|Volet roulant Bois|1234,5"));
        saisirPrix(fiche, 2, QStringLiteral("12,5"));
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        QCOMPARE(tarifsDe(catalogue, 1, 0).filter(QStringLiteral("14|")),
                 QStringList{QStringLiteral("14|12,5")});
        QCOMPARE(grille(fiche).at(2), QStringLiteral("14|Volet roulant Bois|12,5"));

        saisirPrix(fiche, 2, QString());
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        QCOMPARE(tarifsDe(catalogue, 1, 0).filter(QStringLiteral("14|")), QStringList());
        QCOMPARE(grille(fiche).at(2), QStringLiteral("14|Volet roulant Bois|"));
    }
    // Erased at once, both go.
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    saisirPrix(fiche, 2, QString());
    QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
    QCOMPARE(tarifsDe(catalogue, 1, 0).filter(QStringLiteral("14|")), QStringList());
    QCOMPARE(grille(fiche).at(2), QStringLiteral("14|Volet roulant Bois|"));
}

// Another workstation changes the pair's tariffs while the grid is open. The save writes only the
// prices typed here, so the other workstation's other prices stay; a price changed on both is
// never overwritten nor dropped silently: the user is asked, with the category and both prices,
// and his choice is kept. Read from a second connection, as the other workstation does.
void TestTarifs::autrePosteEntreDeuxSauvegardes()
{
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    TDMPose autre;
    autre.Orvane.SetParametres(catalogue.parametres());
    autre.Orvane.Open();
    auto ailleurs = [&](const QString &sql) {
        autre.qryExec.SetSQL(sql);
        autre.qryExec.ExecSQL();
    };
    ailleurs(QStringLiteral("UPDATE Tarif SET Prix = 200 WHERE IdTarif = 1"));
    ailleurs(QStringLiteral("DELETE FROM Tarif WHERE IdTarif = 5"));
    ailleurs(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) VALUES (1, "
                            "11, 0, 70)"));
    saisirPrix(fiche, 0, QStringLiteral("45"));   // category 11: none at the load, 70 elsewhere
    saisirPrix(fiche, 2, QStringLiteral("12,5")); // category 14: 1234,5 at the load, 99,5 now
    utilisateur.repondre(true);                   // 11: the price typed here
    utilisateur.repondre(false);                  // 14: the other workstation's
    QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
    QCOMPARE(utilisateur.questionsPosees(),
             (QStringList{
                 QStringLiteral("Le prix de la catégorie « Fenêtre » a été modifié sur un autre "
                                "poste depuis l'affichage de la grille.\nPrix enregistré par "
                                "l'autre poste : 70,00\nPrix saisi ici : 45,00\n\nEnregistrer le "
                                "prix saisi ici ? (Non garde celui de l'autre poste)"),
                 QStringLiteral("Le prix de la catégorie « Volet roulant Bois » a été modifié sur "
                                "un autre poste depuis l'affichage de la grille.\nPrix enregistré "
                                "par l'autre poste : 99,50\nPrix saisi ici : 12,50\n\nEnregistrer "
                                "le prix saisi ici ? (Non garde celui de l'autre poste)")}));
    // 10: the other workstation's 200, not typed here; 11: 45 chosen; 12 untouched; 14: 99,5
    // chosen.
    const QStringList attendus = {QStringLiteral("10|200"), QStringLiteral("11|45"),
                                  QStringLiteral("12|"), QStringLiteral("13|50"),
                                  QStringLiteral("14|99,5")};
    QCOMPARE(catalogue.lignesAilleurs(QStringLiteral(
                 "SELECT IdCategorie, Prix FROM Tarif WHERE IdPose = 1 AND IdPoseur = 0 ORDER BY "
                 "IdCategorie, Prix")),
             attendus);
    QCOMPARE(grille(fiche).at(2), QStringLiteral("14|Volet roulant Bois|99,5"));

    // The same price typed on both workstations is no conflict.
    ailleurs(QStringLiteral("UPDATE Tarif SET Prix = 300 WHERE IdTarif = 1"));
    saisirPrix(fiche, 1, QStringLiteral("300"));
    QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
    QCOMPARE(tarifsDe(catalogue, 1, 0).first(), QStringLiteral("10|300"));

    // Closing a grid left as loaded writes nothing.
    ailleurs(QStringLiteral("UPDATE Tarif SET Prix = 400 WHERE IdTarif = 1"));
    QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
    QVERIFY(!fiche.isVisible());
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT Prix FROM Tarif WHERE IdTarif = 1")),
             QStringLiteral("400"));
}

// Choosing another installer or installation type with prices typed asks first: Oui saves them
// for the pair the grid showed, Non drops them, Annuler stays on that pair with what was typed.
void TestTarifs::changementDeCoupleSauvegardeLePrecedent()
{
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    saisirPrix(fiche, 0, QStringLiteral("77"));
    utilisateur.repondre(TReponse::Annuler);
    choisir(fiche.ui->cmbPoseur, QStringLiteral("Lefèvre Pose"));
    QCOMPARE(utilisateur.questionsPosees(), QStringList{questionEnregistrer});
    QCOMPARE(fiche.IdPoseur(), QStringLiteral("0"));
    QCOMPARE(fiche.ui->cmbPoseur->currentText(), QStringLiteral("<Tarif général de vente>"));
    QCOMPARE(grille(fiche).at(0), QStringLiteral("11|Fenêtre|77"));
    QCOMPARE(catalogue.lignes(sqlTarifs), tarifsInitiaux);

    utilisateur.repondre(TReponse::Oui);
    choisir(fiche.ui->cmbPoseur, QStringLiteral("Lefèvre Pose"));
    QCOMPARE(tarifsDe(catalogue, 1, 0).filter(QStringLiteral("11|")),
             QStringList{QStringLiteral("11|77")});
    QCOMPARE(tarifsDe(catalogue, 1, 5), QStringList{QStringLiteral("10|130")});
    QCOMPARE(fiche.IdPoseur(), QStringLiteral("5"));
    QCOMPARE(grille(fiche),
             (QStringList{QStringLiteral("11|Fenêtre|"), QStringLiteral("10|Fenêtre PVC|130"),
                          QStringLiteral("14|Volet roulant Bois|"),
                          QStringLiteral("12|Volet roulant Zinc \"premium\"|")}));

    saisirPrix(fiche, 3, QStringLiteral("60"));
    utilisateur.repondre(TReponse::Non);
    choisir(fiche.ui->cmbPose, QStringLiteral("Pose en neuf"));
    QCOMPARE(tarifsDe(catalogue, 1, 5), QStringList{QStringLiteral("10|130")});
    QCOMPARE(fiche.IdPose(), QStringLiteral("2"));
    QCOMPARE(grille(fiche),
             (QStringList{QStringLiteral("11|Fenêtre|"), QStringLiteral("10|Fenêtre PVC|"),
                          QStringLiteral("14|Volet roulant Bois|"),
                          QStringLiteral("12|Volet roulant Zinc \"premium\"|")}));

    // Without a change nothing is asked.
    choisir(fiche.ui->cmbPoseur, QStringLiteral("<Tarif général de vente>"));
    QCOMPARE(grille(fiche).at(1), QStringLiteral("10|Fenêtre PVC|160"));
    QCOMPARE(utilisateur.questionsPosees().size(), 3);
}

void TestTarifs::prixQuiNEstPasUnNombre_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("prix");
    QTest::addColumn<QString>("defaut");
    const QString negatif = QStringLiteral("« -45 » est négatif");
    QTest::newRow("Sauvegarder, négatif") << QStringLiteral("Sauvegarder") << "-45" << negatif;
    QTest::newRow("Sauvegarder, exposant")
        << QStringLiteral("Sauvegarder") << "1e3" << QStringLiteral("« 1e3 » n'est pas un nombre");
    QTest::newRow("Sauvegarder, trois décimales")
        << QStringLiteral("Sauvegarder") << "12,345"
        << QStringLiteral("« 12,345 » a plus de deux décimales");
    QTest::newRow("autre poseur") << QStringLiteral("poseur") << "-45" << negatif;
    QTest::newRow("autre pose") << QStringLiteral("pose") << "-45" << negatif;
    QTest::newRow("fermeture") << QStringLiteral("Fermer") << "-45" << negatif;
}

// A price that breaks the price rule stops every save before the first write, names the category,
// the price and the rule, and selects it; the window, the pair and what was typed stay. Once
// corrected, the same command goes through. The window never traps the user: Non to the question
// closes it without writing.
void TestTarifs::prixQuiNEstPasUnNombre()
{
    QFETCH(QString, commande);
    QFETCH(QString, prix);
    QFETCH(QString, defaut);
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    saisirPrix(fiche, 0, QStringLiteral("45"));
    saisirPrix(fiche, 1, QString());
    saisirPrix(fiche, 2, prix);
    fiche.ui->sgListe->setCurrentIndex(fiche.ui->sgListe->model()->index(0, 1));

    const bool question = commande != QLatin1String("Sauvegarder");
    auto executer = [&] {
        if (question)
            utilisateur.repondre(TReponse::Oui);
        if (commande == QLatin1String("Sauvegarder"))
            QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        else if (commande == QLatin1String("poseur"))
            choisir(fiche.ui->cmbPoseur, QStringLiteral("Atelier Garnier"));
        else if (commande == QLatin1String("pose"))
            choisir(fiche.ui->cmbPose, QStringLiteral("Pose en neuf"));
        else
            QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
    };
    executer();
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Le prix de la catégorie « Volet roulant Bois » est "
                                        "incorrect : ") +
                         defaut +
                         QStringLiteral(". Attendu : un nombre positif ou nul d'au plus deux "
                                        "décimales (45 ou 12,50).\nCorrigez-le ou effacez-le "
                                        "avant d'enregistrer.")});
    QCOMPARE(catalogue.lignes(sqlTarifs), tarifsInitiaux);
    QVERIFY(fiche.isVisible());
    QCOMPARE(fiche.ui->sgListe->currentIndex().row(), 2);
    QCOMPARE(fiche.ui->sgListe->currentIndex().column(), 1);
    QCOMPARE(fiche.ui->cmbPose->currentText(), QStringLiteral("Dépose et pose"));
    QCOMPARE(fiche.ui->cmbPoseur->currentText(), QStringLiteral("<Tarif général de vente>"));
    QCOMPARE(fiche.IdPose(), QStringLiteral("1"));
    QCOMPARE(fiche.IdPoseur(), QStringLiteral("0"));
    QCOMPARE(grille(fiche),
             (QStringList{QStringLiteral("11|Fenêtre|45"), QStringLiteral("10|Fenêtre PVC|"),
                          QStringLiteral("14|Volet roulant Bois|") + prix,
                          QStringLiteral("12|Volet roulant Zinc \"premium\"|")}));

    saisirPrix(fiche, 2, QStringLiteral("12,5"));
    executer();
    QCOMPARE(tarifsDe(catalogue, 1, 0),
             (QStringList{QStringLiteral("11|45"), QStringLiteral("12|"), QStringLiteral("13|50"),
                          QStringLiteral("14|12,5")}));
    QCOMPARE(fiche.isVisible(), commande != QLatin1String("Fermer"));
}

// The save is one transaction: a statement that the engine refuses leaves every tariff as it
// was and shows the engine's text. Closing then asks; Oui fails again and keeps the window with
// what was typed; Non closes it, writing nothing.
void TestTarifs::sauvegardeToutOuRien()
{
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    catalogue.refuser(QStringLiteral("UPDATE"), QStringLiteral("Tarif"),
                      QStringLiteral("NEW.Prix = 666"), QStringLiteral("panne du moteur"));
    saisirPrix(fiche, 0, QStringLiteral("45"));  // insert
    saisirPrix(fiche, 1, QString());             // delete
    saisirPrix(fiche, 2, QStringLiteral("666")); // refused update
    QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
    QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.first().contains(QStringLiteral("panne du moteur")),
             qPrintable(erreurs.first()));
    QCOMPARE(catalogue.lignes(sqlTarifs), tarifsInitiaux);

    utilisateur.repondre(TReponse::Oui);
    QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreErreurs().size(), 1);
    QVERIFY(fiche.isVisible());
    QCOMPARE(catalogue.lignes(sqlTarifs), tarifsInitiaux);
    QCOMPARE(grille(fiche).at(2), QStringLiteral("14|Volet roulant Bois|666"));

    utilisateur.repondre(TReponse::Non);
    fiche.reject(); // Escape, or the close box
    QVERIFY(!fiche.isVisible());
    QCOMPARE(catalogue.lignes(sqlTarifs), tarifsInitiaux);
}

// An empty catalogue: no installation type, only the general tariff, a grid without rows; the
// window saves nothing and closes.
void TestTarifs::sansPoseNiCategorie()
{
    CatalogueTemporaire catalogue;
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    QCOMPARE(fiche.ui->cmbPose->count(), 0);
    QCOMPARE(fiche.IdPose(), QString());
    QCOMPARE(entrees(fiche.ui->cmbPoseur),
             QStringList{QStringLiteral("0|<Tarif général de vente>")});
    QCOMPARE(NombreDeLignes(*fiche.ui->sgListe), 0);
    QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
    QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
    QVERIFY(!fiche.isVisible());
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT COUNT(*) FROM Tarif")), QStringLiteral("0"));

    // Without a category the export is its header line.
    catalogue.executer(QStringLiteral("INSERT INTO Pose (IdPose, Libelle) VALUES (1, 'Pose')"));
    SortieLimitee sortie(1000);
    int lignes = -1;
    QCOMPARE(EcrireExportTarifs(catalogue.dm,
                                {QStringLiteral("1"), QStringLiteral("Pose"), QStringLiteral("0"),
                                 QStringLiteral("x")},
                                sortie, [&](int, int total) { lignes = total; }),
             QString());
    QCOMPARE(lignes, 0);
    QCOMPARE(sortie.data(), entete);
}

// "Exporter" writes what the grid shows: with prices typed, the user saves them first (Oui) or
// drops them (Non, the grid going back to the catalogue); the file the user chose is replaced, the
// bar reaches the number of categories and the tick shows.
void TestTarifs::exportation()
{
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    const QString chemin = catalogue.dossier() + QStringLiteral("tarifs.csv");
    QFile ancien(chemin);
    QVERIFY(ancien.open(QIODevice::WriteOnly));
    ancien.write(QByteArray(5000, 'x'));
    ancien.close();

    saisirPrix(fiche, 0, QStringLiteral("45"));
    utilisateur.repondre(TReponse::Non);
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
    QCOMPARE(utilisateur.questionsPosees(), QStringList{questionEnregistrer});
    QCOMPARE(LireFichier(chemin), entete + ligne11 + ligne10 + ligne14 + ligne12);
    QCOMPARE(grille(fiche), grilleGeneralePose1);
    QCOMPARE(fiche.ui->pbExportation->maximum(), 4);
    QCOMPARE(fiche.ui->pbExportation->value(), 4);
    QVERIFY(fiche.ui->imgYes->isVisible());

    const ChoixFichier choix = utilisateur.fichiersDemandes().constFirst();
    QCOMPARE(choix.titre, QStringLiteral("Sélection du fichier où exporter"));
    QCOMPARE(choix.dossierInitial, QString());
    QCOMPARE(choix.nomFichier, QStringLiteral("export_tarifs.csv"));
    QCOMPARE(choix.filtre, QStringLiteral("Fichier export (.csv) (*.csv)"));
    QCOMPARE(choix.extensionParDefaut, QStringLiteral(".csv"));

    saisirPrix(fiche, 0, QStringLiteral("45"));
    utilisateur.repondre(TReponse::Oui);
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
    QCOMPARE(LireFichier(chemin), entete + QByteArray(ligne11).replace("\"\";\r\n", "\"45,00\";\r\n") +
                                      ligne10 + ligne14 + ligne12);
    QCOMPARE(tarifsDe(catalogue, 1, 0).first(), QStringLiteral("10|185"));
    QCOMPARE(tarifsDe(catalogue, 1, 0).at(1), QStringLiteral("11|45"));

    // A cancelled choice writes nothing, and the tick of the previous export goes.
    QFile::remove(chemin);
    utilisateur.choisirFichier(QString());
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
    QVERIFY(!QFile::exists(chemin));
    QVERIFY(fiche.ui->imgYes->isHidden());
    QCOMPARE(fiche.ui->pbExportation->value(), 0);

    // An installer's prices, with his name.
    choisir(fiche.ui->cmbPoseur, QStringLiteral("Lefèvre Pose"));
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
    const QList<QByteArray> lignes = LireFichier(chemin).split('\n');
    QCOMPARE(lignes.size(), 6); // header, 4 categories, then nothing after the last CR LF
    QCOMPARE(lignes.at(2), QByteArray("\"1\";\"D\xE9pose et pose\";\"5\";\"Lef\xE8vre Pose\";\"1\";"
                                      "\"Fen\xEAtre\";\"10\";\"PVC\";\"Fen\xEAtre PVC\";"
                                      "\"130,00\";\r"));
}

// A file that cannot be created, and a label that Windows-1252 cannot hold: the message names the
// character and its line, no tick, and the previous export stays whole rather than cut.
void TestTarifs::exportationEchouee()
{
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    utilisateur.choisirFichier(catalogue.dossier() + QStringLiteral("absent/tarifs.csv"));
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral(
                 "Exportation - Une erreur est survenue pendant la création du fichier.")});
    QVERIFY(fiche.ui->imgYes->isHidden());

    catalogue.executer(QStringLiteral("UPDATE Categorie SET Libelle = 'Ω' WHERE IdCategorie = 14"));
    const QString chemin = catalogue.dossier() + QStringLiteral("tarifs.csv");
    QFile veille(chemin);
    QVERIFY(veille.open(QIODevice::WriteOnly));
    veille.write("export de la veille");
    veille.close();
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
    // Ω sorts after every Latin letter: its line is the fifth of the file, after the header.
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral(
                 "Exportation - Une erreur est survenue pendant l'écriture du fichier : "
                 "\"1\";\"Dépose et pose\";\"0\";\"<Tarif général de vente>\";\"2\";"
                 "\"Volet roulant\";\"14\";\"Ω\";\"Volet roulant Ω\";\"1234,50\";\n"
                 "Le caractère « Ω » (U+03a9) ne peut pas être écrit dans le jeu de caractères "
                 "Windows-1252, ligne 5 du fichier.")});
    QVERIFY(fiche.ui->imgYes->isHidden());
    QCOMPARE(LireFichier(chemin), QByteArray("export de la veille"));
    QCOMPARE(QDir(catalogue.dossier()).entryList({QStringLiteral("tarifs.csv*")}, QDir::Files),
             QStringList{QStringLiteral("tarifs.csv")});
}

void TestTarifs::ecritureRefusee_data()
{
    QTest::addColumn<int>("limite");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("octets");
    QTest::newRow("en-tête") << 10 << QStringLiteral("EN-TETE") << 0;
    // The header takes 124 bytes, the first category line 89 and the second 102: 300 bytes hold
    // the header and the first line (124 + 89 = 213), not the second (213 + 102 = 315).
    QTest::newRow("deuxième catégorie")
        << 300
        << QStringLiteral("\"1\";\"Dépose et pose\";\"0\";\"<Tarif général de vente>\";\"1\";"
                          "\"Fenêtre\";\"10\";\"PVC\";\"Fenêtre PVC\";\"185,00\";")
        << 213;
}

// A write that fails (a full disk) gives the message with the line that did not fit and stops
// there.
void TestTarifs::ecritureRefusee()
{
    QFETCH(int, limite);
    QFETCH(QString, message);
    QFETCH(int, octets);
    CatalogueTarifs catalogue;
    SortieLimitee sortie(limite);
    int ecrites = 0;
    QCOMPARE(EcrireExportTarifs(catalogue.dm,
                                {QStringLiteral("1"), QStringLiteral("Dépose et pose"),
                                 QStringLiteral("0"), QStringLiteral("<Tarif général de vente>")},
                                sortie, [&](int fait, int) { ecrites = fait; }),
             QStringLiteral("Exportation - Une erreur est survenue pendant l'écriture du "
                            "fichier : ") +
                 message);
    QCOMPARE(sortie.size(), qint64(octets));
    QCOMPARE(ecrites, octets == 0 ? 0 : 1);
}

// The general tariff of installation type 1 copied to installer 5 for the same type: his prices
// equal those the general grid shows, one per category, his previous price is gone, the source
// and the other pairs are untouched; the question says what is replaced by what, Non its default;
// the dialog stays open and says so.
void TestTarifs::copieDuTarifGeneralVersUnPoseur()
{
    CatalogueTarifs catalogue;
    catalogue.executer(
        QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) VALUES "
                       "(8, 1, 10, 0, 185), (9, 1, 11, 6, 40)"));
    const QStringList general = tarifsDe(catalogue, 1, 0);
    TFicheCopieTarifs copie(catalogue.dm, nullptr, QStringLiteral("0"), QStringLiteral("1"));
    copie.show();
    QCOMPARE(copie.windowTitle(), QStringLiteral("Copie des tarifs"));
    QCOMPARE(copie.ui->lblPose->text(), QStringLiteral("Dépose et pose"));
    QCOMPARE(copie.ui->lblPoseur->text(), QStringLiteral("<Tarif général de vente>"));
    QCOMPARE(entrees(copie.ui->cmbPose),
             (QStringList{QStringLiteral("1|Dépose et pose"), QStringLiteral("2|Pose en neuf")}));
    QCOMPARE(copie.ui->cmbPose->currentText(), QStringLiteral("Dépose et pose"));
    QCOMPARE(entrees(copie.ui->cmbPoseur),
             (QStringList{QStringLiteral("6|Atelier Garnier"), QStringLiteral("5|Lefèvre Pose")}));
    QCOMPARE(copie.ui->cmbPoseur->currentText(), QStringLiteral("Atelier Garnier"));
    QCOMPARE(copie.ui->lblSuccess->text(), QString());

    choisir(copie.ui->cmbPoseur, QStringLiteral("Lefèvre Pose"));
    utilisateur.repondre(true);
    QTest::mouseClick(copie.ui->btnValider, Qt::LeftButton);
    // The source prices categories 10 (185, twice), 13 (50) and 14 (1234,5 shown, 99,5 under it);
    // 12's tariff has no price: 3 prices. The target had 1, category 10's 130.
    const QString question = QStringLiteral("Voulez-vous vraiment copier les données du tarif ?\n"
                                            "\tPose : Dépose et pose\n"
                                            "\tPoseur : <Tarif général de vente>\n"
                                            "vers \n"
                                            "\tPose : Dépose et pose\n"
                                            "\tPoseur : Lefèvre Pose\n"
                                            "Le tarif de Lefèvre Pose pour Dépose et pose sera "
                                            "remplacé par 3 tarifs.");
    QCOMPARE(utilisateur.questionsPosees(), QStringList{question});
    QCOMPARE(utilisateur.questionsNonParDefaut(), QStringList{question});
    QCOMPARE(tarifsDe(catalogue, 1, 5),
             (QStringList{QStringLiteral("10|185"), QStringLiteral("13|50"),
                          QStringLiteral("14|1234,5")}));
    QCOMPARE(tarifsDe(catalogue, 1, 0), general);
    QCOMPARE(tarifsDe(catalogue, 1, 6), QStringList{QStringLiteral("11|40")});
    QCOMPARE(tarifsDe(catalogue, 2, 0), QStringList{QStringLiteral("10|160")});
    QCOMPARE(copie.ui->lblSuccess->text(),
             QStringLiteral("Vos tarifs ont été correctement copiés."));
    QVERIFY(copie.isVisible());

    // To a pair without tariffs, and the next validation empties the success label first.
    choisir(copie.ui->cmbPose, QStringLiteral("Pose en neuf"));
    utilisateur.repondre(false);
    QTest::mouseClick(copie.ui->btnValider, Qt::LeftButton);
    QVERIFY(utilisateur.questionsPosees().constLast().endsWith(
        QStringLiteral("3 tarifs seront copiés vers Lefèvre Pose pour Pose en neuf.")));
    QCOMPARE(copie.ui->lblSuccess->text(), QString());
    QCOMPARE(tarifsDe(catalogue, 2, 5), QStringList());
}

void TestTarifs::copieRefusee_data()
{
    QTest::addColumn<bool>("avecPoseurs");
    QTest::addColumn<QString>("poseur");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("question");
    QTest::newRow("même couple") << true << QStringLiteral("Lefèvre Pose")
                                 << QStringLiteral(
                                        "Vous ne pouvez pas copier sur la même sélection!")
                                 << false;
    QTest::newRow("Non") << true << QStringLiteral("Atelier Garnier") << QString() << true;
    QTest::newRow("aucun poseur")
        << false << QString()
        << QStringLiteral("Aucun poseur n'est enregistré : les tarifs ne peuvent être copiés que "
                          "vers un poseur.")
        << false;
}

// The copy does not run on its own pair, when the user answers Non, or without any installer
// to copy to: no tariff changes and the success label stays empty.
void TestTarifs::copieRefusee()
{
    QFETCH(bool, avecPoseurs);
    QFETCH(QString, poseur);
    QFETCH(QString, message);
    QFETCH(bool, question);
    CatalogueTarifs catalogue;
    if (!avecPoseurs)
        catalogue.executer(QStringLiteral("DELETE FROM Poseur"));
    const QStringList avant = catalogue.lignes(sqlTarifs);
    TFicheCopieTarifs copie(catalogue.dm, nullptr, QStringLiteral("5"), QStringLiteral("1"));
    copie.show();
    QCOMPARE(copie.ui->lblPoseur->text(), avecPoseurs ? QStringLiteral("Lefèvre Pose") : QString());
    if (!poseur.isEmpty())
        choisir(copie.ui->cmbPoseur, poseur);
    if (question)
        utilisateur.repondre(false);
    QTest::mouseClick(copie.ui->btnValider, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(utilisateur.questionsPosees().size(), question ? 1 : 0);
    QCOMPARE(catalogue.lignes(sqlTarifs), avant);
    QCOMPARE(copie.ui->lblSuccess->text(), QString());
    QVERIFY(copie.isVisible());

    // Called directly on one pair, the copy leaves it as it is.
    CopierTarifs(catalogue.dm, QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("1"),
                 QStringLiteral("5"));
    QCOMPARE(catalogue.lignes(sqlTarifs), avant);
}

// A source without any price is refused with a message: it would only empty the target.
void TestTarifs::copieDUneSourceVide()
{
    CatalogueTarifs catalogue;
    catalogue.executer(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) "
                                      "VALUES (1, 11, 5, 20)"));
    const QStringList avant = catalogue.lignes(sqlTarifs);
    TFicheCopieTarifs copie(catalogue.dm, nullptr, QStringLiteral("6"), QStringLiteral("2"));
    copie.show();
    QCOMPARE(copie.ui->lblPose->text(), QStringLiteral("Pose en neuf"));
    QCOMPARE(copie.ui->lblPoseur->text(), QStringLiteral("Atelier Garnier"));
    QCOMPARE(copie.ui->cmbPose->currentText(), QStringLiteral("Pose en neuf"));
    choisir(copie.ui->cmbPose, QStringLiteral("Dépose et pose"));
    choisir(copie.ui->cmbPoseur, QStringLiteral("Lefèvre Pose"));
    QTest::mouseClick(copie.ui->btnValider, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Le tarif source (Pose en neuf, Atelier Garnier) n'a "
                                        "aucun prix : il n'y a rien à copier.")});
    QCOMPARE(utilisateur.questionsPosees(), QStringList());
    QCOMPARE(catalogue.lignes(sqlTarifs), avant);
}

// The deletion and the insertion are one transaction: when the insertion fails, the target keeps
// its tariffs and the engine's text is shown.
void TestTarifs::copieToutOuRien()
{
    CatalogueTarifs catalogue;
    catalogue.refuser(QStringLiteral("INSERT"), QStringLiteral("Tarif"),
                      QStringLiteral("NEW.IdPoseur = 5"), QStringLiteral("panne du moteur"));
    const QStringList avant = catalogue.lignes(sqlTarifs);
    TFicheCopieTarifs copie(catalogue.dm, nullptr, QStringLiteral("0"), QStringLiteral("1"));
    copie.show();
    choisir(copie.ui->cmbPoseur, QStringLiteral("Lefèvre Pose"));
    utilisateur.repondre(true);
    QTest::mouseClick(copie.ui->btnValider, Qt::LeftButton);
    const QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.first().contains(QStringLiteral("panne du moteur")),
             qPrintable(erreurs.first()));
    QCOMPARE(catalogue.lignes(sqlTarifs), avant);
    QCOMPARE(copie.ui->lblSuccess->text(), QString());
}

// "Copie des tarifs" opens the copy on the pair the grid shows, modally, owned by the grid; the
// prices typed are saved first when the user says so, so that the copy copies what he sees, and
// Annuler opens nothing.
void TestTarifs::copieOuverteSurLeCoupleDeLaGrille()
{
    GrilleOuverte ouverte;
    auto &[catalogue, fiche] = ouverte;
    choisir(fiche.ui->cmbPoseur, QStringLiteral("Atelier Garnier"));
    choisir(fiche.ui->cmbPose, QStringLiteral("Pose en neuf"));
    saisirPrix(fiche, 0, QStringLiteral("42"));
    utilisateur.repondre(TReponse::Annuler);
    QTest::mouseClick(fiche.ui->btnCopieTarif, Qt::LeftButton);
    QCOMPARE(tarifsDe(catalogue, 2, 6), QStringList());

    QString source;
    QStringList prixSource;
    QWidget *proprietaire = nullptr;
    utilisateur.piloterDialogue(QStringLiteral("TFicheCopieTarifs"), [&](QDialog &dialogue) {
        auto &copie = static_cast<TFicheCopieTarifs &>(dialogue);
        dialogue.show();
        source = copie.ui->lblPose->text() + u'/' + copie.ui->lblPoseur->text();
        prixSource = tarifsDe(catalogue, 2, 6);
        proprietaire = dialogue.parentWidget();
        QTest::mouseClick(copie.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    utilisateur.repondre(TReponse::Oui);
    QTest::mouseClick(fiche.ui->btnCopieTarif, Qt::LeftButton);
    QCOMPARE(source, QStringLiteral("Pose en neuf/Atelier Garnier"));
    QCOMPARE(prixSource, QStringList{QStringLiteral("11|42")});
    QCOMPARE(proprietaire, &fiche);
    QCOMPARE(utilisateur.questionsPosees(), (QStringList{questionEnregistrer, questionEnregistrer}));
}

// The hub's tariff button opens the grid modally.
void TestTarifs::hubOuvreLesTarifs()
{
    CatalogueTarifs catalogue;
    TFicheAdministration hub(catalogue.dm);
    hub.show();
    QVERIFY(hub.ui->btnTarif->isEnabled());
    QString titre;
    QWidget *proprietaire = nullptr;
    int rangees = 0;
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifListe"), [&](QDialog &dialogue) {
        auto &fiche = static_cast<TFicheTarifListe &>(dialogue);
        dialogue.show();
        titre = dialogue.windowTitle();
        proprietaire = dialogue.parentWidget();
        rangees = NombreDeLignes(*fiche.ui->sgListe);
        QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QTest::mouseClick(hub.ui->btnTarif, Qt::LeftButton);
    QCOMPARE(titre, QStringLiteral("Liste des tarifs"));
    QCOMPARE(proprietaire, &hub);
    QCOMPARE(rangees, 4);
}

// Both windows on the demo catalogue, written under build/captures.
void TestTarifs::captures()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    fiche.ui->imgYes->show();
    fiche.ui->pbExportation->setValue(1);
    QVERIFY(NombreDeLignes(*fiche.ui->sgListe) > 0);
    QVERIFY(!CapturerFenetre(fiche, QStringLiteral("TFicheTarifListe")).isEmpty());

    TFicheCopieTarifs copie(catalogue.dm, &fiche, QStringLiteral("0"), fiche.IdPose());
    copie.ui->lblSuccess->setText(QStringLiteral("Vos tarifs ont été correctement copiés."));
    QVERIFY(!CapturerFenetre(copie, QStringLiteral("TFicheCopieTarifs")).isEmpty());
}

ORVANE_TEST_MAIN(TestTarifs)
#include "test_tarifs.moc"
