#include "pricing/ImpressionDocuments.h"

#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <memory>

QPageLayout MiseEnPageDocuments()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

namespace {
// Lengths of the documents' formats are in pixels of a 96 dpi screen, which the layout scales to
// the device's resolution.
constexpr double PixelsParMillimetre = 96 / 25.4;

// A document laid out for the device, then let go of it: the device does not outlive the
// printing, the document may.
class TMiseEnPage {
public:
    TMiseEnPage(QTextDocument &document, QPaintDevice &appareil)
        : m_document(document)
    {
        m_document.documentLayout()->setPaintDevice(&appareil);
    }
    ~TMiseEnPage()
    {
        m_document.setPageSize(QSizeF());
        m_document.documentLayout()->setPaintDevice(nullptr);
    }
    TMiseEnPage(const TMiseEnPage &) = delete;
    TMiseEnPage &operator=(const TMiseEnPage &) = delete;

private:
    QTextDocument &m_document;
};

// The tables to keep whole that a page's end would cut while they fit on a page start the next
// page instead, one after the other as the layout moves them.
void GarderEnsemble(QTextDocument &corps, qreal hauteurPage)
{
    // From where they are without a break of ours: the pages may be another size than last time.
    for (QTextFrame *cadre : corps.rootFrame()->childFrames()) {
        QTextFrameFormat format = cadre->frameFormat();
        if (format.boolProperty(ProprieteGarderEnsemble) &&
            format.pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            cadre->setFrameFormat(format);
        }
    }
    for (QTextFrame *cadre : corps.rootFrame()->childFrames()) {
        QTextFrameFormat format = cadre->frameFormat();
        if (!format.boolProperty(ProprieteGarderEnsemble))
            continue;
        const QRectF zone = corps.documentLayout()->frameBoundingRect(cadre);
        const bool coupee = int(zone.top() / hauteurPage) != int(zone.bottom() / hauteurPage);
        if (coupee && zone.height() < hauteurPage) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cadre->setFrameFormat(format);
        }
    }
}

// The top of every page of a document: the logo on the left, the title and the header lines on
// the right.
std::unique_ptr<QTextDocument> Entete(const TDocumentDevis &document, const QImage &logo)
{
    auto entete = std::make_unique<QTextDocument>();
    entete->setDocumentMargin(0);
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>");
    if (!logo.isNull()) {
        const QUrl adresse(QStringLiteral("orvane:logo"));
        entete->addResource(QTextDocument::ImageResource, adresse, logo);
        // 16 mm high, at most 60 mm wide.
        const double hauteur = 16 * PixelsParMillimetre;
        const double largeur =
            std::min(60 * PixelsParMillimetre, hauteur * logo.width() / logo.height());
        html += QStringLiteral("<td valign=\"middle\"><img src=\"%1\" width=\"%2\" height=\"%3\"/>"
                               "</td>")
                    .arg(adresse.toString())
                    .arg(qRound(largeur))
                    .arg(qRound(largeur * logo.height() / logo.width()));
    }
    html += QStringLiteral("<td align=\"right\" valign=\"middle\">"
                           "<p style=\"font-size: 15pt; font-weight: bold; margin: 0px\">%1</p>")
                .arg(document.titre.toHtmlEscaped());
    for (int i = 0; i < document.entete.size(); ++i)
        html += QStringLiteral("<p style=\"font-size: 10pt; margin: 0px;%1\">%2</p>")
                    .arg(i == 0 ? QStringLiteral(" font-weight: bold") : QString(),
                         document.entete.at(i).toHtmlEscaped());
    html += QStringLiteral("</td></tr></table>");
    entete->setHtml(html);
    return entete;
}
} // namespace

