#include "pricing/ContraintesCategorie.h"

#include "catalogue/RegleContraintes.h"
#include "catalogue/TDMPose.h"
#include "model/TMenuiserie.h"
#include "platform/Nombres.h"

#include <QHash>

#include <optional>

namespace {
using TCause = TContrainteNonTenue::TCause;

// A property of the item as the rule reads it: a whole number, or 0 when it is absent or is not
// one, with that cause kept for the reason.
struct TValeurLue {
    int valeur = 0;
    std::optional<TCause> defaut;
    QString propriete;
    QString texte;
};

TValeurLue lire(const TProprietes &proprietes, const QString &nom)
{
    TValeurLue lue;
    const QString texte = proprietes.ValeurDe(nom);
    if (TryStrToInt(texte, lue.valeur))
        return lue;
    lue.valeur = 0;
    lue.propriete = nom;
    if (proprietes.Chercher(nom)) {
        lue.defaut = TCause::NonEntiere;
        lue.texte = texte;
    } else {
        lue.defaut = TCause::Absente;
    }
    return lue;
}

// A perimeter the item does not give is derived from its height and width ("0" without one of
// them): the reason names the one that is missing, or is not a whole number.
void causeDuPerimetre(const TProprietes &proprietes, TValeurLue &lue)
{
    if (lue.defaut || proprietes.Chercher(QStringLiteral("PERIMETRE")))
        return;
    const TValeurLue cotes[] = {lire(proprietes, QStringLiteral("HAUTEUR")),
                                lire(proprietes, QStringLiteral("LARGEUR"))};
    for (const TCause cause : {TCause::Absente, TCause::NonEntiere})
        for (const TValeurLue &cote : cotes)
            if (cote.defaut == cause) {
                lue.defaut = cote.defaut;
                lue.propriete = cote.propriete;
                lue.texte = cote.texte;
                return;
            }
}

// The constraint's failure, or none when the item meets it. What a failure carries is made only
// then: most constraints hold.
std::optional<TContrainteNonTenue> nonTenue(const TContrainte &contrainte,
                                            const TMenuiserie &menuiserie)
{
    auto echec = [&](TCause cause, const TValeurLue &lue, qint64 limite) {
        return TContrainteNonTenue{
            contrainte, lue.defaut.value_or(cause), lue.propriete, lue.texte, lue.valeur, limite};
    };
    const TOperandeContrainte operande = OperandeDuCode(contrainte.code);
    if (operande == TOperandeContrainte::Inconnu)
        return echec(TCause::OperandeInconnu, {}, 0);
    const TOperateurContrainte operateur = OperateurDuTexte(contrainte.operateur);
    if (operateur == TOperateurContrainte::Inconnu)
        return echec(TCause::OperateurInconnu, {}, 0);
    const TProprietes &proprietes = menuiserie.proprietes();
    const int limite = LimiteContrainte(contrainte.limite);

    TValeurLue lue;
    if (operande == TOperandeContrainte::LargeurVantail) {
        const TValeurLue vantaux = lire(proprietes, QStringLiteral("VANTAIL"));
        if (vantaux.valeur < 1)
            return echec(TCause::SansVantail, vantaux, limite);
        lue = lire(proprietes, QStringLiteral("LARGEUR"));
        lue.valeur /= vantaux.valeur;
    } else {
        lue = lire(proprietes, contrainte.code);
    }
    if (ComparerContrainte(lue.valeur, operateur, limite))
        return std::nullopt;
    if (operande == TOperandeContrainte::Perimetre)
        causeDuPerimetre(proprietes, lue);
    return echec(TCause::Comparaison, lue, limite);
}

QString nomPropriete(const QString &propriete)
{
    return NomDeLOperande(OperandeDuCode(propriete));
}

QString texteMotif(const TContrainteNonTenue &echec)
{
    const TContrainte &c = echec.contrainte;
    const TOperandeContrainte operande = OperandeDuCode(c.code);
    switch (echec.cause) {
    case TCause::Comparaison: {
        QString texte = NomDeLOperande(operande) + u' ' + QString::number(echec.valeur) + u' ' +
                        OperateurContraire(OperateurDuTexte(c.operateur)) + u' ' +
                        QString::number(echec.limite);
        // A limit that is not written as the number the rule reads ("1 200" reads 0).
        if (c.limite.trimmed() != QString::number(echec.limite))
            texte += QStringLiteral(" (limite « ") + c.limite + QStringLiteral(" » comptée ") +
                     QString::number(echec.limite) + u')';
        return texte;
    }
    case TCause::Absente: {
        const TOperandeContrainte absente = OperandeDuCode(echec.propriete);
        const QString accord = absente == TOperandeContrainte::Vantail ? QStringLiteral("absents")
                               : absente == TOperandeContrainte::Perimetre
                                   ? QStringLiteral("absent")
                                   : QStringLiteral("absente");
        return NomDeLOperande(absente) + u' ' + accord + QStringLiteral(" de la menuiserie");
    }
    case TCause::NonEntiere:
        return nomPropriete(echec.propriete) + QStringLiteral(" « ") + echec.texte +
               QStringLiteral(" » n'est pas un nombre entier");
    case TCause::SansVantail:
        return QStringLiteral("Vantaux ") + QString::number(echec.valeur) +
               QStringLiteral(" : pas de largeur par vantail");
    case TCause::OperandeInconnu:
        return QStringLiteral("Opérande « ") + c.code + QStringLiteral(" » inconnu");
    case TCause::OperateurInconnu:
        return NomDeLOperande(operande) + QStringLiteral(" : opérateur « ") + c.operateur +
               QStringLiteral(" » inconnu");
    }
    return QString();
}
} // namespace

