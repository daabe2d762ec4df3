#include "model/TProprietes.h"

#include "model/EchapperXml.h"
#include "platform/Nombres.h"

#include <memory>

TPropriete &TProprietes::Add(const QString &id, const QString &valeur)
{
    return Add(std::make_unique<TPropriete>(id, valeur));
}

namespace {
// The first property whose id is cle, a name already normalised.
const TPropriete *ChercherCle(const TProprietes &proprietes, const QString &cle)
{
    for (const TPropriete &propriete : proprietes)
        if (propriete.id() == cle)
            return &propriete;
    return nullptr;
}
} // namespace

const TPropriete *TProprietes::Chercher(const QString &nom) const
{
    // The screens look up the same few ASCII names again and again: no copy for each.
    if (TPropriete::MajusculesAscii(nom)) {
        for (const TPropriete &propriete : *this)
            if (TPropriete::MemeNomAscii(propriete.id(), nom))
                return &propriete;
        return nullptr;
    }
    return ChercherCle(*this, TPropriete::NomNormalise(nom));
}

TPropriete *TProprietes::Chercher(const QString &nom)
{
    return const_cast<TPropriete *>(static_cast<const TProprietes &>(*this).Chercher(nom));
}

QString TProprietes::ValeurDe(const QString &nom) const
{
    if (const TPropriete *propriete = Chercher(nom))
        return propriete->valeur();
    const QString nomPerimetre = QStringLiteral("PERIMETRE");
    if (TPropriete::MajusculesAscii(nom) ? !TPropriete::MemeNomAscii(nomPerimetre, nom)
                                         : TPropriete::NomNormalise(nom) != nomPerimetre)
        return QString();

    const TPropriete *hauteur = ChercherCle(*this, QStringLiteral("HAUTEUR"));
    const TPropriete *largeur = ChercherCle(*this, QStringLiteral("LARGEUR"));
    if (!hauteur || !largeur)
        return QStringLiteral("0");
    // Two heights and two widths, as the tariff choice and the hardware quantities count it;
    // computed on 64 bits so that no pair of whole-number dimensions can overflow.
    const qint64 perimetre =
        2 * (qint64(StrToIntDef(hauteur->valeur(), 0)) + qint64(StrToIntDef(largeur->valeur(), 0)));
    return QString::number(perimetre);
}

QString TProprietes::GetXml() const
{
    QString xml = QStringLiteral("<proprietes>\n");
    for (const TPropriete &propriete : *this)
        xml += propriete.GetXml();
    return xml + QStringLiteral("</proprietes>\n");
}
