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

QString EndText(PlayedTask::End end)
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

QString ResultText(PlayedQuestion::Result result)
{
    switch (result) {
    case PlayedQuestion::Result::Right:
        return QStringLiteral("да");
    case PlayedQuestion::Result::Wrong:
        return QStringLiteral("нет");
    case PlayedQuestion::Result::NotAnswered:
        break;
    }
    return QString();
}

QString JournalError(const QString &Path)
{
    return QStringLiteral("Невозможно записать журнал результатов %1.").arg(QDir::toNativeSeparators(Path));
}

// Where the complete rows of a file of Size bytes end: after its last CRLF, found in
// Tail, the file's last bytes. -1 when Tail holds no CRLF.
qint64 CompleteRowsEnd(qint64 Size, const QByteArray &Tail)
{
    const qsizetype end = Tail.lastIndexOf(RowEnd);
    return end < 0 ? -1 : Size - Tail.size() + end + RowEnd.size();
}

// The header of the journals written before the task's time, the right answer and
// the place in the task were recorded.
QByteArray OldHeaderLine()
{
    return ByteOrderMark + JournalHeader().mid(0, OldJournalFieldCount).join(u';').toUtf8() + RowEnd;
}

bool StartsWithOldHeader(QFile &File)
{
    const QByteArray old = OldHeaderLine();
    return File.seek(0) && File.read(old.size()) == old;
}

// Rewrites the journal's first Size bytes under the present header, with Rows after
// them, replacing the file whole. A journal too long to be held is left as it is
// and the rows are appended.
void RenewHeader(const QString &Path, qint64 Size, const QByteArray &Rows)
{
    QByteArray bytes;
    if (Size <= MaxJournalRead)
        bytes = ReadWholeFile(Path, MaxJournalRead);
    if (bytes.size() < Size) {
        QFile file(Path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(Rows) != Rows.size() || !file.flush())
            throw EVelmoError(JournalError(Path));
        return;
    }
    bytes.truncate(Size);
    bytes.replace(0, OldHeaderLine().size(), ByteOrderMark + JournalHeaderLine());
    if (!TrySafeReplaceFile(Path, bytes + Rows))
        throw EVelmoError(JournalError(Path));
}

} // namespace

QByteArray JournalField(const QString &Text)
{
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const bool quoted = text.contains(u';') || text.contains(u'"') || text.contains(u'\n')
                        || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quoted)
        return text.toUtf8();
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return '"' + text.toUtf8() + '"';
}

QByteArray JournalHeaderLine()
{
    return JournalHeader().join(u';').toUtf8() + RowEnd;
}

QByteArray JournalRows(const PlayedTask &Task)
{
    const QList<QByteArray> taskFields = {
        JournalField(Task.Started.toString(QStringLiteral("dd.MM.yyyy"))),
        JournalField(Task.Started.toString(QStringLiteral("HH:mm:ss"))),
        JournalField(Task.Pupil),
        JournalField(Task.ListName),
        JournalField(Task.FileName),
    };
    const QByteArray end = JournalField(EndText(Task.end));
    const QByteArray time = JournalField(Task.Time);
    QByteArray rows;
    for (const PlayedQuestion &row : Task.Rows) {
        QList<QByteArray> fields = taskFields;
        fields << QByteArray::number(row.Number) << JournalField(row.Question) << JournalField(row.Answer)
               << JournalField(ResultText(row.result)) << QByteArray::number(row.Seconds) << end << time
               << JournalField(row.RightAnswer) << QByteArray::number(row.Place);
        rows += fields.join(';') + RowEnd;
    }
    return rows;
}

void AppendToJournal(const QString &Path, const PlayedTask &Task)
{
    if (Task.Rows.isEmpty())
        return;
    QFile file(Path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        throw EVelmoError(JournalError(Path));
    qint64 size = file.size();
    QByteArray block;
    if (size > 0) {
        const qint64 tailSize = std::min(size, TornTailLimit);
        QByteArray tail;
        if (!file.seek(size - tailSize) || (tail = file.read(tailSize)).size() != tailSize)
            throw EVelmoError(JournalError(Path));
        if (!tail.endsWith(RowEnd)) {
            // A row torn by an earlier failure is dropped, so that the new rows start
            // a line; a tail too long to be one of ours is kept and ended instead.
            const qint64 complete = CompleteRowsEnd(size, tail);
            if (complete < 0 && size > TornTailLimit) {
                block = RowEnd;
            } else {
                size = std::max<qint64>(complete, 0);
                if (!file.resize(size))
                    throw EVelmoError(JournalError(Path));
            }
        }
    }
    if (size == 0)
        block = ByteOrderMark + JournalHeaderLine();
    else if (StartsWithOldHeader(file)) {
        // Labels for the fields that the new rows add; the rows written before stay.
        file.close();
        RenewHeader(Path, size, block + JournalRows(Task));
        return;
    }
    block += JournalRows(Task);
    if (file.write(block) != block.size() || !file.flush())
        throw EVelmoError(JournalError(Path));
}
