/*
 * Builds the large test catalogue and the quotes the benchmarks price against it.
 * CreerCatalogueVolumineux creates, fills and analyses the catalogue. AjouterProduitsDevis, which
 * needs that catalogue's Pose 1, then adds products whose identifiers start at 1001 for types,
 * 10001 for categories and 100001 for tariffs, plus numbered hardware articles. DevisHote and
 * DevisChiffre write exchange files whose items carry those products' host codes. DevisChiffre's
 * tariff lines and hardware lines reuse the same rank, price and article helpers as the inserts,
 * so their identifiers and prices match catalogue rows, apart from the lines deliberately marked
 * out of date. RemplirFenetre and RemplirQuincailleriesDevis build the same kind of items and
 * hardware lines in memory.
 */
#include "CatalogueVolumineux.h"

#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "exchange/EcritureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/TexteWindows.h"

#include <QElapsedTimer>

#include <cstdio>

// The type is zero-padded to four digits behind a 1, so type 3 gives "10003". Product codes from
// CodeDevis start with 2 instead.
QString CodeHoteVolumineux(int type)
{
    return QStringLiteral("1%1").arg(type, 4, 10, QLatin1Char('0'));
}

namespace {
// The statement is set again on each call, so this can follow any other statement on the same
// query.
void insererType(TRequete &q, int id, const QString &libelle, const QString &code)
{
    q.SetSQL(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                            "KestrovaLibelle) VALUES (:Id, :Libelle, :Code)"));
    q.SetParamInteger(QStringLiteral("Id"), id);
    q.SetParamText(QStringLiteral("Libelle"), libelle);
    q.SetParamText(QStringLiteral("Code"), code);
    q.ExecSQL();
}
} // namespace

void RemplirCatalogueVolumineux(TDMPose &dm)
{
    TTransaction transaction(dm.Orvane);
    TRequete &q = dm.qryExec;
    for (int type = 1; type <= NbTypesVolumineux; ++type)
        insererType(q, type, QStringLiteral("Type %1").arg(type), CodeHoteVolumineux(type));
    // Pose 1 uses VAT type 3, the rate that the callers add to rxTva and that the quote header
    // declares.
    q.SetSQL(QStringLiteral("INSERT INTO Pose (IdPose, Libelle, CodeExport, Livraison, TypeTva) "
                            "VALUES (1, 'Pose', 'POSE', 45, 3)"));
    q.ExecSQL();
    // Three constraints that a usual window satisfies, so each is evaluated.
    const struct {
        int operande;
        const char *operateur;
        const char *valeur;
    } contraintes[] = {{2, ">=", "500"}, {2, "<", "3000"}, {5, "<=", "2000"}};
    int idTarif = 0;
    for (int categorie = 1; categorie <= NbCategoriesVolumineux; ++categorie) {
        q.SetSQL(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) "
                                "VALUES (:Id, :Libelle, :Type)"));
        q.SetParamInteger(QStringLiteral("Id"), categorie);
        q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Catégorie %1").arg(categorie));
        // A category's type is 1 + categorie % NbTypesVolumineux, so the category numbered
        // NbTypesVolumineux falls to type 1.
        q.SetParamInteger(QStringLiteral("Type"), 1 + categorie % NbTypesVolumineux);
        q.ExecSQL();
        for (const auto &contrainte : contraintes) {
            q.SetSQL(QStringLiteral("INSERT INTO CategorieContrainte (IdCategorie, IdOperande, "
                                    "Operateur, Valeur) VALUES (:Categorie, :Operande, "
                                    ":Operateur, :Valeur)"));
            q.SetParamInteger(QStringLiteral("Categorie"), categorie);
            q.SetParamInteger(QStringLiteral("Operande"), contrainte.operande);
            q.SetParamText(QStringLiteral("Operateur"), QString::fromLatin1(contrainte.operateur));
            q.SetParamText(QStringLiteral("Valeur"), QString::fromLatin1(contrainte.valeur));
            q.ExecSQL();
        }
    }
    // Tariffs in an order unrelated to the categories', general then installer prices.
    for (int poseur = 0; poseur <= 1; ++poseur) {
        // The identifier runs on across both installers, so the general tariffs come first and the
        // installer tariffs follow them.
        for (int i = 0; i < NbCategoriesVolumineux * TarifsParCategorieVolumineux; ++i) {
            q.SetSQL(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, "
                                    "Prix) VALUES (:Id, 1, :Categorie, :Poseur, :Prix)"));
            q.SetParamInteger(QStringLiteral("Id"), ++idTarif);
            // Multiplying by the prime 7919 scatters the categories. Unless the category count is
            // a multiple of 7919, each category gets exactly TarifsParCategorieVolumineux tariffs.
            // With 2,000 categories, i = 1 gives category 1 + 7919 % 2000 = 1920.
            q.SetParamInteger(QStringLiteral("Categorie"), 1 + (i * 7919) % NbCategoriesVolumineux);
            q.SetParamInteger(QStringLiteral("Poseur"), poseur);
            q.SetParamFloat(QStringLiteral("Prix"), 100 + i % 400);
            q.ExecSQL();
        }
    }
    q.SetSQL(QString());
    transaction.Commit();
}

