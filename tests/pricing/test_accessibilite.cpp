// What a screen reader finds in every window of the module: each control the keyboard can reach
// has a name to be read out.
#include "CatalogueTemporaire.h"
#include "DevisDeTest.h"
#include "EcranDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheAdministration.h"
#include "admin/TFicheApercuTarifs.h"
#include "admin/TFicheCategorie.h"
#include "admin/TFicheCategorieListe.h"
#include "admin/TFicheCategorieType.h"
#include "admin/TFicheCategorieTypeListe.h"
#include "admin/TFicheContrainte.h"
#include "admin/TFicheCopieTarifs.h"
#include "admin/TFicheModificationPrix.h"
#include "admin/TFicheOperandeListe.h"
#include "admin/TFicheParamMarge.h"
#include "admin/TFichePose.h"
#include "admin/TFichePoseListe.h"
#include "admin/TFichePoseurListe.h"
#include "admin/TFicheQuincaillerie.h"
#include "admin/TFicheQuincaillerieListe.h"
#include "admin/TFicheTarifListe.h"
#include "admin/TFicheVerificationCategories.h"
#include "model/TMenuiserie.h"
#include "model/TMenuiseries.h"
#include "model/TQuincailleries.h"
#include "model/TPose.h"
#include "pricing/ActualisationTarifs.h"
#include "pricing/TFicheActualisationTarifs.h"
#include "pricing/TFicheImpression.h"
#include "pricing/TFichePoseChoix.h"
#include "pricing/TFichePoseurChoix.h"
#include "pricing/TFicheQuincaillerieChoix.h"
#include "pricing/TFicheQuincaillerieDetail.h"
#include "pricing/TFicheTarifChoix.h"
#include "pricing/TFicheVerificationDevis.h"
#include "pricing/VerificationDevis.h"
#include "startup/TFicheMain.h"

#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QAccessible>
#include <QComboBox>
#include <QWidget>

#include <functional>
#include <memory>

namespace {
// Whether a control has a name a screen reader reads out. A combo box gives its current entry
// as its name where there is no other (on Linux, its label is given as a relation instead), so
// its own name or a label counts, never its entry.
bool Nomme(QAccessibleInterface *interface, const QWidget &controle)
{
    if (!controle.accessibleName().isEmpty() || !interface->relations(QAccessible::Label).isEmpty())
        return true;
    return !qobject_cast<const QComboBox *>(&controle) &&
           !interface->text(QAccessible::Name).trimmed().isEmpty();
}

// The controls of the window that the keyboard reaches and that have no name, as
// "objectName (class)", walking the window's accessible tree; hidden and disabled ones too,
// since they show at another moment. The lists that open from a combo box are windows of their
// own, left out.
void ControlesSansNom(QAccessibleInterface *interface, const QWidget &fenetre, QStringList &sansNom)
{
    if (!interface)
        return;
    if (auto *controle = qobject_cast<QWidget *>(interface->object())) {
        if (controle->window() != &fenetre)
            return;
        if (controle != &fenetre && controle->focusPolicy() != Qt::NoFocus &&
            !Nomme(interface, *controle))
            sansNom << controle->objectName() + QStringLiteral(" (") +
                           QString::fromLatin1(controle->metaObject()->className()) + u')';
    }
    for (int i = 0; i < interface->childCount(); ++i) {
        QAccessibleInterface *enfant = interface->child(i);
        // A list's cells and headers are named by their texts; the list itself is checked.
        if (enfant && qobject_cast<QWidget *>(enfant->object()))
            ControlesSansNom(enfant, fenetre, sansNom);
    }
}

using Fabrique = std::function<std::unique_ptr<QWidget>(CatalogueTemporaire &)>;

// A window built on the catalogue alone, as its screen creates it.
template <typename Fenetre> Fabrique Seule()
{
    return [](CatalogueTemporaire &c) -> std::unique_ptr<QWidget> {
        return std::make_unique<Fenetre>(c.dm);
    };
}
} // namespace

class TestAccessibilite : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }

    void controlesNommes_data();
    void controlesNommes();

private:
    UtilisateurScripte utilisateur;
};

