#pragma once

#include "pricing/DocumentsDevis.h"

#include <QDate>
#include <QPageLayout>
#include <QString>
#include <QVector>

class QPagedPaintDevice;

// The printed documents on pages, in a PDF file or on a printer, without a window.

// Every document's pages: A4 portrait, 15 mm margins.
QPageLayout MiseEnPageDocuments();

// Lays the documents out on the device's pages as its page layout sets them, one after the other,
// each from a new page: at the top of each of its pages the logo (CheminLogo; left out when it
// cannot be read), its title and its header lines; at the bottom its name, the date it was
// printed and its page number within it ("Page 1 / 3"). Raises EFileError, naming destination,
// when the device cannot be painted on.
void ImprimerDocuments(const QVector<TDocumentDevis> &documents, QPagedPaintDevice &appareil,
                       const QString &destination, const QDate &date = QDate::currentDate());

// The documents in one PDF file, replaced only once written whole. Raises EFileError when it
// cannot be written.
void EnregistrerPdf(const QVector<TDocumentDevis> &documents, const QString &chemin,
                    const QDate &date = QDate::currentDate());

// A file name for a document: its name with the characters a file name cannot hold replaced,
// and ".pdf".
QString NomFichierPdf(const QString &nom);
