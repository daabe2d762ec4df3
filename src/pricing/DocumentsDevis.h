#pragma once

#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <QVector>

#include <memory>
#include <optional>

class QTextDocument;
class TMenuiseries;
class TPoseLivraison;
class TQuincailleries;
struct TInfosTarifs;

// The printed documents of a quote, built from the quote alone (no window): the work order
// ("Bon de pose") of each installer and the estimator's summary ("Récapitulatif du devis").
// ImpressionDocuments lays them out on pages.

// The quote the documents show; they change nothing of it.
struct TDevisImprime {
    const TPoseLivraison &poseDevis;
    const TMenuiseries &menuiseries;
    const TQuincailleries &quincailleriesGlobales;
};

// An installer of the quote's lines, as the first of his lines holds him. A line's installer is
// its poseur_id: a line without one is nobody's.
struct TPoseurDevis {
    QString id;
    QString nom;
    QString siret;
    QString rge;
};

// The installers of the quote's lines, each once, in the order of their names as the user reads
// them.
QVector<TPoseurDevis> PoseursDuDevis(const TMenuiseries &menuiseries);

// The lines without an installer, on no work order: a text each, its item and its label.
QStringList LignesSansPoseur(const TMenuiseries &menuiseries);
// What printing work orders says of them ("2 lignes sans poseur ne figurent sur aucun bon de
// pose :" and the lines); empty without any.
QString MessageLignesSansPoseur(const QStringList &lignes);

// A table of a document's body whose frame format holds this property true is laid out on one
// page when it fits on one (a page break before it rather than within it).
constexpr int ProprieteGarderEnsemble = QTextFormat::UserProperty + 1;

// A document ready to be laid out: its title and the lines under it, beside the logo at the top
// of each of its pages; the name a PDF of it is proposed (without folder nor extension); its
// body.
struct TDocumentDevis {
    QString titre;
    QStringList entete;
    QString nomFichier;
    std::shared_ptr<QTextDocument> corps;
};

// The installer's work order: per item where he has lines, its label, quantity, dimensions and
// installation type, his lines with his price and the hardware to fit, then the quote's delivery
// options and his total. Nothing of the sale, the margins or the other installers.
TDocumentDevis BonDePose(const TDevisImprime &devis, const TPoseurDevis &poseur);

// The estimator's summary: every item and line with its installer, purchase, sale, margin (with
// the marks the screen shows, as text: infos is what the catalogue says of the lines, see
// LireInfosTarifs) and VAT; the delivery, the global hardware and the quote's totals as the
// pricing screen's bottom panel shows them.
TDocumentDevis RecapitulatifDevis(const TDevisImprime &devis, const TInfosTarifs &infos,
                                  const std::optional<double> &margeMini);
