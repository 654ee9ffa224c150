#pragma once
#include "store/ListFileReader.h"
#include "store/ListStore.h"
#include <QList>
#include <QString>
#include <functional>
#include <unordered_map>

// The list open in the editor. Opening reads the list file's index, and holds
// for each question only the place of its record, a few bytes, so that opening a
// long list touches little memory; a question's text and answers are read when
// first asked for, and kept until the file is rewritten. A picture stays in
// the list file until the question is shown, and only a question added or
// changed and not yet stored holds its picture in memory.
// Every change is stored at once: an addition is appended to the file, a change
// or a deletion rewrites it by streaming, so memory grows with a question, not
// with the list. Failures pass on as VelmoError naming the file.

// A question deleted from a list, kept whole in memory to be brought back: its
// number in the list when it went and, for a question the file held, its record
// as the file held it, so that the file comes back byte for byte.
struct DeletedQuestion
{
    int number = 0;
    ListQuestion question;
    // The memory it holds, about: its record or its picture.
    qint64 heldBytes() const;
};

class EditedList
{
public:
    // Reads the index of the list file at path; on failure the list is empty.
    void open(const QString &path);
    void clear();

    int count() const { return int(m_places.size()); }
    // Question `number`, without its picture when that lies in the file; `number`
    // must be in 0 .. count() - 1. Its text and answers are read from the file the first time.
    const Question &question(int number) const;
    // Reads the texts of every question not read yet, for a view of them all.
    void readTexts() const;
    // Question `number` whole, its picture read from the file when it lies there.
    void readQuestion(int number, Question &complete) const;

    // Appends question to the list and then to the file; when the file cannot take
    // it, it stays in the list all the same.
    void add(const Question &question);
    // Changes question `number` and rewrites the file under the description info. A
    // standard picture drops the question's own one.
    void change(int number, const Question &question, const ListInfo &info);
    // Deletes question `number` and rewrites the file under the description info. Gives
    // the question deleted, to bring it back with insert. The list loses it even
    // when the file cannot be read or written.
    DeletedQuestion remove(int number, const ListInfo &info);
    // Deletes the questions numbers (distinct, each 0 .. count() - 1) in one rewrite,
    // as remove(number) does. Gives them highest number first: brought back in the reverse
    // order, each at its number, they make the list and the file what they were.
    // keep, when given, gets them read whole before the file loses them; when it
    // throws, nothing is deleted.
    QList<DeletedQuestion> remove(QList<int> numbers, const ListInfo &info,
                                  const std::function<void(const QList<DeletedQuestion> &)> &keep = nullptr);

    // The operations below change the list only when the file takes the change: on
    // failure the list and the file stay as they were.

    // Puts deleted back at its number (the end when the list is shorter now).
    // Gives the number it has.
    int insert(const DeletedQuestion &deleted, const ListInfo &info);
    // Puts a copy of question `number` right after it.
    void duplicate(int number, const ListInfo &info);
    // Puts copies of the questions numbers (distinct), in their order, right after
    // the last of them.
    void duplicate(QList<int> numbers, const ListInfo &info);
    // Moves the questions numbers (distinct), in their order, so that the first of
    // them becomes question `place` (kept to where they fit) and the others follow it;
    // false, with nothing done, when that is where they are. numbers gets their new numbers.
    bool moveTo(QList<int> &numbers, int place, const ListInfo &info);
    // Moves the questions numbers (distinct) one place up (step -1) or down (step
    // 1), past the neighbour not among them; false, with nothing done, when one
    // of them is already at that end of the list. numbers gets their new numbers.
    static bool canMove(const QList<int> &numbers, int step, int count);
    bool move(QList<int> &numbers, int step, const ListInfo &info);

private:
    // Stores questions as the list; the list stays as it was when that fails.
    void store(QList<ListQuestion> questions, const ListInfo &info);
    // Question `number` as the store reads and writes it, made from its place when unused.
    ListQuestion &used(int number) const;
    // Every question as the store reads and writes them, for a rewrite.
    QList<ListQuestion> whole() const;
    // Makes questions the list, keeping whole only the ones used.
    void keep(QList<ListQuestion> questions);

    QString m_path;
    // Every question's record in the file (an empty place for one held in memory).
    QList<RecordPlace> m_places;
    // The questions used since the list was opened or rewritten, by number; the
    // texts read on first use are kept here, by the const readers too. A node
    // each, so that a question given out stays where it is while others are read.
    mutable std::unordered_map<int, ListQuestion> m_used;
};
