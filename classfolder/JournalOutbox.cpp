#include "classfolder/JournalOutbox.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray RowEnd = QByteArrayLiteral("\r\n");

QByteArray checksum(QByteArrayView row)
{
    return QCryptographicHash::hash(row, QCryptographicHash::Md5).toHex();
}

// The journal rows of bytes, each ending with CRLF (a line break inside a field is LF).
QList<QByteArray> splitRows(const QByteArray &bytes)
{
    QList<QByteArray> rows;
    qsizetype from = 0;
    for (qsizetype end; (end = bytes.indexOf(RowEnd, from)) >= 0; from = end + RowEnd.size())
        rows.append(bytes.mid(from, end + RowEnd.size() - from));
    return rows;
}

QString deliveryError(const QString &target)
{
    return QStringLiteral("Невозможно записать результаты в папку класса: %1.").arg(QDir::toNativeSeparators(target));
}

// The sending file: the target's file name, its size before, the last number, then
// the bytes to append. Only a name is kept, never a path: whatever the file holds,
// rows can go only to a journal in the results folder of the delivery.
struct Sending
{
    QString target; // the file name; the full path once read back for a delivery
    qint64 sizeBefore = 0;
    qint64 lastNumber = 0;
    QByteArray bytes;
};

QByteArray sendingBytes(const Sending &sending)
{
    return QFileInfo(sending.target).fileName().toUtf8() + '\n' + QByteArray::number(sending.sizeBefore) + '\n'
           + QByteArray::number(sending.lastNumber) + '\n' + checksum(sending.bytes) + '\n' + sending.bytes;
}

bool isJournalFileName(const QString &name)
{
    return !name.isEmpty() && QFileInfo(name).fileName() == name && !name.contains(QLatin1Char('\\'))
           && !name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".csv"));
}

// A sending file read back, its target in resultsFolder; false for one that is not
// whole (it is replaced safely, so only a damaged disk gives that).
bool parseSending(const QByteArray &file, const QString &resultsFolder, Sending &sending)
{
    QList<QByteArray> head;
    qsizetype from = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype end = file.indexOf('\n', from);
        if (end < 0)
            return false;
        head.append(file.mid(from, end - from));
        from = end + 1;
    }
    bool sizeOk = false, numberOk = false;
    const QString name = QString::fromUtf8(head[0]);
    sending.target = QDir(resultsFolder).filePath(name);
    sending.sizeBefore = head[1].toLongLong(&sizeOk);
    sending.lastNumber = head[2].toLongLong(&numberOk);
    sending.bytes = file.mid(from);
    return sizeOk && numberOk && sending.sizeBefore >= 0 && isJournalFileName(name)
           && checksum(sending.bytes) == head[3];
}

void syncOrFail(QFile &file, const QString &target)
{
    if (!file.flush() || !syncFileToDisk(file))
        throw VelmoError(deliveryError(target));
}

// Appends sending's bytes to its target unless they already stand there whole.
void appendOnce(const Sending &sending)
{
    QFile file(sending.target);
    if (!file.open(QIODevice::ReadWrite))
        throw VelmoError(deliveryError(sending.target));
    // A journal that did not exist yet gets the header before the rows: what stands
    // at the recorded size after a crash is both, whole or torn.
    const QByteArray header = csvTable({journalHeader()});
    const QByteArray expected = sending.sizeBefore == 0 ? header + sending.bytes : sending.bytes;
    const qint64 size = file.size();
    qint64 at = size;
    if (size > sending.sizeBefore) {
        // What stands after the recorded size may be these rows, whole or torn by a
        // crash; anything else is left alone and the rows go after it.
        if (!file.seek(sending.sizeBefore))
            throw VelmoError(deliveryError(sending.target));
        const QByteArray there = file.read(std::min(size - sending.sizeBefore, qint64(expected.size())));
        if (there == expected)
            return;
        if (expected.startsWith(there)) {
            at = sending.sizeBefore;
            if (!file.resize(at))
                throw VelmoError(deliveryError(sending.target));
        }
    }
    QByteArray bytes = at == sending.sizeBefore ? expected : sending.bytes;
    if (at == 0 && !bytes.startsWith(header))
        bytes.prepend(header);
    if (!file.seek(at) || file.write(bytes) != bytes.size())
        throw VelmoError(deliveryError(sending.target));
    syncOrFail(file, sending.target);
}

} // namespace

JournalOutbox::JournalOutbox(const QString &folder)
    : m_outboxPath(QDir(folder).filePath(QLatin1String(OutboxFileName))),
      m_sendingPath(QDir(folder).filePath(QLatin1String(SendingFileName)))
{
}

