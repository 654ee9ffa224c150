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

void WriteErrorLine(const QString &text)
{
    const QByteArray line = OneLine(text);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void WriteLine(const QString &text)
{
    WriteOut(OneLine(text));
}
