#include "store/JournalStats.h"
#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

QList<TJournalTask> JournalTasks(const TJournal &Journal)
{
    QList<TJournalTask> Tasks;
    std::map<std::tuple<QString, QString, QString, QString>, qsizetype> Index; // task -> place in Tasks
    for (const TJournalRow &Row : Journal.Rows) {
        auto [Found, New] = Index.try_emplace({Row.Date, Row.Time, Row.Pupil, Row.File}, Tasks.size());
        if (New) {
            TJournalTask Task;
            Task.Date = Row.Date;
            Task.Time = Row.Time;
            Task.Pupil = Row.Pupil;
            Task.File = Row.File;
            Tasks.append(Task);
        }
        TJournalTask &Task = Tasks[Found->second];
        Task.List = Row.List;
        Task.Outcome = Row.Outcome;
        ++Task.Asked;
        Task.Right += Row.Verdict == TJournalVerdict::Right ? 1 : 0;
        // The clock's reading where the row has it; older rows give their questions' sum.
        const int clock = Row.TaskTime.isEmpty() ? -1 : ClockSeconds(Row.TaskTime);
        Task.Seconds = clock >= 0 ? clock : Task.Seconds + Row.Seconds;
    }
    return Tasks;
}

QList<TJournalList> JournalLists(const TJournal &Journal)
{
    QList<TJournalList> Lists;
    QHash<QString, qsizetype> Index;
    for (const TJournalRow &Row : Journal.Rows) {
        auto Found = Index.constFind(Row.File);
        if (Found == Index.constEnd()) {
            Found = Index.insert(Row.File, Lists.size());
            Lists.append({Row.File, QString()});
        }
        Lists[*Found].Name = Row.List;
    }
    return Lists;
}

QList<TQuestionStats> QuestionStats(const TJournal &Journal, const QString &File)
{
    QList<TQuestionStats> Stats;
    QHash<QString, qsizetype> Index;
    for (const TJournalRow &Row : Journal.Rows) {
        if (Row.File != File || Row.Verdict == TJournalVerdict::NotAnswered)
            continue;
        auto Found = Index.constFind(Row.Question);
        if (Found == Index.constEnd()) {
            Found = Index.insert(Row.Question, Stats.size());
            Stats.append({0, Row.Question, 0, 0});
        }
        TQuestionStats &Q = Stats[*Found];
        Q.Number = Row.Number;
        ++Q.Asked;
        Q.Wrong += Row.Verdict == TJournalVerdict::Wrong ? 1 : 0;
    }
    std::stable_sort(Stats.begin(), Stats.end(), [](const TQuestionStats &A, const TQuestionStats &B) {
        const qint64 ShareA = qint64(A.Wrong) * B.Asked, ShareB = qint64(B.Wrong) * A.Asked; // A.Wrong/A.Asked vs B's
        if (ShareA != ShareB)
            return ShareA > ShareB;
        if (A.Wrong != B.Wrong)
            return A.Wrong > B.Wrong;
        return A.Number < B.Number;
    });
    return Stats;
}
