#include "pricing/VerificationDevis.h"

#include "model/TMenuiseries.h"
#include "model/TTarif.h"
#include "platform/Nombres.h"
#include "pricing/CalculsDevis.h"
#include "pricing/MargesDevis.h"

#include <QSet>

QVector<TConstat> VerifierDevis(TDMPose &dm, const TMenuiseries &menuiseries,
                                const std::optional<double> &margeMini)
{
    QSet<QString> ids;
    for (const TMenuiserie &menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie.tarifs())
            ids.insert(tarif.id());
    // The type of each tariff the catalogue still has: those it lacks are gone.
    const QHash<QString, QString> presents = PosesDesTarifs(dm, ids);

    QVector<TConstat> constats;
    for (int i = 0; i < menuiseries.Count(); ++i) {
        const TMenuiserie &menuiserie = menuiseries[i];
        const QString designation = menuiserie.Designation(i);
        if (menuiserie.tarifs().isEmpty()) {
            constats << TConstat{
                TGenreConstat::MenuiserieSansLigne,    i, -1, designation, QString(),
                QStringLiteral("Aucune ligne de pose")};
            continue;
        }
        for (int t = 0; t < menuiserie.tarifs().Count(); ++t) {
            const TTarif &tarif = menuiserie.tarifs()[t];
            auto constat = [&](TGenreConstat genre, const QString &quoi) {
                constats << TConstat{genre, i, t, designation, tarif.libelle(), quoi};
            };
            if (!presents.contains(tarif.id()))
                constat(TGenreConstat::TarifSupprime,
                        QStringLiteral("Tarif supprimé du catalogue"));
            if (tarif.poseur_id().isEmpty())
                constat(TGenreConstat::SansPoseur, QStringLiteral("Pas de poseur"));
            else if (!(tarif.PrixAchat() > 0))
                constat(TGenreConstat::SansPrixAchat, QStringLiteral("Pas de prix d'achat"));
            if (tarif.tva().type_tva() < 0)
                constat(TGenreConstat::SansTva, QStringLiteral("Pas de taux de TVA"));
            if (tarif.prix() == 0) {
                constat(TGenreConstat::PrixVenteNul,
                        QStringLiteral("Prix de vente à %1").arg(FormatMontant(0)));
                continue;
            }
            const QString alerte = TexteAlerteMarge(MargeTarif(tarif, margeMini), margeMini);
            if (!alerte.isEmpty())
                constat(TGenreConstat::MargeInsuffisante, alerte);
        }
    }
    return constats;
}

bool ConstatsBloquants(const QVector<TConstat> &constats)
{
    for (const TConstat &constat : constats)
        if (constat.Bloquant())
            return true;
    return false;
}
