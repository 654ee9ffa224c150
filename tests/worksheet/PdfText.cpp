/*
 * Helpers for the worksheet tests, all built on runTool: it starts a program with the system
 * environment minus QT_QPA_PLATFORM, waits up to a minute and returns its exit code and both
 * output streams as a Run. vqetool runs the tool under test; pdfPages and pdfWords run pdftotext
 * with output to stdout and parse it, the first into page texts split at form feeds, the second
 * into pages with their sizes and each word's box.
 */
#include "PdfText.h"
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

Run runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // vqetool picks its own
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

Run vqetool(const QStringList &args)
{
    // VQETOOL is a path fixed when the tests are built.
    return runTool(QStringLiteral(VQETOOL), args);
}

QStringList pdfPages(const QString &pdf)
{
    // The output name `-` makes pdftotext write to stdout, which runTool reads.
    const Run run = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                       QStringLiteral("-")});
    // A failed run gives no pages, so callers see an empty list rather than garbage.
    if (run.status != 0)
        return {};
    // pdftotext ends every page with a form feed, so "a\fb\f" splits into "a", "b" and a blank
    // tail that is dropped, giving 2 pages.
    QStringList pages = QString::fromUtf8(run.out).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList linesOf(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

QList<PdfPage> pdfWords(const QString &pdf)
{
    const Run run = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                       QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    for (const QString &line : QString::fromUtf8(run.out).split(QLatin1Char('\n'))) {
        // A page tag opens a new page; a word tag joins the last page opened, and words before any
        // page are skipped.
        if (const QRegularExpressionMatch m = page.match(line); m.hasMatch()) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (const QRegularExpressionMatch w = word.match(line); w.hasMatch() && !pages.isEmpty()) {
            // xMin/yMin is the top-left corner and xMax/yMax the bottom-right, so the two points
            // span the word's rectangle.
            const QPointF from(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF to(w.captured(3).toDouble(), w.captured(4).toDouble());
            pages.last().words.append({w.captured(5), QRectF(from, to)});
        }
    }
    return pages;
}
