#include "editor/DeletedHistory.h"
#include "store/ListStore.h"

#include <QCryptographicHash>
#include <algorithm>

namespace {

// Notes outnumber items at most a few times over: each item gets one or two.
constexpr int RecordsPerItem = 4;
// Dead records (items brought back, notes) are dropped once they outweigh the
// live ones by this much.
constexpr qint64 DeadBytesSlack = 1024 * 1024;

} // namespace

std::optional<VelmoError> DeletedHistory::open(const QString &path, qint64 now)
{
    m_path = path;
    m_items.clear();
    m_recordLength.clear();
    m_recordStart.clear();
    m_expected.clear();
    m_wholeEnd = 0;
    m_nextId = 1;
    if (path.isEmpty())
        return std::nullopt;
    try {
        const bool damaged = reload();
        qint64 live = 0;
        const qsizetype before = m_items.size();
        m_items.removeIf([&](const DeletedItem &item) {
            const bool old = item.deletedAt < now - m_maxAgeMs;
            if (old)
                m_expected.remove(item.id);
            return old;
        });
        for (const DeletedItem &item : std::as_const(m_items))
            live += m_recordLength.value(item.id);
        const bool dead = m_wholeEnd - live > std::max(live, DeadBytesSlack);
        if (m_items.size() != before || dead || damaged || live > m_maxBytes)
            compact(m_maxBytes);
    } catch (const VelmoError &error) {
        return error;
    }
    return std::nullopt;
}

bool DeletedHistory::reload()
{
    const HistoryScan scan = historyfile::scan(m_path, m_maxBytes, MaxItems * RecordsPerItem);
    m_items.clear();
    m_recordLength.clear();
    m_recordStart.clear();
    m_expected.clear();
    for (const HistoryRecord &record : scan.records) {
        if (record.isItem) {
            if (find(record.item.id))
                continue; // an id told twice: the first one stands
            m_items.append(record.item);
            m_recordLength.insert(record.item.id, record.length);
            m_recordStart.insert(record.item.id, record.start);
            m_nextId = std::max(m_nextId, record.item.id + 1);
        } else {
            apply(record.note);
        }
    }
    m_wholeEnd = scan.wholeEnd;
    m_records = int(scan.records.size());
    return scan.damaged;
}

void DeletedHistory::apply(const HistoryNote &note)
{
    if (!find(note.id))
        return;
    if (note.kind == HistoryNote::Settled)
        m_expected.insert(note.id, note.hash);
    else
        removeItem(note.id, note.hash);
}

const DeletedItem *DeletedHistory::find(quint64 id) const
{
    for (const DeletedItem &item : m_items)
        if (item.id == id)
            return &item;
    return nullptr;
}

const DeletedItem *DeletedHistory::last(const QString &listFile) const
{
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
        if (it->kind == DeletedItem::Question && it->listFile == listFile)
            return &*it;
    return nullptr;
}

int DeletedHistory::count(const QString &listFile) const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [&](const DeletedItem &item) {
        return item.kind == DeletedItem::Question && item.listFile == listFile;
    }));
}

void DeletedHistory::appendRecords(const QByteArray &records, int count)
{
    if (!isOpen())
        throw VelmoError(QStringLiteral("Нет папки данных: удалённое негде сохранить."));
    // The journal stays within what a start reads of it: its bytes and its records.
    if (m_wholeEnd + records.size() > m_maxBytes || m_records + count > MaxItems * RecordsPerItem)
        compact(m_maxBytes - m_maxBytes / 8 - records.size());
    const qint64 start = std::max<qint64>(m_wholeEnd, historyfile::MarkSize);
    historyfile::append(m_path, m_wholeEnd, records);
    m_wholeEnd = start + records.size();
    m_records += count;
}

quint64 DeletedHistory::pushQuestions(const QString &listFile, const QString &listName,
                                      const QList<DeletedQuestion> &deleted, qint64 now)
{
    QByteArray records;
    QList<DeletedItem> added;
    QList<qint64> lengths;
    const quint64 act = m_nextId;
    quint64 id = m_nextId;
    for (const DeletedQuestion &d : deleted) {
        DeletedItem item;
        item.id = id++;
        item.act = act;
        item.deletedAt = now;
        item.number = d.number;
        item.listFile = listFile;
        item.listName = listName;
        item.text = d.question.question.text;
        item.answers = d.question.question.answers;
        item.defPicture = d.question.question.defPicture;
        const HeldRecord held = d.question.held ? *d.question.held : heldRecordOf(d.question.question);
        item.textLen = held.textLen;
        item.answerLen = held.answerLen;
        const QByteArray record = historyfile::itemRecord(item, held.bytes);
        item.blobHash = QCryptographicHash::hash(held.bytes, QCryptographicHash::Sha1);
        item.blobLength = held.bytes.size();
        item.blobOffset = record.size() - held.bytes.size(); // within the record, for now
        lengths << record.size();
        records += record;
        added << item;
    }
    appendRecords(records, int(added.size()));
    // The journal may have been written anew to make room: the records are at its end.
    qint64 start = m_wholeEnd - records.size();
    for (qsizetype i = 0; i < added.size(); ++i) {
        DeletedItem &item = added[i];
        item.blobOffset += start;
        m_recordStart.insert(item.id, start);
        m_recordLength.insert(item.id, lengths.at(i));
        start += lengths.at(i);
        m_items.append(item);
    }
    m_nextId = id;
    return act;
}

