#pragma once
#include "editor/EditedList.h"
#include <QHash>
#include <QList>
#include <QString>

// The questions deleted during the editor's run, each list on its own, so that
// they come back into the list they left, the last deleted first, whichever list
// the teacher has looked at in between. The questions are held in memory; past
// MaxBytes in all the oldest are forgotten first.
class DeletedHistory
{
public:
    static constexpr qint64 DefaultMaxBytes = qint64(256) << 20;
    explicit DeletedHistory(qint64 MaxBytes = DefaultMaxBytes) : FMaxBytes(MaxBytes) {}

    // Adds the questions deleted at once from the list file ListPath, in the
    // order they are to come back.
    void Push(const QString &ListPath, const QList<DeletedQuestion> &Deleted);
    bool CanUndo(const QString &ListPath) const { return FLists.contains(ListPath); }
    // The question to bring back next into ListPath; CanUndo must hold.
    const DeletedQuestion &Last(const QString &ListPath) const { return FLists.constFind(ListPath)->constLast().Question; }
    void DropLast(const QString &ListPath);
    // Forgets what was deleted from a list that is gone.
    void Forget(const QString &ListPath);
    int Count(const QString &ListPath) const { return CanUndo(ListPath) ? int(FLists.constFind(ListPath)->size()) : 0; }
    qint64 HeldBytes() const { return FHeldBytes; }

private:
    struct Entry
    {
        DeletedQuestion Question;
        quint64 Serial = 0; // when it was deleted, to find the oldest
    };

    void ForgetOldest();

    QHash<QString, QList<Entry>> FLists; // no list empty
    qint64 FMaxBytes;
    qint64 FHeldBytes = 0;
    quint64 FNextSerial = 0;
};
