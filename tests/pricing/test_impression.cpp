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
#include "platform/ParametresModule.h"
#include "platform/TexteWindows.h"
#include "pricing/CalculsQuincaillerie.h"
#include "pricing/CommandesDevis.h"
#include "pricing/DocumentsDevis.h"
#include "pricing/ImpressionDocuments.h"
#include "pricing/TFicheImpression.h"
#include "pricing/TFicheModeNormal.h"

#include "ui_TFicheImpression.h"
#include "ui_TFicheModeNormal.h"
#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>

#include <functional>

// The printed documents read back as their users get them: PDF files turned into text by
// pdftotext and into pictures by pdftoppm (poppler-utils).

namespace {
QString Executer(const QString &programme, const QStringList &arguments)
{
    QProcess processus;
    processus.start(programme, arguments);
    if (!processus.waitForFinished(120000) || processus.exitStatus() != QProcess::NormalExit ||
        processus.exitCode() != 0) {
        qWarning("%s %s : %s", qPrintable(programme), qPrintable(arguments.join(u' ')),
                 processus.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(processus.readAllStandardOutput());
}

// The text of each page, as pdftotext lays it out, a line of the page a line of text with its
// blanks squeezed ("Fenêtre 2 vantaux 2 129,50 259,00") and the fonts' ligatures as the letters
// they join ("ﬁ" as "fi").
QVector<QStringList> PagesDuPdf(const QString &pdf)
{
    const QString texte =
        Executer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVector<QStringList> pages;
    for (const QString &page : texte.split(u'\f')) {
        QStringList lignes;
        for (const QString &ligne : page.split(u'\n')) {
            const QString serree = ligne.normalized(QString::NormalizationForm_KC).simplified();
            if (!serree.isEmpty())
                lignes << serree;
        }
        if (!lignes.isEmpty())
            pages.append(lignes);
    }
    return pages;
}

QStringList ToutesLesLignes(const QVector<QStringList> &pages)
{
    QStringList lignes;
    for (const QStringList &page : pages)
        lignes += page;
    return lignes;
}

// A row of a table: a line that begins with the start of its first cell (a long label goes on
// under it) and ends with its other cells.
bool Rangee(const QStringList &lignes, const QString &debut, const QString &fin)
{
    for (const QString &ligne : lignes)
        if (ligne.startsWith(debut) && ligne.endsWith(fin))
            return true;
    return false;
}

// Whether a text is anywhere in the document, a text that goes on on the next line included.
bool Contient(const QStringList &lignes, const QString &texte)
{
    return lignes.join(u' ').contains(texte);
}

// One page of the PDF as a picture under build/captures, to be looked at.
QString Png(const QString &pdf, int page, const QString &nom)
{
    const QString dossier = QStringLiteral(ORVANE_CAPTURES_DIR);
    QDir().mkpath(dossier);
    Executer(QStringLiteral("pdftoppm"),
             {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
              QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
              QString::number(page), QStringLiteral("-singlefile"), pdf, dossier + u'/' + nom});
    return dossier + u'/' + nom + QStringLiteral(".png");
}

// Every word of every page and the page's size, in points, as pdftotext -bbox gives them.
struct TMot {
    int page;
    double gauche, haut, droite, bas;
    QString texte;
};
struct TBoites {
    double largeur = 0;
    double hauteur = 0;
    QVector<TMot> mots;
};

TBoites BoitesDuPdf(const QString &pdf)
{
    const QString html =
        Executer(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    TBoites boites;
    const QRegularExpression page(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    const QRegularExpression mot(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                       "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">(.*)</word>"));
    int numero = 0;
    for (const QString &ligne : html.split(u'\n')) {
        const auto p = page.match(ligne);
        if (p.hasMatch()) {
            ++numero;
            boites.largeur = p.captured(1).toDouble();
            boites.hauteur = p.captured(2).toDouble();
        }
        const auto m = mot.match(ligne);
        if (m.hasMatch())
            boites.mots.append({numero, m.captured(1).toDouble(), m.captured(2).toDouble(),
                                m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return boites;
}

// Nothing drawn beyond the margins (15 mm, 42.5 points; a point of leeway for the glyphs'
// boxes): the words that do are returned.
QStringList MotsHorsDesMarges(const TBoites &boites)
{
    const double marge = 15 / 25.4 * 72 - 1;
    QStringList dehors;
    for (const TMot &m : boites.mots)
        if (m.gauche < marge || m.haut < marge || m.droite > boites.largeur - marge ||
            m.bas > boites.hauteur - marge)
            dehors << QStringLiteral("page %1 : %2 (%3, %4 - %5, %6)")
                          .arg(m.page)
                          .arg(m.texte)
                          .arg(m.gauche)
                          .arg(m.haut)
                          .arg(m.droite)
                          .arg(m.bas);
    return dehors;
}

QString IdDe(CatalogueTemporaire &c, const QString &table, const QString &code)
{
    return c.valeur(QStringLiteral("SELECT Id%1 FROM %1 WHERE %2 = '%3'")
                        .arg(table,
                             table == QStringLiteral("Poseur") ? QStringLiteral("Code")
                                                               : QStringLiteral("CodeExport"),
                             code));
}
} // namespace

class TestImpression : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bonsDePoseDuDevisDemo();
    void recapitulatifDuDevisDemo();
    void unSeulDocumentUnePageParPoseur();
    void aLImprimante();
    void annuleOuImpossible();
    void sansAucunPoseur();
    void libellesLongs();
    void nomsDeFichiers_data();
    void nomsDeFichiers();

private:
    // The demo quote (examples/devis.xml) priced on the demo catalogue, "Pose en rénovation":
    // see the comment of the function.
    std::unique_ptr<TFicheModeNormal> devisDemo(CatalogueTemporaire &c);
    // The next "Imprimer" window: regle sets its choices, then "Imprimer" is pressed.
    void imprimer(const std::function<void(TFicheImpression &)> &regle,
                  const QString &capture = QString());
    // "Imprimer" on the screen, the window set by regle, to the PDF file nom (in the test's
    // folder): its pages. The name the file dialog proposed is left in propose.
    QVector<QStringList> imprimerEnPdf(TFicheModeNormal &fiche,
                                       const std::function<void(TFicheImpression &)> &regle,
                                       const QString &nom, QString &propose,
                                       const QString &capture = QString());
    QString pdf(const QString &nom) const { return m_dossier->path() + u'/' + nom; }

    UtilisateurScripte utilisateur;
    std::unique_ptr<QTemporaryDir> m_dossier;
};

void TestImpression::initTestCase()
{
    for (const char *outil : {"pdftotext", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(outil)).isEmpty(),
                 "pdftotext et pdftoppm lisent les PDF imprimés : installez poppler-utils.");
}

void TestImpression::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
}

void TestImpression::cleanup()
{
    // The next test starts afresh whatever this one left.
    const bool attendu = utilisateur.toutEstAttendu();
    const QString rapport = utilisateur.rapport();
    utilisateur.reinitialiser();
    QVERIFY2(attendu, qPrintable(rapport));
}

// The demo quote, its lines proposed for "Pose en rénovation" (VAT 10 %), delivery and handling
// chosen (45,00 and 30,00), a minimum margin of 45 %, and (the installers' prices are the demo
// catalogue's, 70 % of the sale for Lefèvre, 72 % for Garnier, 68 % for Bernard, to the half
// unit):
// - F001 "Fenêtre PVC 2 vantaux", 2 of them, 1350 x 1200: "Fenêtre 2 vantaux" at 185,00, Lefèvre
//   129,50, with for each window the foam 2 (perimeter 5,1 m x 0,2 a metre = 1,02 cartridges,
//   sold whole) and the band 0,43 (5,1 m / 12 m a roll = 0,425, two decimals);
// - F002 "Porte-fenêtre PVC 2 vantaux", 2150 x 1400: "Fenêtre 2 vantaux grande hauteur" at
//   230,00, Bernard 156,50 (156,4);
// - F003 "Fenêtre aluminium avec volet roulant", 1450 x 1000: "Fenêtre avec volet roulant
//   jusqu'à 1200 mm de large" at 260,00, Garnier 187,00 (187,2);
// - V001 "Volet battant bois 2 vantaux", 2 of them: "Volet battant 2 vantaux" at 120,00, Lefèvre
//   84,00;
// - P001 "Porte d'entrée aluminium": "Porte d'entrée standard" at 380,00, no installer;
// - G001 "Porte de garage sectionnelle", 2000 x 2400: "Porte de garage sectionnelle" at 520,00,
//   Garnier 374,50 (374,4), with the screws 1 (perimeter 8,8 m x 2,5 a metre = 22 screws of a
//   box of 100, sold whole); "Porte de garage basculante" at 420,00, no installer, with the
//   wedges 1 (8,8 m x 4 = 35,2 of a bag of 200);
// - the quote's own hardware: 3 foam cartridges.
std::unique_ptr<TFicheModeNormal> TestImpression::devisDemo(CatalogueTemporaire &c)
{
    Executer(QStringLiteral(ORVANE_CATALOGUE_OUTIL),
             {QStringLiteral("logo"), c.dossier() + QStringLiteral("Orvane.bmp")});
    EcrireFichier(CheminParametresModule(), "[Marge]\r\nMini=45\r\n");
    const QString fichier = c.dossier() + QStringLiteral("devis.xml");
    if (!QFile::copy(CheminExemple(QStringLiteral("devis.xml")), fichier))
        return nullptr;
    ChoisirPose(utilisateur, QStringLiteral("Pose en rénovation"));
    auto fiche = OuvrirEcran(c, fichier);
    fiche->ui->cbLivraisonManutention->setChecked(true);

    TMenuiseries &m = fiche->Menuiseries();
    auto poser = [&c](TTarif &tarif, const QString &code) {
        const QString id = IdDe(c, QStringLiteral("Poseur"), code);
        AffecterPoseur(c.dm, tarif, id, LirePoseur(c.dm, id));
    };
    poser(m[0].tarifs()[0], QStringLiteral("P001"));
    poser(m[1].tarifs()[0], QStringLiteral("P003"));
    poser(m[2].tarifs()[0], QStringLiteral("P002"));
    poser(m[3].tarifs()[0], QStringLiteral("P001"));
    poser(m[5].tarifs()[0], QStringLiteral("P002"));
    auto ajouter = [&c](TTarif &tarif, const QString &code, int hauteur, int largeur) {
        AjouterQuincaillerie(c.dm, IdDe(c, QStringLiteral("Quincaillerie"), code), 2, hauteur, 2,
                             largeur, tarif.quincailleries());
    };
    ajouter(m[0].tarifs()[0], QStringLiteral("QUI-MOUSSE-750"), 1350, 1200);
    ajouter(m[0].tarifs()[0], QStringLiteral("QUI-BANDE-12M"), 1350, 1200);
    ajouter(m[5].tarifs()[0], QStringLiteral("QUI-VIS-112"), 2000, 2400);
    ajouter(m[5].tarifs()[1], QStringLiteral("QUI-CALES-200"), 2000, 2400);
    AjouterQuincaillerie(c.dm,
                         IdDe(c, QStringLiteral("Quincaillerie"), QStringLiteral("QUI-MOUSSE-750")),
                         0, 0, 0, 0, fiche->QuincailleriesGlobales())
        ->setQuantite(3);
    fiche->AfficherQuincailleriesGlobales();
    fiche->AfficherMenuiserie();
    return fiche;
}

void TestImpression::imprimer(const std::function<void(TFicheImpression &)> &regle,
                              const QString &capture)
{
    utilisateur.piloterDialogue(QStringLiteral("TFicheImpression"), [regle, capture](QDialog &d) {
        auto &fiche = static_cast<TFicheImpression &>(d);
        regle(fiche);
        if (!capture.isEmpty())
            CapturerFenetre(fiche, capture);
        fiche.ui->btnImprimer->click();
        return fiche.result();
    });
}

QVector<QStringList>
TestImpression::imprimerEnPdf(TFicheModeNormal &fiche,
                              const std::function<void(TFicheImpression &)> &regle,
                              const QString &nom, QString &propose, const QString &capture)
{
    imprimer(regle, capture);
    utilisateur.choisirFichier(pdf(nom));
    fiche.ui->btnImprimer->click();
    propose =
        utilisateur.fichiersDemandes().value(utilisateur.fichiersDemandes().size() - 1).nomFichier;
    return PagesDuPdf(pdf(nom));
}

namespace {
void ChoisirPoseur(TFicheImpression &fiche, const QString &nom)
{
    fiche.ui->rbBonDePose->setChecked(true);
    fiche.ui->cmbPoseur->setCurrentIndex(fiche.ui->cmbPoseur->findText(nom));
}
} // namespace

void TestImpression::bonsDePoseDuDevisDemo()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = devisDemo(c);
    QVERIFY(fiche);
    // The lines as the demo catalogue proposes them, before anything is printed.
    QCOMPARE(fiche->Menuiseries()[0].tarifs()[0].libelle(), QStringLiteral("Fenêtre 2 vantaux"));
    QCOMPARE(fiche->Menuiseries()[5].tarifs()[1].libelle(),
             QStringLiteral("Porte de garage basculante"));
    QCOMPARE(fiche->Menuiseries()[0].tarifs()[0].quincailleries()[1].quantite(), 0.43);

    // Every installer, a document each: in the order of their names, each proposed as
    // "Bon de pose - <name>.pdf" in the exchange file's folder.
    imprimer(
        [](TFicheImpression &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Impression"));
            QCOMPARE(f.ui->cmbPoseur->currentText(), QStringLiteral("Tous les poseurs"));
            QVERIFY(f.ui->rbUnParPoseur->isChecked());
            QCOMPARE(f.ui->lblSansPoseur->text(),
                     QStringLiteral("2 lignes sans poseur ne figurent sur aucun bon de pose."));
        },
        QStringLiteral("TFicheImpression"));
    const QString noms[] = {QStringLiteral("Atelier Garnier"),
                            QStringLiteral("Bernard Rénovation Habitat"),
                            QStringLiteral("Lefèvre Menuiserie Pose")};
    for (const QString &nom : noms)
        utilisateur.choisirFichier(pdf(nom + QStringLiteral(".pdf")));
    const int avant = utilisateur.fichiersDemandes().size();
    fiche->ui->btnImprimer->click();
    const QList<ChoixFichier> demandes = utilisateur.fichiersDemandes().mid(avant);
    QCOMPARE(demandes.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(demandes.at(i).nomFichier,
                 QStringLiteral("Bon de pose - ") + noms[i] + QStringLiteral(".pdf"));
    QCOMPARE(QDir(demandes.at(0).dossierInitial).canonicalPath(),
             QDir(c.dossier()).canonicalPath());
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("2 lignes sans poseur ne figurent sur aucun bon de pose "
                                        ":\n- P001 : Porte d'entrée standard\n- G001 : Porte de "
                                        "garage basculante")});

    // Lefèvre: the windows (2 x 129,50 = 259,00) and the shutters (2 x 84,00 = 168,00), 427,00
    // in all; each window's hardware twice over: 2 x 2 = 4 cartridges, 2 x 0,43 = 0,86 roll.
    const QVector<QStringList> pagesLefevre = PagesDuPdf(pdf(noms[2] + QStringLiteral(".pdf")));
    QCOMPARE(pagesLefevre.size(), 1);
    const QStringList lefevre = pagesLefevre.at(0);
    QVERIFY2(Contient(lefevre, QStringLiteral("Bon de pose")), qPrintable(lefevre.join(u'\n')));
    QVERIFY(Contient(lefevre, QStringLiteral("Lefèvre Menuiserie Pose")));
    QVERIFY(Contient(lefevre, QStringLiteral("SIRET : 81234567800015")));
    QVERIFY(Contient(lefevre, QStringLiteral("RGE : E-E123456")));
    QVERIFY(Contient(lefevre, QStringLiteral("Livraison du devis : Livraison ; Manutention (étage "
                                             ", ...)")));
    QVERIFY(Contient(lefevre, QStringLiteral("F001 – Fenêtre PVC 2 vantaux")));
    QVERIFY(Contient(lefevre, QStringLiteral("Quantité : 2 · Hauteur : 1350 mm · Largeur : 1200 "
                                             "mm · Vantaux : 2 · Pose : Pose en rénovation")));
    QVERIFY(
        Rangee(lefevre, QStringLiteral("Fenêtre 2 vantaux"), QStringLiteral(" 2 129,50 259,00")));
    QVERIFY(
        Rangee(lefevre, QStringLiteral("Mousse expansive polyuréthane"), QStringLiteral(" 2 4")));
    QVERIFY(
        Rangee(lefevre, QStringLiteral("Bande de calfeutrement"), QStringLiteral(" 0,43 0,86")));
    QVERIFY(Contient(lefevre, QStringLiteral("V001 – Volet battant bois 2 vantaux")));
    QVERIFY(Rangee(lefevre, QStringLiteral("Volet battant 2 vantaux"),
                   QStringLiteral(" 2 84,00 168,00")));
    QVERIFY(Rangee(lefevre, QStringLiteral("Total du poseur HT (2 menuiseries)"),
                   QStringLiteral("427,00")));
    QVERIFY(Rangee(lefevre, QString(), QStringLiteral("Page 1 / 1")));
    // Neither the sale (185,00 a window, 120,00 a shutter, 14,90 and 28,00 the hardware) nor a
    // margin, nor the other installers' lines.
    for (const char *absent : {"185,00", "370,00", "120,00", "240,00", "14,90", "28,00", "Marge",
                               "vente", "grande hauteur", "Porte", "Garnier", "Bernard"})
        QVERIFY2(!Contient(lefevre, QString::fromUtf8(absent)), absent);

    // Garnier: the aluminium window, 187,00, and the sectional door, 374,50 with its screws;
    // not the up-and-over door of the same item, nor its wedges. 187 + 374,50 = 561,50.
    const QStringList garnier = ToutesLesLignes(PagesDuPdf(pdf(noms[0] + QStringLiteral(".pdf"))));
    QVERIFY(Contient(garnier, QStringLiteral("SIRET : 52345678900021")));
    QVERIFY(Contient(garnier, QStringLiteral("Quantité : 1 · Hauteur : 1450 mm · Largeur : 1000 "
                                             "mm · Vantaux : 2")));
    QVERIFY(Rangee(garnier, QStringLiteral("Fenêtre avec volet roulant"),
                   QStringLiteral(" 1 187,00 187,00")));
    QVERIFY(Contient(garnier, QStringLiteral("G001 – Porte de garage sectionnelle")));
    QVERIFY(Rangee(garnier, QStringLiteral("Porte de garage sectionnelle"),
                   QStringLiteral(" 1 374,50 374,50")));
    QVERIFY(
        Rangee(garnier, QStringLiteral("Vis de fixation cadre 7,5 x 112"), QStringLiteral(" 1 1")));
    QVERIFY(Rangee(garnier, QStringLiteral("Total du poseur HT (2 menuiseries)"),
                   QStringLiteral("561,50")));
    for (const char *absent : {"260,00", "520,00", "420,00", "basculante", "Cales", "32,00"})
        QVERIFY2(!Contient(garnier, QString::fromUtf8(absent)), absent);

    // Bernard: the French window alone, 156,50.
    const QStringList bernard = ToutesLesLignes(PagesDuPdf(pdf(noms[1] + QStringLiteral(".pdf"))));
    QVERIFY(Contient(bernard, QStringLiteral("Quantité : 1 · Hauteur : 2150 mm · Largeur : 1400 "
                                             "mm · Vantaux : 2")));
    QVERIFY(Rangee(bernard, QStringLiteral("Fenêtre 2 vantaux grande hauteur"),
                   QStringLiteral(" 1 156,50 156,50")));
    QVERIFY(Rangee(bernard, QStringLiteral("Total du poseur HT (1 menuiserie)"),
                   QStringLiteral("156,50")));
    QVERIFY(!Contient(bernard, QStringLiteral("230,00")));

    // The lines without installer are in none of them.
    for (const QStringList *bon : {&lefevre, &garnier, &bernard})
        QVERIFY(!Contient(*bon, QStringLiteral("Porte d'entrée standard")));

    Png(pdf(noms[2] + QStringLiteral(".pdf")), 1, QStringLiteral("bon_de_pose_demo"));
    CapturerFenetre(*fiche, QStringLiteral("TFicheModeNormal_imprimer"));
}

// The summary: every line with its installer, purchase, sale, margin and VAT; the totals as
// the bottom panel shows them.
void TestImpression::recapitulatifDuDevisDemo()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = devisDemo(c);
    QVERIFY(fiche);
    QString propose;
    const QVector<QStringList> pages = imprimerEnPdf(
        *fiche, [](TFicheImpression &f) { f.ui->rbRecapitulatif->setChecked(true); },
        QStringLiteral("recapitulatif.pdf"), propose);
    QCOMPARE(propose, QStringLiteral("Récapitulatif du devis.pdf"));
    const QStringList recap = ToutesLesLignes(pages);
    QVERIFY2(Contient(recap, QStringLiteral("Récapitulatif du devis")),
             qPrintable(recap.join(u'\n')));

    // A window: bought 129,50, sold 185,00, margin 55,50 / 129,50 = 42,86 %, below 45 %; VAT 10 %
    // of 185,00 = 18,50, 203,50 all in.
    QVERIFY(Rangee(recap, QStringLiteral("Fenêtre 2 vantaux Lefèvre"),
                   QStringLiteral("129,50 185,00 42,9 % 10 % 18,50 203,50")));
    QVERIFY(Contient(recap, QStringLiteral("Marge 42,9 % inférieure à la marge mini de 45 %")));
    // Its foam: 2 x 8,20 = 16,40 bought, 2 x 14,90 = 29,80 sold, 20 % = 5,96, 35,76 all in; its
    // band: 0,43 x 15,40 = 6,622, 0,43 x 28 = 12,04, 2,408, 14,448.
    QVERIFY(Rangee(recap, QStringLiteral("Mousse expansive polyuréthane"),
                   QStringLiteral("16,40 29,80 20 % 5,96 35,76")));
    QVERIFY(Rangee(recap, QStringLiteral("Bande de calfeutrement"),
                   QStringLiteral("6,62 12,04 20 % 2,41 14,45")));
    // Two windows: bought 2 x (129,50 + 16,40 + 6,622) = 305,044, sold 2 x (185 + 29,80 + 12,04)
    // = 453,68, margin 148,636 / 305,044 = 48,73 %; VAT 2 x (18,50 + 5,96 + 2,408) = 53,736.
    QVERIFY(Rangee(recap, QStringLiteral("Total de la menuiserie (× 2)"),
                   QStringLiteral("305,04 453,68 48,7 % 53,74 507,42")));
    // The entrance door has no installer: nothing bought, the mark says so.
    QVERIFY(Rangee(recap, QStringLiteral("Porte d'entrée standard Sans poseur"),
                   QStringLiteral("0,00 380,00 10 % 38,00 418,00")));
    QVERIFY(Contient(recap, QStringLiteral("Prix d'achat manquant")));
    // The sectional door: 145,50 / 374,50 = 38,85 %.
    QVERIFY(Rangee(recap, QStringLiteral("Porte de garage sectionnelle Atelier"),
                   QStringLiteral("374,50 520,00 38,9 % 10 % 52,00 572,00")));

    // Delivery 45,00 and handling 30,00: 75,00, VAT 15,00, 90,00.
    QVERIFY(Rangee(recap, QStringLiteral("Livraison"), QStringLiteral("45,00 20 % 9,00 54,00")));
    QVERIFY(Rangee(recap, QStringLiteral("Manutention (étage , ...)"),
                   QStringLiteral("30,00 20 % 6,00 36,00")));
    QVERIFY(Rangee(recap, QStringLiteral("Total de la livraison"),
                   QStringLiteral("75,00 15,00 90,00")));
    // The quote's hardware: 3 x 8,20 = 24,60 bought, 3 x 14,90 = 44,70 sold, 8,94, 53,64.
    QVERIFY(
        Contient(recap, QStringLiteral("Mousse expansive polyuréthane – Cartouche 750 ml × 3")));
    QVERIFY(Rangee(recap, QStringLiteral("Mousse expansive polyuréthane"),
                   QStringLiteral("24,60 44,70 20 % 8,94 53,64")));

    // Items: sold 453,68 + 230 + 260 + 2 x 120 + 380 + (520 + 32 + 420 + 19,90) = 2555,58, of
    // which hardware 2 x (29,80 + 12,04) + 32 + 19,90 = 135,58; bought 305,044 + 156,50 + 187 +
    // 168 + 0 + (374,50 + 18,50 + 0 + 9,90) = 1219,444; VAT 53,736 + 23 + 26 + 24 + 38 + (52 +
    // 6,40 + 42 + 3,98) = 269,116. The quote: bought 1219,444 + 24,60 = 1244,044; sold 75 +
    // 2555,58 + 44,70 = 2675,28; VAT 15 + 269,116 + 8,94 = 293,056; all in 2968,336. Its margin
    // leaves out the two lines without installer (and the wedges of one): bought 1244,044 - 9,90
    // = 1234,144, sold 2675,28 - 75 - 380 - 420 - 19,90 = 1780,38: 546,236 / 1234,144 = 44,26 %.
    const QStringList totaux = {QStringLiteral("Total Livraison HT: 75,00"),
                                QStringLiteral("Total Menuiserie(s) HT: 2555,58"),
                                QStringLiteral("dont Quincailleries HT: 135,58"),
                                QStringLiteral("Total Quincaillerie(s) globale(s) HT: 44,70"),
                                QStringLiteral("Total achat HT : 1244,04"),
                                QStringLiteral("Total vente HT : 2675,28"),
                                QStringLiteral("Total vente TVA : 293,06"),
                                QStringLiteral("Total vente TTC : 2968,34"),
                                QStringLiteral("Marge : 44,3 %")};
    for (const QString &total : totaux)
        QVERIFY2(Contient(recap, total), qPrintable(total));
    // As the screen shows them.
    const QStringList affiches = {fiche->ui->lblTotalLivraisonHt->text(),
                                  fiche->ui->lblTotalMenuiseriesHt->text(),
                                  fiche->ui->lblTotalQuincailleriesHt->text(),
                                  fiche->ui->lblTotalQuincailleriesGlobalesHt->text(),
                                  fiche->ui->lblTotalAchatHt->text(),
                                  fiche->ui->lblTotalHt->text(),
                                  fiche->ui->lblTotalTva->text(),
                                  fiche->ui->lblTotalTtc->text(),
                                  fiche->ui->lblMargeDevis->text()};
    for (int i = 0; i < totaux.size(); ++i)
        QVERIFY2(totaux.at(i).endsWith(u' ' + affiches.at(i)), qPrintable(affiches.at(i)));
    QVERIFY(Contient(recap, QStringLiteral("Marge 44,3 % inférieure à la marge mini de 45 %")));
    QVERIFY(Contient(recap, QStringLiteral("2 lignes sans prix d'achat sont laissées de côté.")));
    // The totals on one page, from the first to what the margin is computed on.
    const QStringList &derniere = pages.constLast();
    QVERIFY(Contient(derniere, QStringLiteral("Total Livraison HT: 75,00")));
    QVERIFY(Contient(derniere, QStringLiteral("Marge calculée sur les lignes")));
    QVERIFY(Rangee(recap, QString(), QStringLiteral("Page %1 / %1").arg(pages.size())));
    for (int page = 1; page <= pages.size(); ++page)
        Png(pdf(QStringLiteral("recapitulatif.pdf")), page,
            QStringLiteral("recapitulatif_demo_%1").arg(page));
}

// Every installer in one document: each begins a page of his own, numbered within his work
// order.
void TestImpression::unSeulDocumentUnePageParPoseur()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = devisDemo(c);
    QVERIFY(fiche);
    QString propose;
    const QVector<QStringList> pages = imprimerEnPdf(
        *fiche, [](TFicheImpression &f) { f.ui->rbUnSeul->setChecked(true); },
        QStringLiteral("tous.pdf"), propose);
    QCOMPARE(propose, QStringLiteral("Bons de pose.pdf"));
    QCOMPARE(utilisateur.prendreMessages().size(), 1);
    QCOMPARE(pages.size(), 3);
    const char *ordre[] = {"Atelier Garnier", "Bernard Rénovation Habitat",
                           "Lefèvre Menuiserie Pose"};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(Contient(pages.at(i), QString::fromUtf8(ordre[i])));
        QVERIFY(Rangee(pages.at(i), QString(), QStringLiteral("Page 1 / 1")));
        for (int autre = 0; autre < 3; ++autre)
            if (autre != i)
                QVERIFY(!Contient(pages.at(i), QString::fromUtf8(ordre[autre])));
    }

    // One installer chosen: his work order alone.
    const QVector<QStringList> seul = imprimerEnPdf(
        *fiche,
        [](TFicheImpression &f) {
            ChoisirPoseur(f, QStringLiteral("Bernard Rénovation Habitat"));
            QVERIFY(!f.ui->rbUnSeul->isEnabled());
        },
        QStringLiteral("bernard.pdf"), propose);
    QCOMPARE(propose, QStringLiteral("Bon de pose - Bernard Rénovation Habitat.pdf"));
    QCOMPARE(utilisateur.prendreMessages().size(), 1);
    QCOMPARE(seul.size(), 1);
    QVERIFY(Contient(seul.at(0), QStringLiteral("Bernard Rénovation Habitat")));
    QVERIFY(!Contient(seul.at(0), QStringLiteral("Garnier")));
}

// To a printer, through the system's print dialog (here a printer that prints to a PDF file).
void TestImpression::aLImprimante()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = devisDemo(c);
    QVERIFY(fiche);
    imprimer([](TFicheImpression &f) {
        f.ui->rbRecapitulatif->setChecked(true);
        f.ui->rbImprimante->setChecked(true);
    });
    utilisateur.imprimerDans(pdf(QStringLiteral("imprime.pdf")));
    fiche->ui->btnImprimer->click();
    QCOMPARE(utilisateur.impressionsDemandees(), 1);
    const QStringList recap = ToutesLesLignes(PagesDuPdf(pdf(QStringLiteral("imprime.pdf"))));
    QVERIFY(Contient(recap, QStringLiteral("Total vente TTC : 2968,34")));

