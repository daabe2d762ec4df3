#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheApercuTarifs.h"
#include "admin/TFicheModificationPrix.h"
#include "admin/TFicheTarifListe.h"
#include "admin/TarifsCatalogue.h"
#include "admin/TarifsTableur.h"
#include "catalogue/TDMPose.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include "ui_TFicheApercuTarifs.h"
#include "ui_TFicheModificationPrix.h"
#include "ui_TFicheTarifListe.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>

Q_DECLARE_METATYPE(TArrondi)

namespace {
// Types 1 "Fenêtre", 2 "Volet roulant"; categories 10 "PVC" and 11 "Bois" of type 1, 12 "Alu" of
// type 2, 13 "orpheline" of a type that is gone. Installation types 1 "Pose en neuf", 2
// "Rénovation"; installers 5 "Dupont", 6 "Martin". Tariffs: 1 (pose 1, category 10, general, 45),
// 2 (1, 11, general, 12,34), 3 (1, 12, general, 100), 4 (1, 10, Dupont, 40), 5 (2, 10, general,
// 50).
void remplirCatalogue(CatalogueTemporaire &c)
{
    const char *const instructions[] = {
        "INSERT INTO CategorieType (IdCategorieType, Libelle, KestrovaLibelle, MotsClefs) VALUES "
        "(1, 'Fenêtre', '10101', ''), (2, 'Volet roulant', '10300', '')",
        "INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) VALUES (10, 'PVC', 1), "
        "(11, 'Bois', 1), (12, 'Alu', 2), (13, 'orpheline', 99)",
        "INSERT INTO Pose (IdPose, Libelle, CodeExport, Livraison, LivraisonCompliquee, "
        "Autorisation, Manutention, TypeTva) VALUES (1, 'Pose en neuf', 'NEUF', 0, 0, 0, 0, 1), "
        "(2, 'Rénovation', 'RENO', 0, 0, 0, 0, 1)",
        "INSERT INTO Poseur (IdPoseur, Code, Nom) VALUES (5, 'P001', 'Dupont'), (6, 'P002', "
        "'Martin')",
        "INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) VALUES "
        "(1, 1, 10, 0, 45), (2, 1, 11, 0, 12.34), (3, 1, 12, 0, 100), (4, 1, 10, 5, 40), "
        "(5, 2, 10, 0, 50)",
    };
    for (const char *instruction : instructions)
        c.executer(QString::fromUtf8(instruction));
}

class CatalogueTarifs : public CatalogueTemporaire {
public:
    CatalogueTarifs() { remplirCatalogue(*this); }
};

// Every tariff, "pose|poseur|category|price", as another workstation reads them.
QStringList tarifs(const CatalogueTemporaire &c)
{
    return c.lignesAilleurs(QStringLiteral("SELECT IdPose, IdPoseur, IdCategorie, Prix FROM Tarif "
                                           "ORDER BY IdPose, IdPoseur, IdCategorie"));
}

const QStringList tarifsInitiaux = {
    QStringLiteral("1|0|10|45"), QStringLiteral("1|0|11|12,34"), QStringLiteral("1|0|12|100"),
    QStringLiteral("1|5|10|40"), QStringLiteral("2|0|10|50")};

QString fixture(const QString &nom)
{
    return QStringLiteral(ORVANE_FIXTURES_DIR "/tarifs/") + nom;
}

QByteArray lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

void ecrire(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
}

// A plan as the tests compare it: "pose|poseur|category|current|new" a change.
QStringList changements(const TPlanTarifs &plan)
{
    QStringList lignes;
    auto prix = [](const std::optional<double> &p) {
        return p ? QString::number(*p) : QStringLiteral("-");
    };
    for (const TChangementTarif &c : plan.changements)
        lignes << QStringList{c.idPose, c.idPoseur, c.idCategorie, prix(c.ancien),
                              prix(c.nouveau)}
                      .join(u'|');
    return lignes;
}

// The preview as the user reads it: the summary, then each row's cells joined by "|".
QStringList apercu(const TFicheApercuTarifs &fiche)
{
    QStringList lignes{fiche.ui->lblResume->text()};
    const QTreeWidget *arbre = fiche.ui->tvChangements;
    for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *couple = arbre->topLevelItem(i);
        lignes << couple->text(0) + u'|' + couple->text(3);
        for (int j = 0; j < couple->childCount(); ++j) {
            const QTreeWidgetItem *c = couple->child(j);
            lignes << QStringLiteral("  ") + c->text(0) + u'|' + c->text(1) + u'|' + c->text(2) +
                          u'|' + c->text(3);
        }
    }
    return lignes;
}
// The next preview is validated as shown; its summary goes to resume when given.
void validerApercu(UtilisateurScripte &utilisateur, QString *resume = nullptr)
{
    utilisateur.piloterDialogue(QStringLiteral("TFicheApercuTarifs"), [resume](QDialog &d) {
        auto &f = static_cast<TFicheApercuTarifs &>(d);
        d.show();
        if (resume)
            *resume = f.ui->lblResume->text();
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return d.result();
    });
}
} // namespace

