/*
 * Builds list-file bytes in memory: a fixed header, then the question records, then an index at
 * the end. Static helpers read and patch little-endian fields in those bytes and move them to and
 * from disk. The setters store the version, name, comment and questions, and build() lays the
 * questions out in the order they were added. The position helpers follow the header's index
 * offset to find any entry or record, so a test can change one field after building.
 */
#pragma once
// Builds list files byte by byte, independently of the store's writer, so tests
// can make valid files and damage them in one line each:
//   ListFileBuilder().Version(1).Question("2+2?", "4|5", picture).Build()
#include <QByteArray>
#include <QFile>
#include <QList>

class ListFileBuilder
{
public:
    // Bytes before this field are 1 + 22 for the signature, 1 for the version, 1 + 50 for the name
    // and 1 + 250 for the comment, 326 in all. The four bytes here hold the index's offset, so the
    // first record starts at 330.
    static constexpr int IndexPosField = 326;
    static constexpr int RecordsStart = 330;

    ListFileBuilder &version(int v)
    {
        m_version = v;
        return *this;
    }
    ListFileBuilder &info(const QByteArray &name, const QByteArray &comment)
    {
        m_name = name;
        m_comment = comment;
        return *this;
    }
    // A question with the standard picture (flag 1), or with its own BMP image (flag 0).
    ListFileBuilder &question(const QByteArray &text, const QByteArray &answers, const QByteArray &bmp = {})
    {
        m_questions.append({text, answers, bmp});
        return *this;
    }

    QByteArray build() const
    {
        QByteArray file;
        // This length byte matches the 22 characters of the signature that follows it.
        file.append(char(22));
        file.append("Lorvat Velmo Edit File");
        file.append(char(m_version));
        file.append(char(m_name.size()));
        file.append(m_name.leftJustified(50, '\0'));
        file.append(char(m_comment.size()));
        file.append(m_comment.leftJustified(250, '\0'));
        file.append(4, '\0');
        QByteArray index;
        for (const TQ &q : m_questions) {
            // Each 12-byte index entry holds the record's offset, its text length and its answers
            // length. The offset is taken before the record is appended, so it points at the
            // record's first byte.
            appendLE32(index, quint32(file.size()));
            appendLE32(index, quint32(q.text.size()));
            appendLE32(index, quint32(q.answers.size()));
            file.append(q.text);
            file.append(q.answers);
            file.append(q.bmp.isEmpty() ? char(1) : char(0));
            file.append(q.bmp);
        }
        // The index offset is patched in last, because it is only known once every record has been
        // appended.
        setLE32(file, IndexPosField, quint32(file.size()));
        return file + index;
    }

    // Helpers for damaging a built file.
    static quint32 LE32(const QByteArray &b, qsizetype pos)
    {
        quint32 v = 0;
        // The value is built from the highest byte down, so bytes 4A 01 00 00 give 0x014A = 330.
        for (int i = 3; i >= 0; --i)
            v = v << 8 | quint8(b[pos + i]);
        return v;
    }
    static void setLE32(QByteArray &b, qsizetype pos, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b[pos + i] = char(v >> (8 * i));
    }
    static void appendLE32(QByteArray &b, quint32 v)
    {
        b.append(4, '\0');
        setLE32(b, b.size() - 4, v);
    }
    static qsizetype indexPos(const QByteArray &file) { return LE32(file, IndexPosField); }
    static qsizetype entryPos(const QByteArray &file, int n) { return indexPos(file) + 12 * n; }
    static qsizetype recordPos(const QByteArray &file, int n) { return LE32(file, entryPos(file, n)); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    struct TQ
    {
        QByteArray text, answers, bmp;
    };
    int m_version = 2;
    QByteArray m_name = "List";
    QByteArray m_comment;
    QList<TQ> m_questions;
};