namespace {
// A server's catalogue in use has its statistics, which its autovacuum gathers a minute after
// the writes: gathered at once, so that every run plans its statements alike.
void analyser(TDMPose &dm)
{
    // SQLite returns at once; only PostgreSQL runs ANALYZE.
    if (!dm.Orvane.EstPostgreSQL())
        return;
    dm.qryExec.SetSQL(QStringLiteral("ANALYZE"));
    dm.qryExec.ExecSQL();
    dm.qryExec.SetSQL(QString());
}

} // namespace

// Creates the catalogue's tables, opens dm on them, fills them and gathers statistics. The printed
// time includes the ANALYZE.
void CreerCatalogueVolumineux(TDMPose &dm, const TParametresCatalogue &parametres)
{
    CreerCatalogue(parametres, false);
    dm.Orvane.SetParametres(parametres);
    dm.Orvane.Open();
    QElapsedTimer chrono;
    chrono.start();
    RemplirCatalogueVolumineux(dm);
    analyser(dm);
    std::printf("catalogue built in %lld ms (%d categories, %d general tariffs)\n",
                chrono.elapsed(), NbCategoriesVolumineux,
                NbCategoriesVolumineux * TarifsParCategorieVolumineux);
}

namespace {
// The products' rows follow the large catalogue's, with identifiers of their own.
constexpr int PremierTypeDevis = 1001;
// Categories of the products start at 10001, past the large catalogue's own.
constexpr int PremiereCategorieDevis = 10001;
// Tariffs of the products start at 100001, past the large catalogue's tariffs.
constexpr int PremierTarifDevis = 100001;
// Each category's four tariffs take consecutive identifiers from TarifGeneralDevis(rang).
constexpr int TarifsParCategorieDevis = 4; // general and two installers', type 1; general, type 2

// Products have 1 to 5 categories in turn: product 1 has 1, product 5 has 5 and product 6 has 1
// again.
int NbCategoriesDuProduit(int produit)
{
    return 1 + (produit - 1) % 5;
}

// The first category of the product, counted from 0 over all products.
int PremiereCategorieDuProduit(int produit)
{
    // Sums the category counts of the products before this one. Product 3 starts at rank 1 + 2 =
    // 3, and product NbCodesDevis + 1 gives the total number of categories.
    int rang = 0;
    for (int p = 1; p < produit; ++p)
        rang += NbCategoriesDuProduit(p);
    return rang;
}

double PrixGeneralDevis(int rangCategorie)
{
    // The general price ranges from 80 to 249 as the rank grows, for example 80 + 175 % 170 = 85
    // for rank 175.
    return 80 + rangCategorie % 170;
}

int TarifGeneralDevis(int rangCategorie)
{
    // Rank 3 gives tariff 100001 + 3 * 4 = 100013, and the category's other three tariffs are
    // 100014 to 100016.
    return PremierTarifDevis + rangCategorie * TarifsParCategorieDevis;
}

double PrixPoseurDevis(int rangCategorie)
{
    // An installer's price is 70% of the general price of the same rank.
    return PrixGeneralDevis(rangCategorie) * 0.7;
}

struct ValeursArticle {
    double tarifVente, tarifAchat, nbPieces, nbPiecesMl;
};

ValeursArticle valeursArticle(int article)
{
    // Article 7 gives sale 17, purchase 12, 100 pieces (7 % 3 is not 0) and 3.5; article 3 gives 1
    // piece.
    return {10.0 + article % 50, 5.0 + article % 30, article % 3 ? 100.0 : 1.0,
            (article % 8) / 2.0};
}

QString entete()
{
    // The header declares Pose 1 with delivery at 45 and VAT type 3 at 20, the values the
    // catalogue holds. It declares iso-8859-1, and the bytes are produced by EncoderWindows1252.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Orvane>"
                          "<pose id=\"1\" libelle=\"Pose\" code_export=\"POSE\">"
                          "<livraison choix=\"1\" prix=\"45,00\" code_export=\"L\"/>"
                          "<tva type_tva=\"3\" libelle=\"TVA 20 %\" valeur=\"20,00\"/>"
                          "</pose><cotes choix=\"1\"/><global><quincailleries/></global>"
                          "<menuiseries>");
}