QVector<TContrainteNonTenue> ContraintesNonTenues(const QVector<TContrainte> &contraintes,
                                                  const TMenuiserie &menuiserie)
{
    QVector<TContrainteNonTenue> nonTenues;
    for (const TContrainte &c : contraintes)
        if (std::optional<TContrainteNonTenue> echec = nonTenue(c, menuiserie))
            nonTenues.append(std::move(*echec));
    return nonTenues;
}

QString TexteMotif(const QVector<TContrainteNonTenue> &nonTenues)
{
    QStringList motifs;
    for (const TContrainteNonTenue &echec : nonTenues)
        motifs << texteMotif(echec);
    return motifs.join(QStringLiteral(" ; "));
}

bool EvaluerContrainte(const QString &code, const QString &operateur, const QString &limite,
                       const TMenuiserie &menuiserie)
{
    return ContraintesNonTenues({{code, operateur, limite}}, menuiserie).isEmpty();
}

QVector<TContrainte> ContraintesDe(TDMPose &dm, const QString &idCategorie)
{
    TRequete &q = dm.qryComparaison;
    q.SetSQL(QStringLiteral("select o.Code as Code, c.operateur as Operateur, c.valeur as Valeur") +
             QStringLiteral(" FROM CategorieContrainte c, Operande o") +
             QStringLiteral(" WHERE c.IdOperande = o.IdOperande") +
             QStringLiteral(" AND c.IdCategorie = :IdCategorie"));
    q.SetParamIdentifiant(QStringLiteral("IdCategorie"), idCategorie);
    q.Open();
    QVector<TContrainte> contraintes;
    contraintes.reserve(q.RecordCount());
    for (; !q.Eof(); q.Next())
        contraintes.append({q.FieldAsString(QStringLiteral("Code")),
                            q.FieldAsString(QStringLiteral("Operateur")),
                            q.FieldAsString(QStringLiteral("Valeur"))});
    q.ClearParams();
    q.Close();
    return contraintes;
}

bool ContraintesSatisfaites(const QVector<TContrainte> &contraintes, const TMenuiserie &menuiserie)
{
    return ContraintesNonTenues(contraintes, menuiserie).isEmpty();
}

bool CategorieAutorisee(TDMPose &dm, const QString &idCategorie, const TMenuiserie &menuiserie)
{
    return ContraintesSatisfaites(ContraintesDe(dm, idCategorie), menuiserie);
}

namespace {
// The codes of the operands, by identifier: a handful of rows, read with the constraints rather
// than joined to each of them.
QHash<qint64, QString> codesOperandes(TRequete &q)
{
    q.SetSQL(QStringLiteral("SELECT IdOperande, Code FROM Operande"));
    q.Open();
    QHash<qint64, QString> codes;
    for (; !q.Eof(); q.Next()) {
        bool entier = false;
        const qint64 id = q.FieldValue(0).toLongLong(&entier);
        if (entier && !codes.contains(id))
            codes.insert(id, q.FieldAsString(1));
    }
    q.Close();
    return codes;
}

// Reads a constraint from a row whose columns are the category, the operand, the operator and
// the limit. A constraint whose category or operand is not a number, or whose operand is
// unknown, belongs to no category, as with a join.
void ajouterContrainte(TContraintesParCategorie &contraintes,
                       const QHash<qint64, QString> &operandes, const TRequete &q)
{
    bool entier = false;
    const qint64 categorie = q.FieldValue(0).toLongLong(&entier);
    if (!entier)
        return;
    const auto code = operandes.constFind(q.FieldValue(1).toLongLong(&entier));
    if (entier && code != operandes.constEnd())
        contraintes[categorie].append({*code, q.FieldAsString(2), q.FieldAsString(3)});
}
} // namespace

