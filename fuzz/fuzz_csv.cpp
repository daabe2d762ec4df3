// The hardware CSV import: any bytes are read into articles or refused with their faults, never
// a crash; articles that are accepted are imported into a catalogue, exported again, and the
// export reads back as the same articles, each matched to its stored article by identifier.
#define ORVANE_CIBLE_FUZZ "fuzz_csv"

#include "OutilsFuzz.h"

#include "admin/QuincaillerieCatalogue.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include <QStringDecoder>

#include <algorithm>
#include <tuple>

namespace {
auto Cle(const TQuincaillerieSaisie &a)
{
    return std::make_tuple(a.codeExport, a.libelle, a.libelle2, a.tarifVente, a.tarifAchat,
                           a.nbPieces, a.nbPiecesML, a.secable);
}

// SQLite takes a text bound in UTF-16 that starts with U+FEFF for one with a byte-order mark and
// drops that invisible character; the catalogue drops NUL characters, which PostgreSQL refuses:
// what the catalogue holds, and exports, is the text without them.
QString CommeStocke(QString texte)
{
    texte.remove(QChar(0));
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return texte;
}

QVector<TQuincaillerieSaisie> CommeStockes(QVector<TQuincaillerieSaisie> articles)
{
    for (TQuincaillerieSaisie &a : articles) {
        a.codeExport = CommeStocke(a.codeExport);
        a.libelle = CommeStocke(a.libelle);
        a.libelle2 = CommeStocke(a.libelle2);
    }
    return articles;
}

QVector<TQuincaillerieSaisie> Tries(QVector<TQuincaillerieSaisie> articles)
{
    std::sort(articles.begin(), articles.end(),
              [](const auto &a, const auto &b) { return Cle(a) < Cle(b); });
    return articles;
}

QString Decrire(const QVector<TQuincaillerieSaisie> &articles)
{
    QStringList lignes;
    for (const TQuincaillerieSaisie &a : articles)
        lignes << QStringList{a.codeExport,
                              a.libelle,
                              a.libelle2,
                              QString::number(a.tarifVente, 'g', 17),
                              QString::number(a.tarifAchat, 'g', 17),
                              QString::number(a.nbPieces, 'g', 17),
                              QString::number(a.nbPiecesML, 'g', 17),
                              QString::number(a.secable)}
                      .join(u'|');
    return lignes.join(u'\n');
}

bool EncodableWindows1252(const QVector<TQuincaillerieSaisie> &articles)
{
    try {
        for (const TQuincaillerieSaisie &a : articles)
            EncoderWindows1252(a.codeExport + a.libelle + a.libelle2);
    } catch (const EConvertError &) {
        return false;
    }
    return true;
}

// Windows-1252 bytes that also read as UTF-8 beyond ASCII ("Ã©" is the UTF-8 of "é"): the
// import takes them for a spreadsheet's UTF-8, the one case where the guess is wrong.
bool LisibleEnUtf8(const QByteArray &octets)
{
    if (std::all_of(octets.cbegin(), octets.cend(), [](char o) { return (uchar(o) & 0x80) == 0; }))
        return false;
    QStringDecoder decodeur(QStringDecoder::Utf8);
    (void)decodeur.decode(octets);
    return !decodeur.hasError();
}

struct Catalogue {
    explicit Catalogue(const EnvironnementFuzz &environnement)
    {
        const QString chemin = environnement.chemin(QStringLiteral("Orvane.abs"));
        CreerCatalogue(chemin);
        dm.Orvane.SetDatabaseFileName(chemin);
        dm.Orvane.Open();
    }
    TDMPose dm;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const EnvironnementFuzz environnement;
    static Catalogue catalogue(environnement);
    static const QString exporte = environnement.chemin(QStringLiteral("export.csv"));

    QString texte;
    try {
        texte = DecoderCsv(QByteArray(reinterpret_cast<const char *>(donnees), int(taille)));
    } catch (const EConvertError &) {
        return 0; // marked UTF-8 but is not: refused with its message
    }
    const TImportQuincaillerie import = LireImportQuincaillerie(texte);
    VERIFIER_FUZZ(import.erreurs.size() <= 10 && import.nombreErreurs >= import.erreurs.size(),
                  QStringLiteral("décompte des erreurs incohérent"));
    if (import.nombreErreurs > 0) {
        VERIFIER_FUZZ(!MessageErreursImport(import).isEmpty(), QStringLiteral("message vide"));
        return 0;
    }
    if (import.articles.isEmpty())
        return 0;

    RemplacerQuincailleries(catalogue.dm, import.articles);
    VERIFIER_FUZZ(NombreQuincailleries(catalogue.dm) == import.articles.size(),
                  QStringLiteral("articles perdus à l'import"));
    const QString erreur = ExporterQuincailleries(catalogue.dm, exporte);
    if (!erreur.isEmpty()) {
        // Refused only for a character the export's code page lacks, with its message.
        VERIFIER_FUZZ(!EncodableWindows1252(import.articles),
                      QStringLiteral("export refusé : ") + erreur);
        return 0;
    }
    const QByteArray octets = LireFichier(exporte);
    if (LisibleEnUtf8(octets))
        return 0;
    const TImportQuincaillerie relu = LireImportQuincaillerie(DecoderCsv(octets));
    VERIFIER_FUZZ(relu.nombreErreurs == 0,
                  QStringLiteral("l'export est refusé à l'import : ") + MessageErreursImport(relu));
    const QVector<TQuincaillerieSaisie> avant = Tries(CommeStockes(import.articles));
    const QVector<TQuincaillerieSaisie> apres = Tries(relu.articles);
    const bool memes = avant.size() == apres.size() &&
                       std::equal(avant.cbegin(), avant.cend(), apres.cbegin(),
                                  [](const auto &a, const auto &b) { return Cle(a) == Cle(b); });
    VERIFIER_FUZZ(memes, QStringLiteral("l'export relu diffère :\n") + Decrire(avant) +
                             QStringLiteral("\n---\n") + Decrire(apres));
    // The export names every article by its identifier: imported again, it updates each in place.
    const TPlanImport plan = PlanImportQuincaillerie(catalogue.dm, relu.articles);
    VERIFIER_FUZZ(relu.avecIdentifiants && plan.misAJour == apres.size() && plan.ajoutes == 0 &&
                      plan.supprimes == 0,
                  QStringLiteral("l'export relu ne retrouve pas ses articles"));
    return 0;
}
