/*
 * Keeps a journal file of deleted questions and lists so they can be brought back. Two maps mirror
 * the file: m_items, ordered by id, holds each kept item with its record's place in the file;
 * m_expected holds, per item, the list-file hash a return of it expects. Every change first
 * appends records through appendRecords and then updates the maps. Item records carry the deleted
 * bytes; Settled and Gone notes carry the hashes. open() rebuilds the maps with reload(), drops
 * expired items and compacts when needed. compact() rewrites the file with only the newest items
 * and their Settled notes, then reloads, so the positions in memory always come from the rewritten
 * file.
 */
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

// An empty path leaves the history closed with no error. Errors thrown while reading or compacting
// are returned instead of propagated.
std::optional<VelmoError> DeletedHistory::open(const QString &path, qint64 now)
{
    m_path = path;
    m_items.clear();
    m_expected.clear();
    m_wholeEnd = 0;
    m_records = 0;
    m_nextId = 1;
    if (path.isEmpty())
        return std::nullopt;
    try {
        const bool damaged = reload();
        const size_t before = m_items.size();
        // Items deleted longer ago than m_maxAgeMs are dropped along with their expected hashes.
        std::erase_if(m_items, [&](const auto &entry) {
            const bool old = entry.second.item.deletedAt < now - m_maxAgeMs;
            if (old)
                m_expected.remove(entry.first);
            return old;
        });
        qint64 live = 0;
        for (const auto &[id, kept] : m_items)
            live += kept.length;
        // Dead bytes are the file bytes that belong to no kept item, such as notes and items
        // already brought back. With 200 KB live in a 1.5 MB file, 1.3 MB of dead bytes exceeds
        // max(200 KB, 1 MiB), so the file is compacted.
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
    // Records come back in file order, so each note applies only to items recorded before it; a
    // note whose item is unknown is ignored by apply.
    const HistoryScan scan = historyfile::scan(m_path, m_maxBytes, MaxItems * RecordsPerItem);
    m_items.clear();
    m_expected.clear();
    for (const HistoryRecord &record : scan.records) {
        if (record.isItem) {
            // An id told twice: the first one stands.
            if (m_items.try_emplace(record.item.id, Kept{record.item, record.start, record.length}).second)
                m_nextId = std::max(m_nextId, record.item.id + 1);
        } else {
            apply(record.note);
        }
    }
    m_wholeEnd = scan.wholeEnd;
    m_records = int(scan.records.size());
    return scan.damaged;
}

// A Settled note records the hash a return expects. A Gone note removes the item and passes its
// hash on to the previous question of the same act.
void DeletedHistory::apply(const HistoryNote &note)
{
    if (!find(note.id))
        return;
    if (note.kind == HistoryNote::Settled)
        m_expected.insert(note.id, note.hash);
    else
        removeItem(note.id, note.hash);
}

QList<DeletedItem> DeletedHistory::items() const
{
    QList<DeletedItem> items;
    items.reserve(qsizetype(m_items.size()));
    for (const auto &[id, kept] : m_items)
        items.append(kept.item);
    return items;
}

const DeletedItem *DeletedHistory::find(quint64 id) const
{
    const auto at = m_items.find(id);
    return at == m_items.end() ? nullptr : &at->second.item;
}

const DeletedItem *DeletedHistory::last(const QString &listFile) const
{
    // Walks from the highest id down, so the answer is the most recently deleted question of that
    // list; deleted lists are skipped.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
        if (it->second.item.kind == DeletedItem::Question && it->second.item.listFile == listFile)
            return &it->second.item;
    return nullptr;
}

int DeletedHistory::count(const QString &listFile) const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [&](const auto &entry) {
        return entry.second.item.kind == DeletedItem::Question && entry.second.item.listFile == listFile;
    }));
}

void DeletedHistory::appendRecords(const QByteArray &records, int count)
{
    if (!isOpen())
        throw VelmoError(QStringLiteral("Нет папки данных: удалённое негде сохранить."));
    // The journal stays within what a start reads of it: its bytes and its records.
    if (m_wholeEnd + records.size() > m_maxBytes || m_records + count > MaxItems * RecordsPerItem)
        compact(m_maxBytes - m_maxBytes / 8 - records.size());
    // Records start after the file's mark, so in an empty journal (m_wholeEnd 0) the first record
    // begins at MarkSize.
    const qint64 start = std::max<qint64>(m_wholeEnd, historyfile::MarkSize);
    historyfile::append(m_path, m_wholeEnd, records);
    m_wholeEnd = start + records.size();
    m_records += count;
}

