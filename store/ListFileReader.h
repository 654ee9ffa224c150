#pragma once
// A list file read as the editor shows it: the index and every question's text,
// answers and picture flag at once, a question's picture only when it is shown.
#include "store/VClasses.h"
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// Where a question's record lies in its list file.
struct TRecordPlace
{
    qint64 Offset = 0;
    qint64 Length = 0; // text, answers, flag and picture
    qint32 TextLen = 0;
    qint32 AwrLen = 0;
};

// A question's record as its list file held it, kept in memory after the
// question left the file (deleted, to be brought back).
struct THeldRecord
{
    QByteArray Bytes; // text, answers, flag and picture
    qint32 TextLen = 0;
    qint32 AwrLen = 0;
};

// A question of a list open for editing. Its picture (when DefPicture is false)
// is in Query.Picture for a question added or changed since the file was last
// written, and in the file at Place otherwise (Query.Picture is then null). Place
// is set exactly while the file's record holds this question as it is. A question
// without Place may hold its old record instead (Held): it is written back as a
// record copied from the file is, and its picture is read from it.
struct TListQuestion
{
    TVQuery Query;
    std::optional<TRecordPlace> Place;
    std::optional<THeldRecord> Held;
};

// Reads the index of the list file at Path and each record's text, answers and
// flag; of a picture only its headers, checked. Fails with EVelmoError naming the
// file as LoadQuestionsFrom does for a damaged index, record or picture header.
QList<TListQuestion> ReadListQuestions(const QString &Path);
// The same from Image, the whole file at Path already in memory.
QList<TListQuestion> ReadListQuestions(const QString &Path, const QByteArray &Image);

// Fills Query with Q, whose number in its list is N (counted from 0), reading
// its picture from the list file at Path when it lies there. Fails with
// EVelmoError naming the file when the picture cannot be read or decoded, and
// leaves Query as it was.
void ReadListQuestion(const QString &Path, const TListQuestion &Q, int N, TVQuery &Query);

// The record of Q, which has a Place and is number N in its list, read from the
// list file at Path to be held in memory. Fails with EVelmoError naming the file
// when it cannot be read.
THeldRecord ReadHeldRecord(const QString &Path, const TListQuestion &Q, int N);
