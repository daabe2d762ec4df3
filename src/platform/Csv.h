#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Semicolon-separated files, as the exports write them and as a spreadsheet saves them again.

// The text of a CSV file: UTF-8 when it starts with a byte-order mark, or when it has no mark but
// its bytes are valid UTF-8 beyond ASCII (a spreadsheet's default); Windows-1252 otherwise.
// Raises EConvertError for a file marked UTF-8 whose bytes are not.
QString DecoderCsv(const QByteArray &octets);

// One line as the exports write it: every field between double quotes, its double quotes doubled,
// followed by a semicolon, then CR LF.
QString LigneCsv(const QStringList &champs);

// Reads the records of a CSV text one by one. A field is either quoted (double quotes inside are
// doubled; separators and line breaks inside are data) or not (it runs to the next separator or
// line end, a double quote in it being data). Lines end with CR LF, LF or CR; the last one may
// have no end. A line ending with a separator has a last, empty field.
class TLecteurCsv {
public:
    explicit TLecteurCsv(QString texte, QChar separateur = u';');

    // Reads the next record; false at the end of the text.
    bool Suivant();

    // The record read: its fields, and its line as a spreadsheet numbers its rows (1 for the
    // first record, a blank line counting as one, a record with line breaks inside quotes as one).
    const QStringList &Champs() const { return m_champs; }
    int Ligne() const { return m_ligne; }
    // Every field empty or blanks only: a line left blank (";;;" once saved by a spreadsheet).
    bool Vide() const;

    // A record whose quotes are malformed: the field at fault (from 0) and what is wrong; -1 and
    // "" for a sound record. The record's fields are then read as well as can be.
    int ChampErrone() const { return m_champErrone; }
    const QString &Erreur() const { return m_erreur; }

    // How far the reading went, in characters of the text.
    qsizetype Position() const { return m_position; }
    qsizetype Taille() const { return m_texte.size(); }

private:
    void signaler(const QString &erreur);
    bool finDeLigne(qsizetype i) const;

    QString m_texte;
    QChar m_separateur;
    qsizetype m_position = 0;
    int m_ligne = 0;
    QStringList m_champs;
    int m_champErrone = -1;
    QString m_erreur;
};
