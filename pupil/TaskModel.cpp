#include "pupil/TaskModel.h"
#include "platform/VelmoError.h"
#include <QDir>
#include <QTime>
#include <algorithm>

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 SecondsPerMinute = 60;
constexpr qint64 SecondsPerHour = 3600;
constexpr qint64 HoursPerDay = 24;

constexpr int NewestAsked = AskedCount - 1;
constexpr int MaxRepeats = 3; // a wrongly answered question opens at most three more tasks

// Moves a question to the newest place of the memory, or adds it there: a question
// asked again counts as just asked, as the newest one does by standing there.
void makeNewestAsked(int listIndex, int questionIndex, AskedQuestions &asked)
{
    const auto entry = std::find_if(asked.begin(), asked.end(), [&](const AskedQuestion &candidate) {
        return candidate.listIndex == listIndex && candidate.questionIndex == questionIndex;
    });
    if (entry == asked.end())
        addAsked(listIndex, questionIndex, asked);
    else
        std::rotate(entry, entry + 1, asked.end());
}

} // namespace

int countAsked(const AskedQuestions &asked, int listIndex)
{
    return int(std::count_if(asked.begin(), asked.end(),
                             [listIndex](const AskedQuestion &entry) { return entry.listIndex == listIndex; }));
}

void forgetOldest(AskedQuestions &asked, int keep)
{
    if (keep > NewestAsked)
        return;
    const int freeCount = AskedCount - std::max(keep, 0);
    std::fill(asked.begin(), asked.begin() + freeCount, AskedQuestion());
}

QString formatElapsed(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / MsPerSecond;
    const qint64 hours = seconds / SecondsPerHour % HoursPerDay;
    const qint64 minutes = seconds % SecondsPerHour / SecondsPerMinute;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds % SecondsPerMinute, 2, 10, QLatin1Char('0'));
}

TaskModel::TaskModel(PupilSettings &settings)
    : m_settings(settings)
    , m_random([this](int range) { return std::uniform_int_distribution<int>(0, range - 1)(m_generator); })
    , m_clock([this] { return m_steadyTimer.elapsed(); })
    , m_wallClock(QDateTime::currentDateTime)
{
    m_steadyTimer.start();
}

void TaskModel::start(int listIndex, const QString &listPath, int listCount, QuestionReader reader)
{
    m_generator.seed(std::mt19937::result_type(QTime::currentTime().msecsSinceStartOfDay()));
    m_reader = std::move(reader);
    m_listPath = listPath;
    m_playing = true;
    m_inFeedback = false;
    m_pressed = PressedNothing;
    m_listIndex = listIndex;
    m_listCount = listCount;
    m_questionNumber = 0;
    m_continueAfterWrong = m_continueSetting;
    m_scheduler = m_schedulerSetting && m_schedulerSetting->active() && m_schedulerSetting->questionCount() == listCount
        ? m_schedulerSetting
        : nullptr;
    if (m_scheduler)
        m_scheduler->setWrongEndsTask(!m_continueAfterWrong);
    m_duePicks = 0;
    m_showingRight = false;
    m_record.clear();
    m_missed.clear();
    m_end = TaskEnd::Cancelled;
    m_startedAt = m_wallClock();
    // Questions missed in another list, or with the repeat switched off, are not asked again.
    if (m_repeatListIndex != listIndex || !m_settings.repeatWrong)
        m_repeats.clear();
    try {
        if (m_listCount <= 0) // the list was emptied since start-up: nothing to ask
            throw VelmoError(QStringLiteral("В файле %1 нет ни одного вопроса.").arg(QDir::toNativeSeparators(m_listPath)));
        drawNextQuestion();
    } catch (...) {
        m_playing = false;
        m_lastRight = true;
        throw;
    }
    m_startTime = m_clock();
}

void TaskModel::stop()
{
    if (m_playing)
        endTask(TaskEnd::Cancelled);
}

void TaskModel::cancel()
{
    stop();
    m_lastRight = true;
    m_pressed = PressedNothing;
    m_repeats.clear();
    m_missed.clear();
}

void TaskModel::endTask(TaskEnd end)
{
    closeRecord();
    m_playing = false;
    m_inFeedback = false;
    m_showingRight = false;
    m_end = end;
    m_finalElapsed = elapsed();
    m_repeats.clear();
    for (const Repeat &missed : std::as_const(m_missed)) {
        if (missed.count < MaxRepeats)
            m_repeats.append(missed);
    }
    m_missed.clear();
    m_repeatListIndex = m_listIndex;
}

void TaskModel::closeRecord()
{
    if (!m_record.isEmpty() && m_record.last().result == AskedRecord::Result::NotAnswered
        && m_record.last().milliseconds == 0)
        m_record.last().milliseconds = std::max<qint64>(m_clock() - m_questionShownAt, 0);
}

int TaskModel::rightCount() const
{
    return int(std::count_if(m_record.begin(), m_record.end(), [](const AskedRecord &asked) {
        return asked.result == AskedRecord::Result::Right;
    }));
}

