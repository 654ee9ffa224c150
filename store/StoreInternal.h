#pragma once
// Helpers shared by the store's own units; not part of its public interface.
#include "store/BmpImage.h"
#include "store/ListStore.h"
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <limits>

namespace store {

// Little-endian fields of the list file and of BMP images.
inline quint32 readLE32(QByteArrayView bytes, qsizetype pos)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data()) + pos;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

inline qint32 readSLE32(QByteArrayView bytes, qsizetype pos)
{
    return qint32(readLE32(bytes, pos));
}

inline quint16 readLE16(QByteArrayView bytes, qsizetype pos)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data()) + pos;
    return quint16(p[0] | p[1] << 8);
}

inline void appendLE32(QByteArray &bytes, quint32 value)
{
    const char b[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    bytes.append(b, 4);
}

inline void appendLE16(QByteArray &bytes, quint16 value)
{
    const char b[2] = {char(value), char(value >> 8)};
    bytes.append(b, 2);
}

inline void writeLE32(QByteArray &bytes, qsizetype pos, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = char(value >> (8 * i));
}

// The bare file name of a path: everything after the last separator.
QString extractFileName(const QString &path);

// The folder part of a path: everything up to and including the last separator.
QString extractFilePath(const QString &path);

// The extension of a path's file name, from its last dot, dot included; empty without a dot.
QString extractFileExt(const QString &path);

// True for a name that can stand on a line of the registry file and name a file of
// the data folder: it has a Windows-1251 form, no separator, no control character,
// and is neither "." nor "..".
bool isRegistrableName(const QString &name);

// The registry file of a folder that ends with a separator.
inline QString registryFileOf(const QString &folder)
{
    return folder + QLatin1String(FileListName);
}

// The lines of a registry file's bytes: split at LF, one CR before it dropped;
// a last line without line end counts when it is not empty.
QList<QByteArray> registryLines(const QByteArray &bytes);

// The editor reads a list whole, up to this size; offsets in a list file are
// 32-bit besides. A list that could not be read back is never written.
inline constexpr qint64 MaxListFileSize = std::min<qint64>(qint64(1) << 30, std::numeric_limits<qint32>::max());

// Marks a list file's bytes in memory as upgradeFile marks the file on disk.
void upgradeListImage(QByteArray &image);

// Registry files are small; a bigger one is refused before it is read.
inline constexpr qint64 MaxRegistryFileSize = qint64(16) << 20;

} // namespace store
