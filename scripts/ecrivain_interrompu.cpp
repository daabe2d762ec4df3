// The writer that scripts/boucle_kill.sh kills at random moments, and the check of what it left.
//   ecrivain_interrompu preparer ECRIVAIN CIBLE   writes the state A
//   ecrivain_interrompu ecrire ECRIVAIN CIBLE     prints "pret", then writes B, A, B... without
//                                                 end, printing "debut N" and "fin N" around each
//   ecrivain_interrompu verifier ECRIVAIN CIBLE   prints "A" or "B" when CIBLE holds one of them
//                                                 whole; otherwise says what is damaged, exit 1
//   ecrivain_interrompu nettoyer ECRIVAIN CIBLE   drops the PostgreSQL schema preparer made
// ECRIVAIN: echange (CIBLE: the exchange file, its archive copy in Xml/ beside it), or, on a
// catalogue (CIBLE: a SQLite file or a PostgreSQL URI, whose schema is made afresh by
// preparer), quincaillerie (a hardware import), grille (a tariff grid saved) or copie (a tariff
// copy). A SQLite catalogue uses the rollback journal, or WAL with ORVANE_JOURNAL=wal in the
// environment. With ORVANE_REPONDRE_OUI=1 the writer answers Oui to every question (a server
// that restarts, a lock), a moment after printing "question" and the question, so that it goes
// on across a server's restarts.
#include "admin/QuincaillerieCatalogue.h"
#include "admin/TarifsCatalogue.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "exchange/EcritureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/Erreurs.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {
// A damaged outcome, told by verifier.
class EEndommage : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// Written at once: the loop reads the last line after the kill.
void Signaler(const char *texte, long long n = -1)
{
    if (n < 0)
        std::printf("%s\n", texte);
    else
        std::printf("%s %lld\n", texte, n);
    std::fflush(stdout);
}

QString Etat(bool b)
{
    return b ? QStringLiteral("B") : QStringLiteral("A");
}

// ----------------------------------------------------------------------------------------------
// The exchange file: two quotes of a few megabytes.

struct Devis {
    TPoseLivraison pose;
    TQuincailleries globales;
    TMenuiseries menuiseries;
};

std::unique_ptr<Devis> DevisEchange(bool b)
{
    auto devis = std::make_unique<Devis>();
    devis->pose.setId(QStringLiteral("3"));
    devis->pose.setLibelle(QStringLiteral("Pose ") + Etat(b));
    for (int i = 0; i < (b ? 5000 : 6000); ++i) {
        TMenuiserie &m = devis->menuiseries.Ajouter();
        m.setCode(QStringLiteral("M%1").arg(i));
        m.setLibelle(QStringLiteral("Fenêtre %1 « %2 »").arg(i).arg(Etat(b)));
        m.setQuantite(1 + i % 4);
        m.proprietes().Ajouter().setId(QStringLiteral("HAUTEUR"));
        TTarif &t = m.tarifs().Ajouter();
        t.setId(QString::number(i));
        t.setPrix(b ? 200 + i : 100 + i);
        t.quincailleries().Ajouter().setLibelle(QStringLiteral("Vis"));
    }
    return devis;
}

QString PrefixeArchive(const QString &fichier)
{
    return QFileInfo(fichier).absolutePath() + QStringLiteral("/Xml/boucle");
}

void EcrireEchange(const QString &fichier, const Devis &devis)
{
    EcrireFichierEchange(fichier, PrefixeArchive(fichier), devis.pose, true, devis.globales,
                         devis.menuiseries);
}

QByteArray OctetsEchange(const Devis &devis)
{
    return EncoderDocumentSortie(
        ConstruireDocumentSortie(devis.pose, true, devis.globales, devis.menuiseries));
}

QString EtatFichier(const QString &chemin, const QByteArray attendus[2])
{
    const QByteArray octets = LireFichier(chemin);
    for (const bool b : {false, true})
        if (octets == attendus[b])
            return Etat(b);
    throw EEndommage(chemin + QStringLiteral(" ne tient ni A ni B (%1 octets)").arg(octets.size()));
}

