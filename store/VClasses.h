#pragma once
#include "platform/VelmoError.h"
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The answers of a question, and lines of text: a dynamic array of strings.
using TStrLst = QStringList;

// One question, a value: copies are independent. Answers[0] is the correct
// answer, the rest are the wrong ones in the order the author entered them.
// Picture means something only while DefPicture is false.
struct TVQuery
{
    QString Text;
    bool DefPicture = true;
    QImage Picture;
    TStrLst Answers;

    // Pictures count as equal by their pixels, whatever their formats: one read
    // from a list file keeps the file's byte order.
    bool operator==(const TVQuery &Other) const;
};

// The question at Index of Queries, checked: a bad index can only come from a
// fault of the program, yet it may reach the last-resort error box. It throws
// EVelmoError of kind NoSuchQuestion, on an empty list or outside 0 .. size - 1.
const TVQuery &QueryAt(const QList<TVQuery> &Queries, qsizetype Index);
TVQuery &QueryAt(QList<TVQuery> &Queries, qsizetype Index);
