#include "Commands.h"
#include <cstdio>

namespace {
QByteArray OneLine(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral(" \r\n"), QStringLiteral(" "))
        .replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toUtf8() + '\n';
}
} // namespace

void WriteOut(const QByteArray &utf8)
{
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
}

void WriteErrorText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
    std::fflush(stderr);
}

void WriteErrorLine(const QString &text)
{
    WriteErrorText(QString::fromUtf8(OneLine(text)));
}

void WriteLine(const QString &text)
{
    WriteOut(OneLine(text));
}
