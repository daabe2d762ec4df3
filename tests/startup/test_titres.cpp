// The titles that the window manager receives, read back from the X server: the toolkit may add
// to a window's title on its way there, which windowTitle() does not show.
#include "CatalogueTemporaire.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheAdministration.h"
#include "admin/TFicheCategorie.h"
#include "admin/TFicheCategorieListe.h"
#include "admin/TFicheCategorieType.h"
#include "admin/TFicheCategorieTypeListe.h"
#include "admin/TFicheContrainte.h"
#include "admin/TFicheCopieTarifs.h"
#include "admin/TFicheOperandeListe.h"
#include "admin/TFicheParamMarge.h"
#include "admin/TFichePose.h"
#include "admin/TFichePoseListe.h"
#include "admin/TFichePoseurListe.h"
#include "admin/TFicheQuincaillerie.h"
#include "admin/TFicheQuincaillerieListe.h"
#include "admin/TFicheModificationPrix.h"
#include "admin/TFicheTarifListe.h"
#include "admin/TFicheVerificationCategories.h"
#include "model/TMenuiseries.h"
#include "model/TPose.h"
#include "model/TQuincailleries.h"
#include "pricing/ActualisationTarifs.h"
#include "pricing/TFicheActualisationTarifs.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseChoix.h"
#include "pricing/TFichePoseurChoix.h"
#include "pricing/TFicheQuincaillerieChoix.h"
#include "pricing/TFicheQuincaillerieDetail.h"
#include "pricing/TFicheTarifChoix.h"
#include "pricing/TFicheVerificationDevis.h"
#include "pricing/VerificationDevis.h"
#include "startup/TFicheMain.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

namespace {
xcb_atom_t Atome(xcb_connection_t *connexion, const char *nom)
{
    const xcb_intern_atom_cookie_t demande =
        xcb_intern_atom(connexion, 0, uint16_t(qstrlen(nom)), nom);
    xcb_intern_atom_reply_t *reponse = xcb_intern_atom_reply(connexion, demande, nullptr);
    const xcb_atom_t atome = reponse ? reponse->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reponse);
    return atome;
}

// A text property of a top-level window, as the X server holds it.
QString ProprieteTexte(QWidget &fenetre, const char *nom)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connexion = x11->connection();
    const xcb_get_property_cookie_t demande =
        xcb_get_property(connexion, 0, xcb_window_t(fenetre.winId()), Atome(connexion, nom),
                         XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    xcb_get_property_reply_t *reponse = xcb_get_property_reply(connexion, demande, nullptr);
    QString texte;
    if (reponse) {
        // UTF8_STRING, or the ICCCM's STRING, which is Latin-1.
        const auto *octets = static_cast<const char *>(xcb_get_property_value(reponse));
        const int longueur = xcb_get_property_value_length(reponse);
        texte = reponse->type == Atome(connexion, "UTF8_STRING")
                    ? QString::fromUtf8(octets, longueur)
                    : QString::fromLatin1(octets, longueur);
    }
    free(reponse);
    return texte;
}
} // namespace

using Fabrique = std::function<std::unique_ptr<QWidget>(TDMPose &)>;

class TestTitres : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QFAIL(
                "Cette suite lit les titres sur un serveur X : lancez-la avec QT_QPA_PLATFORM=xcb "
                "(ctest le fait sous xvfb-run).");
    }

    void titreRecuParLeGestionnaireDeFenetres_data()
    {
        QTest::addColumn<Fabrique>("fabrique");
        QTest::addColumn<QString>("titre");
        QTest::newRow("démarrage")
            << Fabrique([](TDMPose &dm) { return std::make_unique<TFicheMain>(dm, QStringList()); })
            << QStringLiteral("Kestrova - Orvane");
        ligne<TFicheModeNormal>("Orvane ");
        ligne<TFicheAdministration>("Kestrova - Orvane - Administration");
        ligne<TFichePoseChoix>("Choix de la pose");
        ligne<TFicheTarifChoix>("Choix du tarif");
        ligne<TFichePoseurChoix>("Choix du poseur");
        ligne<TFicheQuincaillerieDetail>("Détail des quincailleries");
        ligne<TFicheQuincaillerieChoix>("Choix de la Quincaillerie");
        ligne<TFicheCategorieListe>("Liste des catégories");
        ligne<TFicheCategorie>("Gestion des catégories");
        ligne<TFicheContrainte>("Création/modification d'une contrainte");
        ligne<TFichePoseListe>("Liste des poses");
        ligne<TFichePose>("Gestion des poses");
        ligne<TFicheCategorieTypeListe>("Liste des types de catégorie");
        ligne<TFicheCategorieType>("Gestion des types de catégorie");
        ligne<TFichePoseurListe>("Liste des poseurs");
        ligne<TFicheOperandeListe>("Liste des opérandes");
        ligne<TFicheTarifListe>("Liste des tarifs");
        ligne<TFicheCopieTarifs>("Copie des tarifs");
        ligne<TFicheQuincaillerieListe>("Liste de la quincaillerie : 6 enregistrements");
        ligne<TFicheQuincaillerie>("Gestion de la quincaillerie");
        ligne<TFicheParamMarge>("Paramétrage des marges");
        ligne<TFicheModificationPrix>("Modifier les prix");
        ligne<TFicheVerificationCategories>("Vérification des catégories");
        // The windows of the pricing screen's refresh and check, on an empty quote.
        QTest::newRow("Actualisation des tarifs")
            << Fabrique([](TDMPose &) -> std::unique_ptr<QWidget> {
                   static const TPoseLivraison pose;
                   static TMenuiseries menuiseries;
                   static TQuincailleries globales;
                   return std::make_unique<TFicheActualisationTarifs>(QVector<TDifference>{}, pose,
                                                                      menuiseries, globales);
               })
            << QStringLiteral("Actualisation des tarifs");
        QTest::newRow("Vérification du devis")
            << Fabrique([](TDMPose &) -> std::unique_ptr<QWidget> {
                   return std::make_unique<TFicheVerificationDevis>(QVector<TConstatDevis>{});
               })
            << QStringLiteral("Vérification du devis");
    }

    void titreRecuParLeGestionnaireDeFenetres()
    {
        QFETCH(Fabrique, fabrique);
        QFETCH(QString, titre);
        CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
        std::unique_ptr<QWidget> fenetre = fabrique(catalogue.dm);
        fenetre->setAttribute(Qt::WA_DontShowOnScreen, false);
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
        QCOMPARE(fenetre->windowTitle(), titre);
        // The title window managers show (WM_NAME, the legacy one, goes through Xlib's locale
        // conversions and is not what they display).
        QCOMPARE(ProprieteTexte(*fenetre, "_NET_WM_NAME"), titre);
        fenetre->hide();
        // What the windows say without their files (the pricing screen has no exchange file
        // here) is not this suite's concern.
        utilisateur.reinitialiser();
    }

private:
    // A window built on the catalogue alone, as its screen creates it.
    template <typename Fenetre> static void ligne(const char *titre)
    {
        QTest::newRow(titre) << Fabrique([](TDMPose &dm) -> std::unique_ptr<QWidget> {
            return std::make_unique<Fenetre>(dm);
        }) << QString::fromUtf8(titre);
    }

    UtilisateurScripte utilisateur;
};

ORVANE_TEST_MAIN(TestTitres)
#include "test_titres.moc"
