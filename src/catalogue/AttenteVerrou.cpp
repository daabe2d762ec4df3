/*
 * Runs a catalogue operation and, while it fails because another station holds the database lock,
 * asks the user whether to retry. VerrouOccupe recognises a lock error by the engine's native
 * code; AttendreVerrou repeats the caller's attempt until it returns anything else, or throws
 * EVerrouAbandonne when the user declines.
 */
#include "catalogue/AttenteVerrou.h"

#include "platform/Erreurs.h"
#include "platform/Interactions.h"

namespace {
// SQLITE_BUSY and SQLITE_LOCKED, with or without their extended codes.
constexpr int SqliteOccupe = 5;
constexpr int SqliteVerrouille = 6;
// PostgreSQL's lock_not_available, which lock_timeout raises.
const QString EtatVerrouIndisponible = QStringLiteral("55P03");
} // namespace

bool VerrouOccupe(TMoteurCatalogue moteur, const QSqlError &erreur)
{
    if (!erreur.isValid())
        return false;
    const QString code = erreur.nativeErrorCode().trimmed();
    if (moteur == TMoteurCatalogue::PostgreSQL)
        return code == EtatVerrouIndisponible ||
               erreur.databaseText().contains(u'(' + EtatVerrouIndisponible + u')');
    // SQLite may report an extended code whose low byte is the primary one: 261 & 0xFF gives 5,
    // busy; a non-numeric code never counts as a lock.
    bool nombre = false;
    const int valeur = code.toInt(&nombre);
    return nombre && ((valeur & 0xFF) == SqliteOccupe || (valeur & 0xFF) == SqliteVerrouille);
}

QString QuestionVerrouOccupe()
{
    return QStringLiteral(
        "Le catalogue est en cours de modification sur un autre poste. Réessayer ?");
}

QString MessageVerrouAbandonne()
{
    return QStringLiteral("Le catalogue est en cours de modification sur un autre poste : "
                          "l'opération est abandonnée, rien n'a été modifié.");
}

EVerrouAbandonne::EVerrouAbandonne()
    : EDatabaseError(MessageVerrouAbandonne())
{}

QSqlError AttendreVerrou(TMoteurCatalogue moteur, const std::function<QSqlError()> &tenter)
{
    for (;;) {
        const QSqlError erreur = tenter();
        if (!VerrouOccupe(moteur, erreur))
            return erreur;
        if (!QuestionOuiNon(QuestionVerrouOccupe()))
            throw EVerrouAbandonne();
    }
}
