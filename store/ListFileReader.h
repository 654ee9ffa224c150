#pragma once
// A list file read as the editor shows it: the index at once, a question's text,
// answers and picture flag when first needed, its picture only when it is shown.
#include "store/Question.h"
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// Where a question's record lies in its list file.
struct RecordPlace
{
    qint64 offset = 0;
    qint64 length = 0; // text, answers, flag and picture; 0 while not known yet
    qint32 textLen = 0;
    qint32 answerLen = 0;
};

// A question's record as its list file held it, kept in memory after the
// question left the file (deleted, to be brought back).
struct HeldRecord
{
    QByteArray bytes; // text, answers, flag and picture
    qint32 textLen = 0;
    qint32 answerLen = 0;
};

// A question of a list open for editing. Its picture (when defPicture is false)
// is in question.picture for a question added or changed since the file was last
// written, and in the file at place otherwise (question.picture is then null). Place
// is set exactly while the file's record holds this question as it is. A question
// without place may hold its old record instead (held): it is written back as a
// record copied from the file is, and its picture is read from it.
// A question read by its index alone (headRead false) has a place and nothing
// else yet: its text, answers and flag are still in the file, and its record's
// length is not known until it is copied or held.
struct ListQuestion
{
    Question question;
    bool headRead = true;
    std::optional<RecordPlace> place;
    std::optional<HeldRecord> held;
};

// Reads the index of the list file at path and each record's text, answers and
// flag; of a picture only its headers, checked. Fails with VelmoError naming the
// file as loadQuestionsFrom does for a damaged index, record or picture header.
QList<ListQuestion> readListQuestions(const QString &path);
// The same from image, the whole file at path already in memory.
QList<ListQuestion> readListQuestions(const QString &path, const QByteArray &image);

// Reads the index of the list file at path alone, each question with its place
// and headRead false; checks that each entry's text, answers and flag lie inside
// the file. Fails with VelmoError naming the file for a damaged index.
QList<ListQuestion> readListIndex(const QString &path);
// The same as the places alone, a few bytes a question, for a long list opened
// with most of its questions never used.
QList<RecordPlace> readListPlaces(const QString &path);
// Reads the text, answers and flag of entry, number questionNo in the list file at path, when
// headRead is false; the picture is checked only when it is read. Fails with
// VelmoError naming the file, and leaves entry as it was.
void readListHead(const QString &path, ListQuestion &entry, int questionNo);
// The same for every question of questions, the list file opened once; on
// failure the questions before the damaged one have been read.
void readListHeads(const QString &path, QList<ListQuestion> &questions);

// Fills question with entry, whose head is read and whose number in its list is questionNo
// (counted from 0), reading its picture from the list file at path when it lies
// there. Fails with VelmoError naming the file when the picture cannot be read
// or decoded, and leaves question as it was.
void readListQuestion(const QString &path, const ListQuestion &entry, int questionNo, Question &question);

// The record of entry, which has a place and its head read and is number questionNo in its
// list, read from the list file at path to be held in memory. Fails with
// VelmoError naming the file when it cannot be read.
HeldRecord readHeldRecord(const QString &path, const ListQuestion &entry, int questionNo);

// The record a list file would hold for question, to be held in memory like one
// read from a file (a question deleted before its file could take it).
HeldRecord heldRecordOf(const Question &question);
