#include "editor/DeletedHistory.h"

void TDeletedHistory::Push(const QString &ListPath, const QList<TDeletedQuestion> &Deleted)
{
    if (Deleted.isEmpty())
        return;
    QList<TEntry> &list = FLists[ListPath];
    for (const TDeletedQuestion &d : Deleted) {
        list.append({d, FNextSerial++});
        FHeldBytes += d.HeldBytes();
    }
    while (FHeldBytes > FMaxBytes && !FLists.isEmpty())
        ForgetOldest();
}

void TDeletedHistory::DropLast(const QString &ListPath)
{
    QList<TEntry> &list = FLists[ListPath];
    FHeldBytes -= list.constLast().Question.HeldBytes();
    list.removeLast();
    if (list.isEmpty())
        FLists.remove(ListPath);
}

void TDeletedHistory::Forget(const QString &ListPath)
{
    for (const TEntry &e : FLists.value(ListPath))
        FHeldBytes -= e.Question.HeldBytes();
    FLists.remove(ListPath);
}

void TDeletedHistory::ForgetOldest()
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
