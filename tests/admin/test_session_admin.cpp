/*
 * Drives the administration hub over a temporary demo catalogue as an administrator would, and
 * checks each write through a second connection. For each screen, the test first registers a
 * handler with the scripted user, keyed by the dialog's class name, and then clicks the hub button
 * that opens that dialog. Each handler runs its command twice and records mismatches in a shared
 * list instead of stopping, so one run reports every failing step. The final comparisons and the
 * empty-list check come after all three sections.
 */
#include "CatalogueTemporaire.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheAdministration.h"
#include "admin/TFicheCategorie.h"
#include "admin/TFicheCategorieListe.h"
#include "admin/TFicheCopieTarifs.h"
#include "admin/TFicheQuincaillerieListe.h"
#include "admin/TFicheTarifListe.h"
#include "catalogue/TObjectCode.h"
#include "startup/ImportConfiguration.h"

#include "ui_TFicheAdministration.h"
#include "ui_TFicheCategorie.h"
#include "ui_TFicheCategorieListe.h"
#include "ui_TFicheCopieTarifs.h"
#include "ui_TFicheQuincaillerieListe.h"
#include "ui_TFicheTarifListe.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>

namespace {
// Types a price in the grid's price column, as the user does.
void saisirPrix(TFicheTarifListe &fiche, int rangee, const QString &texte)
{
    // Column 1 is fixed, so callers choose only the row; every call in this file uses row 0.
    SaisirDansCellule(*fiche.ui->sgListe, rangee, 1, texte);
}
} // namespace

// One administration run as an administrator works a season's change, started as the module
// starts (restructuring, installers imported from the host's file), every screen opened from
// the hub: each write of each command, run twice in its window, is read back by another
// workstation at once, not only by the connection that made it.
class TestSessionAdmin : public QObject {
    Q_OBJECT
private slots:
    // Qt calls this before each test slot, so queued answers and handlers from an earlier slot do
    // not carry over.
    void init() { utilisateur.reinitialiser(); }
    // Qt still runs cleanup after a failed QCOMPARE, so the scripted user is always checked.
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }
    void chaqueEcritureAtteintLeCatalogue();

private:
    // Shared by init, cleanup and the test slot; its state lasts for one slot.
    UtilisateurScripte utilisateur;
};

