// The host's exchange file: any bytes are read into the quote without a crash; what was read is
// written back as the module's answer, which reads again into a quote of the same shape (items,
// properties, tariff lines, hardware lines), and whose second writing gives the same bytes.
#define ORVANE_CIBLE_FUZZ "fuzz_echange"

#include "OutilsFuzz.h"

#include "exchange/EcritureEchange.h"
#include "exchange/LectureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QStringList>
#include <QVector>

namespace {
struct Devis {
    TPoseLivraison poseDevis;
    TQuincailleries quincailleriesGlobales;
    TMenuiseries menuiseries;
    TLectureEchange lecture;
};

// The shape of a quote: how many of each element, in order.
QVector<int> Forme(const Devis &devis)
{
    QVector<int> forme{devis.quincailleriesGlobales.Count(), devis.menuiseries.Count()};
    for (const TMenuiserie &m : devis.menuiseries) {
        forme << m.proprietes().Count() << m.tarifs().Count();
        for (const TTarif &t : m.tarifs())
            forme << t.quincailleries().Count();
    }
    return forme;
}

// Every amount of the quote can be written so that it reads back (the largest doubles round
// beyond the range of a double at 15 digits, and then read as 0).
bool MontantsEcrivables(const Devis &devis)
{
    QVector<double> montants{devis.poseDevis.tva().valeur(), devis.poseDevis.livraison_prix(),
                             devis.poseDevis.livraison_compliquee_prix(),
                             devis.poseDevis.livraison_autorisation_prix(),
                             devis.poseDevis.livraison_manutention_prix()};
    auto quincailleries = [&](const TQuincailleries &liste) {
        for (const TQuincaillerie &q : liste)
            montants << q.tarif_vente() << q.tarif_achat() << q.nb_pieces() << q.nb_pieces_ml()
                     << q.quantite();
    };
    quincailleries(devis.quincailleriesGlobales);
    for (const TMenuiserie &m : devis.menuiseries) {
        montants << m.pose().tva().valeur();
        for (const TTarif &t : m.tarifs()) {
            montants << t.prix() << t.poseur_prix() << t.tva().valeur();
            quincailleries(t.quincailleries());
        }
    }
    for (const double montant : montants)
        if (!MontantEcrivable(montant))
            return false;
    return true;
}

// An item without quantity whose property was named "Quantite" or the like: its name is written
// back upper-cased, and read again as "QUANTITE" it gives the item its quantity, as the host's
// own QUANTITE does.
bool QuantiteRelueAutrement(const Devis &devis)
{
    for (const TMenuiserie &m : devis.menuiseries) {
        if (m.quantite() >= 1)
            continue;
        for (const TPropriete &propriete : m.proprietes())
            if (propriete.id() == QStringLiteral("QUANTITE"))
                return true;
    }
    return false;
}

// Reads a file into devis; a refused file (not XML, a type_tva that is no number...) leaves what
// was read before the refusal, as the pricing screen keeps it.
void Lire(const QString &fichier, const QString &prefixe, Devis &devis)
{
    try {
        LireFichierEchange(fichier, prefixe, devis.poseDevis, devis.quincailleriesGlobales,
                           devis.menuiseries, devis.lecture);
    } catch (const EXmlError &) {
    } catch (const EConvertError &) {
    }
}

void Ecrire(const QString &fichier, const QString &prefixe, const Devis &devis)
{
    try {
        EcrireFichierEchange(fichier, prefixe, devis.poseDevis, devis.lecture.cotes,
                             devis.quincailleriesGlobales, devis.menuiseries);
    } catch (const EPlatformError &erreur) {
        EchecFuzz(ORVANE_CIBLE_FUZZ,
                  QStringLiteral("un devis lu ne peut pas être écrit : ") + erreur.message());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const EnvironnementFuzz environnement;
    static const QString entree = QStringLiteral("entree.xml");
    static const QString prefixe = environnement.chemin(QStringLiteral("Xml/archive"));
    static const QString sortie = environnement.chemin(QStringLiteral("sortie.xml"));
    static const QString sortie2 = environnement.chemin(QStringLiteral("sortie2.xml"));

    Devis hote;
    Lire(environnement.ecrire(entree, donnees, taille), prefixe, hote);

    // The answer to the host, as "Valider" writes it, whatever was read.
    Ecrire(sortie, prefixe, hote);
    Devis relu;
    try {
        LireFichierEchange(sortie, prefixe, relu.poseDevis, relu.quincailleriesGlobales,
                           relu.menuiseries, relu.lecture);
    } catch (const EPlatformError &erreur) {
        EchecFuzz(ORVANE_CIBLE_FUZZ,
                  QStringLiteral("la réponse du module est refusée : ") + erreur.message());
    }
    VERIFIER_FUZZ(relu.lecture.complete, QStringLiteral("la réponse n'est pas lue en entier"));
    VERIFIER_FUZZ(Forme(relu) == Forme(hote), QStringLiteral("la réponse n'a pas la même forme"));

    // Written once, a quote is stable: texts and flags as they were, amounts at two decimals.
    if (MontantsEcrivables(hote) && !QuantiteRelueAutrement(hote)) {
        Ecrire(sortie2, prefixe, relu);
        const QByteArray premiere = LireFichier(sortie);
        const QByteArray seconde = LireFichier(sortie2);
        VERIFIER_FUZZ(premiere == seconde,
                      QStringLiteral("la réponse relue puis réécrite change :\n") +
                          QString::fromLatin1(premiere) + QStringLiteral("\n---\n") +
                          QString::fromLatin1(seconde));
    }
    return 0;
}
