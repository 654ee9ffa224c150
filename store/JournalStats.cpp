#include "store/JournalStats.h"
#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

QList<JournalTask> journalTasks(const Journal &journal)
{
    QList<JournalTask> tasks;
    std::map<std::tuple<QString, QString, QString, QString>, qsizetype> index; // task -> place in tasks
    for (const JournalRow &row : journal.rows) {
        auto [found, New] = index.try_emplace({row.date, row.time, row.pupil, row.file}, tasks.size());
        if (New) {
            JournalTask task;
            task.date = row.date;
            task.time = row.time;
            task.pupil = row.pupil;
            task.file = row.file;
            tasks.append(task);
        }
        JournalTask &task = tasks[found->second];
        task.list = row.list;
        task.outcome = row.outcome;
        ++task.asked;
        task.right += row.verdict == JournalVerdict::Right ? 1 : 0;
        // The clock's reading where the row has it; older rows give their questions' sum.
        const int clock = row.taskTime.isEmpty() ? -1 : clockSeconds(row.taskTime);
        task.seconds = clock >= 0 ? clock : task.seconds + row.seconds;
    }
    return tasks;
}

QList<JournalList> journalLists(const Journal &journal)
{
    QList<JournalList> lists;
    QHash<QString, qsizetype> index;
    for (const JournalRow &row : journal.rows) {
        auto found = index.constFind(row.file);
        if (found == index.constEnd()) {
            found = index.insert(row.file, lists.size());
            lists.append({row.file, QString()});
        }
        lists[*found].name = row.list;
    }
    return lists;
}

QList<QuestionStats> questionStats(const Journal &journal, const QString &file)
{
    QList<QuestionStats> stats;
    QHash<QString, qsizetype> index;
    for (const JournalRow &row : journal.rows) {
        if (row.file != file || row.verdict == JournalVerdict::NotAnswered)
            continue;
        auto found = index.constFind(row.question);
        if (found == index.constEnd()) {
            found = index.insert(row.question, stats.size());
            stats.append({0, row.question, 0, 0});
        }
        QuestionStats &entry = stats[*found];
        entry.number = row.number;
        ++entry.asked;
        entry.wrong += row.verdict == JournalVerdict::Wrong ? 1 : 0;
    }
    std::stable_sort(stats.begin(), stats.end(), [](const QuestionStats &a, const QuestionStats &b) {
        const qint64 shareOfA = qint64(a.wrong) * b.asked, shareOfB = qint64(b.wrong) * a.asked; // a.wrong/a.asked against b's
        if (shareOfA != shareOfB)
            return shareOfA > shareOfB;
        if (a.wrong != b.wrong)
            return a.wrong > b.wrong;
        return a.number < b.number;
    });
    return stats;
}
