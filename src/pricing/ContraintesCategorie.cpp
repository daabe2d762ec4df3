#include "pricing/ContraintesCategorie.h"

#include "catalogue/TDMPose.h"
#include "model/TMenuiserie.h"
#include "platform/Nombres.h"

#include <QHash>

namespace {
// Dimensions and limits are whole numbers; anything else (blank, "1 000", "12,5") counts as 0.
int entierOuZero(const QString &texte)
{
    return StrToIntDef(texte, 0);
}

bool comparer(int valeur, const QString &operateur, int limite)
{
    if (operateur == u"=")
        return valeur == limite;
    if (operateur == u">")
        return valeur > limite;
    if (operateur == u">=")
        return valeur >= limite;
    if (operateur == u"<")
        return valeur < limite;
    if (operateur == u"<=")
        return valeur <= limite;
    return false;
}
} // namespace

bool EvaluerContrainte(const QString &code, const QString &operateur, const QString &limite,
                       const TMenuiserie &menuiserie)
{
    const TProprietes &proprietes = menuiserie.proprietes();
    const int l = entierOuZero(limite);
    if (code == u"PERIMETRE" || code == u"VANTAIL" || code == u"HAUTEUR" || code == u"LARGEUR")
        return comparer(entierOuZero(proprietes.ValeurDe(code)), operateur, l);
    if (code == u"LARGEUR_VANTAIL") {
        const int largeur = entierOuZero(proprietes.ValeurDe(QStringLiteral("LARGEUR")));
        const int vantaux = entierOuZero(proprietes.ValeurDe(QStringLiteral("VANTAIL")));
        if (vantaux < 1)
            return false;
        return comparer(largeur / vantaux, operateur, l);
    }
    return false;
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
    for (const TContrainte &c : contraintes)
        if (!EvaluerContrainte(c.code, c.operateur, c.limite, menuiserie))
            return false;
    return true;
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

bool TAutorisations::CategorieAutorisee(qint64 idCategorie)
{
    auto decision = m_decisions.constFind(idCategorie);
    if (decision == m_decisions.constEnd())
        decision = m_decisions.insert(
            idCategorie, ContraintesSatisfaites(m_contraintes.value(idCategorie), m_menuiserie));
    return *decision;
}

namespace {
// The tariffs with their label (the category's type and the category), in one statement: a
// tariff whose category has no type, or is gone, has no label and is never offered. With the
// category for the constraints, and with the host code bound, never pasted into the text: a code
// holding an apostrophe would break the statement. With it, the engine goes from the code's few
// categories to their tariffs.
QString texteTarifsOfferts(bool categorie, bool parCode)
{
    QString sql = QStringLiteral(
        "SELECT t.IdTarif as IdTarif, t.Prix as Prix, CASE WHEN COALESCE(c.Libelle, '') = '' "
        "THEN COALESCE(ct.Libelle, '') ELSE COALESCE(ct.Libelle, '') || ' ' || c.Libelle END as "
        "Libelle");
    if (categorie)
        sql += QStringLiteral(", c.IdCategorie as IdCategorie");
    sql += parCode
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
} // namespace

QVector<TTarifOffert> TarifsOfferts(TDMPose &dm, const QString &idPose,
                                    const TMenuiserie &menuiserie, bool sansFiltrage)
{
    const TPropriete *code =
        menuiserie.proprietes().Chercher(QStringLiteral("KESTROVA_LIBELLE_CODE"));
    const bool filtreCode = code && !sansFiltrage;

    // The texts are made once: the list is filled again at each click on "Sans filtrage".
    static const QString sqlParCode = texteTarifsOfferts(true, true);
    static const QString sqlFiltre = texteTarifsOfferts(true, false);
    static const QString sqlSansFiltrage = texteTarifsOfferts(false, false);
    TRequete &tarifs = dm.qrySelect;
    tarifs.SetSQL(sansFiltrage ? sqlSansFiltrage : filtreCode ? sqlParCode : sqlFiltre);
    tarifs.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
    if (filtreCode)
        tarifs.SetParamText(QStringLiteral("KestrovaLibelle"), code->valeur());
    tarifs.Open();

    // Each category's constraints are read once for the whole list.
    TContraintesParCategorie contraintes;
    if (!sansFiltrage)
        contraintes =
            filtreCode ? ContraintesDesCodes(dm, {code->valeur()}) : ToutesLesContraintes(dm);
    TAutorisations autorisations(contraintes, menuiserie);

    const int colonneTarif = tarifs.FieldIndex(QStringLiteral("IdTarif"));
    const int colonnePrix = tarifs.FieldIndex(QStringLiteral("Prix"));
    const int colonneLibelle = tarifs.FieldIndex(QStringLiteral("Libelle"));
    const int colonneCategorie =
        sansFiltrage ? -1 : tarifs.FieldIndex(QStringLiteral("IdCategorie"));
    QVector<TTarifOffert> offerts;
    offerts.reserve(tarifs.RecordCount());
    for (; !tarifs.Eof(); tarifs.Next()) {
        TTarifOffert tarif;
        tarif.libelle = tarifs.FieldAsString(colonneLibelle);
        if (tarif.libelle.isEmpty())
            continue;
        if (!sansFiltrage &&
            !autorisations.CategorieAutorisee(tarifs.FieldAsInteger(colonneCategorie)))
            continue;
        tarif.idTarif = tarifs.FieldAsString(colonneTarif);
        tarif.prixNul = tarifs.FieldIsNull(colonnePrix);
        tarif.prix = tarifs.FieldAsFloat(colonnePrix);
        offerts.append(tarif);
    }
    tarifs.Close();
    tarifs.ClearParams();
    return offerts;
}
