/*
 * Reads an exchange file into the model. DecoderDocumentXml picks the encoding from a byte-order
 * mark, else from the declaration, and reads Latin-1 and ASCII labels as Windows-1252.
 * TDocumentXml parses the text, an archive copy of the original bytes is written, and
 * TLecteurEchange then fills the quote's pose and delivery options, the cotes choice, the global
 * hardware and the items. TLecteurEchange resolves each name it uses once, as it is built, so
 * every lookup afterwards compares integers. The TLectureEchange record is reset first; it notes
 * which parts were found and gets complete only when reading ends without an exception.
 */
#include "exchange/LectureEchange.h"

#include "exchange/ArchiveEchange.h"
#include "exchange/DocumentXml.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <memory>

namespace {

// Labels that web browsers read as Windows-1252. Hosts write Windows-1252 text under
// "iso-8859-1", so byte 0x80 is the euro sign, not a control character.
bool EtiquetteWindows1252(const QString &etiquette)
{
    static const QStringList etiquettes = {QStringLiteral("ansi_x3.4-1968"),
                                           QStringLiteral("ascii"),
                                           QStringLiteral("cp1252"),
                                           QStringLiteral("cp819"),
                                           QStringLiteral("csisolatin1"),
                                           QStringLiteral("ibm819"),
                                           QStringLiteral("iso-8859-1"),
                                           QStringLiteral("iso-ir-100"),
                                           QStringLiteral("iso8859-1"),
                                           QStringLiteral("iso88591"),
                                           QStringLiteral("iso_8859-1"),
                                           QStringLiteral("iso_8859-1:1987"),
                                           QStringLiteral("l1"),
                                           QStringLiteral("latin1"),
                                           QStringLiteral("us-ascii"),
                                           QStringLiteral("windows-1252"),
                                           QStringLiteral("x-cp1252")};
    // The comparison is exact, so the label must already be trimmed and lower-cased, as
    // EncodageDeclare returns it. The list is built once.
    return etiquettes.contains(etiquette);
}

bool EtiquetteUtf8(const QString &etiquette)
{
    return etiquette == u"utf-8" || etiquette == u"utf8" || etiquette == u"unicode-1-1-utf-8";
}

// The encoding named by the XML declaration at the start of the bytes, lower-cased; empty when
// there is no declaration or it names none.
QString EncodageDeclare(const QByteArray &octets)
{
    // The declaration counts only at the very first byte, with nothing before it.
    if (!octets.startsWith("<?xml"))
        return {};
    qsizetype fin = octets.indexOf("?>");
    // Without "?>", only the first 1024 bytes are searched.
    if (fin < 0)
        fin = qMin<qsizetype>(octets.size(), 1024);
    // Latin-1 maps each byte to one character, so an ASCII label is read whatever the real
    // encoding. The pattern needs a blank before "encoding" and the same quote on both sides. For
    // encoding=" ISO-8859-1 ", the result is "iso-8859-1".
    const QString declaration = QString::fromLatin1(octets.left(fin));
    static const QRegularExpression encodage(
        QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch trouve = encodage.match(declaration);
    return trouve.hasMatch() ? trouve.captured(2).trimmed().toLower() : QString();
}

QString Decoder(QStringDecoder &decodeur, QByteArrayView octets, const QString &encodage)
{
    QString texte = decodeur.decode(octets);
    // The error is checked after the whole input is decoded, and it names the encoding that was
    // tried.
    if (decodeur.hasError())
        throw EXmlError(QStringLiteral("Le document contient des octets qui ne sont pas valides "
                                       "dans l'encodage %1")
                            .arg(encodage));
    return texte;
}

// The reading of one parsed exchange file into the model. Every name it looks up is resolved
// once against the document.
class TLecteurEchange {
public:
    // Only a reference is kept: the document must outlive the reader.
    explicit TLecteurEchange(const TDocumentXml &document)
        : d(document)
    {}

    void Lire(TPoseLivraison &poseDevis, TQuincailleries &quincailleriesGlobales,
              TMenuiseries &menuiseries, TLectureEchange &lecture) const;

private:
    using Nom = TDocumentXml::Nom;

    // A missing attribute gives the empty string.
    QString Texte(int element, Nom nom) const { return d.Attribut(element, nom).toString(); }
    // Only exactly "1" is true; "true" and " 1" are false.
    bool Flag(int element, Nom nom) const { return d.Attribut(element, nom) == u"1"; }
    double Reel(int element, Nom nom) const
    {
        const QStringView valeur = d.Attribut(element, nom);
        // fromRawData wraps the view without copying it. A missing or unreadable value gives 0,
        // which is passed as the default.
        return StrToFloatDef(QString::fromRawData(valeur.data(), valeur.size()), 0);
    }
    static int EntierSouple(const QString &texte) { return StrToIntDef(texte, 0); }

    void LireTva(int element, TTva &tva, const QString &ou) const;
    void LirePose(int element, TPose &pose) const;
    void LireQuincailleries(int parent, TQuincailleries &quincailleries) const;
    void LireLivraisons(TPoseLivraison &poseDevis) const;
    std::unique_ptr<TTarif> LireTarif(int element, int position, const QString &ou) const;
    std::unique_ptr<TMenuiserie> LireMenuiserie(int element, int position,
                                                TLectureEchange &lecture) const;

    // d is declared before every Nom member, so it is bound before their initializers call
    // Resoudre on it; moving it below them would read an unbound reference.
    const TDocumentXml &d;
    // Elements.
    const Nom pose = d.Resoudre(u"pose");
    const Nom tva = d.Resoudre(u"tva");
    const Nom livraison = d.Resoudre(u"livraison");
    const Nom livraison_compliquee = d.Resoudre(u"livraison_compliquee");
    const Nom livraison_autorisation = d.Resoudre(u"livraison_autorisation");
    const Nom livraison_manutention = d.Resoudre(u"livraison_manutention");
    const Nom cotes = d.Resoudre(u"cotes");
    const Nom global = d.Resoudre(u"global");
    const Nom quincailleries = d.Resoudre(u"quincailleries");
    const Nom quincaillerie = d.Resoudre(u"quincaillerie");
    const Nom menuiseries = d.Resoudre(u"menuiseries");
    const Nom menuiserie = d.Resoudre(u"menuiserie");
    const Nom proprietes = d.Resoudre(u"proprietes");
    const Nom propriete = d.Resoudre(u"propriete");
    const Nom tarifs = d.Resoudre(u"tarifs");
    const Nom tarif = d.Resoudre(u"tarif");
    const Nom poseur = d.Resoudre(u"poseur");
    // Attributes.
    const Nom id = d.Resoudre(u"id");
    const Nom code = d.Resoudre(u"code");
    const Nom libelle = d.Resoudre(u"libelle");
    const Nom libelle2 = d.Resoudre(u"libelle2");
    const Nom description = d.Resoudre(u"description");
    const Nom code_export = d.Resoudre(u"code_export");
    const Nom quantite = d.Resoudre(u"quantite");
    const Nom choix = d.Resoudre(u"choix");
    const Nom prix = d.Resoudre(u"prix");
    const Nom type_tva = d.Resoudre(u"type_tva");
    const Nom valeur = d.Resoudre(u"valeur");
    const Nom tarif_vente = d.Resoudre(u"tarif_vente");
    const Nom tarif_achat = d.Resoudre(u"tarif_achat");
    const Nom nb_pieces = d.Resoudre(u"nb_pieces");
    const Nom nb_pieces_ml = d.Resoudre(u"nb_pieces_ml");
    const Nom secable = d.Resoudre(u"secable");
    const Nom quincaillerie_incluse = d.Resoudre(u"quincaillerie_incluse");
    const Nom nom = d.Resoudre(u"nom");
    const Nom siret = d.Resoudre(u"siret");
    const Nom rge = d.Resoudre(u"rge");
};

// Raises EConvertError when type_tva is missing or not a whole number, naming the element that
// holds the rate (ou: "de la pose du devis"...); the rate is then left as it was.
void TLecteurEchange::LireTva(int element, TTva &cible, const QString &ou) const
{
    // Reading the type first means no setter runs when it is rejected. A blank type counts as
    // missing in the message.
    const QString texte = Texte(element, type_tva);
    int type = 0;
    if (!TryStrToInt(texte, type))
        throw EConvertError(
            texte.trimmed().isEmpty()
                ? QStringLiteral("Le taux de TVA %1 n'a pas de type.").arg(ou)
                : QStringLiteral("Le type de TVA « %1 » %2 n'est pas un nombre entier.")
                      .arg(texte, ou));
    cible.setType_tva(type);
    cible.setLibelle(Texte(element, libelle));
    cible.setValeur(Reel(element, valeur));
}

void TLecteurEchange::LirePose(int element, TPose &cible) const
{
    cible.setId(Texte(element, id));
    cible.setLibelle(Texte(element, libelle));
    cible.setCode_export(Texte(element, code_export));
}

void TLecteurEchange::LireQuincailleries(int parent, TQuincailleries &cible) const
{
    // The first quincailleries anywhere below parent is used, not only a direct child. Only its
    // direct quincaillerie children are read, and they are added to what cible holds. No list
    // means cible is unchanged.
    const int liste = d.PremierSous(parent, quincailleries);
    if (liste < 0)
        return;
    for (const int element : d.Enfants(liste, quincaillerie)) {
        auto ligne = std::make_unique<TQuincaillerie>();
        ligne->setId(Texte(element, id));
        ligne->setLibelle(Texte(element, libelle));
        ligne->setLibelle2(Texte(element, libelle2));
        ligne->setTarif_vente(Reel(element, tarif_vente));
        ligne->setTarif_achat(Reel(element, tarif_achat));
        ligne->setNb_pieces(Reel(element, nb_pieces));
        ligne->setNb_pieces_ml(Reel(element, nb_pieces_ml));
        ligne->setQuantite(Reel(element, quantite));
        // Only the value "1" sets secable.
        ligne->setSecable(Flag(element, secable) ? 1 : 0);
        ligne->setCode_export(Texte(element, code_export));
        cible.Add(std::move(ligne));
    }
}

void TLecteurEchange::LireLivraisons(TPoseLivraison &poseDevis) const
{
    struct Option {
        Nom element;
        void (TPoseLivraison::*setChoix)(bool);
        void (TPoseLivraison::*setPrix)(double);
        void (TPoseLivraison::*setCode)(const QString &);
    };
    // A table of setter pointers lets the four options be read by the same loop.
    const Option options[] = {
        {livraison, &TPoseLivraison::setLivraison_choix, &TPoseLivraison::setLivraison_prix,
         &TPoseLivraison::setLivraison_code_export},
        {livraison_compliquee, &TPoseLivraison::setLivraison_compliquee_choix,
         &TPoseLivraison::setLivraison_compliquee_prix,
         &TPoseLivraison::setLivraison_compliquee_code_export},
        {livraison_autorisation, &TPoseLivraison::setLivraison_autorisation_choix,
         &TPoseLivraison::setLivraison_autorisation_prix,
         &TPoseLivraison::setLivraison_autorisation_code_export},
        {livraison_manutention, &TPoseLivraison::setLivraison_manutention_choix,
         &TPoseLivraison::setLivraison_manutention_prix,
         &TPoseLivraison::setLivraison_manutention_code_export},
    };
    for (const Option &option : options) {
        // Each option is the first element of its name anywhere under the root. A missing one
        // leaves its three setters uncalled.
        const int element = d.PremierSous(d.Racine(), option.element);
        if (element < 0)
            continue;
        (poseDevis.*option.setChoix)(Flag(element, choix));
        (poseDevis.*option.setPrix)(Reel(element, prix));
        (poseDevis.*option.setCode)(Texte(element, code_export));
    }
}

std::unique_ptr<TTarif> TLecteurEchange::LireTarif(int element, int position,
                                                   const QString &ou) const
{
    auto ligne = std::make_unique<TTarif>();
    ligne->setId(Texte(element, id));
    ligne->setLibelle(Texte(element, libelle));
    ligne->setPrix(Reel(element, prix));
    ligne->setQuincaillerie_incluse(Flag(element, quincaillerie_incluse));
    ligne->setCode_export(Texte(element, code_export));

    // poseur and tva are the first of their names anywhere below this tarif.
    const int p = d.PremierSous(element, poseur);
    if (p >= 0) {
        ligne->setPoseur_id(Texte(p, id));
        ligne->setPoseur_nom(Texte(p, nom));
        ligne->setPoseur_prix(Reel(p, prix));
        ligne->setPoseur_siret(Texte(p, siret));
        ligne->setPoseur_rge(Texte(p, rge));
    }
    const int t = d.PremierSous(element, tva);
    if (t >= 0)
        LireTva(t, ligne->tva(),
                (ligne->libelle().isEmpty()
                     ? QStringLiteral("de la ligne n° %1").arg(position + 1)
                     : QStringLiteral("de la ligne « %1 »").arg(ligne->libelle())) +
                    u' ' + ou);
    // This line's own hardware, taken from the first quincailleries below the tarif.
    LireQuincailleries(element, ligne->quincailleries());
    return ligne;
}

std::unique_ptr<TMenuiserie> TLecteurEchange::LireMenuiserie(int element, int position,
                                                             TLectureEchange &lecture) const
{
    auto m = std::make_unique<TMenuiserie>();
    m->setCode(Texte(element, code));
    m->setLibelle(Texte(element, libelle));
    m->setDescription(Texte(element, description));
    // A missing or non-numeric quantity becomes 0, which the rules below replace.
    m->setQuantite(EntierSouple(Texte(element, quantite)));

    const QString ou = QStringLiteral("de la menuiserie %1").arg(m->Designation(position));
    const int p = d.PremierSous(element, pose);
    if (p >= 0) {
        LirePose(p, m->pose());
        // The rate is searched below the item's pose, not below the item.
        const int t = d.PremierSous(p, tva);
        if (t >= 0)
            LireTva(t, m->pose().tva(), QStringLiteral("de la pose ") + ou);
    }

    const int liste = d.PremierSous(element, proprietes);
    if (liste >= 0)
        for (const int e : d.Enfants(liste, propriete))
            m->proprietes().Add(Texte(e, id), Texte(e, valeur));
    // One quantity for the item, which every total, the item list and the file use: the
    // attribute, else its QUANTITE property, else 1. What does not agree is said.
    const TPropriete *propriete = m->proprietes().Chercher(QStringLiteral("QUANTITE"));
    // For example, attribute "" and property "3" give 3 with no message, since they agree.
    // Attribute "2" and property "3" keep 2 and report it. Attribute "0" and property "abc" give
    // 1, with the first message.
    const int quantitePropriete = propriete ? EntierSouple(propriete->valeur()) : 0;
    if (m->quantite() < 1)
        m->setQuantite(quantitePropriete);
    if (m->quantite() < 1) {
        m->setQuantite(1);
        lecture.quantitesSignalees
            << QStringLiteral("La menuiserie %1 n'a pas de quantité lisible : elle compte pour 1.")
                   .arg(m->Designation(position));
    } else if (propriete && quantitePropriete != m->quantite()) {
        lecture.quantitesSignalees
            << QStringLiteral("La menuiserie %1 a pour quantité %2, mais sa propriété QUANTITE "
                              "vaut « %3 » : elle compte pour %2.")
                   .arg(m->Designation(position))
                   .arg(m->quantite())
                   .arg(propriete->valeur());
    }

    const int lignes = d.PremierSous(element, tarifs);
    if (lignes >= 0)
        for (const int e : d.Enfants(lignes, tarif))
            m->tarifs().Add(LireTarif(e, m->tarifs().Count(), ou));
    return m;
}

void TLecteurEchange::Lire(TPoseLivraison &poseDevis, TQuincailleries &quincailleriesGlobales,
                           TMenuiseries &liste, TLectureEchange &lecture) const
{
    const int racine = d.Racine();
    // The first pose in document order, which in the written layout is the quote's and comes
    // before the items.
    const int p = d.PremierSous(racine, pose);
    if (p >= 0) {
        LirePose(p, poseDevis);
        lecture.poseTrouvee = true;
        // Searched from the root, so this is the first tva in the document, which in the written
        // layout lies inside the quote's pose.
        const int t = d.PremierSous(racine, tva);
        if (t >= 0)
            LireTva(t, poseDevis.tva(), QStringLiteral("de la pose du devis"));
        LireLivraisons(poseDevis);
    }

    const int c = d.PremierSous(racine, cotes);
    if (c >= 0) {
        lecture.cotesTrouve = true;
        // Like every flag, only "1" counts as chosen.
        lecture.cotes = Flag(c, choix);
    }

    const int g = d.PremierSous(racine, global);
    if (g >= 0) {
        lecture.globalTrouve = true;
        LireQuincailleries(g, quincailleriesGlobales);
    }

    const int m = d.PremierSous(racine, menuiseries);
    if (m >= 0)
        for (const int e : d.Enfants(m, menuiserie))
            liste.Add(LireMenuiserie(e, liste.Count(), lecture));

    // Reached only if no reading above raised.
    lecture.complete = true;
}

} // namespace

QString DecoderDocumentXml(const QByteArray &octets)
{
    // A byte-order mark decides, whatever the declaration says.
    if (octets.startsWith("\xEF\xBB\xBF")) {
        // The UTF-8 mark wins over any declared encoding.
        QStringDecoder decodeur(QStringConverter::Utf8);
        return Decoder(decodeur, octets, QStringLiteral("UTF-8"));
    }
    if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF")) {
        // FF FE marks little-endian and FE FF big-endian.
        const bool le = octets.startsWith("\xFF\xFE");
        QStringDecoder decodeur(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return Decoder(decodeur, octets, QStringLiteral("UTF-16"));
    }

    const QString encodage = EncodageDeclare(octets);
    if (EtiquetteWindows1252(encodage))
        return DecoderWindows1252(octets);
    // No declared encoding means UTF-8.
    if (encodage.isEmpty() || EtiquetteUtf8(encodage)) {
        QStringDecoder decodeur(QStringConverter::Utf8);
        return Decoder(decodeur, octets, QStringLiteral("UTF-8"));
    }
    // Any other label is handed to QStringDecoder by name; one it does not know gives an invalid
    // decoder and is refused.
    QStringDecoder decodeur(encodage.toLatin1().constData());
    if (!decodeur.isValid())
        throw EXmlError(
            QStringLiteral("L'encodage « %1 » du document n'est pas pris en charge").arg(encodage));
    return Decoder(decodeur, octets, encodage);
}

void LireFichierEchange(const QString &fichier, const QString &prefixeArchive,
                        TPoseLivraison &poseDevis, TQuincailleries &quincailleriesGlobales,
                        TMenuiseries &menuiseries, TLectureEchange &lecture)
{
    // Reset first, so the flags describe this read even if it fails part way.
    lecture = TLectureEchange();

    const QByteArray octets = LireFichier(fichier);
    TDocumentXml document;
    TErreurXml erreur;
    // The text is decoded here, so the parser's own reading of the declaration does not apply.
    if (!document.Analyser(DecoderDocumentXml(octets), erreur)) {
        // The depth refusal gets its own message, with the limit and where it was reached.
        if (erreur.tropProfond)
            throw EXmlError(QStringLiteral("Le fichier %1 est refusé : ses éléments sont imbriqués "
                                           "sur plus de %2 niveaux (ligne %3, colonne %4)")
                                .arg(fichier)
                                .arg(TDocumentXml::ProfondeurMax)
                                .arg(erreur.ligne)
                                .arg(erreur.colonne));
        throw EXmlError(QStringLiteral("Le fichier %1 n'est pas un document XML valide : %2 "
                                       "(ligne %3, colonne %4)")
                            .arg(fichier, erreur.texte)
                            .arg(erreur.ligne)
                            .arg(erreur.colonne));
    }

    // The archive keeps the original bytes, not the decoded text. Nothing here catches a failed
    // copy, so it stops the read before the model is touched.
    EcrireCopieArchive(prefixeArchive + SuffixeArchiveEntree(), octets);

    // The temporary reader refers to document, which lives until the function returns.
    TLecteurEchange(document).Lire(poseDevis, quincailleriesGlobales, menuiseries, lecture);
}
