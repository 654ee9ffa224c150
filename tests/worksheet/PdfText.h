#pragma once
// Running vqetool and reading its PDF back as text (pdftotext of poppler-utils),
// the way a teacher's printer gets it.
#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Whether pdftotext is there to read PDF files back.
bool havePdfToText();
inline constexpr char PdfToTextMissing[] = "pdftotext is missing: scripts/setup.sh installs poppler-utils";

Run runTool(const QString &program, const QStringList &args);
Run vqetool(const QStringList &args);

// The PDF's text, page by page.
QStringList pdfPages(const QString &pdf);

// The lines of a page that hold something, trimmed.
QStringList linesOf(const QString &page);

// One word of a page where pdftotext finds it, in points from the top left.
struct PdfWord
{
    QString text;
    QRectF box;
};

struct PdfPage
{
    QSizeF size;
    QList<PdfWord> words;
};

// The words of every page with their places (pdftotext -bbox).
QList<PdfPage> pdfWords(const QString &pdf);