class TestTarifsTableur : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void arrondi_data();
    void arrondi();
    void exportDeTousLesCouples();
    void tableurAllerRetour();
    void importDUnCouple();
    void fichierRefuse_data();
    void fichierRefuse();
    void fichierQuiNeChangeRien();
    void hausseDeTroisPourCent();
    void hausseToutOuRien();
    void ecritureDeMilliersDePrix();
    void autrePosteEntreApercuEtEcriture();
    void modificationDeTousLesPrix();
    void chaqueEcritureDeuxFoisDansLaFenetre();
    void apercuDUnPrixHorsRegle();
    void captures();

private:
    UtilisateurScripte utilisateur;
};

void TestTarifsTableur::arrondi_data()
{
    QTest::addColumn<double>("prix");
    QTest::addColumn<TArrondi>("arrondi");
    QTest::addColumn<double>("attendu");
    // 45,00 + 3 % = 45 × 1,03 = 46,35.
    QTest::newRow("45 + 3 %, au centime") << 45 * 1.03 << TArrondi::Centime << 46.35;
    // 12,34 + 3 % = 12,34 × 1,03 = 12,7102: 12,71.
    QTest::newRow("12,34 + 3 %, au centime") << 12.34 * 1.03 << TArrondi::Centime << 12.71;
    // 46,35 to the euro: 46 (,35 is below the half).
    QTest::newRow("46,35 à l'euro") << 46.35 << TArrondi::Euro << 46.0;
    // 46,35 to 10 cents: 46,4, the half going up, although the double is 46,34999...
    QTest::newRow("46,35 aux 10 centimes") << 46.35 << TArrondi::DixCentimes << 46.4;
    QTest::newRow("46,50 à l'euro") << 46.5 << TArrondi::Euro << 47.0;
    // 100 - 2,5 % = 97,5, to the euro 98.
    QTest::newRow("100 - 2,5 %, à l'euro") << 100 * 0.975 << TArrondi::Euro << 98.0;
    QTest::newRow("demi-centime") << 0.005 << TArrondi::Centime << 0.01;
    // A price of two decimals changed by a percentage of two decimals has six, and is rounded once
    // at its step, never first at a finer one (2,36495 is not 2,3650, then 2,37):
    // 2,33 + 1,5 % = 2,33 × 1,015 = 2,36495, below the half cent: 2,36.
    QTest::newRow("2,33 + 1,5 %, au centime") << 2.33 * 1.015 << TArrondi::Centime << 2.36;
    // 32,99 + 0,5 % = 32,99 × 1,005 = 33,15495: 33,15.
    QTest::newRow("32,99 + 0,5 %, au centime") << 32.99 * 1.005 << TArrondi::Centime << 33.15;
    // 1,67 - 1,5 % = 1,67 × 0,985 = 1,64495: 1,64.
    QTest::newRow("1,67 - 1,5 %, au centime") << 1.67 * 0.985 << TArrondi::Centime << 1.64;
    // 81,33 + 1,5 % = 81,33 × 1,015 = 82,54995, below 82,55: 82,50 to 10 cents.
    QTest::newRow("81,33 + 1,5 %, aux 10 centimes")
        << 81.33 * 1.015 << TArrondi::DixCentimes << 82.5;
    // 2,33 - 1,5 % falls on no half: 2,33 × 0,985 = 2,29505, above the half cent: 2,30.
    QTest::newRow("2,33 - 1,5 %, au centime") << 2.33 * 0.985 << TArrondi::Centime << 2.3;
}

void TestTarifsTableur::arrondi()
{
    QFETCH(double, prix);
    QFETCH(TArrondi, arrondi);
    QFETCH(double, attendu);
    QCOMPARE(ArrondirPrix(prix, arrondi), attendu);
}

