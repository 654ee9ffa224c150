#pragma once
#include "platform/VelmoError.h"
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// One question, a value: copies are independent. Answers[0] is the correct
// answer, the rest are the wrong ones in the order the author entered them.
// Picture means something only while defPicture is false.
struct Question
{
    QString text;
    bool defPicture = true;
    QImage picture;
    QStringList answers;

    // Pictures count as equal by their pixels, whatever their formats: one read
    // from a list file keeps the file's byte order.
    bool operator==(const Question &other) const;
};

// The question at index of questions, checked: a bad index can only come from a
// fault of the program, yet it may reach the last-resort error box. It throws
// VelmoError of kind NoSuchQuestion, on an empty list or outside 0 .. size - 1.
const Question &questionAt(const QList<Question> &questions, qsizetype index);
Question &questionAt(QList<Question> &questions, qsizetype index);