TContraintesParCategorie ToutesLesContraintes(TDMPose &dm)
{
    TRequete &q = dm.qryComparaison;
    const QHash<qint64, QString> operandes = codesOperandes(q);
    q.SetSQL(QStringLiteral(
        "SELECT IdCategorie, IdOperande, Operateur, Valeur FROM CategorieContrainte"));
    q.Open();
    TContraintesParCategorie contraintes;
    for (; !q.Eof(); q.Next())
        ajouterContrainte(contraintes, operandes, q);
    q.Close();
    return contraintes;
}

TContraintesParCategorie ContraintesDesCodes(TDMPose &dm, const QStringList &codes)
{
    QVector<QVariant> valeurs;
    for (const QString &code : codes)
        valeurs.append(code.isNull() ? QStringLiteral("") : code);
    TContraintesParCategorie contraintes;
    // From the codes' few types to their categories, then to these categories' constraints, by
    // the indexes of both; a few hundred rows, whose operands are joined to them.
    ParcourirParLots(
        dm.qryComparaison,
        QStringLiteral("SELECT ca.IdCategorie, o.Code, c.Operateur, c.Valeur"
                       " FROM CategorieType ct CROSS JOIN Categorie ca CROSS JOIN "
                       "CategorieContrainte c CROSS JOIN Operande o"
                       " WHERE ct.KestrovaLibelle IN (%1)"
                       " AND ca.IdCategorieType = ct.IdCategorieType"
                       " AND c.IdCategorie = ca.IdCategorie AND o.IdOperande = c.IdOperande"),
        valeurs, nullptr, [&](const TRequete &q) {
            contraintes[q.FieldAsInteger(0)].append(
                {q.FieldAsString(1), q.FieldAsString(2), q.FieldAsString(3)});
        });
    return contraintes;
}

const QVector<TContrainteNonTenue> &TAutorisations::nonTenues(qint64 idCategorie)
{
    auto echecs = m_nonTenues.constFind(idCategorie);
    if (echecs == m_nonTenues.constEnd())
        echecs = m_nonTenues.insert(
            idCategorie, ContraintesNonTenues(m_contraintes.value(idCategorie), m_menuiserie));
    return *echecs;
}

bool TAutorisations::CategorieAutorisee(qint64 idCategorie)
{
    return nonTenues(idCategorie).isEmpty();
}

QString TAutorisations::Motif(qint64 idCategorie)
{
    const QVector<TContrainteNonTenue> &echecs = nonTenues(idCategorie);
    if (echecs.isEmpty())
        return QString();
    auto motif = m_motifs.constFind(idCategorie);
    if (motif == m_motifs.constEnd())
        motif = m_motifs.insert(idCategorie, TexteMotif(echecs));
    return *motif;
}

namespace {
// The tariffs with their label (the category's type and the category), in one statement: a
// tariff whose category has no type, or is gone, has no label and is never offered. With the
// category for the constraints. Filtered by the host code, with the code bound, never pasted into
// the text: a code holding an apostrophe would break the statement; the engine then goes from the
// code's few categories to their tariffs. Without the filters, for an item with a host code, the
// category's column tells the reason too: the category when its type has the code, else that
// type, as -1 - its identifier, whose code is the reason (one column rather than two: every value
// read is a cost on a list of thousands of rows).
enum class TListe { SansCode, ParCode, SansFiltrage };

QString texteTarifsOfferts(TListe liste)
{
    QString sql = QStringLiteral(
        "SELECT t.IdTarif as IdTarif, t.Prix as Prix, CASE WHEN COALESCE(c.Libelle, '') = '' "
        "THEN COALESCE(ct.Libelle, '') ELSE COALESCE(ct.Libelle, '') || ' ' || c.Libelle END as "
        "Libelle, ");
    sql += liste == TListe::SansFiltrage
               ? QStringLiteral("CASE WHEN ct.KestrovaLibelle = :KestrovaLibelle THEN "
                                "c.IdCategorie ELSE -1 - ct.IdCategorieType END as IdCategorie")
               : QStringLiteral("c.IdCategorie as IdCategorie");
    sql += liste == TListe::ParCode
               ? QStringLiteral(" FROM CategorieType ct CROSS JOIN Categorie c CROSS JOIN Tarif t"
                                " WHERE ct.KestrovaLibelle = :KestrovaLibelle"
                                " AND c.IdCategorieType = ct.IdCategorieType"
                                " AND t.IdPose = :IdPose AND t.IdCategorie = c.IdCategorie"
                                " AND t.IdPoseur = 0")
               : QStringLiteral(" FROM Tarif t, Categorie c, CategorieType ct"
                                " WHERE t.IdPose = :IdPose AND t.IdPoseur = 0"
                                " AND c.IdCategorie = t.IdCategorie"
                                " AND ct.IdCategorieType = c.IdCategorieType");
    sql += QStringLiteral(" ORDER BY t.IdTarif");
    return sql;
}

// The host code of each category type, a handful of rows; a null code stays null.
QHash<qint64, QString> codesDesTypes(TRequete &q)
{
    q.SetSQL(QStringLiteral("SELECT IdCategorieType, KestrovaLibelle FROM CategorieType"));
    q.Open();
    QHash<qint64, QString> codes;
    for (; !q.Eof(); q.Next())
        codes.insert(q.FieldAsInteger(0), q.FieldIsNull(1) ? QString() : q.FieldAsString(1));
    q.Close();
    return codes;
}

// Why the host code leaves out the tariffs of a type: the item's code is not the type's ("" when
// it is). As the statement's equality, a null on either side matches nothing.
QString motifDuCode(const QString &codeMenuiserie, const QString &codeType)
{
    if (!codeMenuiserie.isNull() && !codeType.isNull() && codeType == codeMenuiserie)
        return QString();
    return QStringLiteral("Code ") + codeMenuiserie + QStringLiteral(" ≠ ") +
           (codeType.isEmpty() ? QStringLiteral("aucun") : codeType);
}
} // namespace

