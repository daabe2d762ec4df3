#include "TestMain.h"

#include "exchange/EcritureEchange.h"
#include "exchange/LectureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Devis {
    TPoseLivraison poseDevis;
    TQuincailleries quincailleriesGlobales;
    TMenuiseries menuiseries;
    TLectureEchange lecture;
};

// profondeur levels of elements, the root counted: the root, profondeur - 2 elements a, and at
// the bottom a cotes element.
QByteArray Imbrique(int profondeur)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Orvane>";
    for (int i = 0; i < profondeur - 2; ++i)
        xml += "<a>";
    xml += "<cotes choix=\"0\"/>";
    for (int i = 0; i < profondeur - 2; ++i)
        xml += "</a>";
    return xml + "</Orvane>";
}

// An item with nbAttributs attributes a0, a1... (value "v" and the index) before the given ones.
QByteArray MenuiserieAttributsNombreux(int nbAttributs, const QByteArray &attributs)
{
    QByteArray xml = "<r><menuiseries><menuiserie";
    for (int i = 0; i < nbAttributs; ++i)
        xml += " a" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + '"';
    return xml + ' ' + attributs + "/></menuiseries></r>";
}

} // namespace

class TestEchangeLimites : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void imbrication_data();
    void imbrication();
    void attributsNombreux_data();
    void attributsNombreux();
    void nomsNombreux();
    void nomsDeProprietes_data();
    void nomsDeProprietes();
    void verificationSortie_data();
    void verificationSortie();

private:
    QString chemin(const QString &nom) const { return m_dossier->filePath(nom); }
    QString prefixe() const { return chemin(QStringLiteral("Xml/20240419_160405")); }
    QString archiveEntree() const { return prefixe() + QStringLiteral(".entree.xml"); }
    void lireOctets(const QByteArray &octets, Devis &devis)
    {
        const QString fichier = chemin(QStringLiteral("echange.xml"));
        EcrireFichier(fichier, octets);
        LireFichierEchange(fichier, prefixe(), devis.poseDevis, devis.quincailleriesGlobales,
                           devis.menuiseries, devis.lecture);
    }

    std::unique_ptr<QTemporaryDir> m_dossier;
};

void TestEchangeLimites::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
}

