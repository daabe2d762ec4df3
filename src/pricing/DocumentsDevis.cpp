/*
 * Builds the printable documents of a priced quote as HTML laid out in QTextDocuments: one
 * installation order per installer, and a summary of the whole quote. TTableau gathers title rows,
 * column titles and body rows, and EnHtml writes them as one table with its titles in the thead;
 * Corps wraps the HTML with a style sheet sized in points and marks the tables from a given one on
 * to be kept on one page. PoseursDuDevis and LignesSansPoseur read the lines' installer fields,
 * the first to give one order per installer, the second to warn of lines no order carries. Amounts
 * come from the model's price methods and the totals and margin helpers.
 */
#include "pricing/DocumentsDevis.h"

#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/Nombres.h"
#include "pricing/CalculsDevis.h"
#include "pricing/CommandesDevis.h"
#include "pricing/MargesDevis.h"

#include <QCollator>
#include <QHash>
#include <QSet>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>

#include <algorithm>

namespace {
QString Html(const QString &texte)
{
    // Every text taken from the quote goes through this before entering the HTML, so a "<" or "&"
    // in a label shows as itself rather than as markup.
    return texte.toHtmlEscaped();
}

// A line has an installer when it names one.
QString IdPoseur(const TTarif &tarif)
{
    // Blanks around the identifier are ignored: " 12 " and "12" are the same installer, and an
    // identifier of blanks only counts as none.
    return tarif.poseur_id().trimmed();
}

// Where nothing is known, the cell shows a dash rather than nothing, so an empty cell is never
// taken for a line the printer missed.
QString OuTiret(const QString &texte)
{
    // The dash replaces only a blank text; any other text is returned as given, untrimmed.
    return texte.trimmed().isEmpty() ? QStringLiteral("–") : texte;
}

// The body's text is of size points, the column titles a point smaller, an item's title a point
// larger.
QString FeuilleDeStyle(int points)
{
    // For 9 points: body 9pt, column titles 8pt, item title cells 10pt.
    return QStringLiteral("body { font-size: %1pt; } th { font-size: %2pt; } "
                          "td.menuiserie { font-size: %3pt; }")
               .arg(points)
               .arg(points - 1)
               .arg(points + 1) +
           QStringLiteral("p { margin-top: 0px; margin-bottom: 6px; }"
                          "table { border-collapse: collapse; margin-bottom: 10px; }"
                          "td, th { border-bottom: 1px solid #a0a0a0; }"
                          "th { background-color: #e6e6e6; font-weight: bold; }"
                          "td.titre { background-color: #f2f2f2; }"
                          "td.menuiserie { background-color: #f2f2f2; }"
                          "td.quincaillerie { padding-left: 14px; color: #303030; }"
                          "td.nombre { white-space: nowrap; }"
                          "td.marques { color: #b00000; font-style: italic; }"
                          "tr.total td { font-weight: bold; }");
}

// A column's title and its share of the table's width; numbers are aligned right.
struct TColonne {
    const char *titre;
    // A percentage of the table's width, written as the column title's width.
    int largeur;
    // Right alignment for the column's title and cells, and no line break inside its cells.
    bool nombre;
};

// A number is never broken across lines, however narrow its column: it would be misread.
const QString AlignementNombre = QStringLiteral(" align=\"right\" class=\"nombre\"");

// Tables as wide as the page, thin borders, the column titles repeated at the top of every page
// the table runs over; numbers aligned right.
class TTableau {
public:
    // marge is the cells' padding (cellpadding), 3 unless given.
    explicit TTableau(QVector<TColonne> colonnes, int marge = 3)
        : m_colonnes(std::move(colonnes))
        , m_marge(marge)
    {}

    // The rows above the column titles, repeated with them: a title across the whole table (the
    // first one larger).
    void Titre(const QString &html) { m_titres << html; }

