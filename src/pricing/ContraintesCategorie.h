#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class TDMPose;
class TMenuiserie;

// Whether a joinery item's dimensions satisfy every constraint of a category. A category without
// constraints is always allowed. Used by the tariff choice and by the pre-filling of tariff lines;
// reads the constraints through qryComparaison only, so it may run while qrySelect is being walked.
bool CategorieAutorisee(TDMPose &dm, const QString &idCategorie, const TMenuiserie &menuiserie);

// A constraint of a category as stored: operand code, operator and limit, as text.
struct TContrainte {
    QString code;
    QString operateur;
    QString limite;
};

// A constraint that an item does not meet, with what the rule read, for the reason shown to the
// user ("Largeur 1350 > 1200").
struct TContrainteNonTenue {
    enum class TCause {
        Comparaison,      // valeur, compared with limite by the operator, does not hold
        Absente,          // the item lacks the property propriete, which counts 0
        NonEntiere,       // the item's property propriete is texte, not a whole number: 0
        SansVantail,      // a width per leaf for an item of valeur (< 1) leaves
        OperandeInconnu,  // an operand code the rule does not know: never holds
        OperateurInconnu, // an operator the rule does not know: never holds
    };
    TContrainte contrainte;
    TCause cause = TCause::Comparaison;
    QString propriete;
    QString texte;
    qint64 valeur = 0;
    qint64 limite = 0;
};

// The constraints of a category that the item does not meet, in their order, every one of them.
// It is the rule itself: a category is offered when none fails.
QVector<TContrainteNonTenue> ContraintesNonTenues(const QVector<TContrainte> &contraintes,
                                                  const TMenuiserie &menuiserie);
// The reasons as the tariff choice shows them: "Largeur 1350 > 1200 ; Vantaux 2 ≠ 1",
// "Hauteur absente de la menuiserie"; "" for none.
QString TexteMotif(const QVector<TContrainteNonTenue> &nonTenues);

// The constraints of a category, read through qryComparaison.
QVector<TContrainte> ContraintesDe(TDMPose &dm, const QString &idCategorie);
// Whether the item satisfies every one of them (true for none): ContraintesNonTenues is empty.
bool ContraintesSatisfaites(const QVector<TContrainte> &contraintes, const TMenuiserie &menuiserie);

// The constraints of many categories, read in one go, by category identifier; a category without
// constraints is not in it.
using TContraintesParCategorie = QHash<qint64, QVector<TContrainte>>;
// Of every category of the catalogue.
TContraintesParCategorie ToutesLesContraintes(TDMPose &dm);
// Of the categories whose type carries one of the host codes.
TContraintesParCategorie ContraintesDesCodes(TDMPose &dm, const QStringList &codes);

// Whether an item satisfies the constraints of each category, from constraints read beforehand,
// each category evaluated once; and, asked for, why not.
class TAutorisations {
public:
    TAutorisations(const TContraintesParCategorie &contraintes, const TMenuiserie &menuiserie)
        : m_contraintes(contraintes)
        , m_menuiserie(menuiserie)
    {}
    bool CategorieAutorisee(qint64 idCategorie);
    // The reasons the category is not offered ("" when it is), written once per category.
    QString Motif(qint64 idCategorie);

private:
    const QVector<TContrainteNonTenue> &nonTenues(qint64 idCategorie);

    const TContraintesParCategorie &m_contraintes;
    const TMenuiserie &m_menuiserie;
    QHash<qint64, QVector<TContrainteNonTenue>> m_nonTenues;
    QHash<qint64, QString> m_motifs;
};

// One constraint: the item's value for the operand code compared with the limit by the operator
// ("=", ">", ">=", "<", "<="; exact text). Values and limit are whole numbers, 0 when they are
// not; an unknown code or operator never holds. ContraintesNonTenues of this one constraint.
bool EvaluerContrainte(const QString &code, const QString &operateur, const QString &limite,
                       const TMenuiserie &menuiserie);

// A general tariff offered for an item: its identifier, its label (category type and category),
// its price, which may be null in the catalogue, and, when the filters were lifted, why they
// would have left it out ("" when they would not).
struct TTarifOffert {
    QString idTarif;
    QString libelle;
    bool prixNul = false;
    double prix = 0;
    QString motif;
};

// The general tariffs of installation type idPose offered for the item, in identifier order:
// those of a typed category whose type carries the item's host code and whose constraints the
// item satisfies; sansFiltrage lifts both filters, giving the others with their reason ("Code
// 10101 ≠ 10300", or the constraints that fail), but a category without a type (or gone) is never
// offered. Uses qrySelect and qryComparaison.
QVector<TTarifOffert> TarifsOfferts(TDMPose &dm, const QString &idPose,
                                    const TMenuiserie &menuiserie, bool sansFiltrage);