void TestEchangeLimites::cleanup()
{
    m_dossier.reset();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// Nesting is allowed down to 256 levels; one more and the file is refused with its own message,
// before anything is read or archived. A hostile depth is refused alike, at once.
void TestEchangeLimites::imbrication_data()
{
    QTest::addColumn<int>("profondeur");
    QTest::addColumn<bool>("refuse");
    QTest::newRow("256 niveaux") << 256 << false;
    QTest::newRow("257 niveaux") << 257 << true;
    QTest::newRow("20 000 niveaux") << 20000 << true;
    QTest::newRow("100 000 niveaux") << 100000 << true;
}

void TestEchangeLimites::imbrication()
{
    QFETCH(int, profondeur);
    QFETCH(bool, refuse);

    Devis devis;
    if (!refuse) {
        lireOctets(Imbrique(profondeur), devis);
        QVERIFY(devis.lecture.complete);
        // The cotes element at the bottom is the first below the root.
        QVERIFY(devis.lecture.cotesTrouve);
        QCOMPARE(devis.lecture.cotes, false);
        QVERIFY(QFileInfo::exists(archiveEntree()));
        return;
    }
    try {
        lireOctets(Imbrique(profondeur), devis);
        QFAIL("the file was read");
    } catch (const EXmlError &e) {
        QVERIFY2(
            e.message().contains(QStringLiteral("echange.xml est refusé : ses éléments sont "
                                                "imbriqués sur plus de 256 niveaux (ligne 2,")),
            qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(archiveEntree()));
    QVERIFY(!QFileInfo::exists(chemin(QStringLiteral("Xml"))));
    QVERIFY(!devis.lecture.complete);
    QVERIFY(!devis.lecture.cotesTrouve);
}

// One item with 10,000 attributes besides its own: each is found by its name, whatever its
// place. A spelling that differs only in case counts when the exact one is missing; the exact
// one wins wherever it stands; among case variants the first in the document wins.
void TestEchangeLimites::attributsNombreux_data()
{
    QTest::addColumn<QByteArray>("attributs");
    QTest::addColumn<QString>("attendu"); // code|libelle|description|quantite
    QTest::newRow("noms exacts après les autres")
        << QByteArray("code=\"F1\" libelle=\"Fen&#234;tre\" description=\"d\" quantite=\"3\"")
        << "F1|Fenêtre|d|3";
    QTest::newRow("casse différente")
        << QByteArray("CODE=\"F2\" Libelle=\"L\" DESCRIPTION=\"D\" Quantite=\"4\"") << "F2|L|D|4";
    // Without any quantity the item counts for 1.
    QTest::newRow("exact après une variante")
        << QByteArray("LIBELLE=\"variante\" libelle=\"exact\" code=\"c\"") << "c|exact||1";
    QTest::newRow("première variante")
        << QByteArray("QUANTITE=\"5\" Quantite=\"6\" code=\"c\"") << "c|||5";
}

void TestEchangeLimites::attributsNombreux()
{
    QFETCH(QByteArray, attributs);
    Devis devis;
    lireOctets(MenuiserieAttributsNombreux(10000, attributs), devis);
    QVERIFY(devis.lecture.complete);
    QCOMPARE(devis.menuiseries.Count(), 1);
    const TMenuiserie &m = devis.menuiseries[0];
    QTEST(QStringList({m.code(), m.libelle(), m.description(), QString::number(m.quantite())})
              .join(u'|'),
          "attendu");
}

// Thousands of different element and attribute names, in many spellings, before the quote: the
// quote is read as it would be alone.
void TestEchangeLimites::nomsNombreux()
{
    QByteArray xml = "<R>";
    for (int i = 0; i < 5000; ++i)
        xml += "<e" + QByteArray::number(i) + " n" + QByteArray::number(i) + "=\"1\" N" +
               QByteArray::number(i) + "=\"2\"/>";
    xml += "<MenuiserieS><MENUISERIE Code=\"A\"><PROPRIETES><Propriete ID=\"hauteur\" "
           "Valeur=\"1350\"/></PROPRIETES></MENUISERIE><menuiserie code=\"B\"/></MenuiserieS></R>";
    Devis devis;
    lireOctets(xml, devis);
    QCOMPARE(devis.menuiseries.Count(), 2);
    QCOMPARE(devis.menuiseries[0].code(), QStringLiteral("A"));
    QCOMPARE(devis.menuiseries[0].proprietes().ValeurDe(QStringLiteral("Hauteur")),
             QStringLiteral("1350"));
    QCOMPARE(devis.menuiseries[1].code(), QStringLiteral("B"));
}

// Property names read from the file are stored upper-cased by the user's locale rules and found
// again whatever the case they are looked up with.
void TestEchangeLimites::nomsDeProprietes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("stocke");
    QTest::addColumn<QString>("cherche");

    const QLocale francais(QLocale::French, QLocale::France);
    const QLocale turc(QLocale::Turkish, QLocale::Turkey);
    QTest::newRow("ASCII") << francais << "vantail"
                           << "VANTAIL"
                           << "Vantail";
    QTest::newRow("déjà en majuscules") << francais << "KESTROVA_LIBELLE_CODE"
                                        << "KESTROVA_LIBELLE_CODE"
                                        << "kestrova_libelle_code";
    QTest::newRow("lettres accentuées") << francais << "côté"
                                        << "CÔTÉ"
                                        << "Côté";
    QTest::newRow("ß allemand") << francais << "maß"
                                << "MASS"
                                << "Maß";
    // Turkish upper-cases i as İ (U+0130), so the ASCII shortcut must not apply.
    QTest::newRow("turc") << turc << "vantail" << QStringLiteral("VANTA\u0130L") << "Vantail";
}

void TestEchangeLimites::nomsDeProprietes()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, id);
    QFETCH(QString, stocke);
    QFETCH(QString, cherche);

    QLocale::setDefault(locale);
    Devis devis;
    lireOctets("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><menuiseries><menuiserie><proprietes>"
               "<propriete id=\"" +
                   id.toUtf8() + "\" valeur=\"2\"/></proprietes></menuiserie></menuiseries></r>",
               devis);
    const TProprietes &proprietes = devis.menuiseries[0].proprietes();
    QCOMPARE(proprietes[0].id(), stocke);
    QCOMPARE(proprietes.ValeurDe(cherche), QStringLiteral("2"));
    QCOMPARE(proprietes.ValeurDe(stocke), QStringLiteral("2"));
    QCOMPARE(proprietes.Chercher(id), &proprietes[0]);
}

