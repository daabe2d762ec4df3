// One instance of the program writing the catalogue at the same time as others, for the
// concurrency suite: ecrivain_concurrent OPERATION CATALOGUE SIGNAL NUMERO TOURS [FICHIER]
// opens CATALOGUE (a file or a PostgreSQL URI), waits until the file SIGNAL exists, so that every
// instance starts at the same moment, then runs TOURS times, through the data layer:
//   poseurs       the start-up's installer import of the configuration FICHIER;
//   quincaillerie a hardware import (NombreArticles(NUMERO, tour) articles);
//   grille        a tariff grid saved for its own installer, then its categories of the shared
//                 general tariff read and raised by 1;
//   copie         the general tariff of type 1 copied to installer 5 with type 2;
//   lecteur       (until SIGNAL.fin exists) the hardware list read, which must always hold one
//                 whole import, and the copies' target, which must always hold the whole source.
// The user is scripted: the question of a catalogue busy elsewhere is answered Oui (counted);
// anything else shown to him is a failure. Prints "questions N" (and "lectures N") and exits 0;
// exits 1 on a failure, told on the standard error, 2 on wrong arguments.
#include "Concurrence.h"

#include "admin/QuincaillerieCatalogue.h"
#include "admin/TarifsCatalogue.h"
#include "catalogue/AttenteVerrou.h"
#include "catalogue/TDMPose.h"
#include "platform/Erreurs.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "startup/ImportConfiguration.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QThread>

#include <cstdio>

namespace {
class UtilisateurOui final : public Interactions {
public:
    int questions = 0;
    QStringList inattendus;

    void afficherMessage(const QString &texte) override { inattendus << texte; }
    bool confirmer(const QString &texte) override
    {
        inattendus << texte;
        return false;
    }
    bool questionOuiNon(const QString &texte) override
    {
        if (texte == QuestionVerrouOccupe()) {
            ++questions;
            return true;
        }
        return confirmer(texte);
    }
    void afficherErreur(const QString &texte) override { inattendus << texte; }
    int executerModal(QDialog &) override { return 0; }
    QString choisirFichierOuvrir(QWidget *, const ChoixFichier &) override { return {}; }
    QString choisirFichierEnregistrer(QWidget *, const ChoixFichier &) override { return {}; }
};

void importerQuincaillerie(TDMPose &dm, int numero, int tour)
{
    QVector<TQuincaillerieSaisie> articles;
    for (int k = 0; k < NombreArticles(numero, tour); ++k) {
        TQuincaillerieSaisie article;
        article.codeExport = PrefixeArticles(numero, tour) + QString::number(k);
        article.libelle = QStringLiteral("Article %1").arg(k);
        article.tarifVente = 0.25 * k;
        article.secable = k % 2;
        articles.append(article);
    }
    RemplacerQuincailleries(dm, articles);
}

// Whether the list holds exactly the articles of one import.
bool importEntier(TDMPose &dm, QString &vu)
{
    const QVector<TLigneListe> lignes = LignesQuincailleries(dm);
    if (lignes.isEmpty()) {
        vu = QStringLiteral("aucun article");
        return false;
    }
    const QStringList code = lignes.constFirst().cellules.constFirst().split(u'-');
    const int numero = code.value(0).mid(1).toInt();
    const int tour = code.value(1).toInt();
    int memeImport = 0;
    for (const TLigneListe &ligne : lignes)
        if (ligne.cellules.constFirst().startsWith(PrefixeArticles(numero, tour)))
            ++memeImport;
    vu = QStringLiteral("%1 articles dont %2 de %3")
             .arg(lignes.size())
             .arg(memeImport)
             .arg(PrefixeArticles(numero, tour));
    return memeImport == lignes.size() && memeImport == NombreArticles(numero, tour);
}

// Whether the copies' target holds the source's tariffs, each once.
bool copieEntiere(TDMPose &dm, QString &vu)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT IdCategorie, Prix FROM Tarif WHERE IdPose = :IdPose AND "
                            "IdPoseur = :IdPoseur ORDER BY IdCategorie, Prix"));
    q.SetParamIdentifiant(QStringLiteral("IdPose"), PoseCommune);
    q.SetParamIdentifiant(QStringLiteral("IdPoseur"), PoseurCible);
    q.Open();
    QStringList lignes;
    for (; !q.Eof(); q.Next())
        lignes << q.FieldAsString(QStringLiteral("IdCategorie")) + u'|' +
                      q.FieldAsString(QStringLiteral("Prix"));
    q.Close();
    QStringList source;
    for (int i = 0; i < NombreCategories; ++i)
        source << QStringLiteral("%1|%2").arg(i + 1).arg(PrixSource(i));
    vu = QStringLiteral("cible de la copie : ") + lignes.join(u' ');
    return lignes == source;
}

