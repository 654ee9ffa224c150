#pragma once
#include "store/ListFileReader.h"
#include "store/VEdUtils.h"
#include <QList>
#include <QString>

// The list open in the editor. It holds every question's text and answers; a
// picture stays in the list file until the question is shown, and only a
// question added or changed and not yet stored holds its picture in memory.
// Every change is stored at once: an addition is appended to the file, a change
// or a deletion rewrites it by streaming, so memory grows with a question, not
// with the list. Failures pass on as EVelmoError naming the file.
class TEditedList
{
public:
    // Reads the index and the texts of the list file at Path; on failure the list is empty.
    void Open(const QString &Path);
    void Clear();

    int Count() const { return int(FQuestions.size()); }
    // Question N, without its picture when that lies in the file; N must be in 0 .. Count - 1.
    const TVQuery &Items(int N) const { return FQuestions.at(N).Query; }
    // Question N whole, its picture read from the file when it lies there.
    void ReadQuestion(int N, TVQuery &Query) const;

    // Appends Query to the list and then to the file; when the file cannot take
    // it, it stays in the list all the same.
    void Add(const TVQuery &Query);
    // Changes question N and rewrites the file under the description Info. A
    // standard picture drops the question's own one.
    void Change(int N, const TVQuery &Query, const TListInfo &Info);
    // Deletes question N and rewrites the file under the description Info.
    void Delete(int N, const TListInfo &Info);

private:
    QString FPath;
    QList<TListQuestion> FQuestions;
};
