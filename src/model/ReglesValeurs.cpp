#include "model/ReglesValeurs.h"

#include "platform/Nombres.h"


#include <charconv>
#include <cmath>
#include <string>

namespace {
struct TRegle {
    int decimalesMax;    // 0: a whole number
    bool zeroAccepte;    // false: strictly positive
    int chiffresMax;     // digits before the decimal mark, at most
    const char *enMots;  // the rule, for messages
    double minimum = 0;  // below 0: negative values down to it, excluded, are accepted
    double maximum = 0;  // above 0: the largest value accepted
};

// Pricing counts a constraint's limit as a whole number of the machine's int: a larger one would
// read 0 there, and the category would be never or always offered.
constexpr double plusGrandeContrainte = 2147483647.0;

// Prices up to ten million euros and dimensions up to the constraint column's width: beyond,
// a value is a typing slip, and a double still holds it to the cent.
TRegle regle(TGenreValeur genre)
{
    switch (genre) {
    case TGenreValeur::PrixPose:
        return {2, true, 8, "un nombre positif ou nul d'au plus deux décimales (45 ou 12,50)"};
    case TGenreValeur::PrixQuincaillerie:
        return {4, true, 8,
                "un nombre positif ou nul d'au plus quatre décimales (12,50 ou 0,0125)"};
    case TGenreValeur::PiecesConditionnement:
        return {4, false, 8, "un nombre supérieur à zéro d'au plus quatre décimales (1 ou 2,5)"};
    case TGenreValeur::PiecesParMetre:
        return {4, true, 8, "un nombre positif ou nul d'au plus quatre décimales (0 ou 2,5)"};
    case TGenreValeur::ValeurContrainte:
        return {0,
                true,
                LongueurValeurContrainte,
                "un nombre entier positif ou nul, en millimètres ou en vantaux (1200)",
                0,
                plusGrandeContrainte};
    case TGenreValeur::MargeMini:
        return {2, true, 3, "un pourcentage positif ou nul d'au plus deux décimales (15 ou 12,5)"};
    case TGenreValeur::Quantite:
        return {2, true, 8, "un nombre positif ou nul d'au plus deux décimales (2 ou 2,5)"};
    case TGenreValeur::Pourcentage:
        return {2, true, 4,
                "un pourcentage de plus de -100 d'au plus deux décimales (3 ou -2,5)", -100};
    }
    return {0, true, 0, ""};
}

QString nombreDeDecimales(int n)
{
    static const char *const mots[] = {"aucune", "une", "deux", "trois", "quatre"};
    return n >= 0 && n < 5 ? QString::fromUtf8(mots[n]) : QString::number(n);
}

// "est trop grand", with the largest value accepted when the kind has one.
QString tropGrand(const TRegle &r)
{
    return r.maximum > 0
               ? QStringLiteral("est trop grand (au plus ") + TexteValeur(r.maximum) + u')'
               : QStringLiteral("est trop grand");
}

bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

TValeurLue LireValeur(TGenreValeur genre, const QString &texte)
{
    const TRegle r = regle(genre);
    TValeurLue lue;
    const QStringView t = QStringView(texte).trimmed();
    if (t.isEmpty()) {
        lue.defaut = QStringLiteral("est vide");
        return lue;
    }

    // Sign, whole digits, one decimal mark, decimal digits; anything else is not a number here.
    // The digits are gathered as C writes them (short texts, held without allocation): imports
    // read thousands of these.
    qsizetype i = 0;
    const bool negatif = t.at(0) == u'-';
    if (negatif)
        ++i;
    std::string entiers;
    std::string decimales;
    bool marque = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (estChiffre(c)) {
            (marque ? decimales : entiers) += char(c.unicode());
        } else if ((c == u',' || c == u'.') && !marque) {
            marque = true;
        } else {
            lue.defaut = QStringLiteral("n'est pas un nombre");
            return lue;
        }
    }
    if (entiers.empty() && decimales.empty()) {
        lue.defaut = QStringLiteral("n'est pas un nombre");
        return lue;
    }
    while (!decimales.empty() && decimales.back() == '0')
        decimales.pop_back();
    while (entiers.size() > 1 && entiers.front() == '0')
        entiers.erase(0, 1);

    const bool nul = (entiers.empty() || entiers == "0") && decimales.empty();
    if (negatif && !nul && r.minimum >= 0) {
        lue.defaut = QStringLiteral("est négatif");
        return lue;
    }
    if (r.decimalesMax == 0 && !decimales.empty()) {
        lue.defaut = QStringLiteral("n'est pas un nombre entier");
        return lue;
    }
    if (int(decimales.size()) > r.decimalesMax) {
        lue.defaut = QStringLiteral("a plus de ") + nombreDeDecimales(r.decimalesMax) +
                     (r.decimalesMax > 1 ? QStringLiteral(" décimales") : QStringLiteral(" décimale"));
        return lue;
    }
    if (int(entiers.size()) > r.chiffresMax) {
        lue.defaut = tropGrand(r);
        return lue;
    }
    if (nul && !r.zeroAccepte) {
        lue.defaut = QStringLiteral("est nul");
        return lue;
    }
    // Converted without any locale.
    std::string c = entiers.empty() ? std::string("0") : entiers;
    if (!decimales.empty())
        c += '.' + decimales;
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(c.data(), c.data() + c.size(), valeur);
    if (erreur != std::errc() || fin != c.data() + c.size() || !std::isfinite(valeur)) {
        lue.defaut = QStringLiteral("n'est pas un nombre");
        return lue;
    }
    if (r.maximum > 0 && valeur > r.maximum) {
        lue.defaut = tropGrand(r);
        return lue;
    }
    if (negatif && !nul && -valeur <= r.minimum) {
        lue.defaut = QStringLiteral("est trop petit");
        return lue;
    }
    lue.valeur = negatif && !nul ? -valeur : valeur;
    return lue;
}

QString RegleValeur(TGenreValeur genre)
{
    return QString::fromUtf8(regle(genre).enMots);
}

QString ExplicationRefus(const QString &texte, TGenreValeur genre)
{
    const TValeurLue lue = LireValeur(genre, texte);
    const QString defaut = lue.Acceptee() ? QStringLiteral("est refusé") : lue.defaut;
    const QString valeur = texte.trimmed();
    return (valeur.isEmpty() ? QStringLiteral("La valeur")
                             : QStringLiteral("« ") + valeur + QStringLiteral(" »")) +
           u' ' + defaut + QStringLiteral(". Attendu : ") + RegleValeur(genre) + u'.';
}

QString MessageValeurRefusee(const QString &champ, const QString &texte, TGenreValeur genre)
{
    const TValeurLue lue = LireValeur(genre, texte);
    const QString defaut = lue.Acceptee() ? QStringLiteral("est refusé") : lue.defaut;
    const QString valeur = texte.trimmed();
    return champ +
           (valeur.isEmpty() ? QString()
                             : QStringLiteral(" : « ") + valeur + QStringLiteral(" »")) +
           u' ' + defaut + QStringLiteral(".\nAttendu : ") + RegleValeur(genre) + u'.';
}

QString TexteValeur(double valeur)
{
    return FormatNombre(valeur);
}
