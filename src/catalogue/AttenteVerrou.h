#pragma once

#include "catalogue/TDMPose.h"
#include "platform/Erreurs.h"

#include <QSqlError>
#include <QString>

#include <functional>

// The catalogue's write lock held by another instance for longer than the engine waits for it
// (SQLite's busy timeout, PostgreSQL's lock_timeout, 10 s each): the user is asked, in words of
// his own, whether to wait again; the engine's text never reaches him.

// Whether the engine gave up waiting for a lock that another connection holds.
bool VerrouOccupe(TMoteurCatalogue moteur, const QSqlError &erreur);

// "Le catalogue est en cours de modification sur un autre poste. Réessayer ?"
QString QuestionVerrouOccupe();
// What an operation given up on the user's No raises.
QString MessageVerrouAbandonne();

// Raised, with MessageVerrouAbandonne, when the user would not wait for the lock any longer: a
// caller that goes on with other writes knows that the user has been asked already.
class EVerrouAbandonne : public EDatabaseError {
public:
    EVerrouAbandonne();
};

// Runs tenter (which gives an invalid error when it succeeds) until it succeeds or fails
// otherwise than on the lock; each time the lock could not be had, asks QuestionVerrouOccupe
// through the interactions: Oui tries again, Non raises EVerrouAbandonne. Returns the failure
// that was not the lock's, invalid on success.
QSqlError AttendreVerrou(TMoteurCatalogue moteur, const std::function<QSqlError()> &tenter);