// "Exporter tout": every category of every pair, the general tariff first then the installers by
// name, labels first and identifiers last, the file the user chose.
void TestTarifsTableur::exportDeTousLesCouples()
{
    CatalogueTarifs catalogue;
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    const QString chemin = catalogue.dossier() + QStringLiteral("tous.csv");
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnExporterTout, Qt::LeftButton);
    QCOMPARE(lire(chemin), lire(fixture(QStringLiteral("export_tous.csv"))));
    QVERIFY(fiche.ui->imgYes->isVisible());
    QCOMPARE(fiche.ui->pbExportation->value(), 18); // 2 poses × 3 pairs × 3 categories
    const ChoixFichier choix = utilisateur.fichiersDemandes().constLast();
    QCOMPARE(choix.nomFichier, QStringLiteral("export_tous_tarifs.csv"));
}

// The export of every pair, changed in LibreOffice Calc (three prices changed or added, one
// emptied: see tests/fixtures/tarifs/README), imported from the grid: the preview says exactly
// those changes, "Importer" writes them, and the catalogue holds exactly them, read by another
// workstation.
void TestTarifsTableur::tableurAllerRetour()
{
    CatalogueTarifs catalogue;
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    const QString chemin = catalogue.dossier() + QStringLiteral("tableur.csv");
    ecrire(chemin, lire(fixture(QStringLiteral("libreoffice.csv"))));

    // Annuler first: nothing written.
    QStringList vu;
    QStringList coupes; // the counts wider than their column, which shows them cut
    for (const bool importer : {false, true}) {
        utilisateur.choisirFichier(chemin);
        utilisateur.piloterDialogue(QStringLiteral("TFicheApercuTarifs"), [&](QDialog &d) {
            auto &f = static_cast<TFicheApercuTarifs &>(d);
            d.show();
            vu = apercu(f);
            const QTreeWidget *arbre = f.ui->tvChangements;
            const int marges = 2 * (arbre->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
                const QString compte = arbre->topLevelItem(i)->text(3);
                if (arbre->fontMetrics().horizontalAdvance(compte) + marges > arbre->columnWidth(3))
                    coupes << compte;
            }
            QTest::mouseClick(importer ? f.ui->btnValider : f.ui->btnFermer, Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
        if (!importer)
            QCOMPARE(tarifs(catalogue), tarifsInitiaux);
    }
    QCOMPARE(vu,
             (QStringList{QStringLiteral("2 prix modifiés, 1 ajouté et 1 supprimé, pour 3 couples "
                                         "pose et poseur."),
                          QStringLiteral("Pose en neuf — Général|1 modifié et 1 supprimé"),
                          QStringLiteral("  Fenêtre Bois|12,34|13,00|modifié"),
                          QStringLiteral("  Volet roulant Alu|100,00||supprimé"),
                          QStringLiteral("Pose en neuf — Dupont|1 ajouté"),
                          QStringLiteral("  Volet roulant Alu||80,00|ajouté"),
                          QStringLiteral("Rénovation — Général|1 modifié"),
                          QStringLiteral("  Fenêtre PVC|50,00|55,00|modifié")}));
    QCOMPARE(coupes, QStringList());
    QCOMPARE(tarifs(catalogue),
             (QStringList{QStringLiteral("1|0|10|45"), QStringLiteral("1|0|11|13"),
                          QStringLiteral("1|5|10|40"), QStringLiteral("1|5|12|80"),
                          QStringLiteral("2|0|10|55")}));
    // The grid shows the catalogue as it now is.
    QCOMPARE(TexteCellule(*fiche.ui->sgListe, 0, 1), QStringLiteral("13"));
    QVERIFY(fiche.ui->imgYes->isVisible());
}

// The one-pair export, read back: the pair and the categories come from its identifiers.
void TestTarifsTableur::importDUnCouple()
{
    CatalogueTarifs catalogue;
    const QString chemin = catalogue.dossier() + QStringLiteral("couple.csv");
    // Dupont's prices for Pose en neuf: Bois priced at 30, PVC emptied, Alu left empty.
    ecrire(chemin,
           EncoderWindows1252(QStringLiteral(
               "\"IdPose\";\"Pose\";\"IdPoseur\";\"Poseur\";\"IdCategorieType\";\"CategorieType\";"
               "\"IdCatégorie\";\"Catégorie\";\"CatégorieLibelle\";\"Prix\";\r\n"
               "\"1\";\"Pose en neuf\";\"5\";\"Dupont\";\"1\";\"Fenêtre\";\"11\";\"Bois\";"
               "\"Fenêtre Bois\";\"30,00\";\r\n"
               "\"1\";\"Pose en neuf\";\"5\";\"Dupont\";\"1\";\"Fenêtre\";\"10\";\"PVC\";"
               "\"Fenêtre PVC\";\"\";\r\n"
               "\"1\";\"Pose en neuf\";\"5\";\"Dupont\";\"2\";\"Volet roulant\";\"12\";\"Alu\";"
               "\"Volet roulant Alu\";\"\";\r\n")));
    const TImportTarifs import =
        LireImportTarifs(catalogue.dm, DecoderCsv(LireFichier(chemin)));
    QCOMPARE(import.erreurs, QStringList());
    const TPlanTarifs plan = PlanImportTarifs(catalogue.dm, import);
    QCOMPARE(changements(plan),
             (QStringList{QStringLiteral("1|5|11|-|30"), QStringLiteral("1|5|10|40|-")}));
    QVERIFY(AppliquerPlanTarifs(catalogue.dm, plan));
    QCOMPARE(tarifs(catalogue),
             (QStringList{QStringLiteral("1|0|10|45"), QStringLiteral("1|0|11|12,34"),
                          QStringLiteral("1|0|12|100"), QStringLiteral("1|5|11|30"),
                          QStringLiteral("2|0|10|50")}));
}

void TestTarifsTableur::fichierRefuse_data()
{
    QTest::addColumn<int>("ligne");      // the line of the export_tous.csv fixture changed
    QTest::addColumn<QString>("avant");  // what it held
    QTest::addColumn<QString>("apres");  // what the spreadsheet made of it
    QTest::addColumn<QString>("erreur"); // the fault told

    // Line 7 is Pose en neuf / Dupont / Volet roulant Alu: its price, then its identifiers.
    QTest::newRow("prix négatif ligne 7")
        << 7 << QStringLiteral("\"Volet roulant Alu\";\"\";") << QStringLiteral("\"Volet roulant Alu\";\"-80\";")
        << QStringLiteral("Ligne 7, colonne Prix : « -80 » est négatif. Attendu : un nombre "
                          "positif ou nul d'au plus deux décimales (45 ou 12,50).");
    QTest::newRow("prix à trois décimales")
        << 7 << QStringLiteral("\"Volet roulant Alu\";\"\";")
        << QStringLiteral("\"Volet roulant Alu\";\"80,125\";")
        << QStringLiteral("Ligne 7, colonne Prix : « 80,125 » a plus de deux décimales. "
                          "Attendu : un nombre positif ou nul d'au plus deux décimales (45 ou "
                          "12,50).");
    QTest::newRow("catégorie inconnue")
        << 7 << QStringLiteral(";\"12\";") << QStringLiteral(";\"99\";")
        << QStringLiteral("Ligne 7, colonne IdCatégorie : la catégorie 99 n'existe pas, ou n'a pas "
                          "de type de catégorie.");
    QTest::newRow("catégorie sans type")
        << 7 << QStringLiteral(";\"12\";") << QStringLiteral(";\"13\";")
        << QStringLiteral("Ligne 7, colonne IdCatégorie : la catégorie 13 n'existe pas, ou n'a pas "
                          "de type de catégorie.");
    QTest::newRow("poseur inconnu")
        << 7 << QStringLiteral("\"5\";\"12\";") << QStringLiteral("\"7\";\"12\";")
        << QStringLiteral("Ligne 7, colonne IdPoseur : le poseur 7 n'existe pas.");
    QTest::newRow("pose inconnue")
        << 7 << QStringLiteral("\"1\";\"5\";\"12\";") << QStringLiteral("\"3\";\"5\";\"12\";")
        << QStringLiteral("Ligne 7, colonne IdPose : la pose 3 n'existe pas.");
    // Line 6 is Dupont's PVC: made Alu, it repeats line 7's category for the pair.
    QTest::newRow("catégorie répétée pour un couple")
        << 6 << QStringLiteral(";\"10\";") << QStringLiteral(";\"12\";")
        << QStringLiteral("Ligne 7, colonne IdCatégorie : la catégorie 12 est déjà à la ligne 6 "
                          "pour la même pose et le même poseur.");
    QTest::newRow("identifiant qui n'en est pas un")
        << 7 << QStringLiteral(";\"12\";") << QStringLiteral(";\"Alu\";")
        << QStringLiteral("Ligne 7, colonne IdCatégorie : « Alu » n'est pas un identifiant.");
}

// A file with a fault is refused naming its line and column, with the prices of the other lines
// changed as well, and nothing is written.
void TestTarifsTableur::fichierRefuse()
{
    QFETCH(int, ligne);
    QFETCH(QString, avant);
    QFETCH(QString, apres);
    QFETCH(QString, erreur);
    CatalogueTarifs catalogue;
    QStringList lignes = DecoderCsv(lire(fixture(QStringLiteral("export_tous.csv"))))
                             .split(QStringLiteral("\r\n"));
    QVERIFY(lignes[ligne - 1].contains(avant));
    lignes[ligne - 1].replace(avant, apres);
    lignes[1].replace(QStringLiteral("\"12,34\""), QStringLiteral("\"13\""));
    const QString chemin = catalogue.dossier() + QStringLiteral("faux.csv");
    ecrire(chemin, EncoderWindows1252(lignes.join(QStringLiteral("\r\n"))));

    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Importation - Le fichier n'a pas été importé, il "
                                        "contient 1 erreur :\n") +
                         erreur});
    QCOMPARE(tarifs(catalogue), tarifsInitiaux);
}

