#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <vector>

// Why a text could not be parsed, and where.
struct TErreurXml {
    // The elements are nested deeper than TDocumentXml::ProfondeurMax; otherwise the text is not
    // well-formed XML and texte is the parser's message.
    bool tropProfond = false;
    QString texte;
    qint64 ligne = 0;
    qint64 colonne = 0;
};

// An XML document as the exchange file reader looks it up: elements and their attributes, in
// document order, in flat tables; element text, comments and processing instructions are
// dropped. Element and attribute names are compared without regard to case. Built in time and
// memory proportional to the text: an element's descendants follow it, so a search below it is
// one pass over a range, and each name is resolved once, when read.
class TDocumentXml {
public:
    // Deeper nesting is refused: no exchange file comes near it, and it keeps the cost of a
    // hostile document bounded.
    static constexpr int ProfondeurMax = 256;

    // A name resolved against the document; matches nothing when no element or attribute of the
    // document bears it.
    struct Nom {
        int exact = -1; // that spelling
        int plie = -1;  // any spelling that differs only in case
    };

    // Parses texte (already decoded; the encoding its declaration names is not looked at),
    // letting it go as soon as the parser holds its own copy.
    // Returns false, with erreur filled and the document empty, when it is not well-formed or is
    // nested too deep.
    bool Analyser(QString texte, TErreurXml &erreur);

    Nom Resoudre(QStringView nom) const;

    // The root element; the document has one once Analyser succeeded.
    int Racine() const { return 0; }
    // The first element named nom among the descendants of element, in document order (depth
    // first, children before following siblings); -1 when there is none.
    int PremierSous(int element, Nom nom) const;
    // The direct children of element named nom, in document order.
    std::vector<int> Enfants(int element, Nom nom) const;
    // The value of an attribute, its entities decoded; empty when missing. The exact spelling
    // wins over one that differs only in case, then the first of those in document order. The
    // view lasts as long as the document.
    QStringView Attribut(int element, Nom nom) const;

private:
    // Names, each spelling once, found by view without building a string, in an open-addressing
    // table whose hash is seeded per process, so that no document can make names collide.
    class TTableNoms {
    public:
        int Chercher(QStringView nom) const; // -1 when absent
        int Ajouter(QStringView nom);
        const QString &Nom(int index) const { return m_noms[std::size_t(index)]; }

    private:
        std::size_t Case(QStringView nom) const;
        std::vector<QString> m_noms;
        std::vector<int> m_cases; // -1 or an index in m_noms; a power of two, at most half full
    };

    struct ElementLu {
        int nom;       // case-folded name
        int fin;       // one past its last descendant
        int attributs; // its first attribute; its last is before the next element's first
    };
    struct AttributLu {
        int exact;
        int debut; // in m_valeurs
        int longueur;
    };

    // The index of a spelling, adding it and its case-folded form when new.
    int Orthographe(QStringView nom);
    int Plie(int orthographe) const { return m_pliesDesOrthographes[std::size_t(orthographe)]; }
    int FinAttributs(int element) const;

    std::vector<ElementLu> m_elements;
    std::vector<AttributLu> m_attributs;
    std::vector<char16_t> m_valeurs;
    TTableNoms m_orthographes;
    std::vector<int> m_pliesDesOrthographes;
    TTableNoms m_plies;
    // The spelling last met under each cheap key (length and a few letters): a document repeats a
    // few names, found there without hashing them whole.
    std::array<int, 256> m_recentes;
};
