// The host's configuration and the module's settings (INI): any bytes are read without a crash;
// every key of every section reads as a plain reading of the Windows rules, written here on its
// own, says it should, its whole numbers as a reading of their digits says; writing one key
// changes that key alone, as the next reading of the file shows, and every line it did not write
// keeps its bytes.
#define ORVANE_CIBLE_FUZZ "fuzz_ini"

#include "OutilsFuzz.h"

#include "platform/Erreurs.h"
#include "platform/FichierIni.h"
#include "platform/TexteWindows.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <limits>
#include <optional>

namespace {
// Pairs looked at: every pair of a host's configuration of a few hundred installers.
constexpr int PairesMax = 4096;

using Paire = QPair<QString, QString>;

QList<QByteArray> Lignes(QByteArray octets)
{
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    octets.replace("\r\n", "\n");
    octets.replace('\r', '\n');
    QList<QByteArray> lignes = octets.split('\n');
    if (!lignes.isEmpty() && lignes.constLast().isEmpty())
        lignes.removeLast();
    return lignes;
}

// The file as the Windows rules read it, without the reader under test: a header is a line
// that, blanks removed, starts with "[" and holds a "]"; a section named twice is its first
// header's; a pair is a line of a section with an "=" that is neither blank nor a comment, its
// name before the first "=" without the blanks around, the first of its name winning; its value
// after it, blanks removed, then one pair of enclosing quotes, double or single.
struct Modele {
    explicit Modele(const QByteArray &octets)
    {
        const bool utf8 = octets.startsWith("\xEF\xBB\xBF");
        bool compte = false;
        QString section;
        for (const QByteArray &brute : Lignes(octets)) {
            const QString ligne = utf8 ? QString::fromUtf8(brute) : DecoderWindows1252(brute);
            const QString t = ligne.trimmed();
            if (t.startsWith(u'[') && t.contains(u']')) {
                section = t.mid(1, t.indexOf(u']') - 1).trimmed().toCaseFolded();
                compte = !sections.contains(section);
                if (compte) {
                    sections.insert(section);
                    ordre << t.mid(1, t.indexOf(u']') - 1).trimmed();
                }
                continue;
            }
            if (!compte || t.isEmpty() || t.startsWith(u';') || !ligne.contains(u'='))
                continue;
            const QString nom = ligne.left(ligne.indexOf(u'=')).trimmed();
            const Paire cle{section, nom.toCaseFolded()};
            if (valeurs.contains(cle))
                continue;
            QString valeur = ligne.mid(ligne.indexOf(u'=') + 1).trimmed();
            if (valeur.size() >= 2 && ((valeur.startsWith(u'"') && valeur.endsWith(u'"')) ||
                                       (valeur.startsWith(u'\'') && valeur.endsWith(u'\''))))
                valeur = valeur.mid(1, valeur.size() - 2);
            valeurs.insert(cle, valeur);
            paires << Paire{ordre.constLast(), nom};
        }
    }
    std::optional<QString> valeur(const QString &section, const QString &cle) const
    {
        const auto trouvee =
            valeurs.constFind({section.trimmed().toCaseFolded(), cle.toCaseFolded()});
        if (trouvee == valeurs.constEnd())
            return std::nullopt;
        return *trouvee;
    }

