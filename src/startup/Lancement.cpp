/*
 * Runs one launch from the command-line arguments. It opens the catalogue, refuses a place holding
 * none of its tables, and restructures it. It then dispatches to the administration window or the
 * pricing window and closes the catalogue. Each mode first checks that its files exist, imports
 * installers and then VAT rates from the configuration file, and runs its window modally.
 * ExecuterLancement turns any exception into a message and status 1, and closes the catalogue on
 * both paths.
 */
#include "startup/Lancement.h"

#include "admin/TFicheAdministration.h"
#include "catalogue/ParametresCatalogue.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/ApplicationOrvane.h"
#include "platform/DossierProgramme.h"
#include "platform/Interactions.h"
#include "pricing/TFicheModeNormal.h"
#include "startup/ImportConfiguration.h"

#include <QFileInfo>

namespace {
bool FichierExiste(const QString &chemin)
{
    const QFileInfo info(chemin);
    // A directory at that path counts as absent.
    return info.exists() && info.isFile();
}

void ImporterConfiguration(TDMPose &dm, const QString &fichierConfiguration)
{
    // An exception from either import ends the launch, caught in ExecuterLancement.
    ImporterPoseurs(dm, fichierConfiguration);
    ImporterTva(dm, fichierConfiguration);
}

void LancerAdministration(TDMPose &dm, const QString &fichierConfiguration, QWidget *proprietaire)
{
    // Administration needs only the configuration file, the second argument.
    if (!FichierExiste(fichierConfiguration)) {
        ShowMessage(MessageConfigurationAbsente(fichierConfiguration));
        return;
    }
    ImporterConfiguration(dm, fichierConfiguration);
    // Every save would be refused: the user learns it before typing anything.
    if (dm.Orvane.LectureSeule())
        ShowMessage(MessageAdministrationLectureSeule(dm.Orvane.Parametres().Description()));
    // The window opens even on a read-only catalogue, after the message.
    TFicheAdministration fiche(dm, proprietaire);
    fiche.SetFichierConfiguration(fichierConfiguration);
    ExecuterModal(fiche);
}

void LancerTarification(TDMPose &dm, const QString &fichierConfiguration,
                        const QString &fichierRecuperation, QWidget *proprietaire)
{
    // Both files are checked so that the user learns of both at once.
    bool manquant = false;
    if (!FichierExiste(fichierConfiguration)) {
        ShowMessage(MessageConfigurationAbsente(fichierConfiguration));
        manquant = true;
    }
    if (!FichierExiste(fichierRecuperation)) {
        ShowMessage(MessageRecuperationAbsente(fichierRecuperation));
        manquant = true;
    }
    if (manquant)
        return;
    ImporterConfiguration(dm, fichierConfiguration);
    TFicheModeNormal fiche(dm, proprietaire);
    fiche.SetFichierConfiguration(fichierConfiguration);
    fiche.SetFichierRecuperation(fichierRecuperation);
    ExecuterModal(fiche);
}
} // namespace

ModeLancement AnalyserArguments(const QStringList &arguments)
{
    // Exact, case-sensitive words: "ADMIN" with one file, or "CREATION" or "MAJ" with two; "ADMIN"
    // with three arguments is incorrect. Both pricing words lead to the same mode.
    if (arguments.size() == 2 && arguments.at(0) == QStringLiteral("ADMIN"))
        return ModeLancement::Administration;
    if (arguments.size() == 3 &&
        (arguments.at(0) == QStringLiteral("CREATION") || arguments.at(0) == QStringLiteral("MAJ")))
        return ModeLancement::Tarification;
    return ModeLancement::Incorrect;
}

QString MessageConfigurationAbsente(const QString &fichierConfiguration)
{
    return QStringLiteral("Orvane - Le fichier de configuration n'existe pas : ") +
           fichierConfiguration;
}

QString MessageRecuperationAbsente(const QString &fichierRecuperation)
{
    return QStringLiteral("Orvane - Le fichier de récupération n'existe pas : ") +
           fichierRecuperation;
}

QString MessageParametresIncorrects(int nombreArguments)
{
    return QStringLiteral("Orvane - Les paramètres(") + QString::number(nombreArguments) +
           QStringLiteral(") ne sont pas corrects.");
}

QString MessageAdministrationLectureSeule(const QString &catalogue)
{
    return QStringLiteral("Le catalogue est en lecture seule (") + catalogue +
           QStringLiteral(") : vous pouvez le consulter, mais aucune modification ne pourra y "
                          "être enregistrée.");
}

void OuvrirCatalogue(TDMPose &dm)
{
    // An error from Open propagates to ExecuterLancement before any table is checked.
    dm.Orvane.SetParametres(LireParametresCatalogue(CheminParametresModule(), CheminCatalogue()));
    dm.Orvane.Open();
    // A place that holds no catalogue at all (a schema or a database named wrongly, an empty
    // file) is refused rather than given the restructuring's table.
    bool catalogue = false;
    TTable table(dm.Orvane);
    for (const QString &nom : TablesCatalogue()) {
        table.SetTableName(nom);
        // A place holding only KestrovaLibelle still counts as having no catalogue.
        if (nom != QStringLiteral("KestrovaLibelle") && table.GetTableExists())
            catalogue = true;
    }
    if (!catalogue) {
        const QString description = dm.Orvane.Parametres().Description();
        const QString schema = dm.Orvane.Schema();
        dm.Orvane.Close();
        // The schema is added only when it is non-empty and not already in the description; with
        // an empty schema the message is "Le catalogue n'existe pas : <description> ne contient
        // aucune de ses tables."
        throw EDatabaseError(QStringLiteral("Le catalogue n'existe pas : ") + description +
                             (schema.isEmpty() || description.contains(schema)
                                  ? QString()
                                  : QStringLiteral(" (schéma ") + schema + u')') +
                             QStringLiteral(" ne contient aucune de ses tables."));
    }
    // Only after the check, so an empty place is never restructured.
    dm.RestructureBase();
}

void ExecuterCommande(TDMPose &dm, const QStringList &arguments, QWidget *proprietaire)
{
    switch (AnalyserArguments(arguments)) {
    case ModeLancement::Administration:
        LancerAdministration(dm, arguments.at(1), proprietaire);
        break;
    case ModeLancement::Tarification:
        LancerTarification(dm, arguments.at(1), arguments.at(2), proprietaire);
        break;
    case ModeLancement::Incorrect:
        // The count shown is the number of arguments received, e.g. "Les paramètres(1) ne sont pas
        // corrects."
        ShowMessage(MessageParametresIncorrects(int(arguments.size())));
        break;
    }
}

void FermerCatalogue(TDMPose &dm)
{
    // Guarded so that a catalogue never opened, or already closed by OuvrirCatalogue before it
    // threw, is not closed again.
    if (dm.Orvane.GetConnected())
        dm.Orvane.Close();
}

int ExecuterLancement(TDMPose &dm, const QStringList &arguments, QWidget *proprietaire)
{
    try {
        OuvrirCatalogue(dm);
        ExecuterCommande(dm, arguments, proprietaire);
    } catch (...) {
        // The launch cannot go on: no working window is open and the start-up window is hidden,
        // so the run ends here, with a status the host can see.
        ApplicationOrvane::AfficherExceptionCourante();
        // Closed after the message is shown.
        FermerCatalogue(dm);
        return 1;
    }
    FermerCatalogue(dm);
    // Also 0 when a file was missing or the arguments were incorrect: those show a message but
    // throw nothing.
    return 0;
}
