/*
 * Turns a decoded XML text into flat tables, using QXmlStreamReader. The elements are kept in
 * document order, each with the index one past its last descendant. Attributes are grouped by
 * element, and their decoded values are packed into one char16_t buffer. Each spelling of a name
 * is stored once in an open-addressing table and paired with the index of its case-folded form in
 * a second table. Elements keep only the folded index and attributes keep the exact one. Callers
 * resolve a name once with Resoudre; PremierSous, Enfants and Attribut then compare integers only.
 */
#include "exchange/DocumentXml.h"

#include <QHashFunctions>
#include <QXmlStreamReader>

#include <climits>
#include <cstring>

int TDocumentXml::TTableNoms::Chercher(QStringView nom) const
{
    // An empty slot array means nothing was ever added, and Case would then build its mask from
    // size 0 minus 1 and read past the vector. Otherwise the probe ends on this name's slot or on
    // an empty one holding -1.
    if (m_cases.empty())
        return -1;
    return m_cases[Case(nom)];
}

int TDocumentXml::TTableNoms::Ajouter(QStringView nom)
{
    // Keeps the table at most half full, counting the name about to come in. With 32 names in 64
    // slots, 2 * 33 = 66 > 64, so the table grows to 128 slots and every name is placed again by
    // its index. The first call creates 64 slots.
    if (2 * (m_noms.size() + 1) > m_cases.size()) {
        m_cases.assign(m_cases.empty() ? 64 : 2 * m_cases.size(), -1);
        for (std::size_t i = 0; i < m_noms.size(); ++i)
            m_cases[Case(m_noms[i])] = int(i);
    }
    // The reference is to a slot, and nothing below resizes m_cases, so it stays valid. An empty
    // slot takes the next index; a present name returns its own.
    int &index = m_cases[Case(nom)];
    if (index < 0) {
        index = int(m_noms.size());
        m_noms.push_back(nom.toString());
    }
    return index;
}

// The slot of nom: where it is, or the empty one where it would go.
std::size_t TDocumentXml::TTableNoms::Case(QStringView nom) const
{
    // The mask works only because the size is a power of two (64, then doubled each time). Probing
    // is linear. The half-full rule guarantees an empty slot, so the loop ends. With 64 slots, a
    // hash is reduced by & 63.
    const std::size_t masque = m_cases.size() - 1;
    std::size_t i = qHash(nom, QHashSeed::globalSeed()) & masque;
    while (m_cases[i] >= 0 && m_noms[std::size_t(m_cases[i])] != nom)
        i = (i + 1) & masque;
    return i;
}

namespace {
bool MemesCaracteres(QStringView a, QStringView b)
{
    // Compares the UTF-16 code units byte for byte, with no folding of case, so "Id" and "id"
    // differ.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(QChar) * a.size()) == 0;
}

std::size_t CleRecente(QStringView nom)
{
    if (nom.isEmpty())
        return 0;
    const std::size_t n = std::size_t(nom.size());
    // Derives a key in 0..255 from the length and the first, middle and last units. For "id": 2*37
    // + 105*11 + 100*5 + 100 = 1829, and 1829 & 255 = 37. An empty name keys to 0.
    return (n * 37 + nom.front().unicode() * 11 + nom[n / 2].unicode() * 5 + nom.back().unicode()) &
           255;
}
} // namespace

int TDocumentXml::Orthographe(QStringView nom)
{
    int &recente = m_recentes[CleRecente(nom)];
    // A key shared by two names fails the exact comparison and falls through to the hashed lookup,
    // after which the slot points to the newer spelling.
    if (recente >= 0 && MemesCaracteres(m_orthographes.Nom(recente), nom))
        return recente;
    int index = m_orthographes.Chercher(nom);
    if (index < 0) {
        index = m_orthographes.Ajouter(nom);
        // Keeps m_pliesDesOrthographes parallel to the spellings. "Pose" and "pose" become two
        // spellings with one folded index, because Ajouter returns the index of a folded form that
        // is already there.
        m_pliesDesOrthographes.push_back(m_plies.Ajouter(nom.toString().toCaseFolded()));
    }
    recente = index;
    return index;
}

