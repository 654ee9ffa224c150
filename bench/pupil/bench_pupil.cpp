// The pupil program's speed: from process start to the logo on the screen, and peak
// memory, beside a minimal Qt Widgets program showing one image (the toolkit's
// floor on this machine); and choosing, reading and drawing the next question of a
// list of 500 pictured questions; the hover repaint at the window's own size and
// over a whole 1920x1080 and 3840x2160 screen.
//
// Run under the display to be measured, e.g. `xvfb-run build/bench_pupil` or with
// QT_QPA_PLATFORM=offscreen.
#include "classfolder/ClassFolder.h"
#include "platform/Folders.h"
#include "pupil/ClassroomSettings.h"
#include "pupil/PupilWindow.h"
#include "pupil/PupilSettings.h"
#include "pupil/PlayArea.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int StartRuns = 10;
constexpr int ListSize = 500;
constexpr double KiloBytesPerMegaByte = 1024.0;

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct RunResult
{
    double seconds = 0;   // spawn to first paint
    long peakKb = 0;      // the child's peak resident memory
    double cpuSeconds = 0; // the child's processor time, start to exit: steadier than the clock on a busy machine
    bool ok = false;
};

// Starts program, reads the moment it reports its first paint, and waits for it to end.
RunResult runProbe(const std::string &program, const char *argument = nullptr)
{
    RunResult result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>(argument), nullptr};
    const long long start = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    char line[128] = {};
    FILE *stream = fdopen(out[0], "r");
    long long painted = 0;
    if (stream && std::fgets(line, sizeof line, stream))
        std::sscanf(line, "painted %lld", &painted);
    if (stream)
        std::fclose(stream);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.ok = painted > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.seconds = double(painted - start) / 1e9;
    result.peakKb = usage.ru_maxrss;
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
}

std::string probePath(const char *name)
{
    return (QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name)).toStdString();
}

void startToPaint(benchmark::State &state, const char *probe, const char *argument = nullptr)
{
    const std::string program = probePath(probe);
    // One start first: it seeds the data folder, which later starts find in place.
    if (!runProbe(program, argument).ok) {
        state.SkipWithError("the probe did not paint");
        return;
    }
    long peakKb = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const RunResult run = runProbe(program, argument);
        if (!run.ok) {
            state.SkipWithError("the probe did not paint");
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKb = std::max(peakKb, run.peakKb);
        cpuSeconds += run.cpuSeconds;
    }
    state.counters["peak_MB"] = double(peakKb) / KiloBytesPerMegaByte;
    state.counters["cpu_ms"] = cpuSeconds * 1000 / double(state.iterations());
}

void BM_StartToPaint_MinimalQt(benchmark::State &state) { startToPaint(state, "minimal_window_probe"); }
void BM_StartToPaint_MinimalQtWithText(benchmark::State &state)
{
    startToPaint(state, "minimal_window_probe", "--text");
}
void BM_StartToPaint_Velmo(benchmark::State &state) { startToPaint(state, "velmo_startup_probe"); }
// The same with the classroom setting «Читать вопросы вслух» on: the speech engine
// must not be looked for before the first window.
void BM_StartToPaint_VelmoReadingAloud(benchmark::State &state)
{
    ClassroomSettings reading;
    reading.readAloud = true;
    const SettingsFolder folder = SettingsFolder::ofProgram();
    if (!saveClassroom(folder, reading)) {
        state.SkipWithError("the classroom settings could not be written");
        return;
    }
    startToPaint(state, "velmo_startup_probe");
    QFile::remove(classroomFilePath(folder));
}

