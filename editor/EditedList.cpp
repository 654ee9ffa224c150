#include "editor/EditedList.h"
#include "store/ListFileStream.h"
#include <algorithm>

namespace {

// A question held with its picture, which it drops when it has the standard one.
TListQuestion inMemory(const TVQuery &question)
{
    TListQuestion q;
    q.Query = question;
    if (q.Query.DefPicture)
        q.Query.Picture = QImage();
    return q;
}

} // namespace

void EditedList::open(const QString &path)
{
    clear();
    m_path = path;
    m_questions = ReadListIndex(path);
}

void EditedList::clear()
{
    m_path.clear();
    m_questions.clear();
}

const TVQuery &EditedList::question(int number) const
{
    TListQuestion &q = m_questions[number];
    ReadListHead(m_path, q, number);
    return q.Query;
}

void EditedList::readTexts() const
{
    ReadListHeads(m_path, m_questions);
}

void EditedList::readQuestion(int number, TVQuery &complete) const
{
    question(number); // its texts first, then its picture
    ReadListQuestion(m_path, m_questions.at(number), number, complete);
}

void EditedList::add(const TVQuery &question)
{
    m_questions.append(inMemory(question));
    StreamAddQuestion(m_path, m_questions.last());
}

void EditedList::change(int number, const TVQuery &question, const TListInfo &info)
{
    m_questions[number] = inMemory(question);
    StreamSaveQuestions(m_path, info, m_questions);
}

qint64 DeletedQuestion::heldBytes() const
{
    return question.Held ? question.Held->Bytes.size() : question.Query.Picture.sizeInBytes();
}

DeletedQuestion EditedList::remove(int number, const TListInfo &info)
{
    return remove(QList<int>{number}, info).first();
}

QList<DeletedQuestion> EditedList::remove(QList<int> numbers, const TListInfo &info)
{
    std::sort(numbers.begin(), numbers.end(), std::greater<int>());
    QList<DeletedQuestion> deleted;
    for (int n : std::as_const(numbers))
        deleted.append({n, m_questions.takeAt(n)});
    // The records are read before the file loses them.
    for (DeletedQuestion &d : deleted) {
        if (d.question.Place) {
            ReadListHead(m_path, d.question, d.number);
            d.question.Held = ReadHeldRecord(m_path, d.question, d.number);
            d.question.Place.reset();
        }
    }
    StreamSaveQuestions(m_path, info, m_questions);
    return deleted;
}

int EditedList::insert(const DeletedQuestion &deleted, const TListInfo &info)
{
    const int n = std::clamp(deleted.number, 0, count());
    QList<TListQuestion> questions = m_questions;
    questions.insert(n, deleted.question);
    store(std::move(questions), info);
    return n;
}

void EditedList::duplicate(int number, const TListInfo &info)
{
    QList<TListQuestion> questions = m_questions;
    questions.insert(number + 1, m_questions.at(number)); // the same record, written twice
    store(std::move(questions), info);
}

bool EditedList::canMove(const QList<int> &numbers, int step, int count)
{
    if (numbers.isEmpty() || (step != -1 && step != 1))
        return false;
    const auto [first, last] = std::minmax_element(numbers.begin(), numbers.end());
    return step < 0 ? *first > 0 : *last < count - 1;
}

bool EditedList::move(QList<int> &numbers, int step, const TListInfo &info)
{
    if (!canMove(numbers, step, count()))
        return false;
    QList<int> moving = numbers;
    std::sort(moving.begin(), moving.end());
    // Each moves past its neighbour, the one nearest the end it moves to first,
    // so that a block of questions moves together.
    if (step > 0)
        std::reverse(moving.begin(), moving.end());
    QList<TListQuestion> questions = m_questions;
    for (int n : std::as_const(moving))
        questions.swapItemsAt(n, n + step);
    store(std::move(questions), info);
    for (int &n : numbers)
        n += step;
    return true;
}

void EditedList::store(QList<TListQuestion> questions, const TListInfo &info)
{
    StreamSaveQuestions(m_path, info, questions);
    m_questions = std::move(questions);
}