void SeulsPresents(const QString &dossier, const QStringList &noms)
{
    const QStringList presents = QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                         QDir::Hidden | QDir::System);
    for (const QString &nom : presents)
        if (!noms.contains(nom))
            throw EEndommage(QStringLiteral("fichier laissé : ") + dossier + u'/' + nom);
}

// The exchange file holds a document whole, as does its archive copy when there is one, and no
// temporary file lies beside them.
QString VerifierEchange(const QString &fichier)
{
    const QByteArray attendus[2] = {OctetsEchange(*DevisEchange(false)),
                                    OctetsEchange(*DevisEchange(true))};
    const QString etat = EtatFichier(fichier, attendus);
    const QString archive = PrefixeArchive(fichier) + QStringLiteral(".sortie.xml");
    if (QFileInfo::exists(archive))
        EtatFichier(archive, attendus);
    const QFileInfo infos(fichier);
    SeulsPresents(infos.absolutePath(), {infos.fileName(), QStringLiteral("Xml")});
    if (QFileInfo::exists(infos.absolutePath() + QStringLiteral("/Xml")))
        SeulsPresents(infos.absolutePath() + QStringLiteral("/Xml"),
                      {QFileInfo(archive).fileName()});
    return etat;
}

// ----------------------------------------------------------------------------------------------
// The catalogue: NombreCategories categories; the general tariff of type Source (state S1) and
// installer P1's (S2, every other category) are the copies' sources; installer P2's grid of type
// Cible is saved (A: every category at 10; B: the odd ones at 20, the others without price);
// installer P3's tariffs of type Cible receive the copies (A: S1; B: S2).

constexpr int NombreCategories = 400;

struct Identifiants {
    QString source, cible, p1, p2, p3;
};

QString Lire(TDMPose &dm, const QString &sql, const QString &valeur = QString())
{
    dm.qrySelect.SetSQL(sql);
    dm.qrySelect.SetParamText(QStringLiteral("Valeur"), valeur);
    dm.qrySelect.Open();
    const QString lue = dm.qrySelect.Eof()
                            ? QString()
                            : dm.qrySelect.FieldAsString(dm.qrySelect.FieldNames().constFirst());
    dm.qrySelect.Close();
    return lue;
}

Identifiants LireIdentifiants(TDMPose &dm)
{
    auto pose = [&](const char *libelle) {
        return Lire(dm, QStringLiteral("SELECT IdPose FROM Pose WHERE Libelle = :Valeur"),
                    QString::fromLatin1(libelle));
    };
    auto poseur = [&](const char *code) {
        return Lire(dm, QStringLiteral("SELECT IdPoseur FROM Poseur WHERE Code = :Valeur"),
                    QString::fromLatin1(code));
    };
    return {pose("Source"), pose("Cible"), poseur("P1"), poseur("P2"), poseur("P3")};
}

QVector<TQuincaillerieSaisie> Articles(bool b)
{
    QVector<TQuincaillerieSaisie> articles;
    for (int k = 0; k < (b ? 4000 : 5000); ++k) {
        TQuincaillerieSaisie a;
        a.codeExport = Etat(b) + QStringLiteral("-%1").arg(k, 5, 10, QLatin1Char('0'));
        a.libelle = QStringLiteral("Article %1 de l'import ").arg(k) + Etat(b);
        a.libelle2 = QStringLiteral("Boîte");
        a.tarifVente = 0.25 * k;
        a.tarifAchat = b ? 1.5 : 0.5;
        a.nbPieces = 100;
        a.nbPiecesML = k % 7;
        a.secable = k % 2;
        articles.append(a);
    }
    return articles;
}

