/*
 * Builds the output exchange document from the model's XML fragments, one tag a line, and indents
 * it. It then encodes the document in ISO-8859-1 bytes, with numeric references for anything else,
 * checks that they are well-formed, and writes the exchange file and then its archive copy. The
 * check first tries TFormeSimple, a single-pass recognizer of exactly the restricted shape this
 * module writes; QXmlStreamReader parses the whole document only when that cannot vouch for it.
 * EcrireFichierEchange chains the building and the saving. Only a failed archive copy is turned
 * into a returned warning; every other error propagates.
 */
#include "exchange/EcritureEchange.h"

#include "exchange/ArchiveEchange.h"
#include "model/EchapperXml.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include <QByteArrayView>
#include <QXmlStreamReader>

#include <cstring>

namespace {

// The model's fragments hold one tag a line; attribute values carry no line break (they are
// escaped), so the nesting can be read line by line.
QString Indenter(const QString &fragments)
{
    QString texte;
    // Reserves a quarter more for indentation and the CRLF ends.
    texte.reserve(fragments.size() + fragments.size() / 4);
    int profondeur = 0;
    const QStringView tout(fragments);
    // A last line without a newline is taken up to the end, and empty lines are dropped.
    for (qsizetype debut = 0; debut < tout.size();) {
        qsizetype fin = tout.indexOf(u'\n', debut);
        if (fin < 0)
            fin = tout.size();
        const QStringView ligne = tout.sliced(debut, fin - debut);
        debut = fin + 1;
        if (ligne.isEmpty())
            continue;
        const bool fermante = ligne.startsWith(u"</");
        // A closing tag drops a level before it is written, so it lines up with its opening tag;
        // the depth never goes below 0.
        if (fermante && profondeur > 0)
            --profondeur;
        // Two spaces a level. "<global>" at depth 1 is written after 2 spaces and raises the depth
        // to 2; "</global>" brings it back to 1 before it is written.
        texte.resize(texte.size() + 2 * profondeur, u' ');
        texte += ligne;
        texte += u"\r\n";
        // Only an opening tag that neither is the declaration nor closes itself adds a level, and
        // only after it is written.
        if (!fermante && !ligne.startsWith(u"<?") && !ligne.endsWith(u"/>"))
            ++profondeur;
    }
    return texte;
}

// Proves well-formed, in one pass over the bytes, the documents of the form the module writes:
// the declaration, elements with double-quoted attributes, only blanks between tags. Anything
// else (text, comments, other names or references...) is left to the full parser: false means
// "not shown", never "malformed".
class TFormeSimple {
public:
    // p walks the bytes and never passes fin. The array must outlive the object.
    explicit TFormeSimple(const QByteArray &octets)
        : p(octets.constData())
        , fin(octets.constData() + octets.size())
    {}

    bool BienForme()
    {
        static const char declaration[] = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";
        const std::size_t n = sizeof(declaration) - 1;
        // The declaration must come first and be byte for byte this one, in this spelling and
        // order. Any other form is left to the full parser.
        if (std::size_t(fin - p) < n || std::memcmp(p, declaration, n) != 0)
            return false;
        p += n;
        Blancs();
        if (!Element())
            return false;
        Blancs();
        // Only blanks may follow the single root element.
        return p == fin;
    }

private:
    struct Nom {
        const char *debut;
        std::size_t longueur;
        bool operator==(const Nom &autre) const
        {
            // Compared byte for byte, so case counts, as it does for XML names.
            return longueur == autre.longueur && std::memcmp(debut, autre.debut, longueur) == 0;
        }
    };

    static bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool Lettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool Chiffre(char c) { return c >= '0' && c <= '9'; }

