// One instance of the start-up's installer import, for the tests that start several at once on
// one catalogue: importer_poseurs_concurrent CATALOGUE CONFIGURATION SIGNAL waits until the file
// SIGNAL exists, so every instance imports at the same moment, then imports and exits 0 (1 on an
// error, printed on the standard error).
#include "catalogue/TDMPose.h"
#include "platform/Erreurs.h"
#include "startup/ImportConfiguration.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    try {
        TDMPose dm;
        dm.Orvane.SetDatabaseFileName(arguments.at(1));
        dm.Orvane.Open();
        while (!QFileInfo::exists(arguments.at(3)))
            QThread::usleep(200);
        ImporterPoseurs(dm, arguments.at(2));
        return 0;
    } catch (const EPlatformError &erreur) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(erreur.message()));
        return 1;
    }
}