// The rows of a statement, each "column|column...", sorted; couple: the pose and installer bound
// to :IdPose and :IdPoseur.
QStringList Lignes(TDMPose &dm, const QString &sql, const QStringList &couple = {})
{
    QStringList lignes;
    dm.qrySelect.SetSQL(sql);
    if (couple.size() == 2) {
        dm.qrySelect.SetParamIdentifiant(QStringLiteral("IdPose"), couple.at(0));
        dm.qrySelect.SetParamIdentifiant(QStringLiteral("IdPoseur"), couple.at(1));
    }
    dm.qrySelect.Open();
    for (; !dm.qrySelect.Eof(); dm.qrySelect.Next()) {
        QStringList colonnes;
        for (const QString &colonne : dm.qrySelect.FieldNames())
            colonnes << dm.qrySelect.FieldAsString(colonne);
        lignes << colonnes.join(u'|');
    }
    dm.qrySelect.Close();
    lignes.sort();
    return lignes;
}

QStringList LignesArticles(const QVector<TQuincaillerieSaisie> &articles)
{
    QStringList lignes;
    for (const TQuincaillerieSaisie &a : articles)
        lignes << QStringList{a.codeExport,
                              a.libelle,
                              a.libelle2,
                              FormatNombre(a.tarifVente),
                              FormatNombre(a.tarifAchat),
                              FormatNombre(a.nbPieces),
                              FormatNombre(a.nbPiecesML),
                              QString::number(a.secable)}
                      .join(u'|');
    lignes.sort();
    return lignes;
}

QStringList TarifsDuCouple(TDMPose &dm, const QString &pose, const QString &poseur)
{
    return Lignes(dm,
                  QStringLiteral("SELECT IdCategorie, Prix FROM Tarif WHERE IdPose = :IdPose AND "
                                 "IdPoseur = :IdPoseur"),
                  {pose, poseur});
}

// The grid's prices, in the grid's order (C000 to C399): A every category at 10; B the odd ones
// at 20, the others erased.
QVector<TPrixSaisi> PrixGrille(const QVector<TLigneGrille> &grille, bool b)
{
    QVector<TPrixSaisi> prix;
    for (int i = 0; i < grille.size(); ++i)
        prix.append({grille.at(i).idCategorie,
                     !b ? QStringLiteral("10") : (i % 2 ? QStringLiteral("20") : QString()),
                     TextePrix(grille.at(i)), grille.at(i).prix});
    return prix;
}

void Inserer(TDMPose &dm, const QString &sql, const QVariantList &valeurs)
{
    dm.qryExec.SetSQL(sql);
    for (int i = 0; i < valeurs.size(); ++i)
        dm.qryExec.SetParam(QStringLiteral("v%1").arg(i), valeurs.at(i));
    dm.qryExec.ExecSQL();
}

TParametresCatalogue Parametres(const QString &cible)
{
    TParametresCatalogue parametres = TParametresCatalogue::DepuisTexte(cible);
    parametres.journalWal = qEnvironmentVariable("ORVANE_JOURNAL") == QStringLiteral("wal");
    return parametres;
}

void OuvrirCatalogue(TDMPose &dm, const QString &cible)
{
    dm.Orvane.SetParametres(Parametres(cible));
    dm.Orvane.Open();
}

// A user who always says Oui, after a moment, as one who waits for the server to come back.
class UtilisateurPatient final : public Interactions {
public:
    void afficherMessage(const QString &texte) override
    {
        std::printf("message %s\n", qUtf8Printable(texte));
        std::fflush(stdout);
    }
    bool confirmer(const QString &texte, TParDefaut defaut) override
    {
        return questionOuiNon(texte, defaut);
    }
    bool questionOuiNon(const QString &texte, TParDefaut) override
    {
        std::printf("question %s\n", qUtf8Printable(texte));
        std::fflush(stdout);
        QThread::msleep(200);
        return true;
    }
    TReponse questionOuiNonAnnuler(const QString &texte) override
    {
        return questionOuiNon(texte, TParDefaut::Oui) ? TReponse::Oui : TReponse::Non;
    }
    void afficherErreur(const QString &texte) override { afficherMessage(texte); }
    int executerModal(QDialog &) override { return 0; }
    QString choisirFichierOuvrir(QWidget *, const ChoixFichier &) override { return QString(); }
    QString choisirFichierEnregistrer(QWidget *, const ChoixFichier &) override
    {
        return QString();
    }
};

