#include "editor/DeletedHistory.h"

void DeletedHistory::push(const QString &listPath, const QList<DeletedQuestion> &deleted)
{
    if (deleted.isEmpty())
        return;
    QList<Entry> &list = m_lists[listPath];
    for (const DeletedQuestion &d : deleted) {
        list.append({d, m_nextSerial++});
        m_heldBytes += d.heldBytes();
    }
    while (m_heldBytes > m_maxBytes && !m_lists.isEmpty())
        forgetOldest();
}

void DeletedHistory::dropLast(const QString &listPath)
{
    QList<Entry> &list = m_lists[listPath];
    m_heldBytes -= list.constLast().question.heldBytes();
    list.removeLast();
    if (list.isEmpty())
        m_lists.remove(listPath);
}

void DeletedHistory::forget(const QString &listPath)
{
    for (const Entry &e : m_lists.value(listPath))
        m_heldBytes -= e.question.heldBytes();
    m_lists.remove(listPath);
}

void DeletedHistory::forgetOldest()
{
    auto oldest = m_lists.end();
    for (auto it = m_lists.begin(); it != m_lists.end(); ++it)
        if (oldest == m_lists.end() || it->constFirst().serial < oldest->constFirst().serial)
            oldest = it;
    if (oldest == m_lists.end())
        return;
    m_heldBytes -= oldest->constFirst().question.heldBytes();
    oldest->removeFirst();
    if (oldest->isEmpty())
        m_lists.erase(oldest);
}