QList<JournalOutbox::Line> JournalOutbox::readOutbox() const
{
    QList<Line> lines;
    QFile file(m_outboxPath);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray bytes = file.read(MaxOutboxSize);
    // Each line: number TAB checksum TAB journal TAB row, the checksum of journal TAB
    // row; a line torn by a crash fails it.
    for (const QByteArray &line : splitRows(bytes)) {
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        const qsizetype tab3 = tab2 < 0 ? -1 : line.indexOf('\t', tab2 + 1);
        if (tab3 < 0)
            continue;
        bool ok = false;
        const qint64 number = line.left(tab1).toLongLong(&ok);
        const QByteArray checked = line.mid(tab2 + 1);
        const QString journal = QString::fromUtf8(line.mid(tab2 + 1, tab3 - tab2 - 1));
        if (ok && number > 0 && checksum(checked) == line.mid(tab1 + 1, tab2 - tab1 - 1) && isJournalFileName(journal))
            lines.append({number, journal, line.mid(tab3 + 1)});
    }
    return lines;
}

QByteArray JournalOutbox::lineBytes(const Line &line)
{
    const QByteArray checked = line.journal.toUtf8() + '\t' + line.row;
    return QByteArray::number(line.number) + '\t' + checksum(checked) + '\t' + checked;
}

void JournalOutbox::writeOutbox(const QList<Line> &lines) const
{
    QByteArray bytes;
    for (const Line &line : lines)
        bytes += lineBytes(line);
    safeReplaceFile(m_outboxPath, bytes);
}

qint64 JournalOutbox::lastNumber() const
{
    qint64 last = 0;
    for (const Line &line : readOutbox())
        last = std::max(last, line.number);
    QFile file(m_sendingPath);
    Sending sending;
    if (file.open(QIODevice::ReadOnly) && parseSending(file.read(MaxOutboxSize + 4096), QString(), sending))
        last = std::max(last, sending.lastNumber);
    return last;
}

void JournalOutbox::add(const QList<JournalRow> &rows, const QString &journal)
{
    if (rows.isEmpty())
        return;
    if (!isJournalFileName(journal))
        throw VelmoError(deliveryError(journal));
    const QMutexLocker lock(&m_localFiles);
    qint64 number = lastNumber();
    QByteArray bytes;
    for (const QByteArray &row : splitRows(journalRows(rows)))
        bytes += lineBytes({++number, journal, row});
    QFile file(m_outboxPath);
    if (file.size() + bytes.size() > MaxOutboxSize)
        throw VelmoError(QStringLiteral("Очередь результатов для папки класса переполнена: %1.")
                             .arg(QDir::toNativeSeparators(m_outboxPath)));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        throw VelmoError(deliveryError(m_outboxPath));
    // A line torn by a crash is ended, so that the new rows start lines of their own.
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
        bytes.prepend(RowEnd);
    if (!file.seek(file.size()) || file.write(bytes) != bytes.size())
        throw VelmoError(deliveryError(m_outboxPath));
    syncOrFail(file, m_outboxPath);
}

bool JournalOutbox::waiting() const
{
    const QMutexLocker lock(&m_localFiles);
    return QFileInfo::exists(m_sendingPath) || !readOutbox().isEmpty();
}

void JournalOutbox::finishSending(const QString &resultsFolder)
{
    Sending sending;
    {
        const QMutexLocker lock(&m_localFiles);
        QFile file(m_sendingPath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        if (!parseSending(file.read(MaxOutboxSize + 4096), resultsFolder, sending)) {
            file.close();
            QFile::remove(m_sendingPath); // never written whole: its rows are still in the outbox
            return;
        }
        // The rows it holds leave the outbox (again, after a crash between the two steps).
        QList<Line> lines = readOutbox();
        if (lines.removeIf([&](const Line &line) { return line.number <= sending.lastNumber; }) > 0)
            writeOutbox(lines);
    }
    appendOnce(sending);
    const QMutexLocker lock(&m_localFiles);
    QFile::remove(m_sendingPath);
}

void JournalOutbox::deliver(const QString &resultsFolder)
{
    for (;;) {
        finishSending(resultsFolder);
        QString journal;
        {
            const QMutexLocker lock(&m_localFiles);
            const QList<Line> lines = readOutbox();
            if (lines.isEmpty())
                return;
            journal = lines.first().journal;
        }
        // The journal's size is read before the outbox is locked again: only this
        // thread writes it, and only this thread takes lines out of the outbox.
        const QString target = QDir(resultsFolder).filePath(journal);
        const QFileInfo info(target);
        if (!info.dir().exists() || (info.exists() && !info.isFile()))
            throw VelmoError(deliveryError(target));
        const qint64 sizeBefore = info.exists() ? info.size() : 0;
        const QMutexLocker lock(&m_localFiles);
        // The first lines, in order, as far as they go to this journal.
        Sending sending{target, sizeBefore, 0, {}};
        for (const Line &line : readOutbox()) {
            if (line.journal != journal)
                break;
            sending.bytes += line.row;
            sending.lastNumber = std::max(sending.lastNumber, line.number);
        }
        safeReplaceFile(m_sendingPath, sendingBytes(sending));
    }
}