// A file that changes nothing says so, without a preview.
void TestTarifsTableur::fichierQuiNeChangeRien()
{
    CatalogueTarifs catalogue;
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    const QString chemin = catalogue.dossier() + QStringLiteral("pareil.csv");
    ecrire(chemin, lire(fixture(QStringLiteral("export_tous.csv"))));
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Le fichier ne change aucun prix : les tarifs n'ont pas "
                                        "été modifiés.")});
    QCOMPARE(tarifs(catalogue), tarifsInitiaux);
}

// "Modifier les prix…" on a pair of 200 tariffs: +3 % to the cent gives, worked out by hand,
// 45,00 → 46,35 and 12,34 → 12,71 (12,7102); the other pairs are untouched.
void TestTarifsTableur::hausseDeTroisPourCent()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    QStringList valeurs;
    for (int i = 0; i < 200; ++i) {
        catalogue.executer(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, "
                                          "IdCategorieType) VALUES (%1, 'C%1', 1)")
                               .arg(100 + i));
        valeurs << QStringLiteral("(2, %1, 5, %2)").arg(100 + i).arg(i % 2 ? QStringLiteral("12.34") : QStringLiteral("45"));
    }
    catalogue.executer(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) "
                                      "VALUES ") +
                       valeurs.join(u','));
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    fiche.ui->cmbPose->setCurrentIndex(fiche.ui->cmbPose->findText(QStringLiteral("Rénovation")));
    fiche.ui->cmbPoseur->setCurrentIndex(fiche.ui->cmbPoseur->findText(QStringLiteral("Dupont")));

    QString portee;
    utilisateur.piloterDialogue(QStringLiteral("TFicheModificationPrix"), [&](QDialog &d) {
        auto &f = static_cast<TFicheModificationPrix &>(d);
        d.show();
        portee = f.ui->lblPortee->text();
        f.ui->edtPourcentage->setText(QStringLiteral("3"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return d.result();
    });
    QString resume;
    validerApercu(utilisateur, &resume);
    QTest::mouseClick(fiche.ui->btnModifierPrix, Qt::LeftButton);
    QCOMPARE(portee, QStringLiteral("Les prix de Rénovation, Dupont."));
    QCOMPARE(resume, QStringLiteral("200 prix modifiés, pour 1 couple pose et poseur."));
    QCOMPARE(catalogue.lignesAilleurs(QStringLiteral(
                 "SELECT Prix, count(*) FROM Tarif WHERE IdPose = 2 AND IdPoseur = 5 GROUP BY "
                 "Prix ORDER BY Prix")),
             (QStringList{QStringLiteral("12,71|100"), QStringLiteral("46,35|100")}));
    QCOMPARE(tarifs(catalogue).mid(0, 5), tarifsInitiaux);
}

// The change is one transaction: the engine refusing its last price leaves every price as it was.
void TestTarifsTableur::hausseToutOuRien()
{
    CatalogueTarifs catalogue;
    // 100 + 10 % = 110: the last price of the plan, in the grid's order.
    catalogue.refuser(QStringLiteral("UPDATE"), QStringLiteral("Tarif"),
                      QStringLiteral("NEW.Prix = 110"), QStringLiteral("panne du moteur"));
    const TPlanTarifs plan = PlanModificationPrix(catalogue.dm, {}, 10, TArrondi::Centime);
    // 45 + 10 % = 49,5; 12,34 + 10 % = 13,574: 13,57; 100 + 10 % = 110; 40 + 10 % = 44; 50 + 10 %
    // = 55; in the grid's order: Pose en neuf (general: Bois, PVC, Alu; Dupont: PVC), then
    // Rénovation.
    QCOMPARE(changements(plan),
             (QStringList{QStringLiteral("1|0|11|12.34|13.57"), QStringLiteral("1|0|10|45|49.5"),
                          QStringLiteral("1|0|12|100|110"), QStringLiteral("1|5|10|40|44"),
                          QStringLiteral("2|0|10|50|55")}));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, AppliquerPlanTarifs(catalogue.dm, plan));
    QCOMPARE(tarifs(catalogue), tarifsInitiaux);
}