void DeletedHistory::settle(quint64 act, const QByteArray &fileHash)
{
    // The question of the act to come back first is the last one kept.
    const DeletedItem *first = nullptr;
    for (const DeletedItem &item : std::as_const(m_items))
        if (item.act == act)
            first = &item;
    if (!first || fileHash.isEmpty())
        return;
    const quint64 id = first->id;
    appendRecords(historyfile::noteRecord({HistoryNote::Settled, id, fileHash}));
    m_expected.insert(id, fileHash);
}

quint64 DeletedHistory::pushList(const QString &listFile, const QString &listName, const QByteArray &fileBytes,
                                 qint64 now)
{
    DeletedItem item;
    item.kind = DeletedItem::List;
    item.id = m_nextId;
    item.act = item.id;
    item.deletedAt = now;
    item.listFile = listFile;
    item.listName = listName;
    item.fileHash = QCryptographicHash::hash(fileBytes, QCryptographicHash::Sha1);
    const QByteArray record = historyfile::itemRecord(item, fileBytes);
    appendRecords(record);
    item.blobHash = item.fileHash;
    item.blobLength = fileBytes.size();
    item.blobOffset = m_wholeEnd - fileBytes.size();
    m_recordStart.insert(item.id, m_wholeEnd - record.size());
    m_recordLength.insert(item.id, record.size());
    m_items.append(item);
    ++m_nextId;
    return item.id;
}

DeletedQuestion DeletedHistory::question(const DeletedItem &item) const
{
    DeletedQuestion deleted;
    deleted.number = item.number;
    deleted.question.question.text = item.text;
    deleted.question.question.answers = item.answers;
    deleted.question.question.defPicture = item.defPicture;
    HeldRecord held;
    held.bytes = historyfile::readBlob(m_path, item);
    held.textLen = item.textLen;
    held.answerLen = item.answerLen;
    if (qint64(held.textLen) + held.answerLen >= held.bytes.size())
        throw VelmoError(ErrorKind::DamagedFile, m_path, QStringLiteral("запись вопроса обрывается"));
    deleted.question.held = std::move(held);
    return deleted;
}

QByteArray DeletedHistory::listFileBytes(const DeletedItem &item) const
{
    return historyfile::readBlob(m_path, item);
}

void DeletedHistory::removeItem(quint64 id, const QByteArray &exactHash)
{
    const DeletedItem *item = find(id);
    if (!item)
        return;
    const quint64 act = item->act;
    const QString listFile = item->listFile;
    m_items.removeIf([id](const DeletedItem &i) { return i.id == id; });
    m_expected.remove(id);
    m_recordLength.remove(id);
    m_recordStart.remove(id);
    // The next question of the same deletion expects the file this return made.
    if (const DeletedItem *next = last(listFile); next && next->act == act && !exactHash.isEmpty())
        m_expected.insert(next->id, exactHash);
}

void DeletedHistory::drop(quint64 id, const QByteArray &exactHash)
{
    if (!find(id))
        return;
    appendRecords(historyfile::noteRecord({HistoryNote::Gone, id, exactHash}));
    removeItem(id, exactHash);
}

void DeletedHistory::forget(const QString &listFile)
{
    QByteArray records;
    QList<quint64> ids;
    for (const DeletedItem &item : std::as_const(m_items))
        if (item.kind == DeletedItem::Question && item.listFile == listFile) {
            ids << item.id;
            records += historyfile::noteRecord({HistoryNote::Gone, item.id, QByteArray()});
        }
    if (ids.isEmpty())
        return;
    appendRecords(records, int(ids.size()));
    for (quint64 id : std::as_const(ids))
        removeItem(id, QByteArray());
}

void DeletedHistory::compact(qint64 keepBytes)
{
    // The newest items that fit into keepBytes stay, in their order.
    qint64 kept = 0;
    qsizetype first = m_items.size();
    while (first > 0 && kept + m_recordLength.value(m_items.at(first - 1).id) <= keepBytes
           && m_items.size() - first < MaxItems / 2) {
        --first;
        kept += m_recordLength.value(m_items.at(first).id);
    }
    QList<std::pair<qint64, qint64>> ranges;
    QByteArray notes;
    for (qsizetype i = first; i < m_items.size(); ++i) {
        const quint64 id = m_items.at(i).id;
        ranges.append({m_recordStart.value(id), m_recordLength.value(id)});
        if (m_expected.contains(id))
            notes += historyfile::noteRecord({HistoryNote::Settled, id, m_expected.value(id)});
    }
    historyfile::rewrite(m_path, ranges, notes);
    reload();
}
