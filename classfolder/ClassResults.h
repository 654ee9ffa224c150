#pragma once
// The class's results for the teacher: every pupil's journal in Результаты/, read
// incrementally (a refresh reads only what was appended since the last) and kept as
// running figures, never as rows, so that a school year of a whole class stays small.
#include "store/JournalStats.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QDir;

// The most of one journal read in one refresh; a longer one is read on at the next.
inline constexpr qint64 MaxClassJournalRead = qint64(64) << 20;
// The most journals read: a folder holding more is read only in part.
inline constexpr int MaxClassJournals = 2000;
// The most pupils by lists, questions and wrong answers of a question kept: rows
// beyond them still count where their keys are known, so that a journal made up of
// ever new texts cannot make the view grow without bound.
inline constexpr int MaxClassKeys = 100000;

struct PupilListFigures
{
    QString pupil;
    QString list;
    int tasks = 0;
    int answered = 0;
    int right = 0;
    QDateTime lastPlayed;
    double rightShare() const { return answered > 0 ? double(right) / answered : 0.0; }
};

struct MissedQuestion
{
    QString list;
    QString question;
    QString rightAnswer;
    int answered = 0;
    int wrong = 0;
    QMap<QString, int> wrongAnswers; // each wrong answer chosen, and how often
};

class ClassResults
{
public:
    explicit ClassResults(const QString &classFolder);

    // Reads what the journals gained since the last refresh. Gives the number of new
    // rows; a folder that cannot be read gives 0 and leaves the figures as they were.
    // Blocks while a server hangs.
    qsizetype refresh();

    // Per pupil and list, sorted by pupil then list.
    QList<PupilListFigures> pupilsByLists() const;
    // Per pupil over all lists (list empty), sorted by pupil.
    QList<PupilListFigures> pupilTotals() const;
    // The pupils whose share of right answers, over all their lists, is below share.
    QStringList pupilsBelow(double share) const;
    // The questions answered wrong most often (by the share of wrong answers, then
    // their number), at most count of them.
    QList<MissedQuestion> mostMissed(int count) const;
    // A pupil's right answers per day in a list, in date order.
    QList<DayShare> daysOf(const QString &pupil, const QString &list) const;
    QStringList pupils() const;
    QStringList listsOf(const QString &pupil) const;
    qsizetype rowsRead() const { return m_rowsRead; }

private:
    struct FileState
    {
        qint64 read = 0;     // bytes taken so far: the file's complete rows
        QByteArray lastTask; // the task of the last row taken, so a task is counted once
    };
    struct Question
    {
        QByteArray list, question, rightAnswer;
        int answered = 0;
        int wrong = 0;
        QHash<QByteArray, int> wrongAnswers;
    };
    void take(const QByteArray &filePupil, FileState &state, QByteArrayView bytes);

    QString m_resultsFolder;
    QHash<QString, FileState> m_files;
    // The figures keyed by the rows' own bytes: turned into text only when asked for.
    QMap<std::pair<QString, QString>, PupilListFigures> m_figures; // (pupil, list)
    QHash<QByteArray, PupilListFigures *> m_figuresByBytes;       // pupil TAB list
    QHash<QByteArray, Question> m_questions;                       // list TAB question TAB right answer
    QMap<std::tuple<QString, QString, QDate>, DayShare> m_days;    // (pupil, list, day)
    QHash<QByteArray, DayShare *> m_daysByBytes;                   // pupil TAB list TAB date
    qsizetype m_rowsRead = 0;
};