// A picture of the editor's usual sizes, with some texture so it is not trivial.
QImage makePicture(int number)
{
    const int width = 160 + (number * 37) % 321;  // 160 ... 480
    const int height = 120 + (number * 53) % 181; // 120 ... 300
    QImage picture(width, height, QImage::Format_RGB888);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(number % 360, 120, 230));
    gradient.setColorAt(1, QColor::fromHsv((number * 7) % 360, 200, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.drawEllipse(picture.rect().adjusted(10, 10, -10, -10));
    return picture;
}

// The benchmark's store, on the user's data folder of the sandbox, as the program has it.
ListStore &store()
{
    static ListStore store;
    return store;
}

void seedPicturedList()
{
    const QString folder = store().dataFolder();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ListStore store(folder);
    store.createList(ListInfo{QStringLiteral("Пятьсот вопросов с картинками"), QString()});
    QList<Question> questions;
    for (int n = 0; n < ListSize; ++n) {
        Question &question = questions.emplace_back();
        question.text = QStringLiteral("Вопрос номер %1: что нарисовано на этой картинке?").arg(n);
        question.defPicture = false;
        question.picture = makePicture(n);
        question.answers = {QStringLiteral("Круг"), QStringLiteral("Квадрат"), QStringLiteral("Треугольник"),
                          QStringLiteral("Звезда %1").arg(n)};
    }
    store.saveQuestions(0, questions);
}

// A task started and cancelled: the list counted, a question chosen, read and drawn.
void BM_StartTask(benchmark::State &state)
{
    seedPicturedList();
    PupilWindow form(store());
    form.show();
    for (auto _ : state) {
        form.newTaskClicked(); // starts a task on the list
        form.newTaskClicked(); // and cancels it
    }
    form.close();
}

// A pointer move from one card to the next as the pupil makes it: the card row drawn
// again on the canvas at the scale it is shown at, and the play area painted at once.
void BM_HoverRepaint(benchmark::State &state)
{
    seedPicturedList();
    PupilWindow form(store());
    form.settings().hideAnswers = 0;
    form.show();
    form.resize(int(state.range(0)), int(state.range(1)));
    QCoreApplication::processEvents();
    form.newTaskClicked();
    QList<QPoint> cardCentres;
    SceneArtwork artwork;
    for (int i = 0; i < form.task().answers().size(); ++i) {
        QImage scratch(SceneWidth, SceneHeight, QImage::Format_RGB32);
        SceneCanvas canvas(&scratch, artwork);
        QRect card;
        getAnswerRect(canvas, form.task().question(), i, card);
        cardCentres.append(card.center());
    }
    int next = 0;
    for (auto _ : state) {
        const QPoint at = cardCentres[next++ % cardCentres.size()];
        form.playAreaMoved(at.x(), at.y());
        form.playArea->repaint();
    }
    state.counters["scale"] = form.playArea->scale();
    form.newTaskClicked();
    form.close();
}
// The same with a class folder set, holding the shipped lists published for the
// class and a roster: the cache is brought up to date and the roster read on the
// class folder's own thread, so the first window must not wait for them.
void BM_StartToPaint_VelmoClassFolder(benchmark::State &state)
{
    QTemporaryDir config;
    QTemporaryDir classFolder;
    const QString lists = classFolder.filePath(QString::fromUtf8(ClassListsFolder));
    QDir().mkpath(lists);
    for (const QFileInfo &list : QDir(getSeedFolder()).entryInfoList({QStringLiteral("*.vqe")}, QDir::Files))
        QFile::copy(list.filePath(), lists + u'/' + list.fileName());
    QFile roster(classFolder.filePath(QString::fromUtf8(ClassRosterFile)));
    if (roster.open(QIODevice::WriteOnly))
        roster.write("Петя\nМаша\nВаня\n");
    roster.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    setClassFolderSetting(classFolder.path());
    startToPaint(state, "velmo_startup_probe");
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace

BENCHMARK(BM_HoverRepaint)->Args({778, 531})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToPaint_MinimalQt)->UseManualTime()->Iterations(StartRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToPaint_MinimalQtWithText)->UseManualTime()->Iterations(StartRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToPaint_Velmo)->UseManualTime()->Iterations(StartRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToPaint_VelmoReadingAloud)->UseManualTime()->Iterations(StartRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToPaint_VelmoClassFolder)->UseManualTime()->Iterations(StartRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartTask)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Every start works on a data folder of its own, seeded from the shipped lists.
    QTemporaryDir sandbox;
    const QByteArray data = (sandbox.path() + QStringLiteral("/data")).toLocal8Bit();
    const QByteArray runtime = (sandbox.path() + QStringLiteral("/run")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(data));
    QDir().mkpath(QString::fromLocal8Bit(runtime));
    QFile::setPermissions(QString::fromLocal8Bit(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_DATA_HOME", data.constData(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The in-process benchmark needs the units started, as the program has them.
    store().startStore();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
