#pragma once
#include "editor/DeletedHistory.h"
#include "editor/EditedList.h"
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class ListStore;
struct ListEntry;

// The editor's work on its lists, without widgets: which of the store's lists is
// open, its questions, the current question, what was deleted (questions and whole
// lists, kept in the data folder's «Корзина» across the editor's runs, to be brought
// back with «Вернуть» or from the «Корзина»), and every change to them. Each change is stored at
// once. A failure is told through failed() with the store's message; after a failed
// rewrite the list shows what its file holds. The editor's windows show what this
// holds and forward the teacher's acts to it.
//
// The current question after each act: opening a list, the first; adding, the new
// one; changing, the changed one; deleting, the first deleted (the next one takes its
// place, or the new last one); bringing back, the question brought back; moving, the
// first of the moved ones (when there was a current question); copying, the copy.
// It is -1 exactly while the open list is empty or no list is open.
class ListDocument : public QObject
{
    Q_OBJECT
public:
    explicit ListDocument(ListStore &store, QObject *parent = nullptr);

    const ListStore &store() const { return m_store; }
    // The open list's index among the store's lists, -1 while none is open.
    int listIndex() const { return m_listIndex; }
    bool hasList() const { return m_listIndex >= 0; }
    // The open list's file and description; hasList must hold.
    const ListEntry &listEntry() const;
    const EditedList &questions() const { return m_questions; }
    int count() const { return m_questions.count(); }
    int current() const { return m_current; }

    // The store's lists. Each act below opens a list afterwards and says so through
    // listsChanged and changed.

    // Brings the store's lists up to date with its folder and opens the first one.
    void refreshLists();
    // Opens the list at index (-1: none) with its first question current; a list
    // file that cannot be read is told and leaves the list empty.
    void openList(int index);
    // Creates an empty list and opens it; when it cannot be created, the last list.
    void createList(const ListInfo &info);
    // Deletes the open list and its file, forgets the questions deleted from it, and
    // opens the first list. The file is kept in the «Корзина» first, when it can
    // be (canKeepList); when the «Корзина» cannot take it, nothing is deleted.
    void deleteList();
    // Whether the open list's file is small enough for the «Корзина».
    bool canKeepList() const;
    // Copies the list file at path in as a new list and opens it; false, with
    // nothing done and the refusal told, when it was not taken in.
    bool importListFile(const QString &path);
    // Makes a new list of questions, as the import from text does, in one step: the
    // list's file is written whole before the list is registered, so either the new
    // list stands with all its questions and is open, or nothing of it is left and
    // the list that was open is opened again. True when it stands.
    bool importList(const ListInfo &info, const QList<Question> &questions);
    // Gives the open list a new name and comment; false when the store refused.
    bool changeListInfo(const ListInfo &info);

    // The questions of the open list; each act ends with changed.

    // Makes question number current (kept in 0 .. count - 1).
    void goTo(int number);
    // Appends question; when its file cannot take it, it stays in the list all the
    // same, so the author's text is not lost.
    void add(const Question &question);
    void change(int number, const Question &question);
    // Whether the questions numbers can move one place (step -1 up, 1 down).
    bool canMove(const QList<int> &numbers, int step) const { return EditedList::canMove(numbers, step, count()); }
    // Deletes the questions numbers; they can be brought back with undo.
    void remove(const QList<int> &numbers);
    bool canUndo() const;
    // Brings back the question deleted last from the open list; gives its number, or
    // -1 when nothing came back (it then stays ready to come back). When the list
    // file is as the deletions left it, the file becomes byte for byte what it was
    // before; otherwise the question goes back to its number (or last, when the
    // list is shorter now).
    int undo();

    // What was deleted, kept in the data folder across the editor's runs (the «Корзина»).
    const DeletedHistory &deleted() const { return m_deleted; }
    // Brings back the item id of the «Корзина»: a question into its list, which is
    // opened (as undo brings it back, but appended when the list changed since),
    // or a list, registered as the last one and opened. False, with the reason told,
    // when nothing came back.
    bool restore(quint64 id);
    // The clock that dates deletions, in milliseconds since the epoch (tests set their own).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Moves the questions numbers one place (step -1 up, 1 down); numbers gets their
    // new numbers. False when nothing moved.
    bool move(QList<int> &numbers, int step);
    // Moves the questions numbers, in their order, so that the first of them is
    // question place; numbers gets their new numbers. False when nothing moved.
    bool moveTo(QList<int> &numbers, int place);
    // Puts a copy of question number right after it; false when that failed.
    bool copy(int number);
    // Puts copies of the questions numbers right after the last of them, the first
    // copy current; false when that failed.
    bool copy(const QList<int> &numbers);

Q_SIGNALS:
    // The store's lists were refreshed, created, deleted or renamed.
    void listsChanged();
    // The open list, its questions or the current question changed.
    void changed();
    // Something failed; message says what, for the teacher.
    void failed(const QString &message);

private:
    // Opens the list at index without a word to the windows.
    void load(int index);
    // Opens the «Корзина» of the data folder and lets go what can no longer come back.
    void openHistory();
    // Opens the list just registered last, with nothing to bring back, and says so.
    void openNewList();
    // The list just made and opened starts with nothing to bring back.
    void forgetDeletedOfNewList();
    // The open list's file name, as the «Корзина» names it.
    QString listFile() const;
    // Where a question goes back into a list changed since its deletion.
    enum WhenChanged { BackAtItsNumber, BackAtTheEnd };
    // Brings item, a question deleted from the open list, back: exactly when the
    // list file is as the deletion left it, else as whenChanged says.
    int bringBack(const DeletedItem &item, WhenChanged whenChanged);
    bool restoreList(const DeletedItem &item);
    // After a failed rewrite: tells it and loads the list again from its file (or,
    // when that cannot be read either, keeps what is in memory).
    void reportStoreFailure(const QString &message);
    void keepCurrentInList();
    // Writes questions as the whole list file at path under info.
    void writeListFile(const QString &path, const ListInfo &info, const QList<Question> &questions) const;

    ListStore &m_store;
    int m_listIndex = -1;
    EditedList m_questions;
    int m_current = -1;
    DeletedHistory m_deleted;
    std::function<qint64()> m_clock;
};