    // Every installer, a document each, printed to one file: all three are in it rather than
    // each replacing the one before.
    imprimer([](TFicheImpression &f) { f.ui->rbImprimante->setChecked(true); });
    utilisateur.imprimerDans(pdf(QStringLiteral("bons.pdf")));
    fiche->ui->btnImprimer->click();
    QCOMPARE(utilisateur.prendreMessages().size(), 1);
    const QVector<QStringList> bons = PagesDuPdf(pdf(QStringLiteral("bons.pdf")));
    QCOMPARE(bons.size(), 3);
    QVERIFY(Contient(bons.at(2), QStringLiteral("Lefèvre Menuiserie Pose")));
}

// A cancelled dialog prints nothing and leaves the window open; a file that cannot be written
// is said, and the window stays open too.
void TestImpression::annuleOuImpossible()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = devisDemo(c);
    QVERIFY(fiche);
    int resultat = -1;
    utilisateur.piloterDialogue(QStringLiteral("TFicheImpression"), [&](QDialog &d) {
        auto &f = static_cast<TFicheImpression &>(d);
        // The second of three files cancelled: the first is written, the third never asked.
        f.ui->btnImprimer->click();
        // The print dialog cancelled.
        f.ui->rbRecapitulatif->setChecked(true);
        f.ui->rbImprimante->setChecked(true);
        f.ui->btnImprimer->click();
        // A folder that does not exist.
        f.ui->rbPdf->setChecked(true);
        f.ui->btnImprimer->click();
        resultat = f.result();
        return resultat;
    });
    utilisateur.choisirFichier(pdf(QStringLiteral("premier.pdf")));
    utilisateur.choisirFichier(QString());
    utilisateur.imprimerDans(QString());
    utilisateur.choisirFichier(pdf(QStringLiteral("absent/recap.pdf")));
    const int avant = utilisateur.fichiersDemandes().size();
    fiche->ui->btnImprimer->click();
    QCOMPARE(resultat, int(QDialog::Rejected));
    QCOMPARE(utilisateur.fichiersDemandes().size() - avant, 3);
    QVERIFY(QFile::exists(pdf(QStringLiteral("premier.pdf"))));
    QVERIFY(!QFile::exists(pdf(QStringLiteral("absent/recap.pdf"))));
    const QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.at(0).contains(QStringLiteral("absent/recap.pdf")), qPrintable(erreurs.at(0)));
    // Nothing was printed to its end: no word of the lines left out.
    QVERIFY(utilisateur.prendreMessages().isEmpty());
}