// Prices written by the thousand, as an import of every pair writes them (several statements of
// many rows each, and what is left): 600 prices set, 260 tariffs added, one erased, each where it
// belongs, the others untouched.
void TestTarifsTableur::ecritureDeMilliersDePrix()
{
    CatalogueTarifs catalogue;
    QStringList categories, existants;
    for (int c = 100; c < 700; ++c) {
        categories << QStringLiteral("(%1, 'C%1', 1)").arg(c);
        existants << QStringLiteral("(2, %1, 5, 1)").arg(c);
    }
    catalogue.executer(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, "
                                      "IdCategorieType) VALUES ") +
                       categories.join(u','));
    catalogue.executer(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) "
                                      "VALUES ") +
                       existants.join(u','));
    const QHash<QString, TTarifStocke> dupont =
        TarifsStockesDuCouple(catalogue.dm, QStringLiteral("2"), QStringLiteral("5"));
    const QHash<QString, TTarifStocke> general =
        TarifsStockesDuCouple(catalogue.dm, QStringLiteral("2"), QStringLiteral("0"));
    QVector<TEcriturePrix> ecritures;
    for (int c = 100; c < 700; ++c) // each price set to its category + 0,5
        ecritures.append({{2, 5, c}, dupont.value(QString::number(c)), c + 0.5});
    for (int c = 100; c < 360; ++c) // Martin had none: his price is twice the category
        ecritures.append({{2, 6, c}, TTarifStocke(), 2.0 * c});
    ecritures.append({{2, 0, 10}, general.value(QStringLiteral("10")), std::nullopt}); // 50 erased
    {
        TTransaction transaction(catalogue.dm.Orvane);
        EcrirePrix(catalogue.dm, ecritures);
        transaction.Commit();
    }
    // Dupont: 600 prices, each its category + 0,5; Martin: 260, each twice its category.
    QCOMPARE(catalogue.lignesAilleurs(QStringLiteral(
                 "SELECT IdPoseur, count(*) AS n, sum(CASE WHEN Prix = IdCategorie + 0.5 THEN 1 "
                 "ELSE 0 END) AS plus, sum(CASE WHEN Prix = 2 * IdCategorie THEN 1 ELSE 0 END) AS "
                 "fois, min(IdCategorie) AS premiere, max(IdCategorie) AS derniere FROM Tarif "
                 "WHERE IdPose = 2 AND IdCategorie >= 100 GROUP BY IdPoseur ORDER BY IdPoseur")),
             (QStringList{QStringLiteral("5|600|600|0|100|699"),
                          QStringLiteral("6|260|0|260|100|359")}));
    // The first four tariffs as they were; the fifth (2, general, 10: 50) erased.
    QCOMPARE(tarifs(catalogue).filter(QRegularExpression(QStringLiteral("^\\d\\|\\d\\|1\\d\\|"))),
             tarifsInitiaux.mid(0, 4));
}