    // A row of cells already written as HTML, one per column, the first one across the first
    // premieres columns; classe styles the row or, for the first cell, classeTexte (an indented
    // hardware line...).
    void Rangee(const QStringList &cellules, const QString &classe = QString(),
                const QString &classeTexte = QString(), int premieres = 1)
    {
        QString html = classe.isEmpty() ? QStringLiteral("<tr>")
                                        : QStringLiteral("<tr class=\"%1\">").arg(classe);
        // With premieres 2 in an eight-column table the first cell spans columns 0 and 1, then
        // cellules[1] to cellules[6] fill columns 2 to 7.
        html += QStringLiteral("<td colspan=\"%1\"%2>%3</td>")
                    .arg(premieres)
                    .arg(classeTexte.isEmpty() ? QString()
                                               : QStringLiteral(" class=\"%1\"").arg(classeTexte),
                         cellules.value(0));
        // value gives an empty string past the end of the list, so a short list leaves the last
        // cells empty; cells beyond the columns are never written.
        for (int c = premieres; c < m_colonnes.size(); ++c)
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(m_colonnes.at(c).nombre ? AlignementNombre : QString(),
                             cellules.value(c - premieres + 1));
        m_corps << html + QStringLiteral("</tr>");
    }

    // A row across the whole table (the marks of a line).
    void RangeeEntiere(const QString &html, const QString &classe)
    {
        m_corps << QStringLiteral("<tr><td colspan=\"%1\" class=\"%2\">%3</td></tr>")
                       .arg(m_colonnes.size())
                       .arg(classe, html);
    }

    QString EnHtml() const
    {
        QString html = QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" "
                                      "cellpadding=\"%1\"><thead>")
                           .arg(m_marge);
        // The first title row takes the larger, shaded item style; any later one the title style.
        for (int t = 0; t < m_titres.size(); ++t)
            html += QStringLiteral("<tr><td colspan=\"%1\" class=\"%2\">%3</td></tr>")
                        .arg(m_colonnes.size())
                        .arg(t == 0 ? QStringLiteral("menuiserie") : QStringLiteral("titre"),
                             m_titres.at(t));
        // Columns without titles have no row of titles.
        QString titres;
        for (const TColonne &colonne : m_colonnes)
            titres += QStringLiteral("<th width=\"%1%\"%2>%3</th>")
                          .arg(colonne.largeur)
                          .arg(colonne.nombre ? QStringLiteral(" align=\"right\"")
                                              : QStringLiteral(" align=\"left\""),
                               Html(QString::fromUtf8(colonne.titre)));
        // The row of titles is written when at least one column has a title, so a table with a
        // single titled column keeps it.
        if (std::any_of(m_colonnes.cbegin(), m_colonnes.cend(),
                        [](const TColonne &c) { return *c.titre != '\0'; }))
            html += QStringLiteral("<tr>") + titres + QStringLiteral("</tr>");
        html += QStringLiteral("</thead>");
        // The body rows follow the thead, in the order they were added.
        return html + m_corps.join(QString()) + QStringLiteral("</table>");
    }

private:
    QVector<TColonne> m_colonnes;
    int m_marge;
    QStringList m_titres;
    QStringList m_corps;
};