// The PostgreSQL schema of the catalogue dropped, then made afresh when creer.
void SchemaNeuf(const QString &cible, bool creer)
{
    const TParametresCatalogue parametres = TParametresCatalogue::DepuisTexte(cible);
    if (parametres.moteur != TMoteurCatalogue::PostgreSQL || parametres.schema.isEmpty())
        return;
    TParametresCatalogue serveur = parametres;
    serveur.schema.clear();
    TDMPose dm;
    dm.Orvane.SetParametres(serveur);
    dm.Orvane.Open();
    QStringList instructions{QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE")};
    if (creer)
        instructions << QStringLiteral("CREATE SCHEMA %1");
    for (const QString &sql : instructions) {
        dm.qryExec.SetSQL(sql.arg(parametres.schema));
        dm.qryExec.ExecSQL();
    }
}

void PreparerCatalogue(const QString &cible)
{
    SchemaNeuf(cible, true);
    CreerCatalogue(Parametres(cible), false);

    TDMPose dm;
    OuvrirCatalogue(dm, cible);
    TTransaction transaction(dm.Orvane);
    for (const char *libelle : {"Source", "Cible"})
        Inserer(dm, QStringLiteral("INSERT INTO Pose (Libelle) VALUES (:v0)"),
                {QString::fromLatin1(libelle)});
    for (const char *code : {"P1", "P2", "P3"})
        Inserer(dm, QStringLiteral("INSERT INTO Poseur (Code, Nom) VALUES (:v0, :v0)"),
                {QString::fromLatin1(code)});
    Inserer(dm, QStringLiteral("INSERT INTO CategorieType (Libelle) VALUES ('Type')"), {});
    const QString type = Lire(dm, QStringLiteral("SELECT IdCategorieType FROM CategorieType"));
    const Identifiants id = LireIdentifiants(dm);
    for (int i = 0; i < NombreCategories; ++i) {
        Inserer(dm,
                QStringLiteral("INSERT INTO Categorie (Libelle, IdCategorieType) VALUES (:v0, "
                               ":v1)"),
                {QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), type.toLongLong()});
        const qint64 categorie = dm.qryExec.LastInsertId();
        const QString tarif = QStringLiteral(
            "INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) VALUES (:v0, :v1, :v2, :v3)");
        Inserer(dm, tarif, {id.source.toLongLong(), categorie, 0, 10.0 + i});
        if (i % 2 == 0)
            Inserer(dm, tarif, {id.source.toLongLong(), categorie, id.p1.toLongLong(), 1000.0 + i});
        Inserer(dm, tarif, {id.cible.toLongLong(), categorie, id.p2.toLongLong(), 10.0});
        Inserer(dm, tarif, {id.cible.toLongLong(), categorie, id.p3.toLongLong(), 10.0 + i});
    }
    transaction.Commit();
    RemplacerQuincailleries(dm, Articles(false));
}

QString VerifierCatalogue(const QString &ecrivain, const QString &cible)
{
    TDMPose dm;
    OuvrirCatalogue(dm, cible);
    // One snapshot: a writer may go on meanwhile (the server's restarts).
    TTransaction lecture(dm.Orvane, TTransaction::Lecture);
    if (!dm.Orvane.EstPostgreSQL()) {
        const QStringList integrite = Lignes(dm, QStringLiteral("PRAGMA integrity_check"));
        if (integrite != QStringList{QStringLiteral("ok")})
            throw EEndommage(QStringLiteral("integrity_check : ") + integrite.join(u'\n'));
    }
    const Identifiants id = LireIdentifiants(dm);
    // The copies' sources are never written.
    QStringList s1, s2;
    for (int i = 0; i < NombreCategories; ++i) {
        s1 << QStringLiteral("%1|%2").arg(i + 1).arg(10 + i);
        if (i % 2 == 0)
            s2 << QStringLiteral("%1|%2").arg(i + 1).arg(1000 + i);
    }
    s1.sort();
    s2.sort();
    if (TarifsDuCouple(dm, id.source, QStringLiteral("0")) != s1 ||
        TarifsDuCouple(dm, id.source, id.p1) != s2)
        throw EEndommage(QStringLiteral("les tarifs sources ont changé"));

    QStringList etats[2];
    QStringList lues;
    if (ecrivain == QStringLiteral("quincaillerie")) {
        for (const bool b : {false, true})
            etats[b] = LignesArticles(Articles(b));
        lues = Lignes(dm, QStringLiteral("SELECT CodeExport, Libelle, Libelle2, TarifVente, "
                                         "TarifAchat, NbPieces, NbPiecesML, Secable FROM "
                                         "Quincaillerie"));
    } else if (ecrivain == QStringLiteral("grille")) {
        for (int i = 0; i < NombreCategories; ++i) {
            etats[0] << QStringLiteral("%1|10").arg(i + 1);
            if (i % 2)
                etats[1] << QStringLiteral("%1|20").arg(i + 1);
        }
        etats[0].sort();
        etats[1].sort();
        lues = TarifsDuCouple(dm, id.cible, id.p2);
    } else {
        etats[0] = s1;
        etats[1] = s2;
        lues = TarifsDuCouple(dm, id.cible, id.p3);
    }
    for (const bool b : {false, true})
        if (lues == etats[b])
            return Etat(b);
    throw EEndommage(QStringLiteral("%1 : ni A ni B (%2 lignes)").arg(ecrivain).arg(lues.size()));
}