void ImprimerDocuments(const QVector<TDocumentDevis> &documents, QPagedPaintDevice &appareil,
                       const QString &destination, const QDate &date)
{
    const QImage logo(CheminLogo());
    QPainter peintre;
    if (!peintre.begin(&appareil))
        throw EFileError(QStringLiteral("Impossible d'imprimer vers %1").arg(destination));

    const qreal largeur = appareil.width();
    const qreal hauteur = appareil.height();
    const qreal mm = appareil.logicalDpiY() / 25.4;
    QFont police = QGuiApplication::font();
    police.setPointSizeF(8);
    const QFontMetricsF mesures(police, &appareil);
    const qreal hauteurPied = mesures.height();
    const QString imprime =
        QStringLiteral(" – imprimé le %1").arg(date.toString(QStringLiteral("dd/MM/yyyy")));

    bool premierePage = true;
    for (const TDocumentDevis &document : documents) {
        const std::unique_ptr<QTextDocument> entete = Entete(document, logo);
        const TMiseEnPage miseEnPageEntete(*entete, appareil);
        entete->setTextWidth(largeur);
        const qreal hauteurEntete = entete->size().height();
        // The header, a rule 3 mm under it, the body 3 mm under the rule, the footer at the
        // bottom 4 mm under the body.
        const qreal hautCorps = hauteurEntete + 6 * mm;
        const qreal hauteurCorps = hauteur - hautCorps - hauteurPied - 4 * mm;

        QTextDocument &corps = *document.corps;
        const TMiseEnPage miseEnPageCorps(corps, appareil);
        corps.setPageSize(QSizeF(largeur, hauteurCorps));
        GarderEnsemble(corps, hauteurCorps);
        const int pages = corps.pageCount();
        for (int page = 0; page < pages; ++page) {
            if (!premierePage && !appareil.newPage())
                throw EFileError(QStringLiteral("Impossible d'imprimer vers %1").arg(destination));
            premierePage = false;

            entete->drawContents(&peintre);
            peintre.save();
            peintre.setPen(QPen(QColor(128, 128, 128), 0.3 * mm));
            peintre.drawLine(QPointF(0, hauteurEntete + 3 * mm),
                             QPointF(largeur, hauteurEntete + 3 * mm));
            peintre.restore();

            peintre.save();
            peintre.translate(0, hautCorps - page * hauteurCorps);
            corps.drawContents(&peintre, QRectF(0, page * hauteurCorps, largeur, hauteurCorps));
            peintre.restore();

            const QString numero = QStringLiteral("Page %1 / %2").arg(page + 1).arg(pages);
            const QRectF pied(0, hauteur - hauteurPied, largeur, hauteurPied);
            peintre.setFont(police);
            peintre.setPen(Qt::black);
            peintre.drawText(pied, Qt::AlignRight | Qt::AlignVCenter, numero);
            const qreal place = largeur - mesures.horizontalAdvance(numero) - 5 * mm;
            peintre.drawText(
                pied, Qt::AlignLeft | Qt::AlignVCenter,
                mesures.elidedText(document.nomFichier + imprime, Qt::ElideMiddle, place));
        }
    }
    if (!peintre.end())
        throw EFileError(QStringLiteral("Impossible d'imprimer vers %1").arg(destination));
}

void EnregistrerPdf(const QVector<TDocumentDevis> &documents, const QString &chemin,
                    const QDate &date)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&tampon);
        pdf.setPageLayout(MiseEnPageDocuments());
        pdf.setCreator(QStringLiteral("Orvane"));
        if (documents.size() == 1)
            pdf.setTitle(documents.constFirst().nomFichier);
        ImprimerDocuments(documents, pdf, chemin, date);
    }
    EcrireFichier(chemin, tampon.data());
}

QString NomFichierPdf(const QString &nom)
{
    QString fichier = nom;
    // Forbidden on Windows, or a folder's separator here.
    for (const QChar interdit : QStringLiteral("\\/:*?\"<>|"))
        fichier.replace(interdit, u'-');
    for (QChar &c : fichier)
        if (c.unicode() < 0x20)
            c = u' ';
    fichier = fichier.simplified();
    // Windows drops a trailing dot or blank of a name.
    while (fichier.endsWith(u'.'))
        fichier.chop(1);
    return fichier + QStringLiteral(".pdf");
}