// The line copies the catalogue's own values for the article. An out-of-date line has its sale
// price raised by 1, so a refresh finds a difference.
void ajouterArticle(TQuincailleries &liste, int article, bool perime)
{
    const ValeursArticle v = valeursArticle(article);
    TQuincaillerie &q = liste.Ajouter();
    q.setId(QString::number(article));
    q.setLibelle(QStringLiteral("Vis inox 4 × %1 mm").arg(20 + article % 100));
    q.setLibelle2(QStringLiteral("Boîte de 100"));
    q.setTarif_vente(perime ? v.tarifVente + 1 : v.tarifVente);
    q.setTarif_achat(v.tarifAchat);
    q.setNb_pieces(v.nbPieces);
    q.setNb_pieces_ml(v.nbPiecesMl);
    q.setQuantite(2);
    q.setSecable(article % 2);
    q.setCode_export(QStringLiteral("Q%1").arg(article, 5, 10, QLatin1Char('0')));
}
} // namespace

QString CodeDevis(int produit)
{
    // Product 12 gives "20012".
    return QStringLiteral("2%1").arg(produit, 4, 10, QLatin1Char('0'));
}

// Adds the quotes' products, installers 1 and 2, Pose 2 and the hardware articles in one
// transaction. Its tariffs for pose 1 rely on the Pose 1 inserted when the large catalogue was
// filled.
void AjouterProduitsDevis(TDMPose &dm)
{
    QElapsedTimer chrono;
    chrono.start();
    TTransaction transaction(dm.Orvane);
    TRequete &q = dm.qryExec;
    q.SetSQL(QStringLiteral("INSERT INTO Pose (IdPose, Libelle, CodeExport, Livraison, TypeTva) "
                            "VALUES (2, 'Pose en neuf', 'NEUF', 45, 3)"));
    q.ExecSQL();
    q.SetSQL(QStringLiteral("INSERT INTO Poseur (IdPoseur, Code, Nom) VALUES (1, 'P1', 'Martin'), "
                            "(2, 'P2', 'Durand')"));
    q.ExecSQL();
    // rang counts categories across all products in order, the same rank
    // PremiereCategorieDuProduit computes, so the quotes find these rows.
    int rang = 0;
    for (int produit = 1; produit <= NbCodesDevis; ++produit) {
        const int type = PremierTypeDevis + produit - 1;
        insererType(q, type, QStringLiteral("Produit %1").arg(produit), CodeDevis(produit));
        for (int c = 0; c < NbCategoriesDuProduit(produit); ++c, ++rang) {
            const int categorie = PremiereCategorieDevis + rang;
            q.SetSQL(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, "
                                    "IdCategorieType) VALUES (:Id, :Libelle, :Type)"));
            q.SetParamInteger(QStringLiteral("Id"), categorie);
            q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Pose %1").arg(c + 1));
            q.SetParamInteger(QStringLiteral("Type"), type);
            q.ExecSQL();
            q.SetSQL(QStringLiteral(
                "INSERT INTO CategorieContrainte (IdCategorie, IdOperande, Operateur, Valeur) "
                "VALUES (:Categorie, 2, '>=', '400'), (:Categorie, 2, '<=', '3000'), "
                "(:Categorie, 5, '<=', '2000')"));
            q.SetParamInteger(QStringLiteral("Categorie"), categorie);
            q.ExecSQL();
            // For rank 0 the tariffs are 100001, general at 80; 100002, installer 1 at 56; 100003,
            // installer 2 at 61; and 100004, pose 2 at 72.
            const struct {
                int pose, poseur;
                double prix;
            } tarifs[TarifsParCategorieDevis] = {{1, 0, PrixGeneralDevis(rang)},
                                                 {1, 1, PrixPoseurDevis(rang)},
                                                 {1, 2, PrixPoseurDevis(rang) + 5},
                                                 {2, 0, PrixGeneralDevis(rang) * 0.9}};
            for (int t = 0; t < TarifsParCategorieDevis; ++t) {
                q.SetSQL(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, "
                                        "IdPoseur, Prix) VALUES (:Id, :Pose, :Categorie, "
                                        ":Poseur, :Prix)"));
                q.SetParamInteger(QStringLiteral("Id"), TarifGeneralDevis(rang) + t);
                q.SetParamInteger(QStringLiteral("Pose"), tarifs[t].pose);
                q.SetParamInteger(QStringLiteral("Categorie"), categorie);
                q.SetParamInteger(QStringLiteral("Poseur"), tarifs[t].poseur);
                q.SetParamFloat(QStringLiteral("Prix"), tarifs[t].prix);
                q.ExecSQL();
            }
        }
    }
    // Each article's identifier is its own number, the identifier that ajouterArticle puts on
    // quote lines.
    for (int article = 1; article <= NbArticlesDevis; ++article) {
        const ValeursArticle v = valeursArticle(article);
        q.SetSQL(QStringLiteral(
            "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, "
            "TarifVente, TarifAchat, NbPieces, NbPiecesML, Secable) VALUES (:Id, :Code, "
            ":Libelle, 'Boîte de 100', :Vente, :Achat, :Pieces, :PiecesMl, :Secable)"));
        q.SetParamInteger(QStringLiteral("Id"), article);
        q.SetParamText(QStringLiteral("Code"),
                       QStringLiteral("Q%1").arg(article, 5, 10, QLatin1Char('0')));
        q.SetParamText(QStringLiteral("Libelle"),
                       QStringLiteral("Vis inox 4 × %1 mm").arg(20 + article % 100));
        q.SetParamFloat(QStringLiteral("Vente"), v.tarifVente);
        q.SetParamFloat(QStringLiteral("Achat"), v.tarifAchat);
        q.SetParamFloat(QStringLiteral("Pieces"), v.nbPieces);
        q.SetParamFloat(QStringLiteral("PiecesMl"), v.nbPiecesMl);
        q.SetParamInteger(QStringLiteral("Secable"), article % 2);
        q.ExecSQL();
    }
    q.SetSQL(QString());
    transaction.Commit();
    analyser(dm);
    std::printf("products added in %lld ms (%d host codes, %d categories, %d hardware "
                "articles)\n",
                chrono.elapsed(), NbCodesDevis, PremiereCategorieDuProduit(NbCodesDevis + 1),
                NbArticlesDevis);
}