// Another workstation changes a price between the preview and the write: nothing is written, the
// user is told, and the preview is made again on the prices as they now are.
void TestTarifsTableur::autrePosteEntreApercuEtEcriture()
{
    CatalogueTarifs catalogue;
    TDMPose autre;
    autre.Orvane.SetParametres(catalogue.parametres());
    autre.Orvane.Open();
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    utilisateur.piloterDialogue(QStringLiteral("TFicheModificationPrix"), [&](QDialog &d) {
        auto &f = static_cast<TFicheModificationPrix &>(d);
        d.show();
        f.ui->edtPourcentage->setText(QStringLiteral("-2,5"));
        f.ui->cmbArrondi->setCurrentIndex(2); // to the euro
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return d.result();
    });
    QStringList apercus;
    for (int i = 0; i < 2; ++i) {
        utilisateur.piloterDialogue(QStringLiteral("TFicheApercuTarifs"), [&](QDialog &d) {
            auto &f = static_cast<TFicheApercuTarifs &>(d);
            d.show();
            apercus << apercu(f).join(u'\n');
            if (apercus.size() == 1) {
                autre.qryExec.SetSQL(QStringLiteral("UPDATE Tarif SET Prix = 48 WHERE IdTarif = 1"));
                autre.qryExec.ExecSQL();
            }
            QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
            return d.result();
        });
    }
    // The grid shows Pose en neuf, general tariff: Bois 12,34, PVC 45, Alu 100.
    QTest::mouseClick(fiche.ui->btnModifierPrix, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Des tarifs ont été modifiés sur un autre poste depuis "
                                        "l'aperçu : voici l'aperçu refait sur les tarifs "
                                        "actuels.")});
    // -2,5 % to the euro: 12,34 × 0,975 = 12,0315: 12; 45 × 0,975 = 43,875: 44; 100 × 0,975 =
    // 97,5: 98; then PVC at 48 elsewhere: 48 × 0,975 = 46,8: 47.
    QVERIFY(apercus.at(0).contains(QStringLiteral("Fenêtre PVC|45,00|44,00|modifié")));
    QVERIFY(apercus.at(1).contains(QStringLiteral("Fenêtre PVC|48,00|47,00|modifié")));
    QCOMPARE(tarifs(catalogue),
             (QStringList{QStringLiteral("1|0|10|47"), QStringLiteral("1|0|11|12"),
                          QStringLiteral("1|0|12|98"), QStringLiteral("1|5|10|40"),
                          QStringLiteral("2|0|10|50")}));
}

