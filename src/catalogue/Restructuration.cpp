#include "catalogue/AttenteVerrou.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"

#include "platform/Erreurs.h"
#include "platform/Interactions.h"

#include <QStringList>

#include <memory>
#include <utility>

namespace {
// The test is repeated under the write lock, so two instances starting together on an old file
// do not both make the change (the second would fail on a table or column that now exists).
// When the lock cannot be had (a read-only file) the steps run without it and report what
// fails. When another instance holds it and the user will not wait, the restructuring stops
// there: it is done at the next start, rather than asked again for every statement.
std::unique_ptr<TTransaction> verrouEcriture(TConnexion &connexion)
{
    try {
        return std::make_unique<TTransaction>(connexion);
    } catch (const EVerrouAbandonne &) {
        throw;
    } catch (const EDatabaseError &) {
        return nullptr;
    }
}

// Runs a statement that may fail on its own under a savepoint of the step's transaction: on
// PostgreSQL a failed statement would otherwise spoil the rest of the step.
void executerSeul(TDMPose &dm, const QString &sql)
{
    TTransaction instruction(dm.Orvane);
    dm.qryExec.SetSQL(sql);
    dm.qryExec.ExecSQL();
    instruction.Commit();
}

// Ends the step's transaction, then shows the step's messages: a message box waits for the user,
// and meanwhile the write lock must not keep another instance from starting.
void terminer(std::unique_ptr<TTransaction> &transaction, QStringList &messages)
{
    if (transaction) {
        try {
            transaction->Commit();
        } catch (const EDatabaseError &erreur) {
            messages.append(erreur.message());
        }
        transaction.reset();
    }
    for (const QString &message : std::as_const(messages))
        ShowMessage(message);
    messages.clear();
}

void restructurerKestrovaLibelle(TDMPose &dm)
{
    QStringList messages;
    TTable table(dm.Orvane, QStringLiteral("KestrovaLibelle"));
    try {
        if (table.GetTableExists() && table.RecordCount() > 0)
            return;
    } catch (const EDatabaseError &erreur) {
        ShowMessage(erreur.message());
        return;
    }

    auto transaction = verrouEcriture(dm.Orvane);
    try {
        if (!table.GetTableExists()) {
            try {
                executerSeul(dm, TexteCreationKestrovaLibelle());
            } catch (const EDatabaseError &erreur) {
                messages.append(QStringLiteral("TDMPose::RestructureBase : Erreur sur la "
                                               "création de la table KestrovaLibelle\n") +
                                erreur.message());
            }
            dm.qryExec.SetSQL(QString());
        }
        if (table.GetTableExists()) {
            table.Open();
            if (table.RecordCount() == 0) {
                for (const QString &insertion : InsertionsKestrovaLibelle()) {
                    try {
                        executerSeul(dm, insertion);
                    } catch (const EDatabaseError &erreur) {
                        messages.append(
                            QStringLiteral("TDMPose::RestructureBase : Erreur sur l'insertion "
                                           "dans la table KestrovaLibelle\n") +
                            erreur.message());
                    }
                }
                dm.qryExec.SetSQL(QString());
            }
            table.Close();
        }
    } catch (const EDatabaseError &erreur) {
        messages.append(erreur.message());
    }
    terminer(transaction, messages);
}

// Adds the columns when the table lacks the first of them; only that one is tested.
void ajouterColonnes(TDMPose &dm, const QString &nomTable,
                     const QVector<QPair<QString, QString>> &colonnes)
{
    QStringList messages;
    try {
        TTable table(dm.Orvane, nomTable);
        table.Open();
        table.Close();
        if (table.FindField(colonnes.first().first))
            return;
        auto transaction = verrouEcriture(dm.Orvane);
        table.Open();
        table.Close();
        if (!table.FindField(colonnes.first().first)) {
            // A later column that exists already (a file altered by hand) would make the whole
            // change fail at every start: only the missing ones are added.
            QVector<QPair<QString, QString>> manquantes;
            for (const auto &colonne : colonnes) {
                if (!table.FindField(colonne.first))
                    manquantes.append(colonne);
            }
            table.AddFields(manquantes);
        }
        terminer(transaction, messages);
    } catch (const EVerrouAbandonne &) {
        throw;
    } catch (const EDatabaseError &erreur) {
        // The step's transaction is already gone with the block that held it.
        ShowMessage(erreur.message());
    }
}

// The look-ups' indexes an older catalogue lacks, under one write lock; a speed matter only, so
// a failure (a table missing, a read-only file) is not reported.
void creerIndex(TDMPose &dm)
{
    // Most starts find them all: the lock is taken only when one is missing.
    QStringList manquants;
    try {
        manquants = IndexManquants(dm);
    } catch (const EVerrouAbandonne &) {
        throw;
    } catch (const EDatabaseError &) {
        return;
    }
    if (manquants.isEmpty())
        return;
    std::unique_ptr<TTransaction> transaction = verrouEcriture(dm.Orvane);
    if (!transaction)
        return;
    for (const QString &instruction : std::as_const(manquants)) {
        try {
            executerSeul(dm, instruction);
        } catch (const EDatabaseError &) {
        }
        dm.qryExec.SetSQL(QString());
    }
    try {
        transaction->Commit();
    } catch (const EDatabaseError &) {
    }
}
} // namespace

void TDMPose::RestructureBase()
{
    try {
        restructurerKestrovaLibelle(*this);
        ajouterColonnes(*this, QStringLiteral("CategorieType"),
                        {{QStringLiteral("KestrovaLibelle"), QStringLiteral("VARCHAR(5)")}});
        ajouterColonnes(*this, QStringLiteral("Poseur"),
                        {{QStringLiteral("Siret"), QStringLiteral("VARCHAR(14)")},
                         {QStringLiteral("RGE"), QStringLiteral("VARCHAR(25)")}});
        creerIndex(*this);
    } catch (const EVerrouAbandonne &abandon) {
        ShowMessage(abandon.message());
    }
}
