#pragma once

#include "catalogue/PoseCatalogue.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TDMPose;

// What the administration's editors read from the catalogue and write to it, without widgets.
// Values are bound as parameters, so labels, codes and constraint values are stored as typed,
// apostrophes included.

// A constraint of a category as the category editor holds it until the category is validated.
struct TContrainteSaisie {
    QString idCategorieContrainte; // empty for a constraint not stored yet
    QString idOperande;
    QString libelleOperande; // empty when the operand is gone
    QString operateur;
    QString valeur; // as the user typed it, a number or not
};

// A category as stored, with its constraints in the order of the catalogue. The constraints are
// read even when the category row itself is missing (trouvee false).
struct TCategorieLue {
    bool trouvee = false;
    QString libelle;
    QString idCategorieType; // as text; empty for NULL
    QVector<TContrainteSaisie> contraintes;
};

TCategorieLue LireCategorie(TDMPose &dm, const QString &idCategorie);

// The label of a duplicate: the source's label followed by " - copie", within longueurMax
// characters. A label too long for both loses its end, never the suffix, so the copy still shows
// as one.
QString LibelleCopie(const QString &libelle, int longueurMax);

// Stores a category and its constraints, all or nothing: updates the category idCategorie, or
// inserts a new one when it is empty; deletes the stored constraints the user removed; rewrites
// every listed constraint that has an identifier and inserts the others. An empty type is stored
// as -1 (no type). Returns the category's identifier (the new one after an insert), or none,
// with nothing written, when the category to update is no longer in the catalogue.
[[nodiscard]] std::optional<QString>
EnregistrerCategorie(TDMPose &dm, const QString &idCategorie, const QString &libelle,
                     const QString &idCategorieType, const QVector<TContrainteSaisie> &contraintes,
                     const QStringList &contraintesSupprimees);

// An installation type with the prices and export codes of its delivery options, as the pricing
// screen reads it too.
using TPoseSaisie = TPoseCatalogue;

// The stored installation type, when exactly one row has this identifier.
std::optional<TPoseSaisie> LirePose(TDMPose &dm, const QString &idPose);
// Updates the installation type idPose, or inserts a new one when it is empty. False, with
// nothing written, when the installation type to update is no longer in the catalogue.
[[nodiscard]] bool EnregistrerPose(TDMPose &dm, const QString &idPose, const TPoseSaisie &pose);

// A category type: its label, the host item code that filters its categories ("00000": none) and
// its keywords.
struct TCategorieTypeSaisie {
    QString libelle;
    QString kestrovaLibelle;
    QString motsClefs;
};

std::optional<TCategorieTypeSaisie> LireCategorieType(TDMPose &dm, const QString &idCategorieType);
// Updates the category type idCategorieType, or inserts a new one when it is empty. False, with
// nothing written, when the category type to update is no longer in the catalogue.
[[nodiscard]] bool EnregistrerCategorieType(TDMPose &dm, const QString &idCategorieType,
                                            const TCategorieTypeSaisie &type);
