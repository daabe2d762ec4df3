// The hardware import killed half way, for the test that the catalogue then keeps its former
// articles: importer_quincaillerie_interrompu CATALOGUE FICHIER N (CATALOGUE: a file or a
// PostgreSQL URI) reads and checks the CSV file,
// starts replacing the articles and, once N of them are inserted, prints "N" and kills itself
// (SIGKILL: no destructor, no rollback of its own). Exits 1 on an error, printed on the standard
// error, 2 on wrong arguments, 3 when the import ends before N articles.
#include "admin/QuincaillerieCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include <QCoreApplication>
#include <QLocale>

#include <csignal>
#include <cstdio>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList arguments = QCoreApplication::arguments();
    bool nombre = false;
    const int arret = arguments.size() == 4 ? arguments.at(3).toInt(&nombre) : 0;
    if (!nombre)
        return 2;
    try {
        TDMPose dm;
        dm.Orvane.SetParametres(TParametresCatalogue::DepuisTexte(arguments.at(1)));
        dm.Orvane.Open();
        const TImportQuincaillerie import =
            LireImportQuincaillerie(DecoderCsv(LireFichier(arguments.at(2))));
        RemplacerQuincailleries(dm, import.articles, [arret](int fait, int) {
            if (fait < arret)
                return;
            std::printf("%d\n", fait);
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        });
        return 3;
    } catch (const EPlatformError &erreur) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(erreur.message()));
        return 1;
    }
}