// The body of a document, its text of size points; its tables from the gardee-th on (counted
// from 0) are each kept on one page when they fit on one (ProprieteGarderEnsemble).
std::shared_ptr<QTextDocument> Corps(const QString &html, int points, int gardee)
{
    auto document = std::make_shared<QTextDocument>();
    // No margin of the document's own: only the page's margins place the text.
    document->setDocumentMargin(0);
    // A label with no blank in it (a reference, a code) is broken where it must be rather than
    // pushing its column past the edge of the page.
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setDefaultStyleSheet(FeuilleDeStyle(points));
    document->setHtml(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
    // Each table is a child frame of the root frame, in document order; paragraphs between them
    // are not frames, so gardee counts tables only.
    const QList<QTextFrame *> cadres = document->rootFrame()->childFrames();
    for (int i = gardee; i < cadres.size(); ++i) {
        // frameFormat returns a copy: the changed format takes effect only once set back on the
        // frame.
        QTextFrameFormat format = cadres.at(i)->frameFormat();
        format.setProperty(ProprieteGarderEnsemble, true);
        cadres.at(i)->setFrameFormat(format);
    }
    return document;
}

// The title of an item: its code and its label.
QString TitreMenuiserie(const TMenuiserie &menuiserie)
{
    const QString code = menuiserie.code().trimmed();
    const QString libelle = menuiserie.libelle().trimmed();
    // Code "F12" and label "Fenêtre" give "F12 – Fenêtre"; with one of them blank the other alone,
    // with both blank a dash.
    const QString titre = code.isEmpty() || libelle.isEmpty()
                              ? QString(code + libelle)
                              : QString(code + QStringLiteral(" – ") + libelle);
    return Html(OuTiret(titre));
}

// What the installer needs to know of an item besides its lines: how many, their dimensions
// (those the host gave), the installation type its lines are priced for; bref: without the
// dimensions' captions.
QString FaitsMenuiserie(const TMenuiserie &menuiserie, const TPose &poseDevis, bool bref = false)
{
    const TProprietes &p = menuiserie.proprietes();
    QStringList faits;
    faits << QStringLiteral("Quantité : %1").arg(FormatEntier(menuiserie.quantite()));
    // The dimensions are read by property name from the item; a missing or blank one shows as a
    // dash.
    const QString hauteur = p.ValeurDe(QStringLiteral("Hauteur")).trimmed();
    const QString largeur = p.ValeurDe(QStringLiteral("Largeur")).trimmed();
    const QString vantaux = p.ValeurDe(QStringLiteral("Vantail")).trimmed();
    // The type shown is the one PoseDesTarifs gives for this item and the quote's type.
    const QString pose = OuTiret(PoseDesTarifs(menuiserie, poseDevis).libelle());
    if (bref) {
        // Brief form, as in the summary's item row: "H 1350 × L 1200 mm".
        faits << QStringLiteral("H %1 × L %2 mm").arg(OuTiret(hauteur), OuTiret(largeur));
        faits << QStringLiteral("Vantaux : %1").arg(OuTiret(vantaux)) << pose;
    } else {
        // " mm" is added only to a value that is there: a blank height gives "Hauteur : –", not "–
        // mm".
        faits << QStringLiteral("Hauteur : %1")
                     .arg(hauteur.isEmpty() ? QStringLiteral("–")
                                            : hauteur + QStringLiteral(" mm"));
        faits << QStringLiteral("Largeur : %1")
                     .arg(largeur.isEmpty() ? QStringLiteral("–")
                                            : largeur + QStringLiteral(" mm"));
        faits << QStringLiteral("Vantaux : %1").arg(OuTiret(vantaux))
              << QStringLiteral("Pose : %1").arg(pose);
    }
    QStringList html;
    // Each fact is escaped on its own before the join, because the separator itself is markup and
    // must stay unescaped.
    for (const QString &fait : faits)
        html << Html(fait);
    return html.join(QStringLiteral(" &nbsp;&nbsp;·&nbsp;&nbsp; "));
}

// A hardware line as the installer reads it: the article and its packaging.
QString ArticleQuincaillerie(const TQuincaillerie &ligne)
{
    const QString libelle2 = ligne.libelle2().trimmed();
    // The label, or a dash when blank, then " – " and the second label only when it has text.
    return Html(OuTiret(ligne.libelle().trimmed()) +
                (libelle2.isEmpty() ? QString() : QStringLiteral(" – ") + libelle2));
}

QString Quantite(double quantite)
{
    return FormatDecimales(quantite, 0, 2);
}

QString Taux(double taux)
{
    // The rate as FormatNombre writes it, followed by " %".
    return FormatNombre(taux) + QStringLiteral(" %");
}

// The delivery options chosen for the quote, by their captions on the pricing screen, with
// their prices.
struct TOptionLivraison {
    QString libelle;
    double prix;
};

QVector<TOptionLivraison> OptionsChoisies(const TPoseLivraison &pose)
{
    QVector<TOptionLivraison> options;
    // Options come in this fixed order, each only when chosen, with its price from the quote's
    // type.
    if (pose.livraison_choix())
        options.append({QStringLiteral("Livraison"), pose.livraison_prix()});
    if (pose.livraison_compliquee_choix())
        options.append({QStringLiteral("Livraison compliquée"), pose.livraison_compliquee_prix()});
    if (pose.livraison_autorisation_choix())
        options.append({QStringLiteral("Autorisation de voirie pour chauffeur et/ou artisan"),
                        pose.livraison_autorisation_prix()});
    if (pose.livraison_manutention_choix())
        options.append(
            {QStringLiteral("Manutention (étage , ...)"), pose.livraison_manutention_prix()});
    return options;
}
} // namespace

