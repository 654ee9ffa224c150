#pragma once
#include "store/JournalCsv.h"
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The results journal "VlmJournal.csv" beside "VlmOpt.dat": one row per question
// asked, appended when a task ends, for a teacher to open in a spreadsheet.
//
// UTF-8 with a byte-order mark at the start of the file; lines end with CRLF; ";"
// between fields; a field holding ; " CR or LF, or starting or ending with a space,
// is quoted with inner quotes doubled. Line breaks inside a field are written as LF
// alone, so that CRLF only ever ends a row. The first line is the header:
//
//   Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог;
//   Время задания;Верный ответ;Место в задании
//
// Дата and Время are the start of the task (dd.MM.yyyy, HH:mm:ss), Номер the
// question's place in the list file from 1, Верно "да", "нет" or empty when not
// answered, Секунды whole seconds from the question's showing to its answer, Итог
// the task's end and Время задания its time as the clock showed it (H:MM:SS), both
// the same for all its rows; Место в задании the question's place in the task from 1.
// Journals written before the last three fields keep their header and rows; the
// first task appended to one gives it the new header.

// Its path is the store's JournalFilePath(), where the editor reads it.

struct PlayedQuestion
{
    using Result = TJournalVerdict;
    int number = 0; // from 1
    QString question;
    QString answer;
    Result result = Result::NotAnswered;
    int seconds = 0;
    QString rightAnswer;
    int place = 0; // in the task, from 1
};

struct PlayedTask
{
    enum class End { Won, Lost, Finished, Cancelled };
    QDateTime started;
    QString pupil;
    QString listName;
    QString fileName; // without the folder
    End end = End::Cancelled;
    QString time; // as the clock showed it at the end, H:MM:SS
    QList<PlayedQuestion> rows;
};

// A field as it stands in the file: quoted when it must be.
QByteArray journalField(const QString &value);
// The header line with its CRLF, without the byte-order mark.
QByteArray journalHeaderLine();
// The task's rows, each with its CRLF.
QByteArray journalRows(const PlayedTask &task);

// Appends the task's rows to the journal at Path in one write to a file opened for
// appending, so that a failure can tear only the last row. A new or empty file first
// gets the byte-order mark and the header; a file whose last row was torn (it does
// not end with CRLF) loses that torn tail first. A task without rows writes nothing.
// Throws EVelmoError naming the file when it cannot be written.
void appendToJournal(const QString &path, const PlayedTask &task);
