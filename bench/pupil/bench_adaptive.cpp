// How many questions a pupil is asked until the pupil answers 90% of a list right:
// simulated pupils play tasks of 5 questions from a list of 26 through the task
// model itself, once with the random draw and once with the adaptive choice.
//
// The pupil. Each question j has a difficulty d_j, each pupil an ability a; the
// chance to answer j right at time t is
//     p = sigmoid(a - d_j + L_j * exp(-(t - t_j) / S_j)),
// where L_j is what the pupil learned of j, t_j the last meeting and S_j how long
// that lasts. Every meeting with feedback (learning mode: a right answer is
// confirmed, a wrong one shows the right card) adds Gain to L_j (after its decay)
// and multiplies S_j by Growth, starting from S0. A question takes 15 s, a task 5
// questions and a pause of 30 s, a lesson Tasks tasks; lessons are a day apart and
// each is a new run of the program (the memory of recent questions stays, the
// repeat of missed questions does not, the history is the journal's).
//
// The goal is reached after the first task at whose end the mean chance over the
// whole list is at least 90%: a test of the whole list would then come out 90%
// right. Printed: the mean number of questions asked until then over 200 pupils,
// for each setting of the parameters; then the time the pupil program takes to read
// a pupil's history from a long journal.
#include "pupil/QuestionScheduler.h"
#include "pupil/TaskModel.h"
#include "store/ListStore.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr int ListSize = 26;
constexpr int TaskQuestions = 5;
constexpr int Pupils = 200;
constexpr double Goal = 0.9;
constexpr int MostQuestions = 20000; // a pupil who has not reached the goal by then counts with this
constexpr double QuestionSeconds = 15;
constexpr double PauseSeconds = 30;
constexpr double LessonGapSeconds = 24 * 3600.0;
const QDateTime Start(QDate(2026, 9, 1), QTime(9, 0));

struct Setting
{
    const char *name;
    double hardShare;      // of the questions, those the pupil confuses
    double easyDifficulty; // in logits: the chance to answer is sigmoid(ability - difficulty)
    double hardDifficulty;
    double difficultySpread; // around each of them
    double abilitySpread;
    double gain;           // logits learned per meeting
    double s0;             // seconds the first learning lasts
    double growth;         // what each meeting multiplies it by
    int lessonTasks;       // tasks in a lesson
};

const Setting Settings[] = {
    {"a quarter confused", 0.25, -2.0, 2.0, 0.5, 0.7, 0.5, 48 * 3600.0, 2.0, 6},
    {"few confused", 0.15, -2.0, 2.0, 0.5, 0.7, 0.5, 48 * 3600.0, 2.0, 6},
    {"many confused", 0.40, -2.0, 2.0, 0.5, 0.7, 0.5, 48 * 3600.0, 2.0, 6},
    {"slow learner", 0.25, -2.0, 2.0, 0.5, 0.7, 0.3, 48 * 3600.0, 2.0, 6},
    {"quick learner", 0.25, -2.0, 2.0, 0.5, 0.7, 1.0, 48 * 3600.0, 2.0, 6},
    {"fast forgetting", 0.25, -2.0, 2.0, 0.5, 0.7, 0.5, 12 * 3600.0, 2.0, 6},
    {"one long sitting", 0.25, -2.0, 2.0, 0.5, 0.7, 0.5, 48 * 3600.0, 2.0, 1000},
    {"even list", 0.25, -1.0, 1.0, 0.5, 0.7, 0.5, 48 * 3600.0, 2.0, 6},
};

double sigmoid(double x)
{
    return 1 / (1 + std::exp(-x));
}

class SimulatedPupil
{
public:
    SimulatedPupil(const Setting &setting, std::mt19937 &random) : m_setting(setting)
    {
        std::normal_distribution<double> jitter(0, setting.difficultySpread);
        std::normal_distribution<double> ability(0, setting.abilitySpread);
        std::uniform_real_distribution<double> unit(0, 1);
        m_ability = ability(random);
        for (int j = 0; j < ListSize; ++j) {
            const double centre = unit(random) < setting.hardShare ? setting.hardDifficulty : setting.easyDifficulty;
            m_questions[j] = {centre + jitter(random), 0, setting.s0, 0};
        }
    }

    double chance(int j, double now) const
    {
        const Memory &m = m_questions[j];
        return sigmoid(m_ability - m.difficulty + m.learned * std::exp(-(now - m.met) / m.lasts));
    }