// A quote whose lines have no installer has no work order to print: the summary is chosen and
// the window says why.
void TestImpression::sansAucunPoseur()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString fichier = ecrireDevis(
        c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                  QString(), 2, QStringLiteral("10")) +
                         QStringLiteral("<menuiseries>") +
                         menuiserie(QStringLiteral("Porte"), PorteEntree,
                                    ligneTarifPosee(QStringLiteral("121"), QStringLiteral("380"))) +
                         QStringLiteral("</menuiseries>"));
    auto fiche = OuvrirEcran(c, fichier);
    QString propose;
    const QStringList recap = ToutesLesLignes(imprimerEnPdf(
        *fiche,
        [](TFicheImpression &f) {
            QVERIFY(!f.ui->rbBonDePose->isEnabled());
            QVERIFY(f.ui->rbRecapitulatif->isChecked());
            QCOMPARE(f.ui->lblSansPoseur->text(),
                     QStringLiteral("Aucune ligne du devis n'a de poseur : il n'y a pas de bon de "
                                    "pose à imprimer."));
        },
        QStringLiteral("recap.pdf"), propose, QStringLiteral("TFicheImpression_sans_poseur")));
    // The line's VAT is 20 %: 76,00, 456,00 all in.
    QVERIFY(Rangee(recap, QStringLiteral("Ligne 121 Sans poseur"),
                   QStringLiteral("0,00 380,00 20 % 76,00 456,00")));
    QVERIFY(Contient(recap, QStringLiteral("Quincaillerie(s) globale(s) aucune")));
}

