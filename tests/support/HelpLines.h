#pragma once
// The help windows' original lines, kept as test data, and how to find them among
// the lines a help window shows today.
#include <QFile>
#include <QStringList>

namespace helplines {

// The lines of tests/data/help/<name>, one a line (UTF-8, trailing spaces kept).
inline QStringList original(const QString &name)
{
    QFile file(QStringLiteral(VELMO_TEST_DATA_DIR "/help/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast(); // what follows the last line break
    return lines;
}

// Where block stands in lines as consecutive lines, looking from `from` on; -1 when nowhere.
inline qsizetype blockAt(const QStringList &lines, const QStringList &block, qsizetype from)
{
    for (qsizetype i = from; i + block.size() <= lines.size(); ++i)
        if (lines.mid(i, block.size()) == block)
            return i;
    return -1;
}

// The lines of a help beyond the original ones, whose key list begins at line
// keysAt of the original and may stand later in lines; all of lines when the
// original key list is not found.
inline QStringList beyondOriginal(const QStringList &lines, const QStringList &original, qsizetype keysAt)
{
    const qsizetype keys = blockAt(lines, original.mid(keysAt), keysAt);
    if (keys < 0)
        return lines;
    return lines.mid(keysAt, keys - keysAt) + lines.mid(keys + original.size() - keysAt);
}

} // namespace helplines
