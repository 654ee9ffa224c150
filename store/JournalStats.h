#pragma once
// What the results journal tells a teacher: the tasks played, for one list how
// often each question was asked and answered wrong and with which answers, and a
// pupil's share of right answers day by day; all of it for one pupil and some
// days when she asks.
#include "store/JournalCsv.h"
#include <QDate>
#include <optional>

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

struct AnswerCount
{
    QString answer;
    int times = 0;

    bool operator==(const AnswerCount &) const = default;
};

struct QuestionStats
{
    int number = 0; // its place in the list when it was last asked
    QString text;
    int asked = 0; // answered, right or wrong
    int wrong = 0;
    QList<AnswerCount> wrongAnswers; // the wrong answers chosen, the most often chosen first
};

// The questions of the list file `file` that were answered (a question shown but left
// unanswered by a task cut short counts in neither figure), each known by its text
// (places move when questions are deleted), the hardest first: the larger share
// of wrong answers, then more wrong answers, then list order. Wrong answers chosen
// equally often stand in the order first chosen.
QList<QuestionStats> questionStats(const Journal &journal, const QString &file);

// The date of a row's Дата (dd.MM.yyyy); a null date for anything else.
QDate journalDate(const QString &text);

// Which rows count: one pupil's (her name as the tasks table shows it, without
// spaces at its ends; an empty name is the rows without one) or everyone's, and
// the days from..to, either end open when null.
struct JournalFilter
{
    std::optional<QString> pupil;
    QDate from;
    QDate to;
};

// The journal of the rows the filter lets through, in the order written.
Journal filterJournal(const Journal &journal, const JournalFilter &filter);

// The pupils' names as the tasks table shows them, each once, in alphabetical order
// (an empty name, for rows without one, first).
QStringList journalPupils(const Journal &journal);

// The first and the last day of the journal's rows; null dates when there is none.
std::pair<QDate, QDate> journalDays(const Journal &journal);

struct DayShare
{
    QDate date;
    int answered = 0; // right or wrong
    int right = 0;

    bool operator==(const DayShare &) const = default;
};

// For the list file `file`, each day on which a question of it was answered, in
// the order of the days.
QList<DayShare> dailyShares(const Journal &journal, const QString &file);
