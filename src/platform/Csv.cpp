/*
 * Turns the bytes of a CSV file into text, writes one line the way the exports do, and reads
 * records back through TLecteurCsv. DecoderCsv picks the encoding from the mark and the bytes; the
 * reader keeps a position in the text, the number of records read, the fields of the current
 * record and the first fault found in it. The caller builds a reader on the decoded text, then
 * calls Suivant until it returns false, reading Champs, Ligne and ChampErrone after each call.
 */
#include "platform/Csv.h"

#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include <QStringDecoder>

#include <algorithm>

namespace {
QString decoderUtf8(const QByteArray &octets, bool *valide)
{
    QStringDecoder decodeur(QStringDecoder::Utf8);
    QString texte = decodeur.decode(octets);
    *valide = !decodeur.hasError();
    return texte;
}
} // namespace

QString DecoderCsv(const QByteArray &octets)
{
    bool valide = false;
    if (octets.startsWith("\xEF\xBB\xBF")) {
        // The mark is dropped before decoding so it does not end up at the front of the first
        // field.
        QString texte = decoderUtf8(octets.mid(3), &valide);
        if (!valide)
            throw EConvertError(QStringLiteral(
                "Le fichier se déclare en UTF-8, mais son contenu n'est pas du texte UTF-8."));
        return texte;
    }
    // Windows-1252 text beyond ASCII is almost never valid UTF-8 ("é" is one byte there, two in
    // UTF-8), while a spreadsheet saves UTF-8 without a mark unless told otherwise: reading that
    // as Windows-1252 would turn every accent into two characters.
    const bool ascii = std::all_of(octets.cbegin(), octets.cend(),
                                   [](char octet) { return (uchar(octet) & 0x80) == 0; });
    // Pure ASCII reads the same in both encodings, so only text with high bytes is tried as UTF-8;
    // when that fails it falls through to Windows-1252.
    if (!ascii) {
        QString texte = decoderUtf8(octets, &valide);
        if (valide)
            return texte;
    }
    return DecoderWindows1252(octets);
}

QString LigneCsv(const QStringList &champs)
{
    QString ligne;
    for (const QString &champ : champs) {
        QString echappe = champ;
        // A field a"b is written as "a""b"; followed by a semicolon, so every line ends with a
        // separator.
        echappe.replace(u'"', QStringLiteral("\"\""));
        ligne += u'"' + echappe + QStringLiteral("\";");
    }
    return ligne + QStringLiteral("\r\n");
}

TLecteurCsv::TLecteurCsv(QString texte, QChar separateur)
    : m_texte(std::move(texte))
    , m_separateur(separateur)
{}

bool TLecteurCsv::finDeLigne(qsizetype i) const
{
    const QChar c = m_texte.at(i);
    return c == u'\n' || c == u'\r';
}

// Only the first fault of a record is kept; since fields are appended after it is called, the
// count of fields so far is the index of the field being read.
void TLecteurCsv::signaler(const QString &erreur)
{
    if (m_champErrone >= 0)
        return;
    m_champErrone = int(m_champs.size());
    m_erreur = erreur;
}

// With no fields at all (before the first Suivant) this also answers true.
bool TLecteurCsv::Vide() const
{
    return std::all_of(m_champs.cbegin(), m_champs.cend(),
                       [](const QString &champ) { return champ.trimmed().isEmpty(); });
}

bool TLecteurCsv::Suivant()
{
    m_champs.clear();
    m_champErrone = -1;
    m_erreur.clear();
    const qsizetype n = m_texte.size();
    // Reached once the whole text is consumed, including after an unclosed quote that swallowed
    // the rest.
    if (m_position >= n)
        return false;
    // Counted per record, not per line break, so a quoted field spanning lines still adds one.
    ++m_ligne;

    const QStringView texte(m_texte);
    qsizetype i = m_position;
    // Up to the next separator or line end, from i.
    auto finDeChamp = [&](qsizetype debut) {
        qsizetype fin = debut;
        while (fin < n && texte[fin] != m_separateur && !finDeLigne(fin))
            ++fin;
        return fin;
    };
    for (;;) {
        QString champ;
        if (i < n && texte[i] == u'"') {
            ++i;
            for (;;) {
                const qsizetype guillemet = m_texte.indexOf(u'"', i);
                // An unclosed quote takes the rest of the text, line breaks included, as the
                // field's data and ends the reading.
                if (guillemet < 0) {
                    champ += texte.mid(i);
                    i = n;
                    signaler(QStringLiteral("le guillemet ouvrant n'est jamais fermé"));
                    break;
                }
                // Most fields hold no doubled quote: their text is taken in one piece.
                if (champ.isEmpty())
                    champ = texte.mid(i, guillemet - i).toString();
                else
                    champ += texte.mid(i, guillemet - i);
                i = guillemet + 1;
                // Doubled quote: for "a""b" the first closing candidate is followed by another
                // quote, so one quote is kept and the scan goes on, giving a"b.
                if (i < n && texte[i] == u'"') {
                    champ += u'"';
                    ++i;
                    continue;
                }
                break;
            }
            const qsizetype fin = finDeChamp(i);
            // Text after the closing quote, as in "ab"cd;, is kept as data (the field becomes
            // abcd) and the record is flagged.
            if (fin > i) {
                signaler(QStringLiteral("« ") + texte.mid(i, fin - i) +
                         QStringLiteral(" » suit le guillemet fermant"));
                champ += texte.mid(i, fin - i);
                i = fin;
            }
        } else {
            const qsizetype fin = finDeChamp(i);
            champ = texte.mid(i, fin - i).toString();
            i = fin;
        }
        m_champs.append(champ);
        // A separator always opens another field, so a;b; gives three fields, the last one empty.
        if (i < n && texte[i] == m_separateur) {
            ++i;
            continue;
        }
        break;
    }
    // CR LF, LF or CR ends the line.
    if (i < n && texte[i] == u'\r')
        ++i;
    if (i < n && texte[i] == u'\n')
        ++i;
    m_position = i;
    return true;
}
