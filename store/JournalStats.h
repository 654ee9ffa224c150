#pragma once
// What the results journal tells a teacher: the tasks played, and for one list
// how often each question was asked and answered wrong.
#include "store/JournalCsv.h"

struct TJournalTask
{
    QString Date;    // dd.MM.yyyy
    QString Time;    // HH:mm:ss
    QString Pupil;
    QString List;
    QString File;
    QString Outcome;
    int Asked = 0;   // questions shown
    int Right = 0;   // of them answered right
    int Seconds = 0; // as its clock showed it at the end (older rows: the time of all its questions)
};

// The tasks of the journal in the order played. A task is the rows of one
// (Дата, Время, Ученик, Файл); its list name and outcome are those of its last row.
QList<TJournalTask> JournalTasks(const TJournal &Journal);

struct TJournalList
{
    QString File;
    QString Name; // the name in its latest row
};

// The lists played, by file name, in the order they first appear.
QList<TJournalList> JournalLists(const TJournal &Journal);

struct TQuestionStats
{
    int Number = 0; // its place in the list when it was last asked
    QString Text;
    int Asked = 0; // answered, right or wrong
    int Wrong = 0;
};

// The questions of the list file File that were answered (a question shown but left
// unanswered by a task cut short counts in neither figure), each known by its text
// (places move when questions are deleted), the hardest first: the larger share
// of wrong answers, then more wrong answers, then list order.
QList<TQuestionStats> QuestionStats(const TJournal &Journal, const QString &File);
