#pragma once

#include "platform/ModeleListe.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class TDMPose;
class TRequete;

// What the administration's list screens show and delete, without widgets.

// One row of a list screen: the identifier of its catalogue row and the texts of its columns,
// the caption first.
using TLigneListe = TRangee;

// The name under which a category is listed: its type's label, a blank and its own label; its
// own label alone when the type has no label (no type, or a type that is gone).
QString LibelleCategorieAffiche(const QString &libelleType, const QString &libelle);

// The whole numbers of a SELECT's first column, in its order (identifiers).
QVector<qint64> LireIdentifiants(TRequete &q, const QString &sql);

// A look-up read with the SELECT sql on q: the label of each code, the first row of a code
// winning.
QHash<QString, QString> LibellesParCode(TRequete &q, const QString &sql, const QString &code,
                                        const QString &libelle);

// The rows of each list screen, in the order of their SELECT on qrySelect (look-ups on
// qrySousSelect).
QVector<TLigneListe> LignesCategories(TDMPose &dm);
QVector<TLigneListe> LignesPoses(TDMPose &dm); // VAT rate looked up in rxTva
QVector<TLigneListe> LignesCategorieTypes(TDMPose &dm);
QVector<TLigneListe> LignesPoseurs(TDMPose &dm);
QVector<TLigneListe> LignesOperandes(TDMPose &dm);

// What deleting one row of a list removes: the row of table whose column cle holds the
// identifier, then the rows of the dependent tables that hold it in a column of the same name.
// Rows of the table bloquante that hold it forbid the deletion: they would be left pointing to
// nothing.
struct TSuppression {
    QString table;
    QString cle;
    QStringList dependances;
    QString bloquante = {};
};

// What a deletion would take with it, counted on the catalogue as it is now.
struct TBilanSuppression {
    QVector<QPair<QString, int>> dependances; // each dependent table with its rows, in order
    int bloquantes = 0;                       // rows of the blocking table
};
TBilanSuppression BilanSuppression(TDMPose &dm, const TSuppression &suppression,
                                   const QString &identifiant);
// The dependent rows as the question names them, feminin for the row deleted: "Ses 3 contraintes
// et ses 5 tarifs seront supprimés avec elle."; "" when nothing goes with it.
QString TexteDependances(const TBilanSuppression &bilan, bool feminin);
// The reason a deletion is refused: "12 catégories sont de ce type : ..."; "" when it is not.
QString TexteBlocage(const TSuppression &suppression, const TBilanSuppression &bilan);

// Runs the deletion on qryDelete, all of it or nothing; returns the number of rows of the main
// table deleted (0 when the row was already gone: the dependent rows are deleted all the same),
// or -1, with nothing deleted, when blocking rows exist by then.
int SupprimerLigne(TDMPose &dm, const TSuppression &suppression, const QString &identifiant);

// A category goes with its constraints and all its tariffs (general and per installer).
TSuppression SuppressionCategorie();
// An installation type goes with its tariffs, general and per installer.
TSuppression SuppressionPose();
// An installer goes with his tariffs.
TSuppression SuppressionPoseur();
// A category type is deleted only when no category has it.
TSuppression SuppressionCategorieType();