    QSet<QString> sections;
    QStringList ordre;
    QHash<Paire, QString> valeurs;
    QVector<Paire> paires;
};

// Every pair of the model, and names that none has, read through every accessor.
void VerifierLecture(const TIniFile &ini, const Modele &modele)
{
    VERIFIER_FUZZ(ini.ReadSections() == modele.ordre,
                  QStringLiteral("sections : ") + ini.ReadSections().join(u'|') +
                      QStringLiteral(" au lieu de ") + modele.ordre.join(u'|'));
    QVector<Paire> paires = modele.paires.mid(0, PairesMax);
    paires << Paire{QStringLiteral("Poseur"), QStringLiteral("Nb")}
           << Paire{QStringLiteral("absente"), QStringLiteral("Nb")};
    for (const QString &section : modele.ordre.mid(0, PairesMax))
        paires << Paire{section, QStringLiteral("absente")};
    static const QString absent = QStringLiteral("\x01absent");
    for (const auto &[section, cle] : std::as_const(paires)) {
        const std::optional<QString> attendue = modele.valeur(section, cle);
        const QString lue = ini.ReadString(section, cle, absent);
        VERIFIER_FUZZ(attendue ? lue == *attendue : lue == absent,
                      QStringLiteral("ReadString : ") + section + u'/' + cle +
                          QStringLiteral(" = ") + lue + QStringLiteral(" au lieu de ") +
                          attendue.value_or(absent));
        VERIFIER_FUZZ(ini.ValueExists(section, cle) == attendue.has_value(),
                      QStringLiteral("ValueExists : ") + section + u'/' + cle);
        const std::optional<int> entier = attendue ? EntierAttendu(*attendue) : std::nullopt;
        VERIFIER_FUZZ(ini.ReadInteger(section, cle, -7) == entier.value_or(-7),
                      QStringLiteral("ReadInteger : ") + section + u'/' + cle);
        // A decimal number in the users' settings, in its plainest form: its digits, a comma.
        static const QRegularExpression decimal(
            QStringLiteral("^[+-]?[0-9]{1,15}(,[0-9]{1,15})?$"));
        if (attendue && decimal.match(attendue->trimmed()).hasMatch())
            VERIFIER_FUZZ(ini.ReadFloat(section, cle, -7.5) ==
                              QLocale::c().toDouble(attendue->trimmed().replace(u',', u'.')),
                          QStringLiteral("ReadFloat : ") + section + u'/' + cle);
    }
}

// Whether a is b with some lines added, in order.
bool SousSuite(const QList<QByteArray> &a, const QList<QByteArray> &b)
{
    qsizetype j = 0;
    for (const QByteArray &ligne : a) {
        while (j < b.size() && b.at(j) != ligne)
            ++j;
        if (j == b.size())
            return false;
        ++j;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const EnvironnementFuzz environnement;
    const QString chemin = environnement.ecrire(QStringLiteral("config.ini"), donnees, taille);
    const QByteArray octets(reinterpret_cast<const char *>(donnees), int(taille));

    TIniFile ini(chemin);
    const Modele modele(octets);
    VerifierLecture(ini, modele);

    // One key written: an existing one, a new one in an existing section, or a new section.
    const uint8_t choix = taille > 0 ? donnees[taille - 1] : 0;
    QString section = QStringLiteral("SectionFuzz");
    QString cle = QStringLiteral("CléFuzz");
    if (choix % 3 != 2 && !modele.ordre.isEmpty()) {
        section = modele.ordre.at((choix / 3) % modele.ordre.size());
        if (choix % 3 == 0) {
            for (const auto &[s, c] : modele.paires)
                if (s == section)
                    cle = c;
        }
    }
    const QString valeur = QStringLiteral("écrit 12,5 ; \"x\"=y");
    try {
        ini.WriteString(section, cle, valeur);
    } catch (const EPlatformError &erreur) {
        EchecFuzz(ORVANE_CIBLE_FUZZ,
                  QStringLiteral("écriture d'une clé refusée : ") + erreur.message());
    }

    const QByteArray ecrits = LireFichier(chemin);
    const TIniFile relu(chemin);
    VERIFIER_FUZZ(relu.ReadString(section, cle, QString()) == valeur,
                  QStringLiteral("la clé écrite ne se relit pas : ") + section + u'/' + cle);
    // Every other pair as it was, and the new one.
    const Modele apres(ecrits);
    for (auto it = modele.valeurs.cbegin(); it != modele.valeurs.cend(); ++it) {
        if (it.key() == Paire{section.trimmed().toCaseFolded(), cle.toCaseFolded()})
            continue;
        VERIFIER_FUZZ(apres.valeurs.value(it.key()) == it.value(),
                      QStringLiteral("une autre clé a changé : ") + it.key().first + u'/' +
                          it.key().second);
    }
    VERIFIER_FUZZ(apres.valeurs.size() - modele.valeurs.size() <= 1,
                  QStringLiteral("des clés sont apparues"));
    // The lines it did not write, byte for byte (those that do not decode included): the old
    // file's lines but the replaced one come in the new file in their order, among at most
    // three new ones (a blank line, the header, the pair).
    QList<QByteArray> avant = Lignes(octets);
    const QString ecrite = cle + u'=' + valeur;
    const QList<QByteArray> nouvelles = Lignes(ecrits);
    const bool utf8 = octets.startsWith("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < avant.size(); ++i) {
        const QString ligne =
            utf8 ? QString::fromUtf8(avant.at(i)) : DecoderWindows1252(avant.at(i));
        const QString t = ligne.trimmed();
        if (choix % 3 == 0 && ligne.contains(u'=') && !t.startsWith(u';') &&
            ligne.left(ligne.indexOf(u'=')).trimmed().compare(cle, Qt::CaseInsensitive) == 0 &&
            nouvelles.value(i) == (utf8 ? ecrite.toUtf8() : EncoderWindows1252(ecrite))) {
            avant.removeAt(i);
            break;
        }
    }
    VERIFIER_FUZZ(SousSuite(avant, nouvelles) && nouvelles.size() - avant.size() <= 3,
                  QStringLiteral("une ligne non écrite a changé d'octets"));
    return 0;
}
