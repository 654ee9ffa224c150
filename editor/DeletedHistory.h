#pragma once
#include "editor/DeletedHistoryFile.h"
#include "editor/EditedList.h"
#include "platform/VelmoError.h"
#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <optional>

// What the teacher deleted, questions and whole lists, kept in the data folder's
// journal (DeletedHistoryFile) so that it can be brought back after the editor
// was closed, or killed. Memory holds only what the «Корзина» shows; a question's
// record and a list's file stay in the journal until they are brought back.
// Questions come back into the list they left, the last deleted first. The
// journal is bounded: what is older than maxAge is forgotten when it is opened,
// and past maxBytes the oldest go first.
// A question whose list file is still as its deletion left it can come back so
// that the file is byte for byte what it was: each deletion notes the hash of the
// file it made, and each exact return the hash of the file it made, which the
// next question of the same deletion then expects.
class DeletedHistory
{
public:
    static constexpr qint64 DefaultMaxBytes = qint64(256) << 20;
    static constexpr qint64 DefaultMaxAgeMs = qint64(30) * 24 * 60 * 60 * 1000;
    // Items beyond this many are not read from a journal: no teacher deletes so much.
    static constexpr int MaxItems = 100000;

    explicit DeletedHistory(qint64 maxBytes = DefaultMaxBytes, qint64 maxAgeMs = DefaultMaxAgeMs)
        : m_maxBytes(maxBytes), m_maxAgeMs(maxAgeMs)
    {
    }

    // Reads the journal at path (empty: none; then nothing can be kept), forgetting
    // what is older than maxAge before now and what a damaged end holds. Gives the
    // failure to tell when the journal could not be read or tidied; what was read stays.
    std::optional<VelmoError> open(const QString &path, qint64 now);
    bool isOpen() const { return !m_path.isEmpty(); }
    const QString &path() const { return m_path; }

    // Everything that can be brought back, the oldest first.
    QList<DeletedItem> items() const;
    const DeletedItem *find(quint64 id) const;

    // Keeps the questions deleted at once from the list in file listFile (bare
    // name), in the order given, the last to come back first; fileHashBefore is the
    // hash of the list file before the deletion, so that a deletion the list file
    // never saw can be told. Throws VelmoError when the journal cannot take them:
    // nothing is kept then.
    quint64 pushQuestions(const QString &listFile, const QString &listName, const QList<DeletedQuestion> &deleted,
                          qint64 now, const QByteArray &fileHashBefore = QByteArray());
    // Notes the hash of the list file the deletion act made.
    void settle(quint64 act, const QByteArray &fileHash);
    // Keeps a whole list file (its bytes and their hash); throws as pushQuestions.
    quint64 pushList(const QString &listFile, const QString &listName, const QByteArray &fileBytes, qint64 now);
    // Whether a list file of size bytes can be kept at all.
    bool canKeep(qint64 size) const { return size + m_maxBytes / 8 <= m_maxBytes; }

    bool canUndo(const QString &listFile) const { return last(listFile) != nullptr; }
    int count(const QString &listFile) const;
    // The question to bring back next into listFile, null when none.
    const DeletedItem *last(const QString &listFile) const;
    // The hash the item's list file must have for the item to come back exactly;
    // empty when it cannot.
    QByteArray expectedHash(quint64 id) const { return m_expected.value(id); }
    // The question as it was deleted, its record read from the journal; throws VelmoError.
    DeletedQuestion question(const DeletedItem &item) const;
    // A deleted list's file; throws VelmoError.
    QByteArray listFileBytes(const DeletedItem &item) const;

    // The item is back (or is not to be kept any more): it leaves the journal.
    // exactHash, when given, is the hash of the list file its exact return made.
    void drop(quint64 id, const QByteArray &exactHash = QByteArray());
    // Forgets the questions deleted from the list in file listFile, gone now.
    void forget(const QString &listFile);
    // The bytes the journal holds.
    qint64 journalBytes() const { return m_wholeEnd; }

private:
    void apply(const HistoryNote &note);
    void removeItem(quint64 id, const QByteArray &exactHash);
    // Appends records, count of them, making room first when the journal is full.
    void appendRecords(const QByteArray &records, int count = 1);
    // Writes the journal anew with the items kept: the oldest dropped until at most
    // keepBytes remain.
    void compact(qint64 keepBytes);
    // Reads the journal again; true when its end was damaged.
    bool reload();

    // An item and where its record lies in the journal.
    struct Kept
    {
        DeletedItem item;
        qint64 start = 0;
        qint64 length = 0;
    };

    QString m_path;
    qint64 m_maxBytes;
    qint64 m_maxAgeMs;
    std::map<quint64, Kept> m_items; // by id, which grows with every deletion: the oldest first
    QHash<quint64, QByteArray> m_expected;
    qint64 m_wholeEnd = 0;
    int m_records = 0; // in the journal, read or appended
    quint64 m_nextId = 1;
};
