#include "catalogue/CopieCatalogue.h"

#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/Erreurs.h"

#include <QFileInfo>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace {
// The columns, as the engine must be given them, separated by commas.
QString listeColonnes(const TConnexion &connexion, const QStringList &colonnes)
{
    QStringList noms;
    for (const QString &colonne : colonnes)
        noms << connexion.Identifiant(colonne);
    return noms.join(QStringLiteral(", "));
}

// A table's rows, each as its values in the order of colonnes, with NULL kept apart from "".
QVector<QStringList> lireLignes(TDMPose &dm, const QString &table, const QStringList &colonnes)
{
    TRequete &q = dm.qrySelect;
    const QString noms = listeColonnes(dm.Orvane, colonnes);
    q.SetSQL(QStringLiteral("SELECT ") + noms + QStringLiteral(" FROM ") +
             dm.Orvane.Identifiant(table) + QStringLiteral(" ORDER BY ") + noms);
    q.Open();
    QVector<QStringList> lignes;
    for (; !q.Eof(); q.Next()) {
        QStringList valeurs;
        for (const QString &colonne : colonnes)
            valeurs << (q.FieldIsNull(colonne) ? QStringLiteral("<NULL>")
                                               : q.FieldAsString(colonne));
        lignes.append(valeurs);
    }
    q.Close();
    return lignes;
}

QStringList colonnesDe(TDMPose &dm, const QString &table)
{
    TTable t(dm.Orvane, table);
    t.Open();
    return t.FieldNames();
}

// The key of the tables whose key the engine gives: Id followed by the table's name.
bool aUneIdentite(const QString &table)
{
    return table != QStringLiteral("Operande") && table != QStringLiteral("KestrovaLibelle");
}

void copierTable(TDMPose &source, TDMPose &cible, const QString &table, const QStringList &colonnes)
{
    TRequete &lecture = source.qrySelect;
    lecture.SetSQL(QStringLiteral("SELECT ") + listeColonnes(source.Orvane, colonnes) +
                   QStringLiteral(" FROM ") + source.Orvane.Identifiant(table));
    lecture.Open();
    QStringList parametres;
    for (int i = 0; i < colonnes.size(); ++i)
        parametres << QStringLiteral(":p") + QString::number(i);
    TRequete &ecriture = cible.qryExec;
    const QString insertion = QStringLiteral("INSERT INTO ") + cible.Orvane.Identifiant(table) +
                              QStringLiteral(" (") + listeColonnes(cible.Orvane, colonnes) +
                              QStringLiteral(") VALUES (") + parametres.join(QStringLiteral(", ")) +
                              u')';
    for (; !lecture.Eof(); lecture.Next()) {
        ecriture.SetSQL(insertion);
        for (int i = 0; i < colonnes.size(); ++i)
            ecriture.SetParam(QStringLiteral("p") + QString::number(i),
                              lecture.FieldValue(colonnes.at(i)));
        ecriture.ExecSQL();
    }
    lecture.Close();
    ecriture.SetSQL(QString());
}

// The identity counter of the target's table past its highest key and past the source's counter.
void recalerIdentite(TDMPose &source, TDMPose &cible, const QString &table)
{
    const QString cle = QStringLiteral("Id") + table;
    qint64 plusGrand = 0;
    TRequete &q = cible.qrySelect;
    q.SetSQL(QStringLiteral("SELECT MAX(") + cible.Orvane.Identifiant(cle) +
             QStringLiteral(") AS m FROM ") + cible.Orvane.Identifiant(table));
    q.Open();
    plusGrand = q.FieldAsInteger(QStringLiteral("m"));
    q.Close();
    // The source's counter: keys given then deleted (a whole table emptied) never come back.
    if (source.Orvane.EstPostgreSQL()) {
        TRequete &s = source.qrySelect;
        s.SetSQL(QStringLiteral("SELECT pg_sequence_last_value(CAST(pg_get_serial_sequence(:t, "
                                ":c) AS regclass)) AS v"));
        s.SetParamText(QStringLiteral("t"), table.toLower());
        s.SetParamText(QStringLiteral("c"), cle.toLower());
        s.Open();
        plusGrand = std::max(plusGrand, s.FieldAsInteger(QStringLiteral("v")));
        s.Close();
        s.ClearParams();
    } else {
        plusGrand = std::max(plusGrand, TTable(source.Orvane, table).LastAutoincValue());
    }
    if (plusGrand == 0)
        return;
    if (cible.Orvane.EstPostgreSQL()) {
        q.SetSQL(QStringLiteral("SELECT setval(pg_get_serial_sequence(:t, :c), :v) AS v"));
        q.SetParamText(QStringLiteral("t"), table.toLower());
        q.SetParamText(QStringLiteral("c"), cle.toLower());
        q.SetParamInteger(QStringLiteral("v"), plusGrand);
        q.Open();
        q.Close();
    } else {
        TRequete &e = cible.qryExec;
        e.SetSQL(
            QStringLiteral("UPDATE sqlite_sequence SET seq = :v WHERE name = :t AND seq < :v"));
        e.SetParamInteger(QStringLiteral("v"), plusGrand);
        e.SetParamText(QStringLiteral("t"), table);
        e.ExecSQL();
        // A table that got no row has no counter yet.
        e.SetSQL(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT :t, :v WHERE NOT "
                                "EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = :t)"));
        e.SetParamInteger(QStringLiteral("v"), plusGrand);
        e.SetParamText(QStringLiteral("t"), table);
        e.ExecSQL();
        e.SetSQL(QString());
    }
}