bool TDocumentXml::Analyser(QString texte, TErreurXml &erreur)
{
    *this = TDocumentXml();
    // The reset leaves m_recentes zeroed, and 0 would pass as a cached spelling in an empty table;
    // -1 marks every slot as empty.
    m_recentes.fill(-1);
    // Every element, attribute and value is shorter than the text: below this size their
    // counts and places all hold in an int.
    if (texte.size() >= INT_MAX) {
        erreur.tropProfond = false;
        erreur.texte = QStringLiteral("le document est trop volumineux");
        erreur.ligne = 1;
        erreur.colonne = 1;
        return false;
    }
    // The values cannot be longer than the text; the pages reserved beyond what they fill are
    // never touched, so they cost no memory.
    m_valeurs.reserve(std::size_t(texte.size()));
    // The parser works on its own UTF-8 copy.
    QXmlStreamReader lecteur(texte);
    // texte was taken by value, so clearing it drops this function's share of the buffer while the
    // reader keeps its own.
    texte = QString();
    // Names as written, prefix included, and xmlns attributes kept as attributes: no namespace
    // is given any meaning.
    lecteur.setNamespaceProcessing(false);

    // Holds the indexes of the open elements, innermost last; its size is the current depth.
    std::vector<int> ouverts;
    while (!lecteur.atEnd()) {
        const QXmlStreamReader::TokenType jeton = lecteur.readNext();
        if (jeton == QXmlStreamReader::EndElement) {
            // Everything pushed since this element opened is its subtree, so the current count is
            // one past its last descendant. For a root 0 whose children are 1 and 2, child 1 gets
            // fin 2, child 2 gets fin 3, and the root gets fin 3.
            m_elements[std::size_t(ouverts.back())].fin = int(m_elements.size());
            ouverts.pop_back();
            continue;
        }
        if (jeton != QXmlStreamReader::StartElement)
            continue;
        // Checked before the push: with 256 elements open, the next start tag is refused at the
        // reader's position.
        if (ouverts.size() >= std::size_t(ProfondeurMax)) {
            erreur.tropProfond = true;
            erreur.ligne = lecteur.lineNumber();
            erreur.colonne = lecteur.columnNumber();
            *this = TDocumentXml();
            return false;
        }
        // fin stays 0 until the end tag. attributs is the current attribute count; an element with
        // no attributes shares that start with the next element, so its range is empty.
        ouverts.push_back(int(m_elements.size()));
        m_elements.push_back(
            {Plie(Orthographe(lecteur.qualifiedName())), 0, int(m_attributs.size())});
        // A const copy: the reader's list is shared, not copied.
        const QXmlStreamAttributes attributs = lecteur.attributes();
        for (const QXmlStreamAttribute &attribut : attributs) {
            const QStringView valeur = attribut.value();
            m_attributs.push_back(
                {Orthographe(attribut.qualifiedName()), int(m_valeurs.size()), int(valeur.size())});
            // The attribute records the offset and length of its value in the shared buffer
            // instead of owning a string.
            m_valeurs.insert(m_valeurs.end(), valeur.utf16(), valeur.utf16() + valeur.size());
        }
    }
    // The reader stops at its first error, so atEnd becomes true and the loop leaves with hasError
    // set.
    if (lecteur.hasError()) {
        erreur.tropProfond = false;
        erreur.texte = lecteur.errorString();
        erreur.ligne = lecteur.lineNumber();
        erreur.colonne = lecteur.columnNumber();
        *this = TDocumentXml();
        return false;
    }
    return true;
}

TDocumentXml::Nom TDocumentXml::Resoudre(QStringView nom) const
{
    Nom resolu;
    // Resoudre only looks names up and never adds one, so a spelling absent from the document
    // gives exact -1 while a variant that differs in case can still give a folded index.
    resolu.exact = m_orthographes.Chercher(nom);
    resolu.plie = m_plies.Chercher(nom.toString().toCaseFolded());
    return resolu;
}

int TDocumentXml::PremierSous(int element, Nom nom) const
{
    // A negative folded index means no name of the document matches, so no scan is needed.
    if (nom.plie < 0)
        return -1;
    const int fin = m_elements[std::size_t(element)].fin;
    // The descendants occupy element+1 to fin-1, so one forward scan visits them in document order
    // and compares only folded indexes.
    for (int i = element + 1; i < fin; ++i)
        if (m_elements[std::size_t(i)].nom == nom.plie)
            return i;
    return -1;
}

std::vector<int> TDocumentXml::Enfants(int element, Nom nom) const
{
    std::vector<int> enfants;
    if (nom.plie < 0)
        return enfants;
    const int fin = m_elements[std::size_t(element)].fin;
    // Setting i to a child's fin skips that child's subtree and lands on its next sibling. If root
    // fin is 5, child 1 has fin 3 (grandchild 2), and child 3 has fin 5, the loop visits 1 and 3.
    for (int i = element + 1; i < fin; i = m_elements[std::size_t(i)].fin)
        if (m_elements[std::size_t(i)].nom == nom.plie)
            enfants.push_back(i);
    return enfants;
}

int TDocumentXml::FinAttributs(int element) const
{
    const std::size_t suivant = std::size_t(element) + 1;
    // Each element's attributes are contiguous and follow the previous element's, so they end
    // where the next element's begin; the last element's end at the table's end.
    return suivant < m_elements.size() ? m_elements[suivant].attributs : int(m_attributs.size());
}

QStringView TDocumentXml::Attribut(int element, Nom nom) const
{
    if (nom.plie < 0)
        return {};
    const AttributLu *trouve = nullptr;
    const int fin = FinAttributs(element);
    for (int i = m_elements[std::size_t(element)].attributs; i < fin; ++i) {
        const AttributLu &attribut = m_attributs[std::size_t(i)];
        // An exact match ends the search. Otherwise the first attribute that differs only in case
        // is kept as a fallback. For attributes "ID" then "id", a lookup of "id" first holds "ID",
        // then takes "id". An unknown exact index of -1 matches no attribute.
        if (attribut.exact == nom.exact) {
            trouve = &attribut;
            break;
        }
        if (!trouve && Plie(attribut.exact) == nom.plie)
            trouve = &attribut;
    }
    if (!trouve)
        return {};
    // A view into m_valeurs, valid until the document is reset or destroyed.
    return QStringView(m_valeurs.data() + trouve->debut, trouve->longueur);
}