quint64 DeletedHistory::pushQuestions(const QString &listFile, const QString &listName,
                                      const QList<DeletedQuestion> &deleted, qint64 now,
                                      const QByteArray &fileHashBefore)
{
    QByteArray records;
    QList<DeletedItem> added;
    QList<qint64> lengths;
    // Ids are consecutive and the act is the first one: with m_nextId 10 and three questions, the
    // ids are 10, 11 and 12, the act is 10, and m_nextId becomes 13.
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
        item.fileHash = fileHashBefore;
        const HeldRecord held = d.question.held ? *d.question.held : heldRecordOf(d.question.question);
        item.textLen = held.textLen;
        item.answerLen = held.answerLen;
        const QByteArray record = historyfile::itemRecord(item, held.bytes);
        item.blobHash = QCryptographicHash::hash(held.bytes, QCryptographicHash::Sha1);
        item.blobLength = held.bytes.size();
        // The blob sits at the record's tail; its offset is made absolute once the record's place
        // in the file is known.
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
        m_items.insert_or_assign(item.id, Kept{item, start, lengths.at(i)});
        start += lengths.at(i);
    }
    m_nextId = id;
    return act;
}

void DeletedHistory::settle(quint64 act, const QByteArray &fileHash)
{
    // The question of the act to come back first is the last one kept.
    const DeletedItem *first = nullptr;
    for (const auto &[id, kept] : m_items)
        if (kept.item.act == act)
            first = &kept.item;
    // Nothing is written for an unknown act or an empty hash.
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
    // The whole file's bytes are the blob, at the tail of the record, so its hash equals fileHash.
    item.blobOffset = m_wholeEnd - fileBytes.size();
    m_items.insert_or_assign(item.id, Kept{item, m_wholeEnd - record.size(), record.size()});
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
    // The blob must hold at least one byte beyond the text and answer parts: a text length of 40
    // and an answer length of 20 in a 60-byte blob is rejected as damaged.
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
    const auto at = m_items.find(id);
    if (at == m_items.end())
        return;
    const DeletedItem item = at->second.item;
    m_items.erase(at);
    m_expected.remove(id);
    if (exactHash.isEmpty())
        return;
    // The next question of the same deletion to come back (the one kept just before
    // it) expects the file this return made.
    const auto next = m_items.lower_bound(id);
    if (next == m_items.begin())
        return;
    const DeletedItem &previous = std::prev(next)->second.item;
    if (previous.act == item.act && previous.listFile == item.listFile)
        m_expected.insert(previous.id, exactHash);
}

void DeletedHistory::drop(quint64 id, const QByteArray &exactHash)
{
    if (!find(id))
        return;
    // The Gone note is written before the maps change, so a failed write leaves the item in place.
    appendRecords(historyfile::noteRecord({HistoryNote::Gone, id, exactHash}));
    removeItem(id, exactHash);
}

void DeletedHistory::forget(const QString &listFile)
{
    QByteArray records;
    QList<quint64> ids;
    for (const auto &[id, kept] : m_items)
        if (kept.item.kind == DeletedItem::Question && kept.item.listFile == listFile) {
            ids << id;
            // The notes carry no hash, so no expectation passes on to the other questions of the
            // list.
            records += historyfile::noteRecord({HistoryNote::Gone, id, QByteArray()});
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
    int keptItems = 0;
    auto first = m_items.end();
    // The walk stops at the first older item that does not fit, even if smaller ones further back
    // would. With a limit of 1000 and lengths of 400, 500 and 300 from the newest, 900 bytes are
    // kept. At most half of MaxItems are kept.
    while (first != m_items.begin() && kept + std::prev(first)->second.length <= keepBytes && keptItems < MaxItems / 2) {
        --first;
        kept += first->second.length;
        ++keptItems;
    }
    QList<std::pair<qint64, qint64>> ranges;
    QByteArray notes;
    for (auto it = first; it != m_items.end(); ++it) {
        ranges.append({it->second.start, it->second.length});
        // Only the Settled hashes of the kept items are rewritten; Gone notes are not needed
        // because the items they removed are no longer in the map.
        if (m_expected.contains(it->first))
            notes += historyfile::noteRecord({HistoryNote::Settled, it->first, m_expected.value(it->first)});
    }
    historyfile::rewrite(m_path, ranges, notes);
    reload();
}