void TestAccessibilite::controlesNommes_data()
{
    QTest::addColumn<Fabrique>("fabrique");

    QTest::newRow("TFicheMain") << Fabrique(
        [](CatalogueTemporaire &c) { return std::make_unique<TFicheMain>(c.dm, QStringList()); });
    // The pricing screen on a quote of two items, lines proposed from the catalogue.
    QTest::newRow("TFicheModeNormal") << Fabrique([](CatalogueTemporaire &c) {
        const QString fichier = ecrireDevis(
            c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                      QString(), 3, QStringLiteral("20")) +
                             QStringLiteral("<menuiseries>") +
                             menuiserie(QStringLiteral("Fenêtre"), Fenetre) +
                             menuiserie(QStringLiteral("Porte"), PorteEntree) +
                             QStringLiteral("</menuiseries>"));
        std::unique_ptr<QWidget> fiche = OuvrirEcran(c, fichier);
        return fiche;
    });
    QTest::newRow("TFicheTarifChoix") << Seule<TFicheTarifChoix>();
    QTest::newRow("TFichePoseChoix") << Seule<TFichePoseChoix>();
    QTest::newRow("TFichePoseurChoix") << Seule<TFichePoseurChoix>();
    QTest::newRow("TFicheQuincaillerieChoix") << Seule<TFicheQuincaillerieChoix>();
    QTest::newRow("TFicheQuincaillerieDetail") << Seule<TFicheQuincaillerieDetail>();
    QTest::newRow("TFicheAdministration") << Seule<TFicheAdministration>();
    QTest::newRow("TFicheCategorieListe") << Seule<TFicheCategorieListe>();
    QTest::newRow("TFicheCategorie") << Seule<TFicheCategorie>();
    QTest::newRow("TFicheContrainte") << Seule<TFicheContrainte>();
    QTest::newRow("TFichePoseListe") << Seule<TFichePoseListe>();
    QTest::newRow("TFichePose") << Seule<TFichePose>();
    QTest::newRow("TFicheCategorieTypeListe") << Seule<TFicheCategorieTypeListe>();
    QTest::newRow("TFicheCategorieType") << Seule<TFicheCategorieType>();
    QTest::newRow("TFichePoseurListe") << Seule<TFichePoseurListe>();
    QTest::newRow("TFicheOperandeListe") << Seule<TFicheOperandeListe>();
    QTest::newRow("TFicheTarifListe") << Seule<TFicheTarifListe>();
    QTest::newRow("TFicheCopieTarifs") << Seule<TFicheCopieTarifs>();
    QTest::newRow("TFicheApercuTarifs") << Fabrique([](CatalogueTemporaire &c) {
        return std::make_unique<TFicheApercuTarifs>(c.dm, TPlanTarifs(),
                                                    QStringLiteral("Importer"));
    });
    QTest::newRow("TFicheModificationPrix") << Seule<TFicheModificationPrix>();
    QTest::newRow("TFicheQuincaillerieListe") << Seule<TFicheQuincaillerieListe>();
    QTest::newRow("TFicheQuincaillerie") << Seule<TFicheQuincaillerie>();
    QTest::newRow("TFicheParamMarge") << Seule<TFicheParamMarge>();
    QTest::newRow("TFicheVerificationCategories") << Seule<TFicheVerificationCategories>();
    // The pricing screen's other windows, on an empty quote.
    static const TPoseLivraison pose;
    static TMenuiseries menuiseries;
    static TQuincailleries globales;
    QTest::newRow("TFicheActualisationTarifs") << Fabrique([](CatalogueTemporaire &) {
        return std::make_unique<TFicheActualisationTarifs>(QVector<TDifference>{}, pose,
                                                           menuiseries, globales);
    });
    QTest::newRow("TFicheVerificationDevis") << Fabrique([](CatalogueTemporaire &) {
        return std::make_unique<TFicheVerificationDevis>(QVector<TConstatDevis>{});
    });
    QTest::newRow("TFicheImpression") << Fabrique([](CatalogueTemporaire &c) {
        return std::make_unique<TFicheImpression>(c.dm, pose, menuiseries, globales, std::nullopt,
                                                  c.dossier());
    });
}

// Every window of the module, pricing, administration and start-up, on the demo catalogue.
void TestAccessibilite::controlesNommes()
{
    QFETCH(Fabrique, fabrique);
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    std::unique_ptr<QWidget> fenetre = fabrique(catalogue);
    fenetre->show();
    QStringList sansNom;
    ControlesSansNom(QAccessible::queryAccessibleInterface(fenetre.get()), *fenetre, sansNom);
    const QString nomFenetre = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY2(sansNom.isEmpty(), qPrintable(nomFenetre + QStringLiteral(" : contrôles sans nom : ") +
                                           sansNom.join(QStringLiteral(", "))));
    // What the windows say while opening without their files is not this suite's concern.
    utilisateur.reinitialiser();
}

ORVANE_TEST_MAIN(TestAccessibilite)
#include "test_accessibilite.moc"
