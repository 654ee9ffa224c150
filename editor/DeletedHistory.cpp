#include "editor/DeletedHistory.h"

void DeletedHistory::Push(const QString &ListPath, const QList<DeletedQuestion> &Deleted)
{
    if (Deleted.isEmpty())
        return;
    QList<Entry> &list = FLists[ListPath];
    for (const DeletedQuestion &d : Deleted) {
        list.append({d, FNextSerial++});
        FHeldBytes += d.HeldBytes();
    }
    while (FHeldBytes > FMaxBytes && !FLists.isEmpty())
        ForgetOldest();
}

void DeletedHistory::DropLast(const QString &ListPath)
{
    QList<Entry> &list = FLists[ListPath];
    FHeldBytes -= list.constLast().Question.HeldBytes();
    list.removeLast();
    if (list.isEmpty())
        FLists.remove(ListPath);
}

void DeletedHistory::Forget(const QString &ListPath)
{
    for (const Entry &e : FLists.value(ListPath))
        FHeldBytes -= e.Question.HeldBytes();
    FLists.remove(ListPath);
}

void DeletedHistory::ForgetOldest()
{
    auto oldest = FLists.end();
    for (auto it = FLists.begin(); it != FLists.end(); ++it)
        if (oldest == FLists.end() || it->constFirst().Serial < oldest->constFirst().Serial)
            oldest = it;
    if (oldest == FLists.end())
        return;
    FHeldBytes -= oldest->constFirst().Question.HeldBytes();
    oldest->removeFirst();
    if (oldest->isEmpty())
        FLists.erase(oldest);
}