void sauverGrille(TDMPose &dm, int numero, int tour)
{
    const QString poseur = QString::number(numero + 1);
    QVector<TPrixSaisi> prix;
    const QVector<TLigneGrille> grille = ChargerGrille(dm, PoseSource, poseur);
    for (int i = 0; i < grille.size(); ++i) {
        // Every third price erased at odd rounds: deletions, then insertions at the next round.
        const bool efface = tour % 2 == 1 && i % 3 == 0;
        prix.append({grille.at(i).idCategorie, grille.at(i).idTarif,
                     efface ? QString() : FormatNombre(100 * tour + i), TextePrix(grille.at(i))});
    }
    SauvegarderGrille(dm, PoseSource, poseur, prix);

    // Read, then written: a raise that another writer's save would lose without the lock.
    QVector<TPrixSaisi> hausses;
    const QVector<TLigneGrille> commune = ChargerGrille(dm, PoseCommune, QStringLiteral("0"));
    for (int i = 0; i < commune.size(); ++i) {
        if (i % ProprietairesDesCategories != numero % ProprietairesDesCategories)
            continue;
        const TLigneGrille &ligne = commune.at(i);
        hausses.append({ligne.idCategorie, ligne.idTarif, FormatNombre(ligne.prix.value_or(0) + 1),
                        TextePrix(ligne)});
    }
    SauvegarderGrille(dm, PoseCommune, QStringLiteral("0"), hausses);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 6)
        return 2;
    const QString operation = arguments.at(1);
    const QString signal = arguments.at(3);
    const int numero = arguments.at(4).toInt();
    const int tours = arguments.at(5).toInt();
    UtilisateurOui utilisateur;
    installerInteractions(&utilisateur);
    try {
        TDMPose dm;
        dm.Orvane.SetParametres(TParametresCatalogue::DepuisTexte(arguments.at(2)));
        dm.Orvane.Open();
        while (!QFileInfo::exists(signal))
            QThread::usleep(200);

        if (operation == QStringLiteral("lecteur")) {
            int lectures = 0;
            const QString fin = signal + QStringLiteral(".fin");
            // At least one reading after the end, when every writer is done.
            for (bool dernier = false; !dernier;) {
                dernier = QFileInfo::exists(fin);
                QString vu;
                if (!importEntier(dm, vu) || !copieEntiere(dm, vu)) {
                    std::fprintf(stderr, "écriture vue en partie : %s\n", qUtf8Printable(vu));
                    return 1;
                }
                ++lectures;
            }
            std::printf("lectures %d\n", lectures);
        }
        for (int tour = 1; tour <= tours && operation != QStringLiteral("lecteur"); ++tour) {
            if (operation == QStringLiteral("poseurs") && arguments.size() == 7)
                ImporterPoseurs(dm, arguments.at(6));
            else if (operation == QStringLiteral("quincaillerie"))
                importerQuincaillerie(dm, numero, tour);
            else if (operation == QStringLiteral("grille"))
                sauverGrille(dm, numero, tour);
            else if (operation == QStringLiteral("copie"))
                CopierTarifs(dm, PoseSource, QStringLiteral("0"), PoseCommune, PoseurCible);
            else
                return 2;
        }
    } catch (const EPlatformError &erreur) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(erreur.message()));
        return 1;
    }
    installerInteractions(nullptr);
    if (!utilisateur.inattendus.isEmpty()) {
        std::fprintf(stderr, "montré à l'utilisateur : %s\n",
                     qUtf8Printable(utilisateur.inattendus.join(u'\n')));
        return 1;
    }
    std::printf("questions %d\n", utilisateur.questions);
    return 0;
}
