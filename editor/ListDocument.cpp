#include "editor/ListDocument.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListStore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>

ListDocument::ListDocument(ListStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

const ListEntry &ListDocument::listEntry() const
{
    return m_store.listEntry(m_listIndex);
}

// ---------------------------------------------------------------------------
// The store's lists

void ListDocument::load(int index)
{
    m_listIndex = index >= 0 && index < m_store.fileList().size() ? index : -1;
    m_questions.clear();
    if (hasList()) {
        try {
            m_questions.open(listEntry().fileName);
        } catch (const VelmoError &error) {
            m_questions.clear();
            Q_EMIT failed(error.message());
        }
    }
    m_current = count() > 0 ? 0 : -1;
}

void ListDocument::refreshLists()
{
    QList<VelmoError> warnings;
    try {
        warnings = m_store.refreshFileList(false);
    } catch (const VelmoError &error) {
        warnings = {error}; // the lists read so far are offered
    }
    for (const VelmoError &warning : std::as_const(warnings))
        Q_EMIT failed(warning.message());
    openHistory();
    load(0);
    Q_EMIT listsChanged();
    Q_EMIT changed();
}

void ListDocument::openList(int index)
{
    load(index);
    Q_EMIT changed();
}

void ListDocument::createList(const ListInfo &info)
{
    load(-1);
    try {
        if (const std::optional<VelmoError> warning = m_store.createList(info))
            Q_EMIT failed(warning->message()); // the list stands all the same
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
    openNewList();
}

void ListDocument::openNewList()
{
    load(int(m_store.fileList().size()) - 1);
    forgetDeletedOfNewList();
    Q_EMIT listsChanged();
    Q_EMIT changed();
}

void ListDocument::forgetDeletedOfNewList()
{
    if (!hasList())
        return;
    // Questions deleted from a list whose file went by other ways than the editor's
    // must not come back into a new list of the same file name.
    try {
        m_deleted.forget(listFile());
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
}

bool ListDocument::canKeepList() const
{
    return hasList() && m_deleted.canKeep(QFileInfo(listEntry().fileName).size());
}

void ListDocument::deleteList()
{
    const int index = m_listIndex;
    const QString path = listEntry().fileName;
    std::optional<quint64> kept;
    if (canKeepList()) {
        QByteArray bytes;
        try {
            bytes = readWholeFile(path);
        } catch (const VelmoError &) {
            // A file that cannot be read cannot be kept either: it goes as it always went.
        }
        if (!bytes.isNull()) {
            try {
                kept = m_deleted.pushList(QFileInfo(path).fileName(), listEntry().info.name, bytes, m_clock());
            } catch (const VelmoError &error) {
                Q_EMIT failed(QStringLiteral("Список не удалён: его не удалось сохранить в корзину.\r\n") + error.message());
                return;
            }
        }
    }
    load(-1);
    try {
        if (const std::optional<VelmoError> warning = m_store.deleteList(index))
            Q_EMIT failed(warning->message()); // the list is gone all the same
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
    try {
        if (QFileInfo::exists(path)) {
            if (kept)
                m_deleted.drop(*kept); // it was not deleted after all
        } else {
            // A new list may get the same file name; it must not get this one's questions back.
            m_deleted.forget(QFileInfo(path).fileName());
        }
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
    load(0);
    Q_EMIT listsChanged();
    Q_EMIT changed();
}

bool ListDocument::importListFile(const QString &path)
{
    try {
        if (const std::optional<VelmoError> warning = m_store.importList(path))
            Q_EMIT failed(warning->message()); // registered all the same
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
        // A refusal is followed by the word a failed copy says alone.
        if (error.kind() != ErrorKind::ImportFailed)
            Q_EMIT failed(errorMessage(ErrorKind::ImportFailed, path));
        return false;
    }
    openNewList();
    return true;
}

bool ListDocument::importList(const ListInfo &info, const QList<Question> &questions)
{
    if (m_store.dataFolder().isEmpty()) {
        Q_EMIT failed(errorMessage(ErrorKind::NoDataFolderToImport));
        return false;
    }
    const QString path = m_store.dataFolder() + QString::number(m_store.getFreeFileNumber()) + QLatin1String(ListFileExt);
    // The registry holds the description as the file does (cut and encoded).
    const ListInfo stored = listInfoFromBytes(listInfoToBytes(info));
    bool imported = false;
    try {
        writeListFile(path, stored, questions); // whole or not at all
        m_store.addFileInfo(path, stored);
        imported = true;
        m_store.saveFileList(); // when only this fails, the list stands, and the next refresh finds its file
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
    load(imported ? int(m_store.fileList().size()) - 1 : m_listIndex);
    if (imported)
        forgetDeletedOfNewList();
    Q_EMIT listsChanged();
    Q_EMIT changed();
    return imported;
}

void ListDocument::writeListFile(const QString &path, const ListInfo &info, const QList<Question> &questions) const
{
    // A store of its own writes the file, so that the program's store registers it
    // only once it is whole.
    ListStore writer(m_store.dataFolder());
    writer.addFileInfo(path, info);
    writer.saveQuestions(0, questions);
}

bool ListDocument::changeListInfo(const ListInfo &info)
{
    try {
        m_store.changeListInfo(m_listIndex, info);
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
        return false;
    }
    // The questions stay as they are: the list is not loaded again.
    Q_EMIT listsChanged();
    return true;
}

// ---------------------------------------------------------------------------
// The questions of the open list

void ListDocument::keepCurrentInList()
{
    m_current = count() == 0 ? -1 : std::clamp(m_current, 0, count() - 1);
}

void ListDocument::goTo(int number)
{
    m_current = number;
    keepCurrentInList();
    Q_EMIT changed();
}

void ListDocument::add(const Question &question)
{
    try {
        m_questions.add(question);
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message()); // the file keeps what it held
    }
    m_current = count() - 1;
    Q_EMIT changed();
}

void ListDocument::change(int number, const Question &question)
{
    m_current = number;
    try {
        m_questions.change(number, question, listEntry().info);
    } catch (const VelmoError &error) {
        reportStoreFailure(error.message());
    }
    Q_EMIT changed();
}

void ListDocument::remove(const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return;
    const QString path = listEntry().fileName;
    const auto questionsInFile = [&path] {
        try {
            return getQuestionCountOf(path);
        } catch (const VelmoError &) {
            return -1;
        }
    };
    const int inFileBefore = questionsInFile();
    std::optional<quint64> act;
    const auto keep = [&](const QList<DeletedQuestion> &deleted) {
        try {
            // Called before the list file is written: its hash is the one from before.
            act = m_deleted.pushQuestions(listFile(), listEntry().info.name, deleted, m_clock(),
                                          historyfile::fileHash(path));
        } catch (const VelmoError &error) {
            throw VelmoError(QStringLiteral("Вопрос не удалён: его не удалось сохранить в корзину.\r\n") + error.message());
        }
    };
    try {
        const QList<DeletedQuestion> deleted = m_questions.remove(numbers, listEntry().info, keep);
        m_current = deleted.constLast().number; // the first of them: the next one takes its place
    } catch (const VelmoError &error) {
        // When the file still holds them, the «Корзина» must not; when in doubt it keeps them.
        if (act && inFileBefore >= 0 && questionsInFile() == inFileBefore) {
            try {
                for (const DeletedItem &item : QList<DeletedItem>(m_deleted.items()))
                    if (item.act == *act)
                        m_deleted.drop(item.id);
            } catch (const VelmoError &) {
            }
        }
        reportStoreFailure(error.message());
    }
    if (act) {
        try {
            m_deleted.settle(*act, historyfile::fileHash(path));
        } catch (const VelmoError &) {
            // Unsettled, the questions come back all the same, only not byte for byte.
        }
    }
    keepCurrentInList();
    Q_EMIT changed();
}

QString ListDocument::listFile() const
{
    return QFileInfo(listEntry().fileName).fileName();
}

bool ListDocument::canUndo() const
{
    return hasList() && m_deleted.canUndo(listFile());
}

int ListDocument::undo()
{
    if (!canUndo())
        return -1;
    const int number = bringBack(*m_deleted.last(listFile()), BackAtItsNumber);
    Q_EMIT changed();
    return number;
}

int ListDocument::bringBack(const DeletedItem &kept, WhenChanged whenChanged)
{
    const DeletedItem item = kept; // the «Корзина» changes below
    const QString path = listEntry().fileName;
    const QByteArray expected = m_deleted.expectedHash(item.id);
    bool exact = false;
    int number = -1;
    try {
        DeletedQuestion question = m_deleted.question(item);
        exact = !expected.isEmpty() && historyfile::fileHash(path) == expected;
        if (!exact && whenChanged == BackAtTheEnd)
            question.number = count();
        number = m_questions.insert(question, listEntry().info);
        m_current = number;
    } catch (const VelmoError &error) {
        reportStoreFailure(error.message()); // the question stays ready to come back
        return -1;
    }
    try {
        m_deleted.drop(item.id, exact ? historyfile::fileHash(path) : QByteArray());
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
    return number;
}

bool ListDocument::restore(quint64 id)
{
    const DeletedItem *found = m_deleted.find(id);
    if (!found)
        return false;
    const DeletedItem item = *found;
    if (item.kind == DeletedItem::List)
        return restoreList(item);
    const QString path = m_store.dataFolder() + item.listFile;
    int index = -1;
    for (int i = 0; i < m_store.fileList().size() && index < 0; ++i)
        if (m_store.listEntry(i).fileName == path)
            index = i;
    if (index < 0) {
        Q_EMIT failed(QStringLiteral("Списка «%1» больше нет: вопрос некуда вернуть.").arg(item.listName));
        return false;
    }
    if (index != m_listIndex) {
        load(index);
        Q_EMIT listsChanged();
    }
    const bool back = bringBack(item, BackAtTheEnd) >= 0;
    Q_EMIT changed();
    return back;
}

bool ListDocument::restoreList(const DeletedItem &item)
{
    const QString folder = m_store.dataFolder();
    // Under its own file name when that is free, so that it is the file it was.
    QString path = folder + item.listFile;
    if (QFileInfo::exists(path))
        path = folder + QString::number(m_store.getFreeFileNumber()) + QLatin1String(ListFileExt);
    try {
        safeReplaceFile(path, m_deleted.listFileBytes(item));
        // Only a sound list file is registered.
        const ListFileCheck check = checkListFile(path, 1);
        if (!check.sound())
            throw check.problems.first();
        ListInfo info;
        readListInfo(path, info);
        m_store.addFileInfo(path, info);
    } catch (const VelmoError &error) {
        QFile::remove(path);
        Q_EMIT failed(error.message());
        return false;
    }
    try {
        m_store.saveFileList(); // when only this fails, the list stands, and the next refresh finds its file
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
    try {
        m_deleted.drop(item.id);
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
    openNewList();
    return true;
}

void ListDocument::openHistory()
{
    const QString folder = m_store.dataFolder();
    if (const std::optional<VelmoError> warning =
            m_deleted.open(folder.isEmpty() ? QString() : folder + QLatin1String(DeletedHistoryFileName), m_clock()))
        Q_EMIT failed(warning->message());
    try {
        QSet<QString> goneLists;
        QHash<QString, QByteArray> hashes; // of the list files, each read once
        const auto hashOf = [&](const QString &path) {
            if (!hashes.contains(path))
                hashes.insert(path, historyfile::fileHash(path));
            return hashes.value(path);
        };
        const QList<DeletedItem> items = m_deleted.items();
        // A deletion whose list file's hash was noted after it did rewrite the file:
        // its list file need not be read.
        QSet<quint64> settledActs;
        for (const DeletedItem &item : items)
            if (item.kind == DeletedItem::Question && !m_deleted.expectedHash(item.id).isEmpty())
                settledActs.insert(item.act);
        for (const DeletedItem &item : items) {
            const QString path = folder + item.listFile;
            if (item.kind == DeletedItem::Question && !QFileInfo::exists(path))
                goneLists.insert(item.listFile); // its questions can come back nowhere
            else if (!item.fileHash.isEmpty() && !settledActs.contains(item.act) && QFileInfo::exists(path)
                     && hashOf(path) == item.fileHash)
                m_deleted.drop(item.id); // never went (the editor was stopped), or is back already
        }
        for (const QString &file : std::as_const(goneLists))
            m_deleted.forget(file);
    } catch (const VelmoError &error) {
        Q_EMIT failed(error.message());
    }
}

bool ListDocument::move(QList<int> &numbers, int step)
{
    bool moved = false;
    try {
        moved = m_questions.move(numbers, step, listEntry().info);
        if (moved && m_current >= 0)
            m_current = *std::min_element(numbers.begin(), numbers.end());
    } catch (const VelmoError &error) {
        reportStoreFailure(error.message());
    }
    Q_EMIT changed();
    return moved;
}

bool ListDocument::moveTo(QList<int> &numbers, int place)
{
    bool moved = false;
    try {
        moved = m_questions.moveTo(numbers, place, listEntry().info);
        if (moved && m_current >= 0)
            m_current = numbers.constFirst();
    } catch (const VelmoError &error) {
        reportStoreFailure(error.message());
    }
    Q_EMIT changed();
    return moved;
}

bool ListDocument::copy(int number)
{
    return copy(QList<int>{number});
}

bool ListDocument::copy(const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return false;
    bool copied = false;
    try {
        m_questions.duplicate(numbers, listEntry().info);
        m_current = *std::max_element(numbers.begin(), numbers.end()) + 1;
        copied = true;
    } catch (const VelmoError &error) {
        reportStoreFailure(error.message());
    }
    Q_EMIT changed();
    return copied;
}

void ListDocument::reportStoreFailure(const QString &message)
{
    Q_EMIT failed(message);
    // The failure was just told: a reload that fails too keeps the list in memory
    // and tells nothing more. The list object stays the same one, as the views hold it.
    try {
        EditedList stored;
        stored.open(listEntry().fileName);
        m_questions = std::move(stored);
    } catch (const VelmoError &) {
    }
    keepCurrentInList();
}