    void Blancs()
    {
        while (p < fin && Blanc(*p))
            ++p;
    }
    bool Lit(char c)
    {
        // Consumes the character only when it matches, so callers can try alternatives.
        if (p == fin || *p != c)
            return false;
        ++p;
        return true;
    }
    // ASCII names without a colon, none beginning with "xml", which namespaces would read.
    bool LireNom(Nom &nom)
    {
        nom.debut = p;
        // A name must start with a letter or an underscore. "xmlns" or "XmlFoo" is refused, and
        // the caller then returns false.
        if (p == fin || !(Lettre(*p) || *p == '_'))
            return false;
        while (p < fin && (Lettre(*p) || Chiffre(*p) || *p == '_' || *p == '-' || *p == '.'))
            ++p;
        nom.longueur = std::size_t(p - nom.debut);
        return !(nom.longueur >= 3 &&
                 QByteArrayView(nom.debut, 3).compare("xml", Qt::CaseInsensitive) == 0);
    }
    // Numeric references must name a character XML allows.
    bool Reference()
    {
        // Called with the "&" already consumed. The five predefined entities are tried first, then
        // "#" with decimal digits or a lowercase "x" and hex digits.
        static const char *const entites[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
        for (const char *entite : entites) {
            const std::size_t n = std::strlen(entite);
            if (std::size_t(fin - p) >= n && std::memcmp(p, entite, n) == 0) {
                p += n;
                return true;
            }
        }
        if (!Lit('#'))
            return false;
        const bool hexa = Lit('x');
        char32_t code = 0;
        int chiffres = 0;
        for (; p < fin && *p != ';'; ++p, ++chiffres) {
            int v = -1;
            if (Chiffre(*p))
                v = *p - '0';
            else if (hexa && *p >= 'a' && *p <= 'f')
                v = *p - 'a' + 10;
            else if (hexa && *p >= 'A' && *p <= 'F')
                v = *p - 'A' + 10;
            // At most 7 digits keep the code below 16^7, so char32_t cannot overflow. For
            // "&#x1F600;", 5 hex digits give 0x1F600, which is inside 0x10000..0x10FFFF and
            // accepted; "&#0;" is refused.
            if (v < 0 || chiffres >= 7)
                return false;
            code = code * (hexa ? 16 : 10) + char32_t(v);
        }
        if (chiffres == 0 || !Lit(';'))
            return false;
        return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
               (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    }
    // Bytes are ISO-8859-1: the C0 controls but blanks, and the C1 ones, are left to the parser.
    bool Valeur()
    {
        if (!Lit('"'))
            return false;
        while (p < fin && *p != '"') {
            const uchar c = uchar(*p);
            // "<" is not allowed in a value. Control bytes other than blanks, and 0x80..0x9F, are
            // refused here. Bytes from 0xA0 up pass as Latin-1.
            if (c == '<' || (c < 0x20 && !Blanc(char(c))) || (c >= 0x80 && c < 0xA0))
                return false;
            ++p;
            // Every "&" must start a reference that is proved right here.
            if (c == '&' && !Reference())
                return false;
        }
        return Lit('"');
    }
    bool Element()
    {
        Nom nom{};
        if (!Lit('<') || !LireNom(nom))
            return false;
        // Few attributes an element: duplicates are sought pair by pair.
        Nom attributs[16];
        int nbAttributs = 0;
        for (;;) {
            const char *avantBlancs = p;
            Blancs();
            // "/" must be followed directly by ">".
            if (Lit('/'))
                return Lit('>');
            if (Lit('>'))
                break;
            // An attribute must be preceded by at least one blank, counting the first one after
            // the element's name. A seventeenth attribute sends the document to the full parser.
            if (p == avantBlancs || nbAttributs == 16 || !LireNom(attributs[nbAttributs]))
                return false;
            // Each new name is compared with all earlier ones; a repeated attribute is not
            // well-formed.
            for (int i = 0; i < nbAttributs; ++i)
                if (attributs[i] == attributs[nbAttributs])
                    return false;
            ++nbAttributs;
            if (!Lit('=') || !Valeur())
                return false;
        }
        for (;;) {
            Blancs();
            // Content may be only blanks and child elements. If the bytes run out, the recursive
            // call fails on "<".
            if (fin - p >= 2 && p[0] == '<' && p[1] == '/')
                break;
            if (!Element())
                return false;
        }
        // Skips the "</" found above. The closing name must equal the opening one, and blanks may
        // come before ">".
        p += 2;
        Nom fermeture{};
        if (!LireNom(fermeture) || !(fermeture == nom))
            return false;
        Blancs();
        return Lit('>');
    }

    const char *p;
    const char *const fin;
};

void VerifierDocument(const QByteArray &octets)
{
    // The fast path proves most output without a second parse.
    if (TFormeSimple(octets).BienForme())
        return;
    // The full reader goes over the whole byte stream. Only a reported error raises, with the
    // reader's message, line and column.
    QXmlStreamReader lecteur(octets);
    while (!lecteur.atEnd())
        lecteur.readNext();
    if (lecteur.hasError())
        throw EXmlError(QStringLiteral("Le document de sortie n'est pas un document XML valide : "
                                       "%1 (ligne %2, colonne %3)")
                            .arg(lecteur.errorString())
                            .arg(lecteur.lineNumber())
                            .arg(lecteur.columnNumber()));
}

// Characters written as themselves: ASCII and the Latin-1 letters and signs, which Windows-1252
// reads alike.
bool UnOctet(char16_t c)
{
    // 0x80..0x9F and everything above 0xFF are excluded, so they become references.
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

} // namespace

QString ConstruireDocumentSortie(const TPoseLivraison &poseDevis, bool priseDeCote,
                                 const TQuincailleries &quincailleriesGlobales,
                                 const TMenuiseries &menuiseries)
{
    const QString fragments =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<Orvane>\n") +
        poseDevis.GetXml() + QStringLiteral("<cotes") +
        AttributXml(QStringLiteral("choix"), FlagXml(priseDeCote)) + QStringLiteral("/>\n") +
        QStringLiteral("<global>\n") + quincailleriesGlobales.GetXml() +
        QStringLiteral("</global>\n") + menuiseries.GetXml() + QStringLiteral("</Orvane>\n");
    return Indenter(fragments);
}

QByteArray EncoderDocumentSortie(const QString &texte)
{
    const auto *c = reinterpret_cast<const char16_t *>(texte.constData());
    const qsizetype n = texte.size();
    // One byte per UTF-16 unit is enough when every character is written as itself; references
    // grow the array below.
    QByteArray octets(n, Qt::Uninitialized);
    qsizetype o = 0;
    for (qsizetype i = 0; i < n;) {
        // The run of one-byte characters, copied in one go.
        char *sortie = octets.data() + o;
        const qsizetype debut = i;
        while (i < n && UnOctet(c[i]))
            *sortie++ = char(c[i++]);
        o += i - debut;
        if (i == n)
            break;
        char32_t code = c[i++];
        if (QChar::isHighSurrogate(code) && i < n && QChar::isLowSurrogate(c[i]))
            code = QChar::surrogateToUcs4(char16_t(code), c[i++]);
        const QByteArray reference = "&#" + QByteArray::number(quint32(code)) + ';';
        // Room for the reference and for the rest, one byte a character at most.
        const qsizetype requis = o + reference.size() + (n - i);
        if (requis > octets.size())
            octets.resize(qMax(requis, octets.size() + octets.size() / 2));
        std::memcpy(octets.data() + o, reference.constData(), std::size_t(reference.size()));
        o += reference.size();
    }
    // Trims the array to the bytes actually written.
    octets.resize(o);
    return octets;
}

QString EnregistrerDocumentSortie(const QString &texte, const QString &fichierRecuperation,
                                  const QString &prefixeArchive)
{
    const QByteArray octets = EncoderDocumentSortie(texte);
    // The check runs before any write, so a rejected document leaves both files as they were.
    VerifierDocument(octets);
    EcrireFichier(fichierRecuperation, octets);
    try {
        // Only EFileError from the archive copy is caught. Failures of the exchange file itself
        // leave this function before the archive is tried.
        EcrireCopieArchive(prefixeArchive + SuffixeArchiveSortie(), octets);
    } catch (const EFileError &erreur) {
        return QStringLiteral("Le devis est enregistré dans le fichier d'échange, mais sa copie "
                              "d'archive n'a pas pu être écrite :\n%1")
            .arg(erreur.message());
    }
    return QString();
}

QString EcrireFichierEchange(const QString &fichierRecuperation, const QString &prefixeArchive,
                             const TPoseLivraison &poseDevis, bool priseDeCote,
                             const TQuincailleries &quincailleriesGlobales,
                             const TMenuiseries &menuiseries)
{
    // Returns the empty string when both files were written.
    return EnregistrerDocumentSortie(
        ConstruireDocumentSortie(poseDevis, priseDeCote, quincailleriesGlobales, menuiseries),
        fichierRecuperation, prefixeArchive);
}