// Labels of 150 characters, references without a blank, amounts of eight digits, fourteen items
// of twelve: several pages, nothing beyond the margins.
void TestImpression::libellesLongs()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    Executer(QStringLiteral(ORVANE_CATALOGUE_OUTIL),
             {QStringLiteral("logo"), c.dossier() + QStringLiteral("Orvane.bmp")});
    const QString fichier = c.dossier() + QStringLiteral("devis.xml");
    QVERIFY(QFile::copy(QStringLiteral(ORVANE_FIXTURES_DIR "/exchange/devis_libelles_longs.xml"),
                        fichier));
    auto fiche = OuvrirEcran(c, fichier);
    QCOMPARE(fiche->Menuiseries().Count(), 14);

    const TDevisImprime devis{fiche->PoseDevis(), fiche->Menuiseries(),
                              fiche->QuincailleriesGlobales()};
    const QVector<TPoseurDevis> poseurs = PoseursDuDevis(fiche->Menuiseries());
    QCOMPARE(poseurs.size(), 2);
    // "Atelier" before "Établissements": accents aside.
    QCOMPARE(poseurs.at(0).nom, QStringLiteral("Atelier Garnier"));
    const TDocumentDevis bon = BonDePose(devis, poseurs.at(1));
    EnregistrerPdf({bon}, pdf(QStringLiteral("long.pdf")));
    QVector<const TTarif *> tarifs;
    for (const TMenuiserie &m : fiche->Menuiseries())
        for (const TTarif &t : m.tarifs())
            tarifs << &t;
    EnregistrerPdf({RecapitulatifDevis(devis, LireInfosTarifs(c.dm, tarifs), 45.0)},
                   pdf(QStringLiteral("recap_long.pdf")));

    for (const QString &nom : {QStringLiteral("long"), QStringLiteral("recap_long")}) {
        const QString chemin = pdf(nom + QStringLiteral(".pdf"));
        const QVector<QStringList> pages = PagesDuPdf(chemin);
        QVERIFY2(pages.size() > 1, qPrintable(nom));
        // Numbered to the last, the header on every page.
        for (int page = 0; page < pages.size(); ++page) {
            QVERIFY(Rangee(pages.at(page), QString(),
                           QStringLiteral("Page %1 / %2").arg(page + 1).arg(pages.size())));
            QVERIFY(Contient(pages.at(page), nom == QStringLiteral("long")
                                                 ? QStringLiteral("Bon de pose")
                                                 : QStringLiteral("Récapitulatif du devis")));
        }
        const TBoites boites = BoitesDuPdf(chemin);
        QVERIFY(!boites.mots.isEmpty());
        QCOMPARE(qRound(boites.largeur), 595); // A4 in points
        const QStringList dehors = MotsHorsDesMarges(boites);
        QVERIFY2(dehors.isEmpty(), qPrintable(dehors.join(u'\n')));
        Png(chemin, 1, QStringLiteral("libelles_longs_") + nom + QStringLiteral("_1"));
        Png(chemin, pages.size(), QStringLiteral("libelles_longs_") + nom + QStringLiteral("_fin"));
    }
    // Every item whole on a page: as many titles as hardware lines on each (a table cut by a
    // page would repeat its title on the next page without its lines).
    const QVector<QStringList> pagesBon = PagesDuPdf(pdf(QStringLiteral("long.pdf")));
    for (const QStringList &page : pagesBon) {
        const QString texte = page.join(u' ');
        QCOMPARE(texte.count(QStringLiteral("-REFERENCE-CHANTIER-")),
                 texte.count(QStringLiteral("Vis_de_fixation_inox")));
    }
    // The 8-digit amounts whole: 12 x 9876543,21 = 118518518,52 a line, 14 lines.
    const QStringList lignes = ToutesLesLignes(pagesBon);
    QVERIFY(Contient(lignes, QStringLiteral("9876543,21 118518518,52")));
    // 14 x 118518518,52 = 1659259259,28.
    QVERIFY(Contient(lignes, QStringLiteral("1659259259,28")));
    // In the summary's narrower columns too, never broken across lines: the line sold 12345678,90
    // with 10 % VAT, 1234567,89, 13580246,79 all in; the item's all in, 12 x (13580246,79 +
    // 1234,5 x 32 x 1,2 = 47404,80) = 163531819,08.
    const QStringList recap = ToutesLesLignes(PagesDuPdf(pdf(QStringLiteral("recap_long.pdf"))));
    QVERIFY(Rangee(recap, QStringLiteral("Fenêtre 2 vantaux grande"),
                   QStringLiteral("9876543,21 12345678,90 25,0 % 10 % 1234567,89 13580246,79")));
    QVERIFY(Rangee(recap, QStringLiteral("Total de la menuiserie (× 12)"),
                   QStringLiteral(" 163531819,08")));
}

void TestImpression::nomsDeFichiers_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("fichier");
    QTest::newRow("tel quel") << QStringLiteral("Bon de pose - Lefèvre")
                              << QStringLiteral("Bon de pose - Lefèvre.pdf");
    QTest::newRow("séparateurs") << QStringLiteral("Bon de pose - Dupont/Fils\\Cie")
                                 << QStringLiteral("Bon de pose - Dupont-Fils-Cie.pdf");
    QTest::newRow("interdits Windows") << QStringLiteral("Bon de pose - A: \"B\" <C>|*?")
                                       << QStringLiteral("Bon de pose - A- -B- -C----.pdf");
    QTest::newRow("point final") << QStringLiteral("Bon de pose - Durand et Cie.")
                                 << QStringLiteral("Bon de pose - Durand et Cie.pdf");
    QTest::newRow("retour à la ligne") << QStringLiteral("Bon de pose - Durand\nFils")
                                       << QStringLiteral("Bon de pose - Durand Fils.pdf");
}

void TestImpression::nomsDeFichiers()
{
    QFETCH(QString, nom);
    QFETCH(QString, fichier);
    QCOMPARE(NomFichierPdf(nom), fichier);
}

ORVANE_TEST_MAIN(TestImpression)
#include "test_impression.moc"