void TaskModel::drawNextQuestion()
{
    AskedQuestions &asked = m_settings.asked;
    int question;
    // A question missed in the last task of this list comes first; the list may
    // have been shortened since.
    while (!m_repeats.isEmpty() && m_repeats.first().questionIndex >= m_listCount)
        m_repeats.removeFirst();
    if (m_settings.repeatWrong && !m_repeats.isEmpty()) {
        const Repeat repeat = m_repeats.takeFirst();
        question = repeat.questionIndex;
        m_repeatCount = repeat.count + 1;
        makeNewestAsked(m_listIndex, question, asked);
        ++m_duePicks;
    } else if (m_scheduler) {
        question = drawAdaptive();
        m_repeatCount = 0;
    } else {
        // Fewer than m_listCount entries of this list stay, so the drawing below ends.
        if (countAsked(asked, m_listIndex) >= m_listCount)
            forgetOldest(asked, m_listCount - 1);
        do
            question = m_random(m_listCount);
        while (!isNotAsked(m_listIndex, question, asked));
        addAsked(m_listIndex, question, asked);
        m_repeatCount = 0;
    }
    m_answersShown = !m_settings.hideAnswers;

    // Emptied first: a question the file no longer holds then reads as one without answers.
    m_question.text.clear();
    m_question.defPicture = true;
    m_question.picture = QImage();
    m_question.answers.clear();
    m_reader(question, m_question);
    if (m_question.answers.isEmpty() || m_question.answers.size() > MaxAnswers)
        throw VelmoError(ErrorKind::DamagedFile, m_listPath, QStringLiteral("у вопроса нет вариантов ответа"));
    shuffleAnswers(m_question.answers, m_answers, m_rightPos);
    AskedRecord record;
    record.questionIndex = question;
    record.text = m_question.text;
    record.rightAnswer = m_question.answers.front(); // the right answer is stored first
    m_record.append(record);
    m_questionShownAt = m_clock();
}

int TaskModel::drawAdaptive()
{
    AskedQuestions &asked = m_settings.asked;
    const auto inTask = [this](int question) {
        return std::any_of(m_record.cbegin(), m_record.cend(),
                           [question](const AskedRecord &record) { return record.questionIndex == question; });
    };
    // Questions due again (missed, new or overdue) take at most half of a task, so
    // that the weights choose the rest. No question comes twice in a task. The memory
    // of recent questions is kept as the random draw keeps it, the question asked its
    // newest entry, but holds nothing back: the weights space the questions out
    // instead (a question answered right lately weighs little), and one missed lately
    // must be free to come back soon.
    const bool dueFirst = m_duePicks < (taskLength() + 1) / 2;
    const auto allowed = [&inTask](int question) { return !inTask(question); };
    const int question = m_scheduler->choose(allowed, dueFirst, m_random, m_startedAt);
    if (dueFirst && m_scheduler->isDueAgain(question, m_startedAt))
        ++m_duePicks;
    makeNewestAsked(m_listIndex, question, asked);
    return question;
}

void TaskModel::press(quint8 target)
{
    if (!m_playing || m_inFeedback || m_showingRight)
        return;
    if (m_answersShown)
        m_pressed = target < m_answers.size() ? target : PressedNothing;
    else
        m_pressed = target == PressedShowAnswers ? PressedShowAnswers : PressedNothing;
}

TaskModel::Release TaskModel::release(quint8 target)
{
    if (!m_playing || m_inFeedback || m_showingRight)
        return Release::Nothing;
    Release result = Release::Nothing;
    if (m_answersShown && m_pressed != PressedNothing && target == m_pressed) {
        m_lastRight = m_pressed == m_rightPos;
        m_inFeedback = true;
        AskedRecord &record = m_record.last();
        record.answer = m_answers[m_pressed];
        record.result = m_lastRight ? AskedRecord::Result::Right : AskedRecord::Result::Wrong;
        record.milliseconds = std::max<qint64>(m_clock() - m_questionShownAt, 0);
        if (!m_lastRight)
            m_missed.append(Repeat{record.questionIndex, m_repeatCount});
        if (m_scheduler)
            m_scheduler->recordAnswer(record.questionIndex, m_lastRight, m_startedAt);
        result = Release::Answered;
    } else if (!m_answersShown && m_pressed == PressedShowAnswers && target == PressedShowAnswers) {
        m_answersShown = true;
        result = Release::Revealed;
    }
    m_pressed = PressedNothing;
    return result;
}

TaskModel::Outcome TaskModel::finishFeedback()
{
    m_inFeedback = false;
    if (!m_lastRight && m_continueAfterWrong) {
        m_showingRight = true;
        return Outcome::ShowRight;
    }
    return advance();
}

TaskModel::Outcome TaskModel::finishShowRight()
{
    m_showingRight = false;
    return advance();
}

TaskModel::Outcome TaskModel::advance()
{
    if ((m_lastRight || m_continueAfterWrong) && m_questionNumber < taskLength() - 1) {
        ++m_questionNumber;
        try {
            drawNextQuestion();
        } catch (...) {
            cancel();
            throw;
        }
        return Outcome::NextQuestion;
    }
    if (m_missed.isEmpty()) {
        endTask(TaskEnd::Won);
        return Outcome::Won;
    }
    const bool finished = m_continueAfterWrong;
    endTask(finished ? TaskEnd::Finished : TaskEnd::Lost);
    return finished ? Outcome::Finished : Outcome::Lost;
}

void TaskModel::shuffleAnswers(const QStringList &answers, QStringList &shuffled, quint8 &rightPos)
{
    const int n = int(answers.size());
    QList<quint8> slots(n, PressedNothing); // slot -> index of the answer placed there
    for (int i = 0; i < n; ++i) {
        int c = m_random(n);
        // A taken slot passes the answer on to the next free slot on the right, wrapping.
        while (slots[c] != PressedNothing)
            c = (c + 1) % n;
        slots[c] = quint8(i);
        if (i == 0)
            rightPos = quint8(c);
    }
    shuffled.clear();
    for (int j = 0; j < n; ++j)
        shuffled.append(answers[slots[j]]);
}

int TaskModel::taskLength() const
{
    return std::min(int(m_settings.questionCount), m_listCount);
}

QString TaskModel::counterText() const
{
    return QStringLiteral("%1 из %2").arg(m_questionNumber + 1).arg(taskLength());
}
