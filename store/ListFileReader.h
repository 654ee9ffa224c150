#pragma once
// A list file read as the editor shows it: the index at once, a question's text,
// answers and picture flag when first needed, its picture only when it is shown.
#include "store/VClasses.h"
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// Where a question's record lies in its list file.
struct TRecordPlace
{
    qint64 Offset = 0;
    qint64 Length = 0; // text, answers, flag and picture; 0 while not known yet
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
// A question read by its index alone (HeadRead false) has a Place and nothing
// else yet: its text, answers and flag are still in the file, and its record's
// length is not known until it is copied or held.
struct TListQuestion
{
    TVQuery Query;
    bool HeadRead = true;
    std::optional<TRecordPlace> Place;
    std::optional<THeldRecord> Held;
};

// Reads the index of the list file at Path and each record's text, answers and
// flag; of a picture only its headers, checked. Fails with EVelmoError naming the
// file as LoadQuestionsFrom does for a damaged index, record or picture header.
QList<TListQuestion> ReadListQuestions(const QString &Path);
// The same from Image, the whole file at Path already in memory.
QList<TListQuestion> ReadListQuestions(const QString &Path, const QByteArray &Image);

// Reads the index of the list file at Path alone, each question with its Place
// and HeadRead false; checks that each entry's text, answers and flag lie inside
// the file. Fails with EVelmoError naming the file for a damaged index.
QList<TListQuestion> ReadListIndex(const QString &Path);
// The same as the places alone, a few bytes a question, for a long list opened
// with most of its questions never used.
QList<TRecordPlace> ReadListPlaces(const QString &Path);
// Reads the text, answers and flag of Q, number N in the list file at Path, when
// HeadRead is false; the picture is checked only when it is read. Fails with
// EVelmoError naming the file, and leaves Q as it was.
void ReadListHead(const QString &Path, TListQuestion &Q, int N);
// The same for every question of Questions, the list file opened once; on
// failure the questions before the damaged one have been read.
void ReadListHeads(const QString &Path, QList<TListQuestion> &Questions);

// Fills Query with Q, whose head is read and whose number in its list is N
// (counted from 0), reading its picture from the list file at Path when it lies
// there. Fails with EVelmoError naming the file when the picture cannot be read
// or decoded, and leaves Query as it was.
void ReadListQuestion(const QString &Path, const TListQuestion &Q, int N, TVQuery &Query);

// The record of Q, which has a Place and its head read and is number N in its
// list, read from the list file at Path to be held in memory. Fails with
// EVelmoError naming the file when it cannot be read.
THeldRecord ReadHeldRecord(const QString &Path, const TListQuestion &Q, int N);
