#include "editor/EditedList.h"
#include "store/ListFileStream.h"
#include <algorithm>

namespace {

// A question held with its picture, which it drops when it has the standard one.
TListQuestion InMemory(const TVQuery &Query)
{
    TListQuestion q;
    q.Query = Query;
    if (q.Query.DefPicture)
        q.Query.Picture = QImage();
    return q;
}

} // namespace

void EditedList::Open(const QString &Path)
{
    Clear();
    FPath = Path;
    FQuestions = ReadListIndex(Path);
}

void EditedList::Clear()
{
    FPath.clear();
    FQuestions.clear();
}

const TVQuery &EditedList::Items(int N) const
{
    TListQuestion &q = FQuestions[N];
    ReadListHead(FPath, q, N);
    return q.Query;
}

void EditedList::ReadTexts() const
{
    ReadListHeads(FPath, FQuestions);
}

void EditedList::ReadQuestion(int N, TVQuery &Query) const
{
    Items(N); // its texts first, then its picture
    ReadListQuestion(FPath, FQuestions.at(N), N, Query);
}

void EditedList::Add(const TVQuery &Query)
{
    FQuestions.append(InMemory(Query));
    StreamAddQuestion(FPath, FQuestions.last());
}

void EditedList::Change(int N, const TVQuery &Query, const TListInfo &Info)
{
    FQuestions[N] = InMemory(Query);
    StreamSaveQuestions(FPath, Info, FQuestions);
}

qint64 DeletedQuestion::HeldBytes() const
{
    return Question.Held ? Question.Held->Bytes.size() : Question.Query.Picture.sizeInBytes();
}

DeletedQuestion EditedList::Delete(int N, const TListInfo &Info)
{
    return Delete(QList<int>{N}, Info).first();
}

QList<DeletedQuestion> EditedList::Delete(QList<int> Numbers, const TListInfo &Info)
{
    std::sort(Numbers.begin(), Numbers.end(), std::greater<int>());
    QList<DeletedQuestion> deleted;
    for (int n : std::as_const(Numbers))
        deleted.append({n, FQuestions.takeAt(n)});
    // The records are read before the file loses them.
    for (DeletedQuestion &d : deleted) {
        if (d.Question.Place) {
            ReadListHead(FPath, d.Question, d.Number);
            d.Question.Held = ReadHeldRecord(FPath, d.Question, d.Number);
            d.Question.Place.reset();
        }
    }
    StreamSaveQuestions(FPath, Info, FQuestions);
    return deleted;
}

int EditedList::Insert(const DeletedQuestion &Deleted, const TListInfo &Info)
{
    const int n = std::clamp(Deleted.Number, 0, Count());
    QList<TListQuestion> questions = FQuestions;
    questions.insert(n, Deleted.Question);
    Store(std::move(questions), Info);
    return n;
}

void EditedList::Duplicate(int N, const TListInfo &Info)
{
    QList<TListQuestion> questions = FQuestions;
    questions.insert(N + 1, FQuestions.at(N)); // the same record, written twice
    Store(std::move(questions), Info);
}

bool EditedList::CanMove(const QList<int> &Numbers, int Step, int Count)
{
    if (Numbers.isEmpty() || (Step != -1 && Step != 1))
        return false;
    const auto [first, last] = std::minmax_element(Numbers.begin(), Numbers.end());
    return Step < 0 ? *first > 0 : *last < Count - 1;
}

bool EditedList::Move(QList<int> &Numbers, int Step, const TListInfo &Info)
{
    if (!CanMove(Numbers, Step, Count()))
        return false;
    QList<int> moving = Numbers;
    std::sort(moving.begin(), moving.end());
    // Each moves past its neighbour, the one nearest the end it moves to first,
    // so that a block of questions moves together.
    if (Step > 0)
        std::reverse(moving.begin(), moving.end());
    QList<TListQuestion> questions = FQuestions;
    for (int n : std::as_const(moving))
        questions.swapItemsAt(n, n + Step);
    Store(std::move(questions), Info);
    for (int &n : Numbers)
        n += Step;
    return true;
}

void EditedList::Store(QList<TListQuestion> Questions, const TListInfo &Info)
{
    StreamSaveQuestions(FPath, Info, Questions);
    FQuestions = std::move(Questions);
}
