// Appending a task's rows to the results journal: the header of a new file, a torn
// last row cut away, and an older journal's header renewed.
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include <QDir>
#include <QFile>

namespace {

const QByteArray RowEnd = QByteArrayLiteral("\r\n");
// How far back from the end a torn row's start is looked for: far more than the
// rows of one task can take.
constexpr qint64 TornTailLimit = 1024 * 1024;

QString journalError(const QString &path)
{
    return QStringLiteral("Невозможно записать журнал результатов %1.").arg(QDir::toNativeSeparators(path));
}

// Where the complete rows of a file of size bytes end: after its last CRLF, found in
// tail, the file's last bytes. -1 when tail holds no CRLF.
qint64 completeRowsEnd(qint64 size, const QByteArray &tail)
{
    const qsizetype end = tail.lastIndexOf(RowEnd);
    return end < 0 ? -1 : size - tail.size() + end + RowEnd.size();
}

// The start of a journal: the byte-order mark and the header line.
QByteArray journalStart()
{
    return csvTable({journalHeader()});
}

// The start of the journals written before the task's time, the right answer and
// the place in the task were recorded.
QByteArray oldJournalStart()
{
    return csvTable({journalHeader().mid(0, OldJournalFieldCount)});
}

bool startsWithOldHeader(QFile &file)
{
    const QByteArray old = oldJournalStart();
    return file.seek(0) && file.read(old.size()) == old;
}

// Rewrites the journal's first size bytes under the present header, with rows after
// them, replacing the file whole. A journal too long to be held is left as it is
// and the rows are appended.
void renewHeader(const QString &path, qint64 size, const QByteArray &rows)
{
    QByteArray bytes;
    if (size <= MaxJournalRead)
        bytes = readWholeFile(path, MaxJournalRead);
    if (bytes.size() < size) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(rows) != rows.size() || !file.flush())
            throw VelmoError(journalError(path));
        return;
    }
    bytes.truncate(size);
    bytes.replace(0, oldJournalStart().size(), journalStart());
    if (!trySafeReplaceFile(path, bytes + rows))
        throw VelmoError(journalError(path));
}

} // namespace

void appendToJournal(const QString &path, const QList<JournalRow> &rows)
{
    if (rows.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        throw VelmoError(journalError(path));
    qint64 size = file.size();
    QByteArray block;
    if (size > 0) {
        const qint64 tailSize = std::min(size, TornTailLimit);
        QByteArray tail;
        if (!file.seek(size - tailSize) || (tail = file.read(tailSize)).size() != tailSize)
            throw VelmoError(journalError(path));
        if (!tail.endsWith(RowEnd)) {
            // A row torn by an earlier failure is dropped, so that the new rows start
            // a line; a tail too long to be one of ours is kept and ended instead.
            const qint64 complete = completeRowsEnd(size, tail);
            if (complete < 0 && size > TornTailLimit) {
                block = RowEnd;
            } else {
                size = std::max<qint64>(complete, 0);
                if (!file.resize(size))
                    throw VelmoError(journalError(path));
            }
        }
    }
    if (size == 0)
        block = journalStart();
    else if (startsWithOldHeader(file)) {
        // Labels for the fields that the new rows add; the rows written before stay.
        file.close();
        renewHeader(path, size, block + journalRows(rows));
        return;
    }
    block += journalRows(rows);
    if (file.write(block) != block.size() || !file.flush())
        throw VelmoError(journalError(path));
}
