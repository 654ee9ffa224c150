// The editor on a big list: 500 questions, each with its own 480x300 picture (a
// file of 216 MB). Each step runs in a fresh process on a fresh copy of the list,
// so its time is the step's own and its peak memory (VmHWM) is the whole process's:
//   open        the list opened by the editor's document and its current (first)
//               question's text read, as the main window shows it on opening; the
//               other questions' texts are read only when first shown
//   open_preview the list opened by the document and its first question read whole,
//               picture too, as the preview window or the question dialog shows it
//   open_whole  the list read whole, as the editor read it before
//   change      one question's text changed and stored (open not timed)
//   delete      one question deleted and stored (open not timed)
//   delete_kept the same through the document, which first keeps the question in
//               the folder's «Корзина» (appended, synced) and then notes the hash
//               of the list file it left
//   undo_kept   that question brought back by «Вернуть», the list file byte for
//               byte as before (the delete not timed)
//   add         one pictured question added and stored (open not timed)
//   copy        a plain copy of the file, the baseline; copy_synced also syncs it
// Each on the big list and on the biggest shipped list. Goals: opening the big
// list within 2x of opening a shipped list; every step's peak under 80 MB; a
// change or delete within 3x of copying the file.
#include "BigList.h"
#include "editor/EditedList.h"
#include "editor/ListDocument.h"
#include "platform/Folders.h"
#include "store/ListStore.h"

#include "bench/PeakMemory.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

using biglist::BigListSize;
using biglist::makeBigList;
using biglist::makeQuestion;
constexpr qint64 CopyChunk = qint64(1) << 20;
constexpr double KiloBytesPerMegaByte = 1024;

QString biggestShippedList()
{
    const QFileInfoList lists =
        QDir(getSeedFolder()).entryInfoList({QStringLiteral("*.vqe")}, QDir::Files, QDir::Size);
    return lists.isEmpty() ? QString() : lists.first().filePath();
}

bool plainCopy(const QString &from, const QString &to, bool sync)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(CopyChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(chunk.data(), CopyChunk);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(chunk.constData(), n) != n)
            return false;
    }
    return out.flush() && (!sync || ::fsync(out.handle()) == 0);
}

// The child: one step on the list at path; prints its seconds and the process's peak.
int runStep(const QString &step, const QString &path)
{
    const ListInfo info{QStringLiteral("Список"), QString()};
    EditedList list;
    // The editor's store read the list's description from its file at the start,
    // as it reads every list's; that is not part of opening the list.
    ListStore store(QFileInfo(path).absolutePath());
    ListInfo described;
    if (step.startsWith(QLatin1String("open")))
        readListInfo(path, described);
    store.addFileInfo(path, described);
    ListDocument document(store);
    // The document's own steps keep what is deleted in the «Корзина» of the folder.
    const bool kept = step.endsWith(QLatin1String("_kept"));
    if (kept) {
        document.refreshLists();
        if (step == QLatin1String("undo_kept"))
            document.remove({document.count() / 2});
    }
    const bool opened = !kept && !step.startsWith(QLatin1String("open")) && !step.startsWith(QLatin1String("copy"));
    if (opened)
        list.open(path);
    const int middle = list.count() / 2;
    QElapsedTimer clock;
    clock.start();
    if (step == QLatin1String("open")) {
        document.openList(0);
        benchmark::DoNotOptimize(document.questions().question(document.current()).text.size());
    } else if (step == QLatin1String("open_preview")) {
        document.openList(0);
        Question first;
        document.questions().readQuestion(document.current(), first);
    } else if (step == QLatin1String("open_whole")) {
        QList<Question> whole;
        loadQuestionsFrom(path, whole);
    } else if (step == QLatin1String("change")) {
        Question question;
        list.readQuestion(middle, question);
        question.text = QStringLiteral("Изменённый вопрос");
        list.change(middle, question, info);
    } else if (step == QLatin1String("delete")) {
        list.remove(middle, info);
    } else if (step == QLatin1String("delete_kept")) {
        document.remove({document.count() / 2});
    } else if (step == QLatin1String("undo_kept")) {
        if (document.undo() < 0)
            return 3;
    } else if (step == QLatin1String("add")) {
        Question question;
        makeQuestion(question, BigListSize);
        list.add(question);
    } else if (step.startsWith(QLatin1String("copy"))) {
        if (!plainCopy(path, path + QStringLiteral(".copy"), step == QLatin1String("copy_synced")))
            return 1;
    } else {
        return 2;
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    std::printf("%.6f %ld\n", seconds, peakKb());
    return 0;
}

QString &program()
{
    static QString program;
    return program;
}

void BM_Step(benchmark::State &state, const QString &step, const QString &list)
{
    if (list.isEmpty()) {
        state.SkipWithError("no list");
        return;
    }
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("list.vqe"));
    long peakKb = 0;
    for (auto _ : state) {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral(".copy"));
        if (!QFile::copy(list, copy)) {
            state.SkipWithError("the list could not be copied");
            return;
        }
        QProcess child;
        child.start(program(), {QStringLiteral("--step"), step, copy});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the step failed");
            return;
        }
        const QList<QByteArray> said = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(said.value(0).toDouble());
        peakKb = std::max(peakKb, said.value(1).toLong());
    }
    state.counters["peak_MB"] = double(peakKb) / KiloBytesPerMegaByte;
}

} // namespace

int main(int argc, char **argv)
{
    // By hand: "--make-list PATH" writes the big list, "--step STEP PATH" runs one step on it.
    if (argc == 4 && QByteArray(argv[1]) == "--step")
        return runStep(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && QByteArray(argv[1]) == "--make-list") {
        makeBigList(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    QGuiApplication app(argc, argv);
    program() = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir folder;
    const QString big = folder.filePath(QStringLiteral("big.vqe"));
    makeBigList(big);
    const QString shipped = biggestShippedList();
    for (const char *step : {"open", "open_preview", "open_whole", "change", "delete", "delete_kept", "undo_kept", "add", "copy",
                             "copy_synced"})
        for (const auto &[name, list] : {std::pair{"big", big}, std::pair{"shipped", shipped}})
            benchmark::RegisterBenchmark(QStringLiteral("%1/%2").arg(QLatin1String(step), QLatin1String(name))
                                             .toUtf8()
                                             .constData(),
                                         BM_Step, QString::fromLatin1(step), list)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
