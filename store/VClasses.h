#pragma once
#include "platform/VelmoError.h"
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The answers of a question, and lines of text: a dynamic array of strings.
using TStrLst = QStringList;

class TVQLst;

// One question. Answers[0] is the correct answer, the rest are the wrong ones in
// the order the author entered them. Picture means something only while
// DefPicture is false.
class TVQuery
{
public:
    TVQuery();                       // free-standing
    explicit TVQuery(TVQLst *AOwner); // appends itself to AOwner when given
    ~TVQuery();                      // takes itself out of its owner
    TVQuery(const TVQuery &) = delete;
    TVQuery &operator=(const TVQuery &) = delete;

    TVQLst *Owner() const { return FOwner; }

    QString Text;
    bool DefPicture = true;
    QImage Picture;
    TStrLst Answers;

private:
    TVQLst *const FOwner;
};

// Raised by TVQLst for a bad index, on an empty list or outside 0 .. Count - 1;
// the message is Russian, as every message that can reach a user.
class EListError : public EVelmoError
{
public:
    using EVelmoError::EVelmoError;
};

// An owning list of questions (editor). FList exists only while the list holds
// a question.
class TVQLst
{
public:
    TVQLst() = default;
    ~TVQLst();
    TVQLst(const TVQLst &) = delete;
    TVQLst &operator=(const TVQLst &) = delete;

    void Add(TVQuery *Query);    // called by TVQuery's owning constructor only
    int Count() const;
    TVQuery *Items(int Index) const;
    void Remove(TVQuery *Query); // called by TVQuery's destructor only
    void Delete(int Index);
    void Clear();
    bool HasList() const { return FList != nullptr; }

private:
    std::unique_ptr<QList<TVQuery *>> FList;
};
