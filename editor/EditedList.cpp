/*
 * Keeps the list open in the editor as record places from the list file's index, plus a map of the
 * questions used, and turns every edit into a store call. Readers go through used(), which makes
 * an entry from a place on first use for readListHead to fill. whole() merges used entries with
 * bare places into the full sequence the store reads and writes. Each edit builds that sequence,
 * changes it, writes it, and then keep() rebuilds the places and the used map from what was
 * written.
 */
#include "editor/EditedList.h"
#include "store/ListFileStream.h"
#include "platform/VelmoError.h"
#include <algorithm>

namespace {

// A question held with its picture, which it drops when it has the standard one.
ListQuestion inMemory(const Question &question)
{
    ListQuestion q;
    q.question = question;
    // A standard picture is cleared, so only a question's own picture occupies memory.
    if (q.question.defPicture)
        q.question.picture = QImage();
    return q;
}

} // namespace

void EditedList::open(const QString &path)
{
    // The list is cleared first, so it stays empty when reading the index throws.
    clear();
    m_path = path;
    m_places = readListPlaces(path);
}

void EditedList::clear()
{
    m_path.clear();
    m_places.clear();
    m_used.clear();
}

ListQuestion &EditedList::used(int number) const
{
    // try_emplace adds an entry only for a number not used yet. A new entry starts from its place
    // with headRead false, so its texts are still to be read.
    const auto [at, added] = m_used.try_emplace(number);
    if (added) {
        at->second.place = m_places.at(number);
        at->second.headRead = false;
    }
    return at->second;
}

QList<ListQuestion> EditedList::whole() const
{
    // A question used keeps its entry; any other gets one holding only its place, so a question
    // never used costs only its place.
    QList<ListQuestion> questions;
    questions.reserve(count());
    for (int n = 0; n < count(); ++n) {
        const auto at = m_used.find(n);
        if (at != m_used.end()) {
            questions.append(at->second);
        } else {
            ListQuestion &q = questions.emplace_back();
            q.place = m_places.at(n);
            q.headRead = false;
        }
    }
    return questions;
}

void EditedList::keep(QList<ListQuestion> questions)
{
    m_places.clear();
    m_places.reserve(questions.size());
    m_used.clear();
    // Every question gets a place, empty when it has none. Only questions read, without a place,
    // or holding a record stay in m_used. A question never read goes back to being its place
    // alone.
    for (int n = 0; n < questions.size(); ++n) {
        ListQuestion &q = questions[n];
        m_places.append(q.place.value_or(RecordPlace()));
        // One read by its index alone and not used since is its place again.
        if (q.headRead || !q.place || q.held)
            m_used.emplace(n, std::move(q));
    }
}

const Question &EditedList::question(int number) const
{
    // The entry is created in m_used before the read, and unordered_map nodes do not move. The
    // reference returned stays valid while other questions are read.
    ListQuestion &q = used(number);
    readListHead(m_path, q, number);
    return q.question;
}

void EditedList::readTexts() const
{
    // Reads into a copy of the whole list. Only entries newly read are moved back, so an entry
    // already given out by question() is not replaced.
    QList<ListQuestion> questions = whole();
    // The questions read are kept, the ones read before a damaged one too.
    const auto keepRead = [&] {
        for (int n = 0; n < questions.size(); ++n) {
            const auto at = m_used.find(n);
            if (questions.at(n).headRead && (at == m_used.end() || !at->second.headRead))
                m_used.insert_or_assign(n, std::move(questions[n]));
        }
    };
    try {
        readListHeads(m_path, questions);
    } catch (const VelmoError &) {
        // Questions read before the damaged record are kept before the error passes on.
        keepRead();
        throw;
    }
    keepRead();
}

void EditedList::readQuestion(int number, Question &complete) const
{
    question(number); // its texts first, then its picture
    // The entry already has its texts from question(), so the picture is read into an entry that
    // is complete apart from it.
    readListQuestion(m_path, used(number), number, complete);
}

void EditedList::add(const Question &question)
{
    // The place is appended first, so count() includes the new question and its key is count() -
    // 1. If streamAddQuestion throws, the question stays in memory with an empty place.
    m_places.append(RecordPlace());
    ListQuestion &q = m_used[count() - 1];
    q = inMemory(question);
    streamAddQuestion(m_path, q);
}

void EditedList::change(int number, const Question &question, const ListInfo &info)
{
    // m_used is updated before whole(), so the rewrite takes the new question. The change stays in
    // memory even if the rewrite throws.
    m_used[number] = inMemory(question);
    QList<ListQuestion> questions = whole();
    streamSaveQuestions(m_path, info, questions);
    keep(std::move(questions));
}

qint64 DeletedQuestion::heldBytes() const
{
    // Counts the held record's bytes when the question holds one, else its picture's size.
    return question.held ? question.held->bytes.size() : question.question.picture.sizeInBytes();
}

DeletedQuestion EditedList::remove(int number, const ListInfo &info)
{
    return remove(QList<int>{number}, info).first();
}