QVector<TPoseurDevis> PoseursDuDevis(const TMenuiseries &menuiseries)
{
    QVector<TPoseurDevis> poseurs;
    QSet<QString> vus;
    for (const TMenuiserie &menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie.tarifs()) {
            const QString id = IdPoseur(tarif);
            // Lines without an installer are left out here; LignesSansPoseur lists them.
            if (id.isEmpty() || vus.contains(id))
                continue;
            vus.insert(id);
            poseurs.append({id, tarif.poseur_nom().trimmed(), tarif.poseur_siret().trimmed(),
                            tarif.poseur_rge().trimmed()});
        }
    // French order, numbers compared by value ("Poseur 2" before "Poseur 10"), case ignored; the
    // stable sort keeps installers of equal names in the order met.
    QCollator ordre{QLocale(QLocale::French)};
    ordre.setNumericMode(true);
    ordre.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(poseurs.begin(), poseurs.end(),
                     [&ordre](const TPoseurDevis &a, const TPoseurDevis &b) {
                         return ordre.compare(a.nom, b.nom) < 0;
                     });
    return poseurs;
}

QStringList LignesSansPoseur(const TMenuiseries &menuiseries)
{
    QStringList lignes;
    for (int i = 0; i < menuiseries.Count(); ++i) {
        const TMenuiserie &menuiserie = menuiseries[i];
        for (const TTarif &tarif : menuiserie.tarifs())
            if (IdPoseur(tarif).isEmpty())
                lignes << QStringLiteral("%1 : %2").arg(menuiserie.Designation(i),
                                                        OuTiret(tarif.libelle().trimmed()));
    }
    return lignes;
}

QString MessageLignesSansPoseur(const QStringList &lignes)
{
    // No lines give an empty text, so the caller can test it before showing anything.
    if (lignes.isEmpty())
        return QString();
    // One line takes the singular sentence, three give "3 lignes sans poseur ne figurent…"; each
    // line follows on its own "- " row.
    const QString entree =
        lignes.size() == 1
            ? QStringLiteral("Une ligne sans poseur ne figure sur aucun bon de pose :")
            : QStringLiteral("%1 lignes sans poseur ne figurent sur aucun bon de pose :")
                  .arg(lignes.size());
    return entree + QStringLiteral("\n- ") + lignes.join(QStringLiteral("\n- "));
}

