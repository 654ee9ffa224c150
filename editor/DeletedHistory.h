#pragma once
#include "editor/EditedList.h"
#include <QHash>
#include <QList>
#include <QString>

// The questions deleted during the editor's run, each list on its own, so that
// they come back into the list they left, the last deleted first, whichever list
// the teacher has looked at in between. The questions are held in memory; past
// maxBytes in all the oldest are forgotten first.
class DeletedHistory
{
public:
    static constexpr qint64 DefaultMaxBytes = qint64(256) << 20;
    explicit DeletedHistory(qint64 maxBytes = DefaultMaxBytes) : m_maxBytes(maxBytes) {}

    // Adds the questions deleted at once from the list file listPath, in the
    // order they are to come back.
    void push(const QString &listPath, const QList<DeletedQuestion> &deleted);
    bool canUndo(const QString &listPath) const { return m_lists.contains(listPath); }
    // The question to bring back next into listPath; canUndo must hold.
    const DeletedQuestion &last(const QString &listPath) const { return m_lists.constFind(listPath)->constLast().question; }
    void dropLast(const QString &listPath);
    // Forgets what was deleted from a list that is gone.
    void forget(const QString &listPath);
    int count(const QString &listPath) const { return canUndo(listPath) ? int(m_lists.constFind(listPath)->size()) : 0; }
    qint64 heldBytes() const { return m_heldBytes; }

private:
    struct Entry
    {
        DeletedQuestion question;
        quint64 serial = 0; // when it was deleted, to find the oldest
    };

    void forgetOldest();

    QHash<QString, QList<Entry>> m_lists; // no list empty
    qint64 m_maxBytes;
    qint64 m_heldBytes = 0;
    quint64 m_nextSerial = 0;
};
