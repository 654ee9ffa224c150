/*
 * Derives a teacher's views from the rows of a parsed Journal. Each function takes the rows in
 * written order and keeps its own index, a map or hash from a key to a place in its result list,
 * so groups stand in first-seen order while later rows overwrite the group's name, outcome or
 * number. filterJournal narrows a journal first; the rest then count only the rows that pass.
 * Dates are parsed by journalDate, and rows whose Дата does not parse are left out wherever a date
 * is needed.
 */
#include "store/JournalStats.h"
#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>

QList<JournalTask> journalTasks(const Journal &journal)
{
    QList<JournalTask> tasks;
    std::map<std::tuple<QString, QString, QString, QString>, qsizetype> index; // task -> place in tasks
    for (const JournalRow &row : journal.rows) {
        // try_emplace inserts the next place only for a new key; an existing key keeps its first
        // place, so the task stays where it was first seen.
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
        // Overwritten on every row, so the last row's list name and outcome are the ones kept.
        task.list = row.list;
        task.outcome = row.outcome;
        ++task.asked;
        task.right += row.verdict == JournalVerdict::Right ? 1 : 0;
        // The clock's reading where the row has it; older rows give their questions' sum.
        const int clock = row.taskTime.isEmpty() ? -1 : clockSeconds(row.taskTime);
        // A row with a clock reading replaces the total; e.g. "0:01:30" gives 90. A row without
        // one adds its own seconds to what is there.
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
        // Overwritten on every row, so the name is the one in the file's latest row.
        lists[*found].name = row.list;
    }
    return lists;
}

QList<QuestionStats> questionStats(const Journal &journal, const QString &file)
{
    QList<QuestionStats> stats;
    QHash<QString, qsizetype> index;
    for (const JournalRow &row : journal.rows) {
        // Unanswered rows are skipped before an entry is made, so every entry has asked of at
        // least 1.
        if (row.file != file || row.verdict == JournalVerdict::NotAnswered)
            continue;
        auto found = index.constFind(row.question);
        if (found == index.constEnd()) {
            found = index.insert(row.question, stats.size());
            stats.append({0, row.question, 0, 0});
        }
        QuestionStats &entry = stats[*found];
        // Keyed by text, so the number is that of the latest row asking it.
        entry.number = row.number;
        ++entry.asked;
        if (row.verdict != JournalVerdict::Wrong)
            continue;
        ++entry.wrong;
        // A linear search, so wrong answers stand in the order first chosen until the stable sort
        // below orders them by count.
        auto chosen = std::find_if(entry.wrongAnswers.begin(), entry.wrongAnswers.end(),
                                   [&](const AnswerCount &count) { return count.answer == row.answer; });
        if (chosen == entry.wrongAnswers.end())
            entry.wrongAnswers.append({row.answer, 1});
        else
            ++chosen->times;
    }
    for (QuestionStats &entry : stats)
        std::stable_sort(entry.wrongAnswers.begin(), entry.wrongAnswers.end(),
                         [](const AnswerCount &a, const AnswerCount &b) { return a.times > b.times; });
    std::stable_sort(stats.begin(), stats.end(), [](const QuestionStats &a, const QuestionStats &b) {
        // Shares are compared by cross-multiplying in 64 bits instead of dividing; e.g. 2 wrong of
        // 4 against 1 of 3 gives 2*3=6 against 1*4=4, so a comes first.
        const qint64 shareOfA = qint64(a.wrong) * b.asked, shareOfB = qint64(b.wrong) * a.asked; // a.wrong/a.asked against b's
        if (shareOfA != shareOfB)
            return shareOfA > shareOfB;
        if (a.wrong != b.wrong)
            return a.wrong > b.wrong;
        return a.number < b.number;
    });
    return stats;
}

QDate journalDate(const QString &text)
{
    if (text.size() != 10 || text[2] != QLatin1Char('.') || text[5] != QLatin1Char('.'))
        return {};
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = QStringView(text).mid(0, 2).toInt(&dayOk);
    const int month = QStringView(text).mid(3, 2).toInt(&monthOk);
    const int year = QStringView(text).mid(6, 4).toInt(&yearOk);
    if (!dayOk || !monthOk || !yearOk || !QDate::isValid(year, month, day))
        return {};
    return QDate(year, month, day);
}

Journal filterJournal(const Journal &journal, const JournalFilter &filter)
{
    Journal kept;
    kept.skippedRows = journal.skippedRows;
    kept.onlyTheEnd = journal.onlyTheEnd;
    for (const JournalRow &row : journal.rows) {
        // Names compare trimmed, as journalPupils lists them; an empty filter name matches rows
        // whose pupil is empty or all spaces.
        if (filter.pupil && row.pupil.trimmed() != *filter.pupil)
            continue;
        // Once either bound is set, a row whose date does not parse is dropped; both bounds are
        // inclusive.
        if (filter.from.isValid() || filter.to.isValid()) {
            const QDate date = journalDate(row.date);
            if (!date.isValid() || (filter.from.isValid() && date < filter.from) || (filter.to.isValid() && date > filter.to))
                continue;
        }
        kept.rows.append(row);
    }
    return kept;
}

QStringList journalPupils(const Journal &journal)
{
    QStringList pupils;
    QSet<QString> seen;
    for (const JournalRow &row : journal.rows) {
        const QString pupil = row.pupil.trimmed();
        if (!seen.contains(pupil)) {
            seen.insert(pupil);
            pupils.append(pupil);
        }
    }
    QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Empty names sort first; the plain < comparison orders names that the case-insensitive
    // collator calls equal, such as ones differing only in case.
    std::sort(pupils.begin(), pupils.end(), [&](const QString &a, const QString &b) {
        if (a.isEmpty() != b.isEmpty())
            return a.isEmpty();
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return pupils;
}

std::pair<QDate, QDate> journalDays(const Journal &journal)
{
    QDate first, last;
    for (const JournalRow &row : journal.rows) {
        const QDate date = journalDate(row.date);
        if (!date.isValid())
            continue;
        // Invalid dates never reach this point, so first and last stay null only when no row has a
        // valid date.
        if (!first.isValid() || date < first)
            first = date;
        if (!last.isValid() || date > last)
            last = date;
    }
    return {first, last};
}

QList<DayShare> dailyShares(const Journal &journal, const QString &file)
{
    // The map keeps days in date order, so the list comes out sorted by day without a separate
    // sort.
    std::map<QDate, DayShare> days;
    for (const JournalRow &row : journal.rows) {
        if (row.file != file || row.verdict == JournalVerdict::NotAnswered)
            continue;
        const QDate date = journalDate(row.date);
        if (!date.isValid())
            continue;
        DayShare &day = days[date];
        day.date = date;
        ++day.answered;
        day.right += row.verdict == JournalVerdict::Right ? 1 : 0;
    }
    QList<DayShare> shares;
    for (const auto &[date, day] : days)
        shares.append(day);
    return shares;
}