QVector<TTarifOffert> TarifsOfferts(TDMPose &dm, const QString &idPose,
                                    const TMenuiserie &menuiserie, bool sansFiltrage)
{
    const TPropriete *code =
        menuiserie.proprietes().Chercher(QStringLiteral("KESTROVA_LIBELLE_CODE"));
    const TListe liste = !code          ? TListe::SansCode
                         : sansFiltrage ? TListe::SansFiltrage
                                        : TListe::ParCode;

    // The texts are made once: the list is filled again at each click on "Sans filtrage".
    static const QString textes[] = {texteTarifsOfferts(TListe::SansCode),
                                     texteTarifsOfferts(TListe::ParCode),
                                     texteTarifsOfferts(TListe::SansFiltrage)};
    TRequete &tarifs = dm.qrySelect;
    tarifs.SetSQL(textes[int(liste)]);
    tarifs.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
    if (code)
        tarifs.SetParamText(QStringLiteral("KestrovaLibelle"), code->valeur());
    tarifs.Open();

    // Each category's constraints are read once for the whole list; without the filters, only
    // those whose type has the item's code are told by their constraints, the others by the code.
    const TContraintesParCategorie contraintes =
        code ? ContraintesDesCodes(dm, {code->valeur()}) : ToutesLesContraintes(dm);
    TAutorisations autorisations(contraintes, menuiserie);
    QHash<qint64, QString> motifsDesTypes;
    if (liste == TListe::SansFiltrage) {
        motifsDesTypes = codesDesTypes(dm.qryComparaison);
        for (QString &codeType : motifsDesTypes)
            codeType = motifDuCode(code->valeur(), codeType);
    }

    const int colonneTarif = tarifs.FieldIndex(QStringLiteral("IdTarif"));
    const int colonnePrix = tarifs.FieldIndex(QStringLiteral("Prix"));
    const int colonneLibelle = tarifs.FieldIndex(QStringLiteral("Libelle"));
    const int colonneCategorie = tarifs.FieldIndex(QStringLiteral("IdCategorie"));
    QVector<TTarifOffert> offerts;
    offerts.reserve(tarifs.RecordCount());
    for (; !tarifs.Eof(); tarifs.Next()) {
        TTarifOffert tarif;
        tarif.libelle = tarifs.FieldAsString(colonneLibelle);
        if (tarif.libelle.isEmpty())
            continue;
        const qint64 categorie = tarifs.FieldAsInteger(colonneCategorie);
        if (!sansFiltrage) {
            if (!autorisations.CategorieAutorisee(categorie))
                continue;
        } else if (categorie < 0) {
            tarif.motif = motifsDesTypes.value(-1 - categorie);
        } else {
            tarif.motif = autorisations.Motif(categorie);
        }
        tarif.idTarif = tarifs.FieldAsString(colonneTarif);
        tarif.prixNul = tarifs.FieldIsNull(colonnePrix);
        tarif.prix = tarifs.FieldAsFloat(colonnePrix);
        offerts.append(tarif);
    }
    tarifs.Close();
    tarifs.ClearParams();
    return offerts;
}
