#include "editor/EditedList.h"
#include "store/ListFileStream.h"
#include "platform/VelmoError.h"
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
    m_places = ReadListPlaces(path);
}

void EditedList::clear()
{
    m_path.clear();
    m_places.clear();
    m_used.clear();
}

TListQuestion &EditedList::used(int number) const
{
    const auto [at, added] = m_used.try_emplace(number);
    if (added) {
        at->second.Place = m_places.at(number);
        at->second.HeadRead = false;
    }
    return at->second;
}

QList<TListQuestion> EditedList::whole() const
{
    QList<TListQuestion> questions;
    questions.reserve(count());
    for (int n = 0; n < count(); ++n) {
        const auto at = m_used.find(n);
        if (at != m_used.end()) {
            questions.append(at->second);
        } else {
            TListQuestion &q = questions.emplace_back();
            q.Place = m_places.at(n);
            q.HeadRead = false;
        }
    }
    return questions;
}

void EditedList::keep(QList<TListQuestion> questions)
{
    m_places.clear();
    m_places.reserve(questions.size());
    m_used.clear();
    for (int n = 0; n < questions.size(); ++n) {
        TListQuestion &q = questions[n];
        m_places.append(q.Place.value_or(TRecordPlace()));
        // One read by its index alone and not used since is its place again.
        if (q.HeadRead || !q.Place || q.Held)
            m_used.emplace(n, std::move(q));
    }
}

const TVQuery &EditedList::question(int number) const
{
    TListQuestion &q = used(number);
    ReadListHead(m_path, q, number);
    return q.Query;
}

void EditedList::readTexts() const
{
    QList<TListQuestion> questions = whole();
    // The questions read are kept, the ones read before a damaged one too.
    const auto keepRead = [&] {
        for (int n = 0; n < questions.size(); ++n) {
            const auto at = m_used.find(n);
            if (questions.at(n).HeadRead && (at == m_used.end() || !at->second.HeadRead))
                m_used.insert_or_assign(n, std::move(questions[n]));
        }
    };
    try {
        ReadListHeads(m_path, questions);
    } catch (const EVelmoError &) {
        keepRead();
        throw;
    }
    keepRead();
}

void EditedList::readQuestion(int number, TVQuery &complete) const
{
    question(number); // its texts first, then its picture
    ReadListQuestion(m_path, used(number), number, complete);
}

void EditedList::add(const TVQuery &question)
{
    m_places.append(TRecordPlace());
    TListQuestion &q = m_used[count() - 1];
    q = inMemory(question);
    StreamAddQuestion(m_path, q);
}

void EditedList::change(int number, const TVQuery &question, const TListInfo &info)
{
    m_used[number] = inMemory(question);
    QList<TListQuestion> questions = whole();
    StreamSaveQuestions(m_path, info, questions);
    keep(std::move(questions));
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
    QList<TListQuestion> questions = whole();
    QList<DeletedQuestion> deleted;
    for (int n : std::as_const(numbers))
        deleted.append({n, questions.takeAt(n)});
    keep(questions); // the list loses them even when the file cannot be read or written
    // The records are read before the file loses them.
    for (DeletedQuestion &d : deleted) {
        if (d.question.Place) {
            ReadListHead(m_path, d.question, d.number);
            d.question.Held = ReadHeldRecord(m_path, d.question, d.number);
            d.question.Place.reset();
        }
    }
    StreamSaveQuestions(m_path, info, questions);
    keep(std::move(questions));
    return deleted;
}

int EditedList::insert(const DeletedQuestion &deleted, const TListInfo &info)
{
    const int n = std::clamp(deleted.number, 0, count());
    QList<TListQuestion> questions = whole();
    questions.insert(n, deleted.question);
    store(std::move(questions), info);
    return n;
}

void EditedList::duplicate(int number, const TListInfo &info)
{
    QList<TListQuestion> questions = whole();
    questions.insert(number + 1, questions.at(number)); // the same record, written twice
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
    QList<TListQuestion> questions = whole();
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
    keep(std::move(questions));
}