// The numero sets the size: 23 gives height 900 + 3 * 50 = 1050 and width 600 + 8 * 60 = 1080.
// These are the same formulas DevisHote uses.
void RemplirFenetre(TMenuiserie &menuiserie, int numero)
{
    TProprietes &p = menuiserie.proprietes();
    p.Add(QStringLiteral("HAUTEUR"), QString::number(900 + (numero % 20) * 50));
    p.Add(QStringLiteral("LARGEUR"), QString::number(600 + (numero % 15) * 60));
    p.Add(QStringLiteral("VANTAIL"), QStringLiteral("2"));
    p.Add(QStringLiteral("QUANTITE"), QStringLiteral("1"));
}

// The items carry no tariffs. Item i gets the host code of product 1 + i % nbCodes, so with 10
// codes only products 1 to 10 appear.
QByteArray DevisHote(int nbMenuiseries, int nbCodes)
{
    QString xml = entete();
    for (int i = 0; i < nbMenuiseries; ++i) {
        xml += QStringLiteral("<menuiserie code=\"M%1\" libelle=\"Fenêtre %1\" description=\"\" "
                              "quantite=\"1\"><pose id=\"1\" libelle=\"Pose\" code_export=\"POSE\">"
                              "<tva type_tva=\"3\" libelle=\"TVA 20 %\" valeur=\"20,00\"/></pose>"
                              "<proprietes>"
                              "<propriete id=\"HAUTEUR\" valeur=\"%2\"/>"
                              "<propriete id=\"LARGEUR\" valeur=\"%3\"/>"
                              "<propriete id=\"VANTAIL\" valeur=\"2\"/>"
                              "<propriete id=\"QUANTITE\" valeur=\"1\"/>"
                              "<propriete id=\"KESTROVA_LIBELLE_CODE\" valeur=\"%4\"/>"
                              "<propriete id=\"MATIERE\" valeur=\"PVC\"/>"
                              "<propriete id=\"COULEUR_INT\" valeur=\"Blanc 9016\"/>"
                              "<propriete id=\"COULEUR_EXT\" valeur=\"Gris 7016\"/>"
                              "<propriete id=\"VITRAGE\" valeur=\"4/16/4\"/>"
                              "</proprietes><tarifs/></menuiserie>")
                   .arg(i)
                   .arg(900 + (i % 20) * 50)
                   .arg(600 + (i % 15) * 60)
                   .arg(CodeDevis(1 + i % nbCodes));
    }
    return EncoderWindows1252(xml + QStringLiteral("</menuiseries></Orvane>\r\n"));
}

