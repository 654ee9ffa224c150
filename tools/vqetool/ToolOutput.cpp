/*
 * Writes UTF-8 text to stdout or stderr and flushes after each write; the line writers first turn
 * line breaks into spaces, so each message is one line ending in a newline.
 */
#include "Commands.h"
#include <cstdio>

namespace {
QByteArray oneLine(const QString &text)
{
    QString line = text;
    // A space before a break is folded first, so "a \r\nb" becomes "a b" with one space, not two.
    line.replace(QStringLiteral(" \r\n"), QStringLiteral(" "))
        .replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toUtf8() + '\n';
}
} // namespace

void writeOut(const QByteArray &utf8)
{
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
}

void writeErrorText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
    std::fflush(stderr);
}

void writeErrorLine(const QString &text)
{
    writeErrorText(QString::fromUtf8(oneLine(text)));
}

void writeLine(const QString &text)
{
    writeOut(oneLine(text));
}
