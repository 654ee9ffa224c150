// vqetool check FILE...: every problem of each file, one line each.
#include "Commands.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "store/VEdUtils.h"
#include <QFile>

namespace {

constexpr int CommentLengthOffset = ListInfoOffset + 1 + MaxListNameLength;

quint32 LE32(const QByteArray &b, qsizetype pos)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | quint8(b[pos + i]);
    return v;
}

// The fixed part of the file: the description's length bytes and the index position.
QByteArray FixedPart(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(EmptyListFileSize);
}

// The problems of one file; empty when it is sound.
QStringList Problems(const QString &path)
{
    QStringList problems;
    TMessageRecorder warnings;
    try {
        if (!CheckFileFormat(path))
            return warnings.Texts();
        TListInfo info;
        ReadListInfo(path, info);
        const QByteArray fixed = FixedPart(path);
        if (quint8(fixed[ListInfoOffset]) > MaxListNameLength)
            problems.append(DamagedFileMessage(path, QStringLiteral("длина имени списка больше %1").arg(MaxListNameLength)));
        if (quint8(fixed[CommentLengthOffset]) > MaxListCommentLength)
            problems.append(
                DamagedFileMessage(path, QStringLiteral("длина комментария больше %1").arg(MaxListCommentLength)));

        const int count = GetQuestionCountOf(path);
        const qint64 indexLength = QFile(path).size() - LE32(fixed, IndexPosOffset);
        if (indexLength % IndexEntrySize != 0)
            problems.append(DamagedFileMessage(path, QStringLiteral("оглавление обрывается посреди записи")));
        // Each question on its own, so one bad record does not hide the next.
        for (int n = 0; n < count; ++n) {
            try {
                TVQuery q;
                ReadQuestionFrom(path, n, q);
            } catch (const EVelmoError &e) {
                problems.append(e.Message());
            }
        }
        // Sound questions one by one, yet the list may still be refused as a whole
        // (index entries sharing records); check says what the editor would meet.
        if (problems.isEmpty()) {
            TVQLst all;
            LoadQuestionsFrom(path, all);
        }
    } catch (const EVelmoError &e) {
        problems.append(e.Message());
    }
    return problems;
}

} // namespace

int RunCheck(const QStringList &args)
{
    if (args.isEmpty()) {
        WriteErrorLine(QStringLiteral("usage: vqetool check FILE..."));
        return UsageExitStatus;
    }
    bool sound = true;
    for (const QString &path : args) {
        const QStringList problems = Problems(path);
        for (const QString &p : problems)
            WriteLine(p);
        sound = sound && problems.isEmpty();
    }
    return sound ? 0 : FailureExitStatus;
}