// "Modifier tous les prix…": every pair's prices, in one transaction. Tariffs an older catalogue
// left behind, which the grid does not list (of the category without type, of an installer and
// of an installation type that are gone), are neither shown in the preview, without a name, nor
// changed.
void TestTarifsTableur::modificationDeTousLesPrix()
{
    CatalogueTarifs catalogue;
    catalogue.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, "
                                      "Prix) VALUES (6, 1, 13, 0, 20), (7, 1, 10, 9, 30), "
                                      "(8, 3, 10, 0, 60)"));
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    QStringList refus;
    utilisateur.piloterDialogue(QStringLiteral("TFicheModificationPrix"), [&](QDialog &d) {
        auto &f = static_cast<TFicheModificationPrix &>(d);
        d.show();
        f.ui->edtPourcentage->setText(QStringLiteral("-100"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        refus = utilisateur.prendreMessages();
        f.ui->edtPourcentage->setText(QStringLiteral("10"));
        f.ui->cmbArrondi->setCurrentIndex(1); // to 10 cents
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return d.result();
    });
    QString resume;
    validerApercu(utilisateur, &resume);
    QTest::mouseClick(fiche.ui->btnModifierTousPrix, Qt::LeftButton);
    QCOMPARE(refus, QStringList{QStringLiteral(
                        "Veuillez renseigner/corriger le pourcentage.\n« -100 » est trop petit. "
                        "Attendu : un pourcentage de plus de -100 d'au plus deux décimales (3 ou "
                        "-2,5).")});
    QCOMPARE(resume, QStringLiteral("5 prix modifiés, pour 3 couples pose et poseur."));
    // +10 % to 10 cents: 49,5; 12,34 × 1,1 = 13,574: 13,6; 110; 44; 55. The tariffs left behind
    // as they were.
    QCOMPARE(tarifs(catalogue),
             (QStringList{QStringLiteral("1|0|10|49,5"), QStringLiteral("1|0|11|13,6"),
                          QStringLiteral("1|0|12|110"), QStringLiteral("1|0|13|20"),
                          QStringLiteral("1|5|10|44"), QStringLiteral("1|9|10|30"),
                          QStringLiteral("2|0|10|55"), QStringLiteral("3|0|10|60")}));
}

// Two imports, then two changes of every price, in one window: each write reaches the catalogue
// at once, as another workstation reads it, the second as the first.
void TestTarifsTableur::chaqueEcritureDeuxFoisDansLaFenetre()
{
    CatalogueTarifs catalogue;
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    const QString chemin = catalogue.dossier() + QStringLiteral("import.csv");
    // The spreadsheet's file (Bois 13, Dupont's Alu 80, Rénovation's PVC 55, the general Alu
    // emptied), then the export made before it, which puts every price back.
    ecrire(chemin, lire(fixture(QStringLiteral("libreoffice.csv"))));
    utilisateur.choisirFichier(chemin);
    validerApercu(utilisateur);
    QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
    QCOMPARE(tarifs(catalogue),
             (QStringList{QStringLiteral("1|0|10|45"), QStringLiteral("1|0|11|13"),
                          QStringLiteral("1|5|10|40"), QStringLiteral("1|5|12|80"),
                          QStringLiteral("2|0|10|55")}));
    ecrire(chemin, lire(fixture(QStringLiteral("export_tous.csv"))));
    utilisateur.choisirFichier(chemin);
    validerApercu(utilisateur);
    QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
    QCOMPARE(tarifs(catalogue), tarifsInitiaux);

    // +10 % to the cent, twice.
    const QStringList attendus[] = {
        // 45 × 1,1 = 49,5; 12,34 × 1,1 = 13,574: 13,57; 100 × 1,1 = 110; 40 × 1,1 = 44;
        // 50 × 1,1 = 55.
        {QStringLiteral("1|0|10|49,5"), QStringLiteral("1|0|11|13,57"),
         QStringLiteral("1|0|12|110"), QStringLiteral("1|5|10|44"), QStringLiteral("2|0|10|55")},
        // 49,5 × 1,1 = 54,45; 13,57 × 1,1 = 14,927: 14,93; 110 × 1,1 = 121; 44 × 1,1 = 48,4;
        // 55 × 1,1 = 60,5.
        {QStringLiteral("1|0|10|54,45"), QStringLiteral("1|0|11|14,93"),
         QStringLiteral("1|0|12|121"), QStringLiteral("1|5|10|48,4"),
         QStringLiteral("2|0|10|60,5")}};
    for (const QStringList &attendu : attendus) {
        utilisateur.piloterDialogue(QStringLiteral("TFicheModificationPrix"), [&](QDialog &d) {
            auto &f = static_cast<TFicheModificationPrix &>(d);
            d.show();
            f.ui->edtPourcentage->setText(QStringLiteral("10"));
            QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
            return d.result();
        });
        validerApercu(utilisateur);
        QTest::mouseClick(fiche.ui->btnModifierTousPrix, Qt::LeftButton);
        QCOMPARE(tarifs(catalogue), attendu);
    }
}

// A price stored by an older catalogue with three decimals is shown in the preview as it is, so
// that the change the import makes of it can be read there.
void TestTarifsTableur::apercuDUnPrixHorsRegle()
{
    CatalogueTarifs catalogue;
    catalogue.executer(QStringLiteral("UPDATE Tarif SET Prix = 12.345 WHERE IdTarif = 2"));
    // The export, Fenêtre Bois of the general tariff of Pose en neuf written 12,35.
    QStringList lignes =
        DecoderCsv(lire(fixture(QStringLiteral("export_tous.csv")))).split(QStringLiteral("\r\n"));
    QVERIFY(lignes[1].contains(QStringLiteral("\"12,34\"")));
    lignes[1].replace(QStringLiteral("\"12,34\""), QStringLiteral("\"12,35\""));
    const QString chemin = catalogue.dossier() + QStringLiteral("arrondi.csv");
    ecrire(chemin, EncoderWindows1252(lignes.join(QStringLiteral("\r\n"))));
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    QStringList vu;
    utilisateur.choisirFichier(chemin);
    utilisateur.piloterDialogue(QStringLiteral("TFicheApercuTarifs"), [&](QDialog &d) {
        d.show();
        vu = apercu(static_cast<TFicheApercuTarifs &>(d));
        QTest::mouseClick(static_cast<TFicheApercuTarifs &>(d).ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
    QCOMPARE(vu, (QStringList{QStringLiteral("1 prix modifié, pour 1 couple pose et poseur."),
                              QStringLiteral("Pose en neuf — Général|1 modifié"),
                              QStringLiteral("  Fenêtre Bois|12,345|12,35|modifié")}));
    QCOMPARE(catalogue.lignesAilleurs(QStringLiteral("SELECT Prix FROM Tarif WHERE IdTarif = 2")),
             QStringList{QStringLiteral("12,345")});
}

void TestTarifsTableur::captures()
{
    CatalogueTarifs catalogue;
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    QVERIFY(!CapturerFenetre(fiche, QStringLiteral("TFicheTarifListe_tableur")).isEmpty());
    TFicheModificationPrix modification(catalogue.dm, &fiche);
    modification.SetPortee(QStringLiteral("Les prix de Pose en neuf, Général."));
    modification.ui->edtPourcentage->setText(QStringLiteral("3"));
    QVERIFY(!CapturerFenetre(modification, QStringLiteral("TFicheModificationPrix")).isEmpty());
    // A decrease of two decimals is read whole where it is typed.
    const QLineEdit *pourcentage = modification.ui->edtPourcentage;
    QVERIFY(pourcentage->width() >
            pourcentage->fontMetrics().horizontalAdvance(QStringLiteral("-12,75")) + 8);
    const TImportTarifs import = LireImportTarifs(
        catalogue.dm, DecoderCsv(lire(fixture(QStringLiteral("libreoffice.csv")))));
    TFicheApercuTarifs apercu(catalogue.dm, PlanImportTarifs(catalogue.dm, import),
                              QStringLiteral("Importer"), &fiche);
    QVERIFY(!CapturerFenetre(apercu, QStringLiteral("TFicheApercuTarifs")).isEmpty());
}

ORVANE_TEST_MAIN(TestTarifsTableur)
#include "test_tarifs_tableur.moc"
