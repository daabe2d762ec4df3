#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// An INI file with the Windows rules: section and key names compared without regard to case,
// values taken as written (no list splitting, no escapes, blanks around trimmed, one pair of
// enclosing double or single quotes removed), lines starting with ';' are comments. Read as
// Windows-1252, or UTF-8 when the file starts with a byte-order mark. Writing one key keeps every
// other line of the file byte for byte (bytes that do not decode included) and replaces the file
// atomically, the written line in the file's own encoding, every line ending in CR LF.
class TIniFile {
public:
    explicit TIniFile(QString chemin);

    const QString &FileName() const { return m_chemin; }

    bool SectionExists(const QString &section) const;
    // The section names, in file order, each once.
    QStringList ReadSections() const;
    bool ValueExists(const QString &section, const QString &cle) const;
    QString ReadString(const QString &section, const QString &cle, const QString &defaut) const;
    // A value that is not a whole number (ReadFloat: a real in the user's format) gives the
    // default.
    int ReadInteger(const QString &section, const QString &cle, int defaut) const;
    double ReadFloat(const QString &section, const QString &cle, double defaut) const;

    // Each write goes to the file at once; raise EFileError when it cannot be written.
    void WriteString(const QString &section, const QString &cle, const QString &valeur);
    void WriteInteger(const QString &section, const QString &cle, int valeur);
    void WriteFloat(const QString &section, const QString &cle, double valeur);

private:
    void charger();
    void indexerSections();
    int ligneSection(const QString &section) const;
    int ligneCle(const QString &section, const QString &cle, QString *valeur) const;
    void inserer(int position, const QString &ligne);

    QString m_chemin;
    QStringList m_lignes;
    QList<QByteArray> m_octets; // each line as the file has it
    QList<bool> m_reecrites;    // the lines written since, encoded again
    QStringList m_sections;
    QHash<QString, int> m_debutsSections; // case-folded name → line of its first header
    // case-folded section name → case-folded key → line of its first pair in that section
    QHash<QString, QHash<QString, int>> m_cles;
    bool m_utf8 = false;
};