void TestSessionAdmin::chaqueEcritureAtteintLeCatalogue()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    catalogue.dm.RestructureBase();
    ImporterPoseurs(catalogue.dm, CheminExemple(QStringLiteral("config.ini")));
    TFicheAdministration hub(catalogue.dm);
    hub.show();
    // Each result row is one string, with columns joined by '|', as the check on general prices
    // relies on, for example "3|222,5".
    auto ailleurs = [&](const QString &sql) { return catalogue.lignesAilleurs(sql); };
    // What another workstation did not see, step by step.
    QStringList fautes;
    // Compares whole lists, order included; a mismatch adds a line such as "import : A1 au lieu de
    // A1,A2" and the test goes on.
    auto verifier = [&](const QStringList &vus, const QStringList &attendus, const QString &etape) {
        if (vus != attendus)
            fautes << etape + QStringLiteral(" : ") + vus.join(u',') + QStringLiteral(" au lieu de ") +
                          attendus.join(u',');
    };

    // Hardware: two imports in one window.
    const QString codes = QStringLiteral("SELECT CodeExport FROM Quincaillerie ORDER BY 1");
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieListe"), [&](QDialog &d) {
        auto &liste = static_cast<TFicheQuincaillerieListe &>(d);
        d.show();
        const QString chemin = catalogue.dossier() + QStringLiteral("import.csv");
        // The expected lists show each import replacing the table: after the second file only B1
        // remains.
        for (const QByteArray &fichier :
             {QByteArray("A1;Vis;;1;1;1;0;N\r\nA2;Clou;;1;1;1;0;N\r\n"),
              QByteArray("B1;Cale;;2;1;10;0;O\r\n")}) {
            QFile f(chemin);
            if (!f.open(QIODevice::WriteOnly))
                return int(QDialog::Rejected);
            f.write(fichier);
            f.close();
            // The file and the yes answer are queued before the click, since the click runs the
            // whole import inside it.
            utilisateur.choisirFichier(chemin);
            utilisateur.repondre(true);
            QTest::mouseClick(liste.ui->btnImporter, Qt::LeftButton);
            // The expected codes are chosen from the file's first bytes.
            const QStringList attendus = fichier.startsWith("A1")
                                             ? QStringList{QStringLiteral("A1"), QStringLiteral("A2")}
                                             : QStringList{QStringLiteral("B1")};
            verifier(ailleurs(codes), attendus, QStringLiteral("import"));
        }
        d.reject();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(hub.ui->btnQuincaillerie, Qt::LeftButton);
    // This is read again after the dialog has closed, so the last import must persist on its own.
    QCOMPARE(ailleurs(codes), QStringList{QStringLiteral("B1")});

    // Tariffs: two saves, then two copies, of the general tariff of the first installation type.
    const QString idPose = ailleurs(QStringLiteral(
                                        "SELECT IdPose FROM Pose ORDER BY Libelle LIMIT 1"))
                               .value(0);
    QStringList poseurs;
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifListe"), [&](QDialog &d) {
        auto &grille = static_cast<TFicheTarifListe &>(d);
        d.show();
        // The category comes from the model's first row, which is the row whose price is typed.
        const QString idCategorie = TexteCellule(*grille.ui->sgListe, 0, 0).isEmpty() ? QString() : grille.Modele().Rangees().at(0).code;
        const QString prix = QStringLiteral("SELECT Prix FROM Tarif WHERE IdPoseur = 0 AND "
                                            "IdPose = ") +
                             idPose + QStringLiteral(" AND IdCategorie = ") + idCategorie;
        // "222,5" uses a decimal comma; the read-back must match the typed text exactly, and the
        // second save must overwrite the first.
        for (const QString &saisi : {QStringLiteral("111"), QStringLiteral("222,5")}) {
            saisirPrix(grille, 0, saisi);
            QTest::mouseClick(grille.ui->btnValider, Qt::LeftButton);
            verifier(ailleurs(prix), QStringList{saisi}, QStringLiteral("grille"));
        }
        // This nested handler must be registered before btnCopieTarif is clicked. It copies to the
        // first two installers in the combo and keeps their names for the later lookup.
        utilisateur.piloterDialogue(QStringLiteral("TFicheCopieTarifs"), [&](QDialog &dc) {
            auto &copie = static_cast<TFicheCopieTarifs &>(dc);
            dc.show();
            for (int i = 0; i < 2; ++i) {
                copie.ui->cmbPoseur->setCurrentIndex(i);
                poseurs << copie.ui->cmbPoseur->currentText();
                utilisateur.repondre(true);
                QTest::mouseClick(copie.ui->btnValider, Qt::LeftButton);
            }
            dc.reject();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(grille.ui->btnCopieTarif, Qt::LeftButton);
        d.reject();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(hub.ui->btnTarif, Qt::LeftButton);
    // Fails if the copy dialog never ran its loop.
    QCOMPARE(poseurs.size(), 2);
    const QString general = QStringLiteral("SELECT IdCategorie, Prix FROM Tarif WHERE IdPose = ") +
                            idPose + QStringLiteral(" AND IdPoseur = 0 ORDER BY IdCategorie");
    const QStringList prixGeneraux = ailleurs(general);
    QVERIFY(prixGeneraux.join(u';').contains(QStringLiteral("|222,5")));
    // Single quotes in a name are doubled before being placed in the SQL literal.
    for (const QString &nom : poseurs) {
        const QString id = ailleurs(QStringLiteral("SELECT IdPoseur FROM Poseur WHERE Nom = '") +
                                    QString(nom).replace(u'\'', QStringLiteral("''")) + u'\'')
                               .value(0);
        // Reuses the general query with the installer's id, so each copy must equal the general
        // tariff row for row.
        QCOMPARE(ailleurs(QString(general).replace(QStringLiteral("IdPoseur = 0"),
                                                   QStringLiteral("IdPoseur = ") + id)),
                 prixGeneraux);
    }

    // Categories: an editor validated twice, then two deletions.
    const QString sqlCategories = QStringLiteral("SELECT Libelle FROM Categorie ORDER BY 1");
    const int avant = int(ailleurs(sqlCategories).size());
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorieListe"), [&](QDialog &d) {
        auto &liste = static_cast<TFicheCategorieListe &>(d);
        d.show();
        // A fresh editor handler is queued for each label, then Modifier on row 0 opens it, so the
        // same category is renamed twice.
        for (const QString &libelle : {QStringLiteral("renommée une"), QStringLiteral("renommée deux")}) {
            utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &de) {
                auto &editeur = static_cast<TFicheCategorie &>(de);
                de.show();
                editeur.ui->edtCategorieLibelle->setText(libelle);
                QTest::mouseClick(editeur.ui->btnValider, Qt::LeftButton);
                return de.result();
            });
            liste.ui->lvListe->selectRow(0);
            QTest::mouseClick(liste.ui->btnModifier, Qt::LeftButton);
            // filter keeps the labels that contain the new text, and exactly one is expected.
            verifier(ailleurs(sqlCategories).filter(libelle), QStringList{libelle},
                     QStringLiteral("éditeur"));
        }
        for (int i = 0; i < 2; ++i) {
            liste.ui->lvListe->selectRow(0);
            utilisateur.repondre(true);
            QTest::mouseClick(liste.ui->btnSupprimer, Qt::LeftButton);
            // Counts are compared as strings to fit verifier. With avant = 5, the expected counts
            // are 4 and then 3.
            verifier({QString::number(ailleurs(sqlCategories).size())},
                     {QString::number(avant - 1 - i)}, QStringLiteral("suppression"));
        }
        d.reject();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(hub.ui->btnCategorie, Qt::LeftButton);
    // fautes is checked last so that every section runs, whichever step failed.
    QCOMPARE(ailleurs(sqlCategories).size(), avant - 2);
    QCOMPARE(fautes, QStringList());
    QVERIFY(hub.isVisible());
}

// The class is declared in this .cpp, so its meta-object code comes from the moc include that
// follows.
ORVANE_TEST_MAIN(TestSessionAdmin)
#include "test_session_admin.moc"