// Raises unless the target's table holds the source's rows; gives their number.
int verifier(TDMPose &source, TDMPose &cible, const QString &table, const QStringList &colonnes)
{
    const QVector<QStringList> copiees = lireLignes(cible, table, colonnes);
    if (lireLignes(source, table, colonnes) != copiees)
        throw EDatabaseError(QStringLiteral("La copie de la table ") + table +
                             QStringLiteral(" ne correspond pas à l'original : rien n'est écrit"));
    return int(copiees.size());
}
// Copies the open source into the empty catalogue named by parametres, in one transaction;
// gives the report.
QString copierVers(TDMPose &source, const TParametresCatalogue &parametres,
                   const QString &description)
{
    TDMPose cible;
    cible.Orvane.SetParametres(parametres);
    cible.Orvane.Open();

    // Read in one read-only snapshot, which takes no lock and changes nothing of the source;
    // written in one transaction; the target is asked under its lock, so two copies into one
    // place make it once.
    TTransaction lecture(source.Orvane, TTransaction::Lecture);
    TTable table(source.Orvane);
    QStringList manquantes;
    for (const QString &nom : TablesCatalogue()) {
        table.SetTableName(nom);
        // Only the reference table may be missing: an older catalogue, whose restructuring
        // makes it.
        if (nom != QStringLiteral("KestrovaLibelle") && !table.GetTableExists())
            manquantes << nom;
    }
    if (!manquantes.isEmpty())
        throw EDatabaseError(
            QStringLiteral("La source n'est pas un catalogue complet (") +
            source.Orvane.Parametres().Description() + QStringLiteral(") : il y manque ") +
            manquantes.join(QStringLiteral(", ")) + QStringLiteral(". Rien n'est écrit."));
    TTransaction transaction(cible.Orvane);
    if (ContientUnCatalogue(cible))
        throw EDatabaseError(QStringLiteral("Le catalogue existe déjà : ") + description);
    CreerTablesCatalogue(cible, false);
    QVector<QPair<QString, QStringList>> copiees;
    for (const QString &nom : TablesCatalogue()) {
        table.SetTableName(nom);
        if (!table.GetTableExists())
            continue; // an older catalogue: the restructuring below makes it
        if (nom == QStringLiteral("KestrovaLibelle")) {
            cible.qryExec.SetSQL(TexteCreationKestrovaLibelle());
            cible.qryExec.ExecSQL();
        }
        const QStringList colonnes = colonnesDe(source, nom);
        copierTable(source, cible, nom, colonnes);
        if (aUneIdentite(nom))
            recalerIdentite(source, cible, nom);
        copiees.append({nom, colonnes});
    }
    cible.RestructureBase();
    QStringList rapport;
    for (const auto &[nom, colonnes] : copiees)
        rapport << nom + QStringLiteral(" : ") +
                       QString::number(verifier(source, cible, nom, colonnes)) +
                       QStringLiteral(" ligne(s)");
    transaction.Commit();
    cible.Orvane.Close();
    return rapport.join(u'\n');
}
} // namespace

QString CopierCatalogue(const TParametresCatalogue &parametresSource,
                        const TParametresCatalogue &parametresCible)
{
    TDMPose source;
    // Never changed, its journal mode included: a backup on read-only media copies as well.
    TParametresCatalogue lue = parametresSource;
    lue.lectureSeule = true;
    source.Orvane.SetParametres(lue);
    source.Orvane.Open();
    const QString description = parametresCible.Description();
    if (parametresCible.moteur != TMoteurCatalogue::SQLite)
        return copierVers(source, parametresCible, description);

    // A SQLite target is built under a temporary name, given its name once complete.
    QString rapport;
    ConstruireFichier(parametresCible.fichier, [&](const QString &temporaire) {
        TParametresCatalogue parametres = parametresCible;
        parametres.fichier = temporaire;
        rapport = copierVers(source, parametres, description);
    });
    return rapport;
}
