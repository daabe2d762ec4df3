// The titles that the window manager receives, read back from the X server: the toolkit may add
// to a window's title on its way there, which windowTitle() does not show.
#include "CatalogueTemporaire.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheAdministration.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseChoix.h"
#include "pricing/TFichePoseurChoix.h"
#include "pricing/TFicheTarifChoix.h"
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
    if (reponse)
        texte = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reponse)),
                                  xcb_get_property_value_length(reponse));
    free(reponse);
    return texte;
}
} // namespace

class TestTitres : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QFAIL("Cette suite lit les titres sur un serveur X : lancez-la avec QT_QPA_PLATFORM=xcb "
                  "(ctest le fait sous xvfb-run).");
    }

    void titreRecuParLeGestionnaireDeFenetres_data()
    {
        using Fabrique = std::function<std::unique_ptr<QWidget>(TDMPose &)>;
        QTest::addColumn<Fabrique>("fabrique");
        QTest::addColumn<QString>("titre");
        QTest::newRow("démarrage") << Fabrique([](TDMPose &dm) {
            return std::make_unique<TFicheMain>(dm, QStringList());
        }) << QStringLiteral("Kestrova - Orvane");
        QTest::newRow("tarification") << Fabrique([](TDMPose &dm) {
            return std::make_unique<TFicheModeNormal>(dm);
        }) << QStringLiteral("Orvane ");
        QTest::newRow("administration") << Fabrique([](TDMPose &dm) {
            return std::make_unique<TFicheAdministration>(dm);
        }) << QStringLiteral("Kestrova - Orvane - Administration");
        QTest::newRow("choix de la pose") << Fabrique([](TDMPose &dm) {
            return std::make_unique<TFichePoseChoix>(dm);
        }) << QStringLiteral("Choix de la pose");
        QTest::newRow("choix du tarif") << Fabrique([](TDMPose &dm) {
            return std::make_unique<TFicheTarifChoix>(dm);
        }) << QStringLiteral("Choix du tarif");
        QTest::newRow("choix du poseur") << Fabrique([](TDMPose &dm) {
            return std::make_unique<TFichePoseurChoix>(dm);
        }) << QStringLiteral("Choix du poseur");
    }

    void titreRecuParLeGestionnaireDeFenetres()
    {
        using Fabrique = std::function<std::unique_ptr<QWidget>(TDMPose &)>;
        QFETCH(Fabrique, fabrique);
        QFETCH(QString, titre);
        CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
        std::unique_ptr<QWidget> fenetre = fabrique(catalogue.dm);
        fenetre->setAttribute(Qt::WA_DontShowOnScreen, false);
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
        QCOMPARE(fenetre->windowTitle(), titre);
        QCOMPARE(ProprieteTexte(*fenetre, "_NET_WM_NAME"), titre);
        QCOMPARE(ProprieteTexte(*fenetre, "WM_NAME"), titre);
        fenetre->hide();
        // What the windows say without their files (the pricing screen has no exchange file
        // here) is not this suite's concern.
        utilisateur.reinitialiser();
    }

private:
    UtilisateurScripte utilisateur;
};

ORVANE_TEST_MAIN(TestTitres)
#include "test_titres.moc"
