/*
 * Splits paths at PathDelim and reads the registry file's lines, for the store's own units; a dot
 * in a folder name is never taken for an extension.
 */
#include "store/StoreInternal.h"
#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/VelmoError.h"

namespace store {

QString extractFileName(const QString &path)
{
    // Without a separator lastIndexOf gives -1, so the whole path is the name; a path ending in a
    // separator gives an empty name.
    return path.mid(path.lastIndexOf(PathDelim) + 1);
}

QString extractFilePath(const QString &path)
{
    return path.left(path.lastIndexOf(PathDelim) + 1);
}

QString extractFileExt(const QString &path)
{
    const QString name = extractFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool isRegistrableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    return hasCp1251Form(name);
}

QList<QByteArray> registryLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // Empty bytes split into one empty line, which this drops, so an empty registry has no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line, not a line of its own
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace store