// Writes an already priced quote: every line names the general tariff of a category of its item's
// product, with its prices and two hardware lines.
QByteArray DevisChiffre(int nbMenuiseries, bool lignesVariees)
{
    TPoseLivraison poseDevis;
    poseDevis.setId(QStringLiteral("1"));
    poseDevis.setLibelle(QStringLiteral("Pose"));
    poseDevis.setCode_export(QStringLiteral("POSE"));
    poseDevis.tva().setType_tva(3);
    poseDevis.tva().setLibelle(QStringLiteral("TVA 20 %"));
    poseDevis.tva().setValeur(20);
    poseDevis.setLivraison_choix(true);
    poseDevis.setLivraison_prix(45);
    TQuincailleries globales;
    TMenuiseries menuiseries;
    // The total number of categories, used to wrap the ranks below.
    const int nbCategories = PremiereCategorieDuProduit(NbCodesDevis + 1);
    int numeroLigne = 0;
    for (int i = 0; i < nbMenuiseries; ++i) {
        TMenuiserie &m = menuiseries.Ajouter();
        m.setCode(QStringLiteral("M%1").arg(i));
        m.setLibelle(QStringLiteral("Fenêtre %1").arg(i));
        m.setQuantite(1);
        m.pose().setId(QStringLiteral("1"));
        m.pose().setLibelle(QStringLiteral("Pose"));
        m.pose().setCode_export(QStringLiteral("POSE"));
        m.pose().SetTva(poseDevis.tva());
        RemplirFenetre(m, i);
        const int produit = 1 + i % NbCodesDevis;
        m.proprietes().Add(QStringLiteral("KESTROVA_LIBELLE_CODE"), CodeDevis(produit));
        // 1 to 5 lines an item (3 on average), or 3 each.
        const int nbLignes = lignesVariees ? 1 + (i * 3) % 5 : 3;
        for (int l = 0; l < nbLignes; ++l, ++numeroLigne) {
            // When an item has more lines than its product has categories, the rank runs on into
            // the next product's categories; the modulo wraps past the last category.
            const int rang = (PremiereCategorieDuProduit(produit) + l) % nbCategories;
            // Every fourth line is out of date: its price is 10 above the catalogue's and its
            // installer price 5 below, so the refresh has differences to apply.
            const bool perime = numeroLigne % 4 == 0;
            TTarif &t = m.tarifs().Ajouter();
            t.setId(QString::number(TarifGeneralDevis(rang)));
            t.setLibelle(QStringLiteral("Produit %1 Pose %2").arg(produit).arg(l + 1));
            t.setPrix(PrixGeneralDevis(rang) + (perime ? 10 : 0));
            t.setQuincaillerie_incluse(true);
            t.setCode_export(QStringLiteral("POSE"));
            t.setPoseur_id(QStringLiteral("1"));
            t.setPoseur_nom(QStringLiteral("Martin"));
            t.setPoseur_prix(PrixPoseurDevis(rang) - (perime ? 5 : 0));
            t.SetTva(poseDevis.tva());
            for (int h = 0; h < 2; ++h) {
                // Lines take articles two by two in turn, wrapping after the last article. An
                // article whose number is a multiple of 5 gets the raised sale price.
                const int article = 1 + (numeroLigne * 2 + h) % NbArticlesDevis;
                ajouterArticle(t.quincailleries(), article, article % 5 == 0);
            }
        }
    }
    // The quote is written with no global hardware lines.
    return EncoderDocumentSortie(ConstruireDocumentSortie(poseDevis, true, globales, menuiseries));
}

void RemplirQuincailleriesDevis(TQuincailleries &liste, int nbLignes)
{
    for (int i = 0; i < nbLignes; ++i) {
        // Line i uses article 1 + 7i modulo the article count, and every fifth line is out of
        // date.
        const int article = 1 + (i * 7) % NbArticlesDevis;
        ajouterArticle(liste, article, i % 5 == 0);
    }
}