QList<DeletedQuestion> EditedList::remove(QList<int> numbers, const ListInfo &info,
                                          const std::function<void(const QList<DeletedQuestion> &)> &keepDeleted)
{
    // Highest first, so each takeAt leaves the lower numbers valid. Deleting 2 and 5 from 7
    // questions takes 5, then 2, each at its original place.
    std::sort(numbers.begin(), numbers.end(), std::greater<int>());
    QList<ListQuestion> questions = whole();
    QList<DeletedQuestion> deleted;
    for (int n : std::as_const(numbers))
        deleted.append({n, questions.takeAt(n)});
    // The records are read before the file loses them.
    try {
        // Texts and the raw record are read while the file still has them. Resetting place makes
        // the question live in memory alone.
        for (DeletedQuestion &d : deleted) {
            if (d.question.place) {
                readListHead(m_path, d.question, d.number);
                d.question.held = readHeldRecord(m_path, d.question, d.number);
                d.question.place.reset();
            }
        }
    } catch (const VelmoError &) {
        // The list loses the questions even though their records could not be read.
        keep(questions); // the list loses them even when the file cannot be read
        throw;
    }
    // Runs before the list changes, so if it throws nothing is removed.
    if (keepDeleted)
        keepDeleted(deleted);
    // The first keep makes the list lose the questions even if the save throws. The second takes
    // questions as streamSaveQuestions left them.
    keep(questions); // and even when it cannot be written
    streamSaveQuestions(m_path, info, questions);
    keep(std::move(questions));
    return deleted;
}

int EditedList::insert(const DeletedQuestion &deleted, const ListInfo &info)
{
    // A number past the end goes to the end: number 9 in a list of 5 becomes 5.
    const int n = std::clamp(deleted.number, 0, count());
    QList<ListQuestion> questions = whole();
    questions.insert(n, deleted.question);
    store(std::move(questions), info);
    return n;
}

void EditedList::duplicate(int number, const ListInfo &info)
{
    duplicate(QList<int>{number}, info);
}

void EditedList::duplicate(QList<int> numbers, const ListInfo &info)
{
    std::sort(numbers.begin(), numbers.end());
    QList<ListQuestion> questions = whole();
    // Copies go after the last selected, so earlier numbers stay valid. With numbers 1 and 3, the
    // copies land at 4 and 5. numbers must not be empty.
    int at = numbers.constLast() + 1;
    for (int n : std::as_const(numbers))
        questions.insert(at++, questions.at(n)); // the same records, written twice
    store(std::move(questions), info);
}

bool EditedList::moveTo(QList<int> &numbers, int place, const ListInfo &info)
{
    if (numbers.isEmpty())
        return false;
    std::sort(numbers.begin(), numbers.end());
    const int moving = int(numbers.size());
    // The place is clamped so the block fits: moving 3 of 10 questions to place 9 makes it 7.
    place = std::clamp(place, 0, count() - moving);
    // Already a block at that place: nothing to do.
    if (numbers.constFirst() == place && numbers.constLast() == place + moving - 1)
        return false;
    QList<ListQuestion> questions = whole();
    QList<ListQuestion> moved;
    // Questions are taken from the highest number down, so lower numbers stay valid. prepend keeps
    // them in ascending order.
    for (auto it = numbers.crbegin(); it != numbers.crend(); ++it)
        moved.prepend(questions.takeAt(*it));
    for (int i = 0; i < moving; ++i)
        questions.insert(place + i, std::move(moved[i]));
    store(std::move(questions), info);
    for (int i = 0; i < moving; ++i)
        numbers[i] = place + i;
    return true;
}

bool EditedList::canMove(const QList<int> &numbers, int step, int count)
{
    if (numbers.isEmpty() || (step != -1 && step != 1))
        return false;
    const auto [first, last] = std::minmax_element(numbers.begin(), numbers.end());
    // Step -1 needs the lowest number above 0; step 1 needs the highest below count - 1.
    return step < 0 ? *first > 0 : *last < count - 1;
}

bool EditedList::move(QList<int> &numbers, int step, const ListInfo &info)
{
    if (!canMove(numbers, step, count()))
        return false;
    QList<int> moving = numbers;
    std::sort(moving.begin(), moving.end());
    // Each moves past its neighbour, the one nearest the end it moves to first,
    // so that a block of questions moves together.
    if (step > 0)
        std::reverse(moving.begin(), moving.end());
    QList<ListQuestion> questions = whole();
    for (int n : std::as_const(moving))
        questions.swapItemsAt(n, n + step);
    store(std::move(questions), info);
    for (int &n : numbers)
        n += step;
    return true;
}

void EditedList::store(QList<ListQuestion> questions, const ListInfo &info)
{
    // The list is replaced only after the save returns. If it throws, questions is discarded and
    // the list stays as it was.
    streamSaveQuestions(m_path, info, questions);
    keep(std::move(questions));
}