[[noreturn]] void EcrireSansFin(const QString &ecrivain, const QString &cible)
{
    static UtilisateurPatient patient;
    if (qEnvironmentVariable("ORVANE_REPONDRE_OUI") == QStringLiteral("1"))
        installerInteractions(&patient);
    std::unique_ptr<Devis> devis[2];
    QVector<TQuincaillerieSaisie> articles[2];
    TDMPose dm;
    Identifiants id;
    if (ecrivain == QStringLiteral("echange")) {
        devis[0] = DevisEchange(false);
        devis[1] = DevisEchange(true);
    } else {
        OuvrirCatalogue(dm, cible);
        id = LireIdentifiants(dm);
        articles[0] = Articles(false);
        articles[1] = Articles(true);
    }
    Signaler("pret");
    for (long long n = 1;; ++n) {
        const bool b = n % 2 == 1;
        Signaler("debut", n);
        if (ecrivain == QStringLiteral("echange")) {
            EcrireEchange(cible, *devis[b]);
        } else if (ecrivain == QStringLiteral("quincaillerie")) {
            RemplacerQuincailleries(dm, articles[b]);
        } else if (ecrivain == QStringLiteral("grille")) {
            (void)SauvegarderGrille(dm, id.cible, id.p2,
                                    PrixGrille(ChargerGrille(dm, id.cible, id.p2), b));
        } else {
            CopierTarifs(dm, id.source, b ? id.p1 : QStringLiteral("0"), id.cible, id.p3);
        }
        Signaler("fin", n);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList arguments = QCoreApplication::arguments();
    const QStringList ecrivains{QStringLiteral("echange"), QStringLiteral("quincaillerie"),
                                QStringLiteral("grille"), QStringLiteral("copie")};
    if (arguments.size() != 4 || !ecrivains.contains(arguments.at(2)))
        return 2;
    const QString &action = arguments.at(1);
    const QString &ecrivain = arguments.at(2);
    const QString &cible = arguments.at(3);
    const bool echange = ecrivain == QStringLiteral("echange");
    try {
        if (action == QStringLiteral("preparer")) {
            if (echange)
                EcrireEchange(cible, *DevisEchange(false));
            else
                PreparerCatalogue(cible);
        } else if (action == QStringLiteral("ecrire")) {
            EcrireSansFin(ecrivain, cible);
        } else if (action == QStringLiteral("nettoyer")) {
            if (!echange)
                SchemaNeuf(cible, false);
        } else if (action == QStringLiteral("verifier")) {
            const QString etat =
                echange ? VerifierEchange(cible) : VerifierCatalogue(ecrivain, cible);
            std::printf("%s\n", qUtf8Printable(etat));
        } else {
            return 2;
        }
    } catch (const EPlatformError &erreur) {
        std::printf("%s\n", qUtf8Printable(erreur.message()));
        return 1;
    }
    return 0;
}
