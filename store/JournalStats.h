#pragma once
// What the results journal tells a teacher: the tasks played, and for one list
// how often each question was asked and answered wrong.
#include "store/JournalCsv.h"

struct JournalTask
{
    QString date;    // dd.MM.yyyy
    QString time;    // HH:mm:ss
    QString pupil;
    QString list;
    QString file;
    QString outcome;
    int asked = 0;   // questions shown
    int right = 0;   // of them answered right
    int seconds = 0; // as its clock showed it at the end (older rows: the time of all its questions)
};

// The tasks of the journal in the order played. A task is the rows of one
// (Дата, Время, Ученик, Файл); its list name and outcome are those of its last row.
QList<JournalTask> journalTasks(const Journal &journal);

struct JournalList
{
    QString file;
    QString name; // the name in its latest row
};

// The lists played, by file name, in the order they first appear.
QList<JournalList> journalLists(const Journal &journal);

struct QuestionStats
{
    int number = 0; // its place in the list when it was last asked
    QString text;
    int asked = 0; // answered, right or wrong
    int wrong = 0;
};

// The questions of the list file `file` that were answered (a question shown but left
// unanswered by a task cut short counts in neither figure), each known by its text
// (places move when questions are deleted), the hardest first: the larger share
// of wrong answers, then more wrong answers, then list order.
QList<QuestionStats> questionStats(const Journal &journal, const QString &file);
