/*
 * Holds an INI file as a list of lines, each with its decoded text, its bytes as read and a flag
 * set once it is rewritten. The file is read only at construction; two hash indexes, rebuilt after
 * every change, map folded section names to their header line and folded keys to their line. Reads
 * go through those indexes; each write edits the line list, rebuilds the indexes and writes the
 * whole file again, copying untouched lines from their original bytes.
 */
#include "platform/FichierIni.h"

#include "platform/Erreurs.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QFile>

namespace {
// "[ Tarifs ] x" gives the name Tarifs: text after the closing bracket is ignored, and a line with
// no closing bracket is not a header.
bool estSection(const QString &ligne, QString *nom = nullptr)
{
    const QString t = ligne.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const int fin = t.indexOf(u']');
    if (fin < 0)
        return false;
    if (nom)
        *nom = t.mid(1, fin - 1).trimmed();
    return true;
}

// "abc" and 'abc' both give abc; 'abc" keeps its quotes, and so does a lone quote, which is
// shorter than two characters.
QString valeurLue(QString valeur)
{
    valeur = valeur.trimmed();
    // Windows strips one pair of enclosing quotes, double or single alike.
    for (const QChar guillemet : {QChar(u'"'), QChar(u'\'')}) {
        if (valeur.size() >= 2 && valeur.startsWith(guillemet) && valeur.endsWith(guillemet))
            return valeur.mid(1, valeur.size() - 2);
    }
    return valeur;
}

QString cleSection(const QString &nom)
{
    // Folding makes TARIFS and tarifs the same key, for section names and key names alike.
    return nom.toCaseFolded();
}
} // namespace

TIniFile::TIniFile(QString chemin)
    : m_chemin(std::move(chemin))
{
    charger();
}

void TIniFile::charger()
{
    m_lignes.clear();
    m_octets.clear();
    m_reecrites.clear();
    QFile fichier(m_chemin);
    // A missing file leaves no lines; m_utf8 keeps its value, false for a new object, so a first
    // write creates a Windows-1252 file without a mark.
    if (!fichier.exists())
        return;
    QByteArray octets = LireFichier(m_chemin);
    m_utf8 = octets.startsWith("\xEF\xBB\xBF");
    if (m_utf8)
        octets.remove(0, 3);
    // Line by line, each kept as its bytes: a line that is not written goes back as it was, even
    // bytes that do not decode (which would come back as U+FFFD).
    qsizetype debut = 0;
    const qsizetype taille = octets.size();
    // CR LF, lone CR and lone LF each end a line; a final line end adds no empty line, so
    // "a\r\nb\r\n" gives the two lines a and b.
    while (debut < taille) {
        qsizetype fin = debut;
        while (fin < taille && octets.at(fin) != '\r' && octets.at(fin) != '\n')
            ++fin;
        const QByteArray ligne = octets.mid(debut, fin - debut);
        m_octets.append(ligne);
        m_lignes.append(m_utf8 ? QString::fromUtf8(ligne) : DecoderWindows1252(ligne));
        m_reecrites.append(false);
        if (fin < taille && octets.at(fin) == '\r' && fin + 1 < taille &&
            octets.at(fin + 1) == '\n')
            ++fin;
        debut = fin + 1;
    }
    indexerSections();
}

void TIniFile::indexerSections()
{
    // Every look-up goes through these indexes, so a file of thousands of sections or keys is
    // read in linear time. A section named twice is the first one, as Windows reads it, and a
    // key named twice in it the first one.
    m_sections.clear();
    m_debutsSections.clear();
    m_cles.clear();
    QString nom;
    // Stays null before the first header and inside a repeated section, so keys there are never
    // found.
    QHash<QString, int> *cles = nullptr; // those of the section being read, if it counts
    for (int i = 0; i < m_lignes.size(); ++i) {
        const QString &ligne = m_lignes.at(i);
        if (estSection(ligne, &nom)) {
            const QString cle = cleSection(nom);
            cles = nullptr;
            if (!m_debutsSections.contains(cle)) {
                m_debutsSections.insert(cle, i);
                m_sections.append(nom);
                cles = &m_cles[cle];
            }
            continue;
        }
        if (!cles)
            continue;
        const QString t = ligne.trimmed();
        if (t.isEmpty() || t.startsWith(u';'))
            continue;
        // The key is what precedes the first '=', so a value may itself hold '=' signs; a line
        // such as "=x" gives the empty key.
        const int egal = ligne.indexOf(u'=');
        if (egal < 0)
            continue;
        const QString cle = cleSection(ligne.left(egal).trimmed());
        if (!cles->contains(cle))
            cles->insert(cle, i);
    }
}

