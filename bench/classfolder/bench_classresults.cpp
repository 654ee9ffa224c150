// The teacher's class view on a school year of results: 30 pupils, 10,000 journal
// rows each (300,000 rows, about 40 MB), in the class folder's Результаты/.
//   open     a fresh view reads every journal, as the view does when first opened
//   refresh  the view refreshed after one pupil's new task: only the new rows are read
// Goals: open within 1 s and the process's peak memory (VmHWM, reported as peak_mb)
// under 100 MB; a refresh reads only the new task's rows.
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassResults.h"
#include "store/JournalCsv.h"

#include "bench/PeakMemory.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pupils = 30;
constexpr int RowsEach = 10000;
constexpr int RowsPerTask = 5;

QList<JournalRow> taskRows(int pupil, int task)
{
    QList<JournalRow> rows;
    const QDate day = QDate(2026, 9, 1).addDays(task / 4);
    for (int place = 1; place <= RowsPerTask; ++place) {
        JournalRow row;
        row.date = day.toString(QLatin1String(JournalDateFormat));
        row.time = QTime(9, 0).addSecs((task % 4) * 900).toString(QLatin1String(JournalTimeFormat));
        row.pupil = QStringLiteral("Ученик %1").arg(pupil);
        row.list = QStringLiteral("Список %1").arg(task % 9);
        row.file = QStringLiteral("%1.vqe").arg(task % 9);
        row.number = (task * 7 + place) % 26 + 1;
        row.question = QStringLiteral("Сколько будет %1 · %2?").arg(row.number % 10).arg(place);
        const bool right = (task + place + pupil) % 4 != 0;
        row.rightAnswer = QString::number(row.number % 10 * place);
        row.answer = right ? row.rightAnswer : QString::number(row.number % 10 * place + 2);
        row.verdict = right ? JournalVerdict::Right : JournalVerdict::Wrong;
        row.seconds = 5 + place;
        row.outcome = right ? QStringLiteral("победа") : QStringLiteral("поражение");
        row.taskTime = QStringLiteral("0:00:40");
        row.place = place;
        rows.append(row);
    }
    return rows;
}

// The class folder, made once for all the runs.
const QString &classFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString results = dir.filePath(QString::fromUtf8(ClassResultsFolder));
        QDir().mkpath(results);
        for (int pupil = 0; pupil < Pupils; ++pupil) {
            QList<JournalRow> rows;
            for (int task = 0; task < RowsEach / RowsPerTask; ++task)
                rows += taskRows(pupil, task);
            appendToJournal(results + QStringLiteral("/Ученик %1 - pc%1.csv").arg(pupil), rows);
        }
        return dir.path();
    }();
    return folder;
}

void open(benchmark::State &state)
{
    const QString folder = classFolder();
    qsizetype rows = 0;
    for (auto _ : state) {
        ClassResults view(folder);
        rows = view.refresh();
        benchmark::DoNotOptimize(view.pupilsByLists());
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_mb"] = double(peakKb()) / 1024;
}
BENCHMARK(open)->Unit(benchmark::kMillisecond)->Iterations(3);

void refresh(benchmark::State &state)
{
    ClassResults view(classFolder());
    view.refresh();
    qsizetype rows = 0;
    int task = RowsEach / RowsPerTask;
    for (auto _ : state) {
        state.PauseTiming();
        appendToJournal(QDir(classFolder()).filePath(QString::fromUtf8(ClassResultsFolder))
                            + QStringLiteral("/Ученик 7 - pc7.csv"),
                        taskRows(7, task++));
        state.ResumeTiming();
        rows = view.refresh();
    }
    state.counters["rows_read"] = double(rows);
}
BENCHMARK(refresh)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