    double meanChance(double now) const
    {
        double sum = 0;
        for (int j = 0; j < ListSize; ++j)
            sum += chance(j, now);
        return sum / ListSize;
    }

    // A meeting with feedback.
    void learn(int j, double now)
    {
        Memory &m = m_questions[j];
        m.learned = m.learned * std::exp(-(now - m.met) / m.lasts) + m_setting.gain;
        if (m.met > 0)
            m.lasts *= m_setting.growth;
        m.met = now;
    }

private:
    struct Memory
    {
        double difficulty;
        double learned;
        double lasts;
        double met; // seconds from the start; 0 never
    };
    const Setting &m_setting;
    double m_ability = 0;
    Memory m_questions[ListSize];
};

// Questions asked until the goal, for one pupil.
int questionsToGoal(const Setting &setting, bool adaptive, unsigned seed)
{
    std::mt19937 random(seed);
    SimulatedPupil pupil(setting, random);
    std::mt19937 draws(seed ^ 0x5bd1e995u);
    std::uniform_real_distribution<double> unit(0, 1);
    PupilSettings settings;
    settings.questionCount = TaskQuestions;
    settings.hideAnswers = 0;
    QuestionScheduler scheduler;
    if (adaptive)
        scheduler.setHistory(listHistory(Journal(), QString(), QString(), QList<QuestionKey>(ListSize)));
    double now = 1;
    int asked = 0;
    for (int lesson = 0; asked < MostQuestions; ++lesson) {
        TaskModel task(settings); // a new run of the program
        task.setContinueAfterWrong(true);
        task.setRandomSource([&draws](int range) { return std::uniform_int_distribution<int>(0, range - 1)(draws); });
        task.setClock([&now] { return qint64(now * 1000); });
        task.setWallClock([&now] { return Start.addSecs(qint64(now)); });
        task.setScheduler(adaptive ? &scheduler : nullptr);
        for (int t = 0; t < setting.lessonTasks && asked < MostQuestions; ++t) {
            task.start(0, QStringLiteral("sim.vqe"), ListSize, [](int, Question &question) {
                question.answers = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
            });
            while (task.playing()) {
                const int j = task.askedRecords().last().questionIndex;
                const bool right = unit(random) < pupil.chance(j, now);
                const quint8 card = right ? task.rightPos() : quint8((task.rightPos() + 1) % task.answers().size());
                task.press(card);
                task.release(card);
                ++asked;
                now += QuestionSeconds;
                pupil.learn(j, now);
                if (task.finishFeedback() == TaskModel::Outcome::ShowRight)
                    task.finishShowRight();
            }
            now += PauseSeconds;
            if (pupil.meanChance(now) >= Goal)
                return asked;
        }
        now += LessonGapSeconds;
    }
    return asked;
}

// Questions asked until the goal by a teacher who knows the pupil's mind: each task
// asks the five questions the pupil is likeliest to miss. No draw can do better than
// about this. With afterOnePass the teacher first asks every question once, in
// order, as any draw that learns from answers must before it knows anything of a
// question; that is the bound for such a draw.
int questionsToGoalKnowing(const Setting &setting, unsigned seed, bool afterOnePass)
{
    std::mt19937 random(seed);
    SimulatedPupil pupil(setting, random);
    std::uniform_real_distribution<double> unit(0, 1);
    double now = 1;
    int asked = 0;
    for (int lesson = 0; asked < MostQuestions; ++lesson) {
        for (int t = 0; t < setting.lessonTasks && asked < MostQuestions; ++t) {
            QList<int> order;
            for (int j = 0; j < ListSize; ++j)
                order.append(j);
            if (!afterOnePass || asked >= ListSize)
                std::sort(order.begin(), order.end(), [&](int a, int b) { return pupil.chance(a, now) < pupil.chance(b, now); });
            else
                std::rotate(order.begin(), order.begin() + asked, order.end()); // the next ones not asked yet
            for (int i = 0; i < TaskQuestions; ++i) {
                const int j = order[i];
                (void)(unit(random) < pupil.chance(j, now));
                ++asked;
                now += QuestionSeconds;
                pupil.learn(j, now);
            }
            now += PauseSeconds;
            if (pupil.meanChance(now) >= Goal)
                return asked;
        }
        now += LessonGapSeconds;
    }
    return asked;
}

