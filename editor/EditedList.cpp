#include "editor/EditedList.h"
#include "store/ListFileStream.h"

namespace {

// A question held with its picture, which it drops when it has the standard one.
TListQuestion InMemory(const TVQuery &Query)
{
    TListQuestion q{Query, std::nullopt};
    if (q.Query.DefPicture)
        q.Query.Picture = QImage();
    return q;
}

} // namespace

void TEditedList::Open(const QString &Path)
{
    Clear();
    FPath = Path;
    FQuestions = ReadListQuestions(Path);
}

void TEditedList::Clear()
{
    FPath.clear();
    FQuestions.clear();
}

void TEditedList::ReadQuestion(int N, TVQuery &Query) const
{
    ReadListQuestion(FPath, FQuestions.at(N), N, Query);
}

void TEditedList::Add(const TVQuery &Query)
{
    FQuestions.append(InMemory(Query));
    StreamAddQuestion(FPath, FQuestions.last());
}

void TEditedList::Change(int N, const TVQuery &Query, const TListInfo &Info)
{
    FQuestions[N] = InMemory(Query);
    StreamSaveQuestions(FPath, Info, FQuestions);
}

void TEditedList::Delete(int N, const TListInfo &Info)
{
    FQuestions.removeAt(N);
    StreamSaveQuestions(FPath, Info, FQuestions);
}
