/*
 * Builds the text of exchange files for the pricing tests. String builders assemble items, the
 * pose element and tariff lines as raw XML, and ecrireDevis wraps the result in the root element
 * under the host's XML header and writes it to disk. Two helpers query the catalogue for a
 * tariff's identifier or price, and three property lists stand for typical items.
 */
#include "DevisDeTest.h"

#include "catalogue/TDMPose.h"
#include "platform/TexteWindows.h"

// The host's VAT rates, as the start-up imports them from examples/config.ini.
void remplirTva(TDMPose &dm)
{
    // Identifiers 1 to 3 are the type_tva values used by the XML; the tariff lines below all use
    // type 3 at 20 %.
    dm.rxTva.Insert(1, QStringLiteral("TVA 5,5 %"), 5.5);
    dm.rxTva.Insert(2, QStringLiteral("TVA 10 %"), 10);
    dm.rxTva.Insert(3, QStringLiteral("TVA 20 %"), 20);
}

// An exchange file as the host writes it: Windows-1252 bytes under the iso-8859-1 label.
QString ecrireDevis(const QString &dossier, const QString &corps)
{
    // dossier must end in a separator, as CatalogueTemporaire::dossier() does.
    const QString chemin = dossier + QStringLiteral("devis.xml");
    EcrireFichierTexte(chemin, QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                              "<Orvane>") +
                                   corps + QStringLiteral("</Orvane>\r\n"));
    return chemin;
}

// One item: its properties as "NOM=valeur" and, when given, its tariff lines as raw XML. Its
// quantite attribute says what its QUANTITE property says, as the host writes them.
QString menuiserie(const QString &libelle, const QStringList &proprietes, const QString &tarifs,
                   const QString &pose)
{
    // Defaults to 1; if QUANTITE appears more than once, the last one wins. mid(9) skips the nine
    // characters of "QUANTITE=", so "QUANTITE=2" gives "2".
    QString quantite = QStringLiteral("1");
    for (const QString &p : proprietes)
        if (p.startsWith(QStringLiteral("QUANTITE=")))
            quantite = p.mid(9);
    // Values go in as given, with no XML escaping, so a libelle containing a double quote, < or &
    // would make the file malformed.
    QString xml = QStringLiteral("<menuiserie code=\"C\" libelle=\"%1\" description=\"Description "
                                 "de %1\" quantite=\"%2\">")
                      .arg(libelle, quantite);
    // The pose element, when given, comes before the properties.
    xml += pose;
    xml += QStringLiteral("<proprietes>");
    for (const QString &p : proprietes) {
        // Splits at the first '=': "NOM=a=b" gives id NOM and valeur "a=b". Without '=', indexOf
        // returns -1, and both left(-1) and mid(0) return the whole text.
        const int egal = p.indexOf(u'=');
        xml += QStringLiteral("<propriete id=\"%1\" valeur=\"%2\"/>")
                   .arg(p.left(egal), p.mid(egal + 1));
    }
    return xml + QStringLiteral("</proprietes><tarifs>") + tarifs +
           QStringLiteral("</tarifs></menuiserie>");
}

QString poseDevisXml(const QString &id, const QString &libelle, const QString &livraisons,
                     int typeTva, const QString &valeurTva)
{
    // The first arg fills %1 to %3 with the three strings, then the integer fills %4 and valeurTva
    // fills %5.
    return QStringLiteral("<pose id=\"%1\" libelle=\"%2\" code_export=\"POSE\">%3"
                          "<tva type_tva=\"%4\" libelle=\"TVA\" valeur=\"%5\"/></pose>")
        .arg(id, libelle, livraisons)
        .arg(typeTva)
        .arg(valeurTva);
}

const QStringList Fenetre = {QStringLiteral("HAUTEUR=1350"), QStringLiteral("LARGEUR=1200"),
                             QStringLiteral("VANTAIL=2"), QStringLiteral("QUANTITE=2"),
                             QStringLiteral("KESTROVA_LIBELLE_CODE=10101")};
const QStringList PorteEntree = {QStringLiteral("HAUTEUR=2150"), QStringLiteral("LARGEUR=900"),
                                 QStringLiteral("VANTAIL=1"), QStringLiteral("QUANTITE=1"),
                                 QStringLiteral("KESTROVA_LIBELLE_CODE=10500")};
const QStringList SansCode = {QStringLiteral("HAUTEUR=1000"), QStringLiteral("LARGEUR=800"),
                              QStringLiteral("QUANTITE=1")};

// A line taken from the general tariff of a demo category, at a price of our choosing.
QString ligneTarif(CatalogueTemporaire &c, const QString &idPose, const QString &prix)
{
    // The smallest identifier among the general lines (IdPoseur = 0) of that installation type;
    // idPose is pasted into the SQL as is, so it must be a number in text form.
    const QString idTarif =
        c.valeur(QStringLiteral("SELECT MIN(IdTarif) FROM Tarif WHERE IdPose = ") + idPose +
                 QStringLiteral(" AND IdPoseur = 0"));
    // The line has an empty installer and a VAT of type 3 at "20,00", written with a decimal
    // comma.
    return QStringLiteral(
               "<tarif id=\"%1\" libelle=\"Ligne\" prix=\"%2\" quincaillerie_incluse=\"1\" "
               "code_export=\"X\"><poseur id=\"\" nom=\"\" prix=\"0,00\" siret=\"\" rge=\"\"/>"
               "<tva type_tva=\"3\" libelle=\"TVA 20 %\" "
               "valeur=\"20,00\"/><quincailleries/></tarif>")
        .arg(idTarif, prix);
}

QString ligneTarifPosee(const QString &idTarif, const QString &prix, const QString &idPoseur,
                        const QString &nomPoseur, const QString &prixPoseur,
                        const QString &quincailleries)
{
    // %1 appears twice, so tariff 7 is labelled "Ligne 7".
    return QStringLiteral("<tarif id=\"%1\" libelle=\"Ligne %1\" prix=\"%2\" "
                          "quincaillerie_incluse=\"1\" code_export=\"X\"><poseur id=\"%3\" "
                          "nom=\"%4\" prix=\"%5\" siret=\"\" rge=\"\"/><tva type_tva=\"3\" "
                          "libelle=\"TVA 20 %\" valeur=\"20\"/><quincailleries>%6"
                          "</quincailleries></tarif>")
        .arg(idTarif, prix, idPoseur, nomPoseur, prixPoseur, quincailleries);
}

QString prixGeneral(CatalogueTemporaire &c, const QString &idTarif)
{
    // Returned as the text the engine reports, not as a reformatted number.
    return c.valeur(QStringLiteral("SELECT Prix FROM Tarif WHERE IdTarif = ") + idTarif);
}