// Prints the time a task start takes to read the pupil's history, once per list and
// pupil, from a journal longer than the part read: the median of a few reads.
void printHistoryRead()
{
    QTemporaryDir dir;
    ListStore store(dir.path());
    store.createList({QStringLiteral("Список"), QString()});
    for (int j = 0; j < ListSize; ++j) {
        Question question;
        question.text = QStringLiteral("Сколько будет %1 + %2?").arg(j).arg(j + 7);
        question.answers = QStringList{QString::number(2 * j + 7), QString::number(2 * j + 6), QString::number(2 * j + 8)};
        store.addQuestion(0, question);
    }
    const QString listPath = store.fileList().first().fileName;
    const QString file = QFileInfo(listPath).fileName();
    // 25 pupils taking turns, twice the part read.
    QList<JournalRow> rows;
    for (int i = 0; i < 40000; ++i) {
        const int j = i % ListSize;
        JournalRow row;
        row.date = QStringLiteral("01.12.2026");
        row.time = QStringLiteral("10:00:00");
        row.pupil = QStringLiteral("Ученик %1").arg(i / TaskQuestions % 25);
        row.list = QStringLiteral("Список");
        row.file = file;
        row.number = j + 1;
        row.question = QStringLiteral("Сколько будет %1 + %2?").arg(j).arg(j + 7);
        row.answer = QString::number(2 * j + 7);
        row.verdict = i % 3 ? JournalVerdict::Right : JournalVerdict::Wrong;
        row.outcome = QStringLiteral("завершено");
        row.taskTime = QStringLiteral("0:01:00");
        row.rightAnswer = row.answer;
        row.place = i % TaskQuestions + 1;
        rows.append(row);
    }
    const QString journal = dir.filePath(QStringLiteral("VlmJournal.csv"));
    appendToJournal(journal, rows);
    QList<double> times;
    for (int run = 0; run < 5; ++run) {
        QuestionScheduler scheduler;
        QElapsedTimer timer;
        timer.start();
        scheduler.load(journal, QStringLiteral("Ученик 3"), listPath, MaxHistoryRead);
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("Reading the pupil's history from a journal of %.1f MiB (the newest %lld MiB read): %.0f ms\n",
                double(QFileInfo(journal).size()) / (1 << 20), MaxHistoryRead >> 20, times[times.size() / 2]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    std::printf("| Setting | Hard share | Difficulty easy, hard, spread | Ability spread | Gain | S0 | Growth "
                "| Tasks a lesson | Random | Adaptive | Fewer | Knowing the pupil | Fewer | Knowing, after one pass | Fewer |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    bool met = true;
    for (const Setting &setting : Settings) {
        double sums[2] = {0, 0};
        for (int adaptive = 0; adaptive < 2; ++adaptive) {
            for (int p = 0; p < Pupils; ++p)
                sums[adaptive] += questionsToGoal(setting, adaptive != 0, 1000u + unsigned(p));
        }
        double knowing = 0, knowingAfterPass = 0;
        for (int p = 0; p < Pupils; ++p) {
            knowing += questionsToGoalKnowing(setting, 1000u + unsigned(p), false);
            knowingAfterPass += questionsToGoalKnowing(setting, 1000u + unsigned(p), true);
        }
        const double random = sums[0] / Pupils, adaptive = sums[1] / Pupils;
        const double fewer = 1 - adaptive / random;
        met = met && fewer >= 1.0 / 3;
        std::printf("| %s | %.0f%% | %.1f, %.1f, %.1f | %.1f | %.1f | %.0f h | %.1f | %d | %.0f | %.0f | %.0f%% | %.0f | %.0f%% "
                    "| %.0f | %.0f%% |\n",
                    setting.name, setting.hardShare * 100, setting.easyDifficulty, setting.hardDifficulty,
                    setting.difficultySpread, setting.abilitySpread, setting.gain, setting.s0 / 3600, setting.growth,
                    setting.lessonTasks, random, adaptive, fewer * 100, knowing / Pupils,
                    (1 - knowing / Pupils / random) * 100, knowingAfterPass / Pupils,
                    (1 - knowingAfterPass / Pupils / random) * 100);
    }
    std::printf("\nThe adaptive choice needs at least a third fewer questions at every setting: %s\n",
                met ? "yes" : "no");
    printHistoryRead();
    return 0;
}
