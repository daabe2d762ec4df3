#include "startup/ImportConfiguration.h"

#include "catalogue/ConfigurationHote.h"
#include "catalogue/TDMPose.h"
#include "platform/FichierIni.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"

#include <QHash>
#include <QStringList>
#include <QVector>


namespace {
// The installer keys, each bound as a parameter of the same name.
const QStringList &ClesPoseur()
{
    static const QStringList cles{
        QStringLiteral("Code"), QStringLiteral("Nom"),     QStringLiteral("Rue1"),
        QStringLiteral("Rue2"), QStringLiteral("Cp"),      QStringLiteral("Ville"),
        QStringLiteral("Tel"),  QStringLiteral("Fax"),     QStringLiteral("Portable"),
        QStringLiteral("Mail"), QStringLiteral("Contact"), QStringLiteral("Siret"),
        QStringLiteral("RGE")};
    return cles;
}

// Whether the catalogue holds each installer as the file has it, under one row of its code: an
// import would then change nothing.
bool PoseursAJour(TDMPose &dm, const QVector<QStringList> &poseurs)
{
    if (poseurs.isEmpty())
        return true;
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT ") + ClesPoseur().join(QStringLiteral(", ")) +
             QStringLiteral(" FROM Poseur"));
    q.Open();
    QHash<QString, QVector<QStringList>> lignes;
    for (; !q.Eof(); q.Next()) {
        QStringList valeurs;
        for (int k = 0; k < ClesPoseur().size(); ++k)
            valeurs << q.FieldAsString(k);
        lignes[valeurs.constFirst()].append(valeurs);
    }
    q.Close();
    for (const QStringList &valeurs : poseurs) {
        const QVector<QStringList> memeCode = lignes.value(valeurs.constFirst());
        if (memeCode.size() != 1 || memeCode.constFirst() != valeurs)
            return false;
    }
    return true;
}

int NombreDePoseursDeCode(TDMPose &dm, const QString &code)
{
    // Bound rather than pasted into the text, so that any code, apostrophes included, is found.
    dm.qrySelect.SetSQL(QStringLiteral("SELECT * FROM Poseur WHERE Code = :Code ORDER BY Nom ASC"));
    dm.qrySelect.SetParamText(QStringLiteral("Code"), code);
    dm.qrySelect.Open();
    const int nombre = dm.qrySelect.RecordCount();
    dm.qrySelect.Close();
    dm.qrySelect.ClearParams();
    return nombre;
}
} // namespace

void ImporterPoseurs(TDMPose &dm, const QString &fichierConfiguration)
{
    const TIniFile ini(fichierConfiguration);
    const int nb = ini.ReadInteger(QStringLiteral("Poseur"), QStringLiteral("Nb"), 0);
    // The installers of the file, their NUL characters dropped: PostgreSQL refuses them and
    // SQLite keeps them, and the catalogue holds the same text on both.
    QVector<QStringList> poseurs;
    QStringList caracteresNuls;
    for (const int i : SectionsNumerotees(ini, QStringLiteral("Poseur"), nb)) {
        const QString section = QStringLiteral("Poseur") + QString::number(i);
        QStringList valeurs;
        for (const QString &cle : ClesPoseur()) {
            QString valeur = ini.ReadString(section, cle, QString());
            if (valeur.contains(QChar(0))) {
                valeur.remove(QChar(0));
                caracteresNuls << section + u'/' + cle;
            }
            valeurs << valeur;
        }
        poseurs.append(valeurs);
    }
    if (!caracteresNuls.isEmpty())
        ShowMessage(MessageCaracteresNuls(fichierConfiguration, caracteresNuls));
    // The write lock only when there is something to write: most starts find every installer
    // as the file has it, and a catalogue that may only be read still prices quotes.
    if (PoseursAJour(dm, poseurs))
        return;
    if (dm.Orvane.LectureSeule()) {
        ShowMessage(MessagePoseursNonEnregistres(dm.Orvane.Parametres().Description()));
        return;
    }
    // One transaction: two instances starting together on one catalogue would otherwise both
    // count no row for a code, then both insert it.
    TTransaction transaction(dm.Orvane);
    for (const QStringList &valeurs : std::as_const(poseurs)) {
        // Exactly one row with this code is updated; none, or an ambiguous several, gets a new row.
        if (NombreDePoseursDeCode(dm, valeurs.constFirst()) == 1)
            dm.qryExec.SetSQL(QStringLiteral(
                "UPDATE Poseur SET Nom = :Nom , Rue1 = :Rue1, Rue2 = :Rue2, Cp = :Cp, Ville = "
                ":Ville, Tel = :Tel, Fax = :Fax, Portable = :Portable, Mail = :Mail, Contact = "
                ":Contact, Siret = :Siret, RGE = :RGE WHERE Code = :Code"));
        else
            dm.qryExec.SetSQL(QStringLiteral(
                "INSERT INTO Poseur ( Code, Nom, Rue1, Rue2, Cp, Ville, Tel, Fax, Portable, Mail, "
                "Contact, Siret, RGE) VALUES ( :Code , :Nom, :Rue1, :Rue2, :Cp, :Ville , :Tel, "
                ":Fax, :Portable, :Mail, :Contact, :Siret, :RGE)"));
        for (int k = 0; k < ClesPoseur().size(); ++k)
            dm.qryExec.SetParamText(ClesPoseur().at(k), valeurs.at(k));
        dm.qryExec.ExecSQL();
        dm.qryExec.ClearParams();
    }
    transaction.Commit();
}

QString MessageCaracteresNuls(const QString &fichierConfiguration, const QStringList &cles)
{
    return QStringLiteral("Le fichier de configuration ") + fichierConfiguration +
           QStringLiteral(" contient des caractères nuls, qui ont été retirés : ") +
           cles.join(QStringLiteral(", "));
}

QString MessagePoseursNonEnregistres(const QString &catalogue)
{
    return QStringLiteral("Le catalogue est en lecture seule (") + catalogue +
           QStringLiteral(") : les poseurs du fichier de configuration n'y ont pas été "
                          "enregistrés.");
}

void ImporterTva(TDMPose &dm, const QString &fichierConfiguration)
{
    const TIniFile ini(fichierConfiguration);
    const int nb = ini.ReadInteger(QStringLiteral("TVA"), QStringLiteral("Nb"), 0);
    for (const int i : SectionsNumerotees(ini, QStringLiteral("TVA"), nb)) {
        const QString section = QStringLiteral("TVA") + QString::number(i);
        const int typeTva = ini.ReadInteger(section, QStringLiteral("TypeTva"), -1);
        const QString libelle = ini.ReadString(section, QStringLiteral("Libelle"), QString());
        const double valeur = ini.ReadFloat(section, QStringLiteral("Valeur"), 0);
        if (typeTva >= 0)
            dm.rxTva.Insert(typeTva, libelle, valeur);
    }
}