TDocumentDevis BonDePose(const TDevisImprime &devis, const TPoseurDevis &poseur)
{
    // One order for one installer: the quote's chosen delivery options, one table per item holding
    // at least one of this installer's lines, then the installer's total at purchase price.
    QString html;
    const QVector<TOptionLivraison> options = OptionsChoisies(devis.poseDevis);
    QStringList livraison;
    for (const TOptionLivraison &option : options)
        livraison << Html(option.libelle);
    html += QStringLiteral("<p><b>Livraison du devis :</b> %1</p>")
                .arg(livraison.isEmpty() ? QStringLiteral("aucune")
                                         : livraison.join(QStringLiteral(" ; ")));

    double total = 0;
    int menuiseriesPosees = 0;
    for (const TMenuiserie &menuiserie : devis.menuiseries) {
        // A table is made for every item but written only when it received one of this installer's
        // lines.
        TTableau tableau({{"Désignation", 41, false},
                          {"Par menuiserie", 15, true},
                          {"Quantité", 10, true},
                          {"Prix unitaire HT", 17, true},
                          {"Montant HT", 17, true}});
        tableau.Titre(QStringLiteral("<b>%1</b>").arg(TitreMenuiserie(menuiserie)));
        tableau.Titre(FaitsMenuiserie(menuiserie, devis.poseDevis));
        const int quantite = menuiserie.quantite();
        bool siennes = false;
        for (const TTarif &tarif : menuiserie.tarifs()) {
            if (IdPoseur(tarif) != poseur.id)
                continue;
            siennes = true;
            // Example: an item of quantity 3 with a line at purchase price 120 adds 360 to the
            // total.
            const double montant = quantite * tarif.PrixAchat();
            total += montant;
            tableau.Rangee({QStringLiteral("<b>%1</b>").arg(Html(OuTiret(tarif.libelle()))),
                            QString(), FormatEntier(quantite), FormatMontant(tarif.PrixAchat()),
                            FormatMontant(montant)});
            // A line's hardware is counted for one item: as much again for each of them.
            for (const TQuincaillerie &ligne : tarif.quincailleries())
                tableau.Rangee({ArticleQuincaillerie(ligne), Quantite(ligne.quantite()),
                                Quantite(ligne.quantite() * quantite)},
                               QString(), QStringLiteral("quincaillerie"));
        }
        // An item with none of this installer's lines gives no table and is not counted.
        if (!siennes)
            continue;
        ++menuiseriesPosees;
        html += tableau.EnHtml();
    }

    // The total stands in a table of its own after the items. 1 gives "1 menuiserie", 2 "2
    // menuiseries", and 0 "0 menuiserie".
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"
                           "<tr class=\"total\"><td>%1</td><td align=\"right\" "
                           "class=\"nombre\">%2</td></tr>"
                           "</table>")
                .arg(Html(QStringLiteral("Total du poseur HT (%1 menuiserie%2)")
                              .arg(menuiseriesPosees)
                              .arg(menuiseriesPosees > 1 ? QStringLiteral("s") : QString())),
                     FormatMontant(total));

    // An installer without a name is called "Poseur" followed by its identifier, in the header and
    // the file name alike.
    const QString nom =
        poseur.nom.isEmpty() ? QStringLiteral("Poseur %1").arg(poseur.id) : poseur.nom;
    TDocumentDevis document;
    document.titre = QStringLiteral("Bon de pose");
    document.entete << nom << QStringLiteral("SIRET : %1").arg(OuTiret(poseur.siret))
                    << QStringLiteral("RGE : %1").arg(OuTiret(poseur.rge));
    document.nomFichier = QStringLiteral("Bon de pose - %1").arg(nom);
    // 9-point text; every table, from the first on, is kept on one page when it fits on one.
    document.corps = Corps(html, 9, 0);
    return document;
}

