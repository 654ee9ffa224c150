#pragma once
// Builds list files byte by byte, independently of the store's writer, so tests
// can make valid files and damage them in one line each:
//   TListFileBuilder().Version(1).Question("2+2?", "4|5", picture).Build()
#include <QByteArray>
#include <QFile>
#include <QList>

class TListFileBuilder
{
public:
    static constexpr int IndexPosField = 326;
    static constexpr int RecordsStart = 330;

    TListFileBuilder &Version(int v)
    {
        FVersion = v;
        return *this;
    }
    TListFileBuilder &Info(const QByteArray &name, const QByteArray &comment)
    {
        FName = name;
        FComment = comment;
        return *this;
    }
    // A question with the standard picture (flag 1), or with its own BMP image (flag 0).
    TListFileBuilder &Question(const QByteArray &text, const QByteArray &answers, const QByteArray &bmp = {})
    {
        FQuestions.append({text, answers, bmp});
        return *this;
    }

    QByteArray Build() const
    {
        QByteArray file;
        file.append(char(22));
        file.append("Lorvat Velmo Edit File");
        file.append(char(FVersion));
        file.append(char(FName.size()));
        file.append(FName.leftJustified(50, '\0'));
        file.append(char(FComment.size()));
        file.append(FComment.leftJustified(250, '\0'));
        file.append(4, '\0');
        QByteArray index;
        for (const TQ &q : FQuestions) {
            AppendLE32(index, quint32(file.size()));
            AppendLE32(index, quint32(q.Text.size()));
            AppendLE32(index, quint32(q.Answers.size()));
            file.append(q.Text);
            file.append(q.Answers);
            file.append(q.Bmp.isEmpty() ? char(1) : char(0));
            file.append(q.Bmp);
        }
        SetLE32(file, IndexPosField, quint32(file.size()));
        return file + index;
    }

    // Helpers for damaging a built file.
    static quint32 LE32(const QByteArray &b, qsizetype pos)
    {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | quint8(b[pos + i]);
        return v;
    }
    static void SetLE32(QByteArray &b, qsizetype pos, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b[pos + i] = char(v >> (8 * i));
    }
    static void AppendLE32(QByteArray &b, quint32 v)
    {
        b.append(4, '\0');
        SetLE32(b, b.size() - 4, v);
    }
    static qsizetype IndexPos(const QByteArray &file) { return LE32(file, IndexPosField); }
    static qsizetype EntryPos(const QByteArray &file, int n) { return IndexPos(file) + 12 * n; }
    static qsizetype RecordPos(const QByteArray &file, int n) { return LE32(file, EntryPos(file, n)); }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    static QByteArray ReadFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    struct TQ
    {
        QByteArray Text, Answers, Bmp;
    };
    int FVersion = 2;
    QByteArray FName = "List";
    QByteArray FComment;
    QList<TQ> FQuestions;
};