// The output document is checked before the host's file is replaced: what is malformed is
// refused, whatever its form; what is well-formed is written, even in a form the module does not
// write itself.
void TestEchangeLimites::verificationSortie_data()
{
    QTest::addColumn<QString>("corps");
    QTest::addColumn<bool>("bienForme");

    QTest::newRow("élément vide") << "<Orvane/>" << true;
    QTest::newRow("attributs et enfants")
        << "<Orvane>\r\n  <pose id=\"1\" libelle=\"a &amp; b &lt;c&gt; &#8364; &#x153;\">\r\n"
           "  </pose>\r\n  <cotes choix=\"1\"/>\r\n</Orvane>\r\n"
        << true;
    QTest::newRow("chevron fermant dans une valeur") << "<Orvane a=\"x > y\"/>" << true;
    QTest::newRow("caractère hors ISO-8859-1") << "<Orvane a=\"€ œ\"/>" << true;
    QTest::newRow("commentaire, texte, apostrophes")
        << "<Orvane a='1'><!-- note --><b>texte</b></Orvane>" << true;
    QTest::newRow("espace de noms déclaré") << "<Orvane xmlns:p=\"u\"><p:a/></Orvane>" << true;
    QTest::newRow("dix-sept attributs")
        << "<Orvane a=\"1\" b=\"1\" c=\"1\" d=\"1\" e=\"1\" f=\"1\" g=\"1\" h=\"1\" i=\"1\" "
           "j=\"1\" k=\"1\" l=\"1\" m=\"1\" n=\"1\" o=\"1\" p=\"1\" q=\"1\"/>"
        << true;

    QTest::newRow("balise non fermée") << "<Orvane><pose></Orvane>" << false;
    QTest::newRow("document inachevé") << "<Orvane>" << false;
    QTest::newRow("sans élément") << "" << false;
    QTest::newRow("deux racines") << "<Orvane/><Orvane/>" << false;
    QTest::newRow("attribut répété") << "<Orvane a=\"1\" a=\"2\"/>" << false;
    QTest::newRow("attribut répété parmi dix-sept")
        << "<Orvane a=\"1\" b=\"1\" c=\"1\" d=\"1\" e=\"1\" f=\"1\" g=\"1\" h=\"1\" i=\"1\" "
           "j=\"1\" k=\"1\" l=\"1\" m=\"1\" n=\"1\" o=\"1\" p=\"1\" a=\"1\"/>"
        << false;
    QTest::newRow("attributs collés") << "<Orvane a=\"1\"b=\"2\"/>" << false;
    QTest::newRow("esperluette nue") << "<Orvane a=\"x & y\"/>" << false;
    QTest::newRow("entité inconnue") << "<Orvane a=\"&nbsp;\"/>" << false;
    QTest::newRow("référence à un contrôle") << "<Orvane a=\"&#1;\"/>" << false;
    QTest::newRow("référence à un substitut") << "<Orvane a=\"&#xD800;\"/>" << false;
    QTest::newRow("référence hors Unicode") << "<Orvane a=\"&#1114112;\"/>" << false;
    QTest::newRow("chevron ouvrant dans une valeur") << "<Orvane a=\"<\"/>" << false;
    QTest::newRow("contrôle dans une valeur") << QStringLiteral("<Orvane a=\"\x01\"/>") << false;
    QTest::newRow("préfixe non déclaré") << "<Orvane><p:a/></Orvane>" << false;
    QTest::newRow("fermeture d'un autre nom") << "<Orvane><a></b></Orvane>" << false;
}

void TestEchangeLimites::verificationSortie()
{
    QFETCH(QString, corps);
    QFETCH(bool, bienForme);

    const QString texte =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n") + corps;
    const QString fichier = chemin(QStringLiteral("echange.xml"));
    const QByteArray precedent = "<Orvane/>";
    EcrireFichier(fichier, precedent);
    const QString archiveSortie = prefixe() + QStringLiteral(".sortie.xml");
    try {
        EnregistrerDocumentSortie(texte, fichier, prefixe());
        QVERIFY(bienForme);
        QCOMPARE(LireFichier(fichier), EncoderDocumentSortie(texte));
        QVERIFY(QFileInfo::exists(archiveSortie));
    } catch (const EXmlError &e) {
        QVERIFY2(!bienForme, qPrintable(e.message()));
        QVERIFY(e.message().startsWith(
            QStringLiteral("Le document de sortie n'est pas un document XML valide : ")));
        QCOMPARE(LireFichier(fichier), precedent);
        QVERIFY(!QFileInfo::exists(archiveSortie));
    }
}

ORVANE_TEST_MAIN(TestEchangeLimites)
#include "test_echange_limites.moc"
