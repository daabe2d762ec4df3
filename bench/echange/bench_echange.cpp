// Times the exchange file jobs of a large quote (2,000 items, 6,000 tariff lines, about 5 MB)
// beside what Qt's bare XML reader and writer take for the same document, measures the peak
// memory of a read in a process of its own, the property look-ups of the pricing screen, and the
// hostile documents (deep nesting, thousands of attributes).
//
// bench_echange                       the figures
// bench_echange --grand-imbrication   also 100,000 nested elements
// bench_echange --grand-devis         also a host's quote of 100,000 items (about 42 MB)
// bench_echange --pic JOB FILE   (internal) runs one job and prints its peak memory in MB

#include "DevisVolumineux.h"
#include "Mesure.h"

#include "exchange/EcritureEchange.h"
#include "exchange/LectureEchange.h"
#include "model/EchapperXml.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>
#include <cstring>

namespace {
// Each job of the comparisons below is run this many times; the hostile reads, the host's quote
// and the memory peaks run once each.
constexpr int repetitions = 7;

// The three parts that LireFichierEchange fills and EcrireFichierEchange writes. main reads one of
// them once, and the writing and look-up jobs reuse it.
struct Devis {
    TPoseLivraison poseDevis;
    TQuincailleries quincailleriesGlobales;
    TMenuiseries menuiseries;
};

// The job: the exchange file read into a new model, which is then freed.
void Lire(const QString &fichier, const QString &prefixeArchive)
{
    // A new, empty model on each call, destroyed when Lire returns, so a timed read also pays for
    // building and freeing the whole quote.
    Devis devis;
    TLectureEchange lecture;
    LireFichierEchange(fichier, prefixeArchive, devis.poseDevis, devis.quincailleriesGlobales,
                       devis.menuiseries, lecture);
}

// The baseline: the file's bytes walked through by QXmlStreamReader, every element's name and
// attributes looked at.
qsizetype Parcourir(const QString &fichier)
{
    // The whole file is loaded into memory before the walk, as a byte array handed to the reader.
    QXmlStreamReader lecteur(LireFichier(fichier));
    qsizetype taille = 0;
    while (!lecteur.atEnd()) {
        // Only start elements are counted; text, comments and end elements pass without work.
        if (lecteur.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Summing name and value lengths makes the walk read every name and every attribute value.
        taille += lecteur.name().size();
        for (const QXmlStreamAttribute &attribut : lecteur.attributes())
            taille += attribut.name().size() + attribut.value().size();
    }
    // A malformed or refused document stops the loop with an error set. Throwing here makes it
    // fail the way the real read does, instead of returning a partial count.
    if (lecteur.hasError())
        throw EXmlError(lecteur.errorString());
    return taille;
}

// The baseline of the writing: the same document through QXmlStreamWriter, the same values.
class EcrivainNu {
public:
    // The writer appends to the caller's byte array, which must outlive it. Auto-formatting puts
    // each element on its own indented line.
    explicit EcrivainNu(QByteArray *octets)
        : m_x(octets)
    {
        m_x.setAutoFormatting(true);
    }

    // The element order is pose (with its four delivery options and its VAT inside), cotes, global
    // hardware, then the items. Each start is matched by an end, and writeEndDocument closes
    // anything left open.
    void Document(const Devis &d)
    {
        m_x.writeStartDocument();
        m_x.writeStartElement(QStringLiteral("Orvane"));
        // PoseDebut leaves the pose element open, so the options and the VAT below become its
        // children; the writeEndElement after Tva closes it.
        PoseDebut(d.poseDevis);
        const TPoseLivraison &p = d.poseDevis;
        Option(QStringLiteral("livraison"), p.livraison_choix(), p.livraison_prix(),
               p.livraison_code_export());
        Option(QStringLiteral("livraison_compliquee"), p.livraison_compliquee_choix(),
               p.livraison_compliquee_prix(), p.livraison_compliquee_code_export());
        Option(QStringLiteral("livraison_autorisation"), p.livraison_autorisation_choix(),
               p.livraison_autorisation_prix(), p.livraison_autorisation_code_export());
        Option(QStringLiteral("livraison_manutention"), p.livraison_manutention_choix(),
               p.livraison_manutention_prix(), p.livraison_manutention_code_export());
        Tva(p.tva());
        m_x.writeEndElement();
        // Always written with choix true, matching the true that main passes to
        // EcrireFichierEchange.
        m_x.writeEmptyElement(QStringLiteral("cotes"));
        m_x.writeAttribute(QStringLiteral("choix"), FlagXml(true));
        m_x.writeStartElement(QStringLiteral("global"));
        Quincailleries(d.quincailleriesGlobales);
        m_x.writeEndElement();
        m_x.writeStartElement(QStringLiteral("menuiseries"));
        for (const TMenuiserie &m : d.menuiseries)
            Menuiserie(m);
        m_x.writeEndElement();
        m_x.writeEndDocument();
    }

private:
    // Opens the element without closing it; each caller adds the children and closes it.
    void PoseDebut(const TPose &pose)
    {
        m_x.writeStartElement(QStringLiteral("pose"));
        m_x.writeAttribute(QStringLiteral("id"), pose.id());
        m_x.writeAttribute(QStringLiteral("libelle"), pose.libelle());
        m_x.writeAttribute(QStringLiteral("code_export"), pose.code_export());
    }
    // An empty element takes its attributes right after writeEmptyElement, before anything else is
    // written.
    void Option(const QString &nom, bool choix, double prix, const QString &code)
    {
        m_x.writeEmptyElement(nom);
        m_x.writeAttribute(QStringLiteral("choix"), FlagXml(choix));
        m_x.writeAttribute(QStringLiteral("prix"), MontantXml(prix));
        m_x.writeAttribute(QStringLiteral("code_export"), code);
    }
    void Tva(const TTva &tva)
    {
        m_x.writeEmptyElement(QStringLiteral("tva"));
        m_x.writeAttribute(QStringLiteral("type_tva"), EntierXml(tva.type_tva()));
        m_x.writeAttribute(QStringLiteral("libelle"), tva.libelle());
        m_x.writeAttribute(QStringLiteral("valeur"), MontantXml(tva.valeur()));
    }
    // The wrapping element is written even for an empty list, as an element with no children.
    void Quincailleries(const TQuincailleries &liste)
    {
        m_x.writeStartElement(QStringLiteral("quincailleries"));
        for (const TQuincaillerie &q : liste) {
            m_x.writeEmptyElement(QStringLiteral("quincaillerie"));
            m_x.writeAttribute(QStringLiteral("id"), q.id());
            m_x.writeAttribute(QStringLiteral("libelle"), q.libelle());
            m_x.writeAttribute(QStringLiteral("libelle2"), q.libelle2());
            m_x.writeAttribute(QStringLiteral("tarif_vente"), MontantXml(q.tarif_vente()));
            m_x.writeAttribute(QStringLiteral("tarif_achat"), MontantXml(q.tarif_achat()));
            m_x.writeAttribute(QStringLiteral("nb_pieces"), MontantXml(q.nb_pieces()));
            m_x.writeAttribute(QStringLiteral("nb_pieces_ml"), MontantXml(q.nb_pieces_ml()));
            m_x.writeAttribute(QStringLiteral("quantite"), MontantXml(q.quantite()));
            m_x.writeAttribute(QStringLiteral("secable"), EntierXml(q.secable()));
            m_x.writeAttribute(QStringLiteral("code_export"), q.code_export());
        }
        m_x.writeEndElement();
    }
    // One item: its pose (opened by PoseDebut, closed after its VAT), then its properties, then
    // its tariffs, each tariff carrying its installer, VAT and hardware list.
    void Menuiserie(const TMenuiserie &m)
    {
        m_x.writeStartElement(QStringLiteral("menuiserie"));
        m_x.writeAttribute(QStringLiteral("code"), m.code());
        m_x.writeAttribute(QStringLiteral("libelle"), m.libelle());
        m_x.writeAttribute(QStringLiteral("description"), m.description());
        m_x.writeAttribute(QStringLiteral("quantite"), EntierXml(m.quantite()));
        PoseDebut(m.pose());
        Tva(m.pose().tva());
        m_x.writeEndElement();
        m_x.writeStartElement(QStringLiteral("proprietes"));
        for (const TPropriete &p : m.proprietes()) {
            m_x.writeEmptyElement(QStringLiteral("propriete"));
            m_x.writeAttribute(QStringLiteral("id"), p.id());
            m_x.writeAttribute(QStringLiteral("valeur"), p.valeur());
        }
        m_x.writeEndElement();
        m_x.writeStartElement(QStringLiteral("tarifs"));
        for (const TTarif &t : m.tarifs()) {
            // Left open so the installer, the VAT and the hardware list nest inside this tariff;
            // the writeEndElement after Quincailleries closes it.
            m_x.writeStartElement(QStringLiteral("tarif"));
            m_x.writeAttribute(QStringLiteral("id"), t.id());
            m_x.writeAttribute(QStringLiteral("libelle"), t.libelle());
            m_x.writeAttribute(QStringLiteral("prix"), MontantXml(t.prix()));
            m_x.writeAttribute(QStringLiteral("quincaillerie_incluse"),
                               FlagXml(t.quincaillerie_incluse()));
            m_x.writeAttribute(QStringLiteral("code_export"), t.code_export());
            m_x.writeEmptyElement(QStringLiteral("poseur"));
            m_x.writeAttribute(QStringLiteral("id"), t.poseur_id());
            m_x.writeAttribute(QStringLiteral("nom"), t.poseur_nom());
            m_x.writeAttribute(QStringLiteral("prix"), MontantXml(t.poseur_prix()));
            m_x.writeAttribute(QStringLiteral("siret"), t.poseur_siret());
            m_x.writeAttribute(QStringLiteral("rge"), t.poseur_rge());
            Tva(t.tva());
            Quincailleries(t.quincailleries());
            m_x.writeEndElement();
        }
        m_x.writeEndElement();
        // Closes the menuiserie element opened at the start.
        m_x.writeEndElement();
    }

    QXmlStreamWriter m_x;
};

// The writer is a temporary, so all of its output is in octets by the time they are returned.
QByteArray EcrireNu(const Devis &devis)
{
    QByteArray octets;
    EcrivainNu(&octets).Document(devis);
    return octets;
}

// What a read of a hostile document gives: its time, and the error when it was refused.
void LireHostile(const char *nom, const QByteArray &octets, const QTemporaryDir &dossier)
{
    // Every hostile document is written to the same file, overwriting the previous one.
    const QString fichier = dossier.filePath(QStringLiteral("hostile.xml"));
    EcrireFichier(fichier, octets);
    // Stays "read" when the document is accepted; otherwise it takes the error message of the
    // exception.
    QString issue = QStringLiteral("read");
    Mesurer(nom, 1, [&] {
        try {
            Lire(fichier, dossier.filePath(QStringLiteral("Xml/hostile")));
        } catch (const EPlatformError &e) {
            issue = e.message();
        }
    });
    // Any error of the bare walk is dropped: only its time is shown beside the real read's.
    Mesurer("  bare QXmlStreamReader walk", 1, [&] {
        try {
            Parcourir(fichier);
        } catch (const EPlatformError &) {
        }
    });
    // The message is cut to 150 characters to keep the report on one line.
    std::printf("    %.0f KB: %s\n", octets.size() / 1024.0, qPrintable(issue.left(150)));
}

// Runs in the child process started with --pic. "lecture" and "parcours" run their job; any other
// name, such as "rien", runs nothing, so its figure is the process's own cost. The only thing the
// child prints is the peak.
int Enfant(const QString &travail, const QString &fichier)
{
    QTemporaryDir dossier;
    if (travail == u"lecture")
        Lire(fichier, dossier.filePath(QStringLiteral("Xml/pic")));
    else if (travail == u"parcours")
        Parcourir(fichier);
    std::printf("%.1f\n", PicMemoireMo());
    return 0;
}

// Three separate processes, so no job's peak hides another's: the bare process, the bare walk and
// the real read, all on the same file.
void Memoire(const char *nom, const QString &fichier)
{
    const double rien =
        PicMemoireEnfant({QStringLiteral("--pic"), QStringLiteral("rien"), fichier});
    const double parcours =
        PicMemoireEnfant({QStringLiteral("--pic"), QStringLiteral("parcours"), fichier});
    const double lecture =
        PicMemoireEnfant({QStringLiteral("--pic"), QStringLiteral("lecture"), fichier});
    std::printf("peak memory, %s (VmHWM of a process of its own)\n", nom);
    std::printf("  %-50s %8.1f MB\n", "process alone", rien);
    std::printf("  %-50s %8.1f MB\n", "bare QXmlStreamReader walk", parcours);
    std::printf("  %-50s %8.1f MB\n", "LireFichierEchange", lecture);
}

} // namespace

int main(int argc, char **argv)
{
    // French is made the default locale before any job runs, so code formatting with the default
    // QLocale formats as in France.
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList arguments = QCoreApplication::arguments();
    // Child mode is checked first, so a child prints nothing but its peak line.
    if (arguments.size() == 4 && arguments[1] == u"--pic")
        return Enfant(arguments[2], arguments[3]);
    // Line buffering makes each figure appear as soon as its line is finished, even when the
    // output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("devis.xml"));
    const QString prefixe = dossier.filePath(QStringLiteral("Xml/bench"));
    const QByteArray octets = EchangeVolumineux();
    EcrireFichier(fichier, octets);
    // This single read gives the model that the writing and look-up comparisons use.
    Devis devis;
    TLectureEchange lecture;
    LireFichierEchange(fichier, prefixe, devis.poseDevis, devis.quincailleriesGlobales,
                       devis.menuiseries, lecture);
    std::printf("exchange file: %.2f MB, %d items, %d tariff lines\n", octets.size() / 1e6,
                devis.menuiseries.Count(), devis.menuiseries.NbTarifs());

    Comparer(
        "reading: LireFichierEchange, model freed", repetitions, [&] { Lire(fichier, prefixe); },
        "  bare QXmlStreamReader walk of the file", [&] { Parcourir(fichier); });

    const QString sortie = dossier.filePath(QStringLiteral("sortie.xml"));
    Comparer(
        "writing: EcrireFichierEchange", repetitions,
        [&] {
            EcrireFichierEchange(sortie, prefixe, devis.poseDevis, true,
                                 devis.quincailleriesGlobales, devis.menuiseries);
        },
        "  bare QXmlStreamWriter, same two files",
        [&] {
            const QByteArray nu = EcrireNu(devis);
            EcrireFichier(sortie, nu);
            EcrireFichier(prefixe + QStringLiteral(".sortie.xml"), nu);
        });
    Comparer(
        "writing in memory: Construire + EncoderDocumentSortie", repetitions,
        [&] {
            EncoderDocumentSortie(ConstruireDocumentSortie(
                devis.poseDevis, true, devis.quincailleriesGlobales, devis.menuiseries));
        },
        "  bare QXmlStreamWriter into memory", [&] { EcrireNu(devis); });
    // Compares the bytes of the last file written to sortie with the generated document. A
    // difference is reported but does not stop the run.
    if (LireFichier(sortie) != octets)
        std::printf("  !! the file written back differs from the file read\n");

    // The pricing screen's look-ups: names as the screens spell them, 500,000 in all.
    const QString noms[] = {QStringLiteral("Hauteur"), QStringLiteral("LARGEUR"),
                            QStringLiteral("Vantail"), QStringLiteral("Quantite"),
                            QStringLiteral("kestrova_libelle_code")};
    // The bare loop compares with ==, so it needs names spelled exactly as stored; ValeurDe is
    // given the mixed spellings of the screens.
    const QString nomsMajuscules[] = {QStringLiteral("HAUTEUR"), QStringLiteral("LARGEUR"),
                                      QStringLiteral("VANTAIL"), QStringLiteral("QUANTITE"),
                                      QStringLiteral("KESTROVA_LIBELLE_CODE")};
    // 50 turns × 2,000 items × 5 names gives the 500,000 look-ups of the label.
    constexpr int tours = 50;
    qsizetype total = 0;
    Comparer(
        "look-ups: 500,000 ValeurDe", repetitions,
        [&] {
            for (int tour = 0; tour < tours; ++tour)
                for (const TMenuiserie &m : devis.menuiseries)
                    for (const QString &nom : noms)
                        total += m.proprietes().ValeurDe(nom).size();
        },
        "  bare loop, names already upper-cased",
        [&] {
            // Stops at the first property with that name, so each look-up costs at most one pass
            // over the item's properties.
            for (int tour = 0; tour < tours; ++tour)
                for (const TMenuiserie &m : devis.menuiseries)
                    for (const QString &nom : nomsMajuscules)
                        for (const TPropriete &p : m.proprietes())
                            if (p.id() == nom) {
                                total += p.valeur().size();
                                break;
                            }
        });

    // The peak memory of a read of the same 5 MB file, measured in child processes.
    Memoire("reading the 5 MB file", fichier);

    std::printf("hostile documents\n");
    // Deep nesting and many attributes go through LireHostile, which reports either the read's
    // time or the error that refused the document.
    LireHostile("20,000 nested elements", EchangeImbrique(20000), dossier);
    LireHostile("one element with 10,000 attributes", EchangeAttributsNombreux(10000), dossier);
    // 100,000 nested elements are only tried when asked on the command line.
    if (arguments.contains(QStringLiteral("--grand-imbrication")))
        LireHostile("100,000 nested elements", EchangeImbrique(100000), dossier);
    if (arguments.contains(QStringLiteral("--grand-devis"))) {
        const QString grandFichier = dossier.filePath(QStringLiteral("grand.xml"));
        // About 42 MB, which is why it is read once and only on request.
        const QByteArray grandDevis = EchangeHote(100000);
        EcrireFichier(grandFichier, grandDevis);
        std::printf("host's quote of 100,000 items: %.1f MB\n", grandDevis.size() / 1e6);
        Comparer(
            "  LireFichierEchange", 1, [&] { Lire(grandFichier, prefixe); },
            "  bare QXmlStreamReader walk", [&] { Parcourir(grandFichier); });
        Memoire("reading the quote of 100,000 items", grandFichier);
    }
    // total gathers every look-up's result; a run where no look-up found anything exits with 1.
    return total > 0 ? 0 : 1;
}