namespace {
// The marks of a line or an item, as the screen's tooltips give them, a sentence each.
void Marques(TTableau &tableau, const QStringList &marques)
{
    // An empty list writes no row; otherwise each mark is escaped and all of them go in one
    // full-width row, each after a warning sign on its own line.
    if (marques.isEmpty())
        return;
    QStringList html;
    for (const QString &marque : marques)
        html << Html(marque);
    tableau.RangeeEntiere(QStringLiteral("⚠ ") + html.join(QStringLiteral("<br/>⚠ ")),
                          QStringLiteral("marques"));
}

QString TexteMarge(const TMarge &marge, const std::optional<double> &margeMini)
{
    // Empty when the margin has no rate.
    return marge.taux ? TexteTauxDeMarge(*marge.taux, margeMini) : QString();
}

// A hardware line's amounts: bought, sold, its list's VAT rate, the VAT and the sale with it.
QStringList MontantsQuincaillerie(const TQuincaillerie &ligne, double tauxTva)
{
    // Unit prices times the quantity; the VAT is a percentage of the sale. Sale price 10, quantity
    // 3, rate 20: sale 30, VAT 6, sale with VAT 36. The five texts fill, in order, the columns
    // after the empty margin cell.
    const double achat = ligne.tarif_achat() * ligne.quantite();
    const double vente = ligne.tarif_vente() * ligne.quantite();
    const double tva = tauxTva * 0.01 * vente;
    return {FormatMontant(achat), FormatMontant(vente), Taux(tauxTva), FormatMontant(tva),
            FormatMontant(vente + tva)};
}
} // namespace

