/*
 * Normalises property names to upper case. It takes a per-character ASCII path when the locale
 * would give the same result, and otherwise falls back to the user locale's toUpper. MemeNomAscii
 * lets lookups compare a stored name with a raw one without building a new string.
 */
#include "model/TPropriete.h"

#include "model/EchapperXml.h"
#include "platform/Nombres.h"

#include <algorithm>

TPropriete::TPropriete(const QString &id, const QString &valeur)
    : m_valeur(valeur)
{
    setId(id);
}

void TPropriete::setId(const QString &valeur)
{
    m_id = NomNormalise(valeur);
}

namespace {
bool Minuscule(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

char16_t MajusculeAscii(char16_t c)
{
    return Minuscule(c) ? char16_t(c - (u'a' - u'A')) : c;
}
} // namespace

bool TPropriete::MajusculesAscii(const QString &nom)
{
    for (const QChar c : nom)
        if (c.unicode() >= 0x80)
            return false;
    // The default locale is read on each call, so a change of locale affects only names normalised
    // afterwards.
    const QLocale::Language langue = QLocale().language();
    return langue != QLocale::Turkish && langue != QLocale::Azerbaijani;
}

bool TPropriete::MemeNomAscii(const QString &id, const QString &nom)
{
    // ASCII upper-casing keeps the length, so differing sizes settle the answer at once.
    if (id.size() != nom.size())
        return false;
    const auto *a = reinterpret_cast<const char16_t *>(id.constData());
    const auto *b = reinterpret_cast<const char16_t *>(nom.constData());
    for (qsizetype i = 0; i < nom.size(); ++i)
        if (a[i] != MajusculeAscii(b[i]))
            return false;
    return true;
}

QString TPropriete::NomNormalise(const QString &nom)
{
    // The locale's upper-casing goes through ICU, far dearer than a look-up; names are ASCII in
    // practice, and most already upper case.
    if (!MajusculesAscii(nom))
        return LocaleUtilisateur().toUpper(nom);
    const auto *c = reinterpret_cast<const char16_t *>(nom.constData());
    const qsizetype n = nom.size();
    // A name with no lowercase ASCII letter comes back as is, sharing its data: "HAUTEUR" costs no
    // allocation, while "Hauteur" is rebuilt as "HAUTEUR".
    if (std::none_of(c, c + n, Minuscule))
        return nom;
    QString majuscules(n, Qt::Uninitialized);
    std::transform(c, c + n, reinterpret_cast<char16_t *>(majuscules.data()), MajusculeAscii);
    return majuscules;
}

QString TPropriete::GetXml() const
{
    return QStringLiteral("<propriete") + AttributXml(QStringLiteral("id"), m_id) +
           AttributXml(QStringLiteral("valeur"), m_valeur) + QStringLiteral("/>\n");
}
