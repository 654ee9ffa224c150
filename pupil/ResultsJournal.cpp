#include "pupil/ResultsJournal.h"
#include "platform/VelmoError.h"
#include "pupil/PupilSettings.h"
#include "platform/SafeFile.h"
#include "store/JournalCsv.h"
#include <QDir>
#include <QFile>

namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray RowEnd = QByteArrayLiteral("\r\n");
// How far back from the end a torn row's start is looked for: far more than the
// rows of one task can take.
constexpr qint64 TornTailLimit = 1024 * 1024;

QString endText(PlayedTask::End end)
{
    switch (end) {
    case PlayedTask::End::Won:
        return QStringLiteral("победа");
    case PlayedTask::End::Lost:
        return QStringLiteral("поражение");
    case PlayedTask::End::Finished:
        return QStringLiteral("завершено");
    case PlayedTask::End::Cancelled:
        break;
    }
    return QStringLiteral("прервано");
}

QString journalError(const QString &path)
{
    return QStringLiteral("Невозможно записать журнал результатов %1.").arg(QDir::toNativeSeparators(path));
}

// Where the complete rows of a file of Size bytes end: after its last CRLF, found in
// Tail, the file's last bytes. -1 when Tail holds no CRLF.
qint64 completeRowsEnd(qint64 size, const QByteArray &tail)
{
    const qsizetype end = tail.lastIndexOf(RowEnd);
    return end < 0 ? -1 : size - tail.size() + end + RowEnd.size();
}

// The header of the journals written before the task's time, the right answer and
// the place in the task were recorded.
QByteArray oldHeaderLine()
{
    return ByteOrderMark + JournalHeader().mid(0, OldJournalFieldCount).join(u';').toUtf8() + RowEnd;
}

bool startsWithOldHeader(QFile &file)
{
    const QByteArray old = oldHeaderLine();
    return file.seek(0) && file.read(old.size()) == old;
}

// Rewrites the journal's first Size bytes under the present header, with Rows after
// them, replacing the file whole. A journal too long to be held is left as it is
// and the rows are appended.
void renewHeader(const QString &path, qint64 size, const QByteArray &rows)
{
    QByteArray bytes;
    if (size <= MaxJournalRead)
        bytes = ReadWholeFile(path, MaxJournalRead);
    if (bytes.size() < size) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(rows) != rows.size() || !file.flush())
            throw EVelmoError(journalError(path));
        return;
    }
    bytes.truncate(size);
    bytes.replace(0, oldHeaderLine().size(), ByteOrderMark + journalHeaderLine());
    if (!TrySafeReplaceFile(path, bytes + rows))
        throw EVelmoError(journalError(path));
}

} // namespace

QByteArray journalField(const QString &value)
{
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const bool quoted = text.contains(u';') || text.contains(u'"') || text.contains(u'\n')
                        || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quoted)
        return text.toUtf8();
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return '"' + text.toUtf8() + '"';
}

QByteArray journalHeaderLine()
{
    return JournalHeader().join(u';').toUtf8() + RowEnd;
}

QByteArray journalRows(const PlayedTask &task)
{
    const QList<QByteArray> taskFields = {
        journalField(task.started.toString(QStringLiteral("dd.MM.yyyy"))),
        journalField(task.started.toString(QStringLiteral("HH:mm:ss"))),
        journalField(task.pupil),
        journalField(task.listName),
        journalField(task.fileName),
    };
    const QByteArray end = journalField(endText(task.end));
    const QByteArray time = journalField(task.time);
    QByteArray rows;
    for (const PlayedQuestion &row : task.rows) {
        QList<QByteArray> fields = taskFields;
        fields << QByteArray::number(row.number) << journalField(row.question) << journalField(row.answer)
               << journalField(JournalVerdictText(row.result)) << QByteArray::number(row.seconds) << end << time
               << journalField(row.rightAnswer) << QByteArray::number(row.place);
        rows += fields.join(';') + RowEnd;
    }
    return rows;
}

void appendToJournal(const QString &path, const PlayedTask &task)
{
    if (task.rows.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        throw EVelmoError(journalError(path));
    qint64 size = file.size();
    QByteArray block;
    if (size > 0) {
        const qint64 tailSize = std::min(size, TornTailLimit);
        QByteArray tail;
        if (!file.seek(size - tailSize) || (tail = file.read(tailSize)).size() != tailSize)
            throw EVelmoError(journalError(path));
        if (!tail.endsWith(RowEnd)) {
            // A row torn by an earlier failure is dropped, so that the new rows start
            // a line; a tail too long to be one of ours is kept and ended instead.
            const qint64 complete = completeRowsEnd(size, tail);
            if (complete < 0 && size > TornTailLimit) {
                block = RowEnd;
            } else {
                size = std::max<qint64>(complete, 0);
                if (!file.resize(size))
                    throw EVelmoError(journalError(path));
            }
        }
    }
    if (size == 0)
        block = ByteOrderMark + journalHeaderLine();
    else if (startsWithOldHeader(file)) {
        // Labels for the fields that the new rows add; the rows written before stay.
        file.close();
        renewHeader(path, size, block + journalRows(task));
        return;
    }
    block += journalRows(task);
    if (file.write(block) != block.size() || !file.flush())
        throw EVelmoError(journalError(path));
}