// One table for every item with its lines, hardware, marks and totals, then the delivery and the
// quote's hardware in the same columns, then a second table of the quote's totals and margin.
TDocumentDevis RecapitulatifDevis(const TDevisImprime &devis, const TInfosTarifs &infos,
                                  const std::optional<double> &margeMini)
{
    // One table for every item, so that the quote fits on as few pages as it can: each item a
    // row across it, then its lines, their hardware and its total.
    TTableau tableau({{"Tarif de pose", 25, false},
                      {"Poseur", 20, false},
                      {"Achat HT", 10, true},
                      {"Vente HT", 10, true},
                      {"Marge", 8, true},
                      {"TVA", 6, true},
                      {"Vente TVA", 10, true},
                      {"Vente TTC", 11, true}},
                     2);
    for (const TMenuiserie &menuiserie : devis.menuiseries) {
        // The item's title row carries its brief facts in a smaller font, across every column.
        tableau.RangeeEntiere(QStringLiteral("<b>%1</b> &nbsp;&nbsp; <span style=\"font-size: "
                                             "8pt\">%2</span>")
                                  .arg(TitreMenuiserie(menuiserie),
                                       FaitsMenuiserie(menuiserie, devis.poseDevis, true)),
                              QStringLiteral("menuiserie"));
        // The same type is used for the marks of the item and of each of its lines.
        const TPose &pose = PoseDesTarifs(menuiserie, devis.poseDevis);
        for (const TTarif &tarif : menuiserie.tarifs()) {
            // A line without an installer identifier shows "Sans poseur" in italics; one with an
            // identifier but a blank name shows a dash.
            const QString poseur = IdPoseur(tarif).isEmpty()
                                       ? QStringLiteral("<i>Sans poseur</i>")
                                       : Html(OuTiret(tarif.poseur_nom().trimmed()));
            tableau.Rangee({Html(OuTiret(tarif.libelle())), poseur,
                            FormatMontant(tarif.PrixAchat()), FormatMontant(tarif.prix()),
                            TexteMarge(MargeTarif(tarif, margeMini), margeMini),
                            Taux(tarif.tva().valeur()), FormatMontant(tarif.PrixTva()),
                            FormatMontant(tarif.PrixTtc())});
            Marques(tableau, MarquesTarif(tarif, pose, infos, margeMini));
            const TQuincailleries &quincailleries = tarif.quincailleries();
            // Hardware that the line's price does not count carries a note after its quantity.
            const QString incluse = tarif.quincaillerie_incluse()
                                        ? QString()
                                        : QStringLiteral(" (non comptée dans le prix)");
            for (const TQuincaillerie &ligne : quincailleries) {
                const QStringList m = MontantsQuincaillerie(ligne, quincailleries.taux_tva());
                const QString article =
                    ArticleQuincaillerie(ligne) +
                    Html(QStringLiteral(" ×\u00a0%1").arg(Quantite(ligne.quantite())) + incluse);
                // premieres 2: the article spans the tariff and installer columns; the margin
                // column stays empty, hardware having no margin of its own.
                tableau.Rangee({article, m[0], m[1], QString(), m[2], m[3], m[4]}, QString(),
                               QStringLiteral("quincaillerie"), 2);
            }
        }
        // An item without lines still gets a row saying so, before its total.
        if (menuiserie.tarifs().Count() == 0)
            tableau.RangeeEntiere(Html(QStringLiteral("Aucun tarif de pose")),
                                  QStringLiteral("quincaillerie"));
        // The label shows the item's quantity ("× 3"); the amounts come from the item's own
        // totals, and the VAT rate cell is left empty.
        tableau.Rangee({Html(QStringLiteral("Total de la menuiserie (× %1)")
                                 .arg(FormatEntier(menuiserie.quantite()))),
                        FormatMontant(menuiserie.TotalAchatHt()),
                        FormatMontant(menuiserie.TotalHt()),
                        TexteMarge(MargeMenuiserie(menuiserie, margeMini), margeMini), QString(),
                        FormatMontant(menuiserie.TotalTva()), FormatMontant(menuiserie.TotalTtc())},
                       QStringLiteral("total"), QString(), 2);
        Marques(tableau, MarquesMenuiserie(menuiserie, pose, infos, margeMini));
    }
    // A quote without items gets a single row saying so.
    if (devis.menuiseries.Count() == 0)
        tableau.RangeeEntiere(Html(QStringLiteral("Aucune menuiserie")), QString());

    // These totals feed the delivery and quote hardware totals below and the bottom panel, rather
    // than sums of the rows printed here.
    const TTotauxDevis totaux =
        CalculerTotauxDevis(devis.poseDevis, devis.menuiseries, devis.quincailleriesGlobales);

    // The delivery and the quote's hardware in the same columns: nothing bought for the delivery.
    const QVector<TOptionLivraison> options = OptionsChoisies(devis.poseDevis);
    tableau.RangeeEntiere(
        QStringLiteral("<b>Livraison</b>") +
            (options.isEmpty() ? QStringLiteral(" &nbsp;&nbsp; aucune option") : QString()),
        QStringLiteral("menuiserie"));
    for (const TOptionLivraison &option : options) {
        // Price 50 at a rate of 20 gives 10 of VAT and 60 with it; the purchase cell stays empty.
        const double tva = option.prix * TauxTvaLivraison * 0.01;
        tableau.Rangee({Html(option.libelle), QString(), FormatMontant(option.prix), QString(),
                        Taux(TauxTvaLivraison), FormatMontant(tva),
                        FormatMontant(option.prix + tva)},
                       QString(), QString(), 2);
    }
    // The delivery total row is written only when an option is chosen.
    if (!options.isEmpty())
        tableau.Rangee({Html(QStringLiteral("Total de la livraison")), QString(),
                        FormatMontant(totaux.livraisonHt), QString(), QString(),
                        FormatMontant(totaux.livraisonTva), FormatMontant(totaux.livraisonTtc)},
                       QStringLiteral("total"), QString(), 2);

    const TQuincailleries &globales = devis.quincailleriesGlobales;
    tableau.RangeeEntiere(
        QStringLiteral("<b>Quincaillerie(s) globale(s)</b>") +
            (globales.Count() == 0 ? QStringLiteral(" &nbsp;&nbsp; aucune") : QString()),
        QStringLiteral("menuiserie"));
    // The quote's hardware rows have the same cells as a line's hardware, without the note on
    // counting in the price.
    for (const TQuincaillerie &ligne : globales) {
        const QStringList m = MontantsQuincaillerie(ligne, globales.taux_tva());
        tableau.Rangee({ArticleQuincaillerie(ligne) +
                            Html(QStringLiteral(" ×\u00a0%1").arg(Quantite(ligne.quantite()))),
                        m[0], m[1], QString(), m[2], m[3], m[4]},
                       QString(), QString(), 2);
    }
    if (globales.Count() > 0)
        tableau.Rangee({Html(QStringLiteral("Total des quincailleries globales")),
                        FormatMontant(totaux.globalesAchatHt), FormatMontant(totaux.globalesHt),
                        QString(), QString(), FormatMontant(totaux.globalesTva),
                        FormatMontant(totaux.globalesTtc)},
                       QStringLiteral("total"), QString(), 2);
    // The first table is closed here; what follows is the second one, the one Corps keeps on one
    // page.
    QString html = tableau.EnHtml();

    // The quote's totals laid out as the pricing screen's bottom panel, under its captions, then
    // what the quote's margin is computed on: kept on one page (see Corps).
    const TMarge marge = MargeDevis(devis.menuiseries, devis.quincailleriesGlobales, margeMini);
    // The left column has four figures; the fifth pair is empty so that both arrays have the five
    // rows the loop walks.
    const QPair<QString, QString> gauche[] = {
        {QStringLiteral("Total Livraison HT:"), FormatMontant(totaux.livraisonHt)},
        {QStringLiteral("Total Menuiserie(s) HT:"), FormatMontant(totaux.menuiseriesHt)},
        {QStringLiteral("dont Quincailleries HT:"),
         FormatMontant(totaux.menuiseriesQuincaillerieHt)},
        {QStringLiteral("Total Quincaillerie(s) globale(s) HT:"), FormatMontant(totaux.globalesHt)},
        {QString(), QString()}};
    const QPair<QString, QString> droite[] = {
        {QStringLiteral("Total achat HT :"), FormatMontant(totaux.achatHt)},
        {QStringLiteral("Total vente HT :"), FormatMontant(totaux.ht)},
        {QStringLiteral("Total vente TVA :"), FormatMontant(totaux.tva)},
        {QStringLiteral("Total vente TTC :"), FormatMontant(totaux.ttc)},
        {QStringLiteral("Marge :"), TexteMarge(marge, margeMini)}};
    // Only the first column has a title, which is enough for the title row to be written.
    TTableau bas({{"Totaux du devis", 36, false}, {"", 14, true}, {"", 36, false}, {"", 14, true}});
    for (int i = 0; i < 5; ++i)
        bas.Rangee({Html(gauche[i].first), Html(gauche[i].second), Html(droite[i].first),
                    Html(droite[i].second)},
                   QStringLiteral("total"));
    QStringList base;
    // The alert, when TexteAlerteMarge gives one, stands in red italics above what the margin is
    // computed on.
    const QString alerte = TexteAlerteMarge(marge, margeMini);
    if (!alerte.isEmpty())
        base << QStringLiteral("<span style=\"color: #b00000; font-style: italic\">⚠ %1</span>")
                    .arg(Html(alerte));
    base << Html(TexteBaseMarge(marge));
    bas.RangeeEntiere(base.join(QStringLiteral("<br/>")), QString());
    html += bas.EnHtml();

    TDocumentDevis document;
    document.titre = QStringLiteral("Récapitulatif du devis");
    const int nbMenuiseries = devis.menuiseries.Count();
    // nbLignes counts the lines of all items together.
    const int nbLignes = devis.menuiseries.NbTarifs();
    document.entete
        << QStringLiteral("Pose du devis : %1").arg(OuTiret(devis.poseDevis.libelle().trimmed()))
        << QStringLiteral("%1 menuiserie%2, %3 ligne%4")
               .arg(nbMenuiseries)
               .arg(nbMenuiseries > 1 ? QStringLiteral("s") : QString())
               .arg(nbLignes)
               .arg(nbLignes > 1 ? QStringLiteral("s") : QString());
    document.nomFichier = QStringLiteral("Récapitulatif du devis");
    // 8-point text; tables from the second on are kept on one page, so the long item table may
    // break across pages while the totals table stays whole.
    document.corps = Corps(html, 8, 1);
    return document;
}