int TIniFile::ligneSection(const QString &section) const
{
    return m_debutsSections.value(cleSection(section.trimmed()), -1);
}

QStringList TIniFile::ReadSections() const
{
    return m_sections;
}

int TIniFile::ligneCle(const QString &section, const QString &cle, QString *valeur) const
{
    const auto cles = m_cles.constFind(cleSection(section.trimmed()));
    if (cles == m_cles.constEnd())
        return -1;
    const int i = cles->value(cleSection(cle), -1);
    if (i >= 0 && valeur) {
        const QString &ligne = m_lignes.at(i);
        *valeur = valeurLue(ligne.mid(ligne.indexOf(u'=') + 1));
    }
    return i;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return ligneSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString &section, const QString &cle) const
{
    return ligneCle(section, cle, nullptr) >= 0;
}

QString TIniFile::ReadString(const QString &section, const QString &cle,
                             const QString &defaut) const
{
    QString valeur;
    if (ligneCle(section, cle, &valeur) < 0)
        return defaut;
    return valeur;
}

int TIniFile::ReadInteger(const QString &section, const QString &cle, int defaut) const
{
    return StrToIntDef(ReadString(section, cle, QString()), defaut);
}

double TIniFile::ReadFloat(const QString &section, const QString &cle, double defaut) const
{
    return StrToFloatDef(ReadString(section, cle, QString()), defaut);
}

void TIniFile::WriteString(const QString &section, const QString &cle, const QString &valeur)
{
    // The key is written as the caller spells it, replacing the line whole, so its old spelling,
    // spacing and value all go.
    const QString ligne = cle + u'=' + valeur;
    const int debut = ligneSection(section);
    // A new section goes at the end of the file, after a blank line unless the last line is
    // already blank.
    if (debut < 0) {
        if (!m_lignes.isEmpty() && !m_lignes.constLast().trimmed().isEmpty())
            inserer(int(m_lignes.size()), QString());
        inserer(int(m_lignes.size()), u'[' + section + u']');
        inserer(int(m_lignes.size()), ligne);
    } else {
        const int i = ligneCle(section, cle, nullptr);
        if (i >= 0) {
            m_lignes[i] = ligne;
            m_reecrites[i] = true;
        } else {
            // After the last non-blank line of the section, so a blank separator line stays last.
            int fin = debut;
            // The section ends at the next header or at the end of the file.
            for (int j = debut + 1; j < m_lignes.size() && !estSection(m_lignes.at(j)); ++j)
                if (!m_lignes.at(j).trimmed().isEmpty())
                    fin = j;
            inserer(fin + 1, ligne);
        }
    }
    // Inserted lines shift every line number after them, so the indexes must be rebuilt before any
    // further look-up.
    indexerSections();
    QByteArray octets = m_utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (int i = 0; i < m_lignes.size(); ++i) {
        if (!m_reecrites.at(i))
            octets += m_octets.at(i);
        else
            octets += m_utf8 ? m_lignes.at(i).toUtf8() : EncoderWindows1252(m_lignes.at(i));
        // Every line ends in CR LF whatever it ended with when read, the last one included.
        octets += "\r\n";
    }
    EcrireFichier(m_chemin, octets);
}

void TIniFile::inserer(int position, const QString &ligne)
{
    m_lignes.insert(position, ligne);
    // An inserted line has no original bytes; its flag makes the write encode its text instead.
    m_octets.insert(position, QByteArray());
    m_reecrites.insert(position, true);
}

void TIniFile::WriteInteger(const QString &section, const QString &cle, int valeur)
{
    WriteString(section, cle, FormatEntier(valeur));
}

void TIniFile::WriteFloat(const QString &section, const QString &cle, double valeur)
{
    WriteString(section, cle, FormatNombre(valeur));
}
