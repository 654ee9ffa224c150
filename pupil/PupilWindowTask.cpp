// The task as the main window shows it: the questions and answers drawn by the
// scene, presses and releases turned into cards, the flashing border, the counter
// and the clock. What the task does with them is TaskModel's.
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/PupilWindow.h"
#include "pupil/PlayArea.h"
#include "store/JournalCsv.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// The new-task button shows this pair while no task plays and the cancel pair below while one
// does. startTask sets the cancel pair and stopTask sets this pair back, so one button both starts
// and cancels.
const QString NewTaskCaption = QStringLiteral("Новое задание");
const QString NewTaskHint = QStringLiteral("Новое задание (F2)");
const QString CancelCaption = QStringLiteral("Отмена задания");
const QString CancelHint = QStringLiteral("Отменить текущее задание (F2)");
const QString CounterHint = QStringLiteral("Текущий вопрос");
// The clock shows this before a task and after a cancel or a failure. A finished task instead
// keeps its final time, which takeOutcome sets.
const QString ClockZero = QStringLiteral("0:00:00");
const QString UnreadableList = QStringLiteral("Невозможно прочитать список вопросов.");

// Fills the whole scene behind the logo, win and loss pictures, also where the picture does not
// cover it.
const QColor PictureBackground(206, 231, 255);
constexpr int LearnedLineGap = 24; // between the win picture and «Выучено N из M»
constexpr int FramePenWidth = 12;
// feedbackTicked draws the border in the bright shade on odd frame counts and the pale one on even
// counts: the green pair after a right answer, the red pair after a wrong one.
const QColor RightBright(128, 255, 128);
const QColor RightPale(215, 255, 215);
const QColor WrongBright(255, 187, 187);
const QColor WrongPale(255, 232, 232);

// The items of a question as questionItems lists them: its text, its picture, then
// the cards or the show-answers button.
constexpr int QuestionItem = 0;
// Card i is scene item FirstAnswerItem + i. While the answers are hidden, that same index holds
// the show-answers button, which moveHighlight relies on.
constexpr int FirstAnswerItem = 2;

// The words the pictures show, as a screen reader reads them.
QString pictureWords(int kind)
{
    // Any kind other than the win and loss pictures, the logo included, is read as the program's
    // name.
    return kind == WinPicture ? QStringLiteral("Победа!") : kind == LossPicture ? QStringLiteral("Поражение") : QStringLiteral("Вельмо");
}

} // namespace

void PupilWindow::newTaskClicked()
{
    // A VelmoError thrown while starting goes to failTask. That undoes the disabled controls and
    // the cancel caption that startTask had already set.
    if (!m_task.playing()) {
        try {
            startTask();
        } catch (const VelmoError &error) {
            failTask(error.message());
        }
        return;
    }
    // stopTask runs before cancel. It stops the model and writes the journal rows of the answers
    // given so far, because writeJournal does nothing while the task still plays.
    stopTask(LogoPicture);
    m_task.cancel(); // a cancel drops a pending repeat
    clockLabel->setText(ClockZero);
}

// Tears down as a cancel does, then shows the fixed warning with the error's detail on a second
// line.
void PupilWindow::failTask(const QString &detail)
{
    stopTask(LogoPicture);
    m_task.cancel();
    clockLabel->setText(ClockZero);
    showWarning(UnreadableList + u'\n' + detail);
}

void PupilWindow::startTask()
{
    newTaskButton->setText(CancelCaption);
    newTaskButton->setToolTip(CancelHint);
    settingsButton->setEnabled(false);
    listCombo->setEnabled(false);

    // Each step below reads what the step before it set up. The list index is read once and used
    // for the held class list, the question count and the reader. The scheduler is handed over
    // before start, so start can already use it for the first question.
    m_artwork.load();
    const int listIndex = listCombo->currentIndex();
    // Copied anew at each start, so a change to the classroom setting takes effect from the next
    // task on.
    m_task.setContinueAfterWrong(m_classroom.continueAfterWrong);
    // Must come before the count and the reader below. Both read a class list from m_heldClassList
    // whenever it is not empty, rather than from the combo's current entry.
    holdClassList(listIndex);
    m_task.setScheduler(schedulerFor());
    m_task.start(listIndex, listPath(), listQuestionCount(listIndex),
                [this, listIndex](int number, Question &question) { readListQuestion(listIndex, number, question); });
    // Set only after start returns without throwing. writeJournal clears it again once the task's
    // rows are handled.
    m_journalPending = true;
    // The board takes the keys of the task: arrows, Enter and Space.
    playArea->setFocusPolicy(Qt::StrongFocus);
    playArea->setFocus(Qt::OtherFocusReason);
    showQuestion();
    showSpeakButton(true);

    showCounter();
    counterLabel->setToolTip(CounterHint);
    clockLabel->setText(ClockZero);
    // Each tick redraws the clock from the model's elapsed time, so a late tick never adds up
    // error.
    clockTimer->start();
}

// Gives nullptr, which means a random draw, unless the classroom choice is Adaptive. The history
// is loaded only when the pupil or the list differs from the last load. For the same pair, the
// scheduler's in-memory history is kept, together with the answers recordAnswer added during
// earlier tasks.
QuestionScheduler *PupilWindow::schedulerFor()
{
    if (m_classroom.questionChoice != QuestionChoice::Adaptive) {
        m_historyOf.clear(); // read anew when the choice comes back: the tasks meanwhile were not told
        m_scheduler.clear();
        return nullptr;
    }
    if (m_askedWhoPlays && !m_classHistoryFetched)
        fetchClassHistory(); // chosen since the pupil was known: the next tasks have it
    const QStringList historyOf{pupilName(), listPath()};
    if (historyOf != m_historyOf) {
        m_historyOf = historyOf;
        m_scheduler.load(journalFilePath(), pupilName(), listPath(), MaxHistoryRead, classHistoryJournals());
    }
    // nullptr also when load left the scheduler inactive, for instance because the list or the
    // journal could not be read.
    return m_scheduler.active() ? &m_scheduler : nullptr; // the task checks that it fits its list
}

// The combo holds the local lists first and the class lists after them. With 3 local lists, index
// 4 gives class list 1. An index outside both ranges gives an empty path.
QString PupilWindow::listPath() const
{
    const int index = listCombo->currentIndex();
    const ListEntries &lists = m_lists->fileList();
    if (index >= 0 && index < lists.size())
        return lists[index].fileName;
    const int classIndex = index - localListCount();
    return classIndex >= 0 && classIndex < m_classLists.size() ? m_classLists[classIndex].path : QString();
}

int PupilWindow::localListCount() const
{
    return int(m_lists->fileList().size());
}

// Indices past the local lists are class lists. A held class list, once there is one, takes the
// place of the combo's entry.
int PupilWindow::listQuestionCount(int index) const
{
    if (index < localListCount())
        return m_lists->getQuestionCount(index);
    return getQuestionCountOf(m_heldClassList.isEmpty() ? m_classLists.at(index - localListCount()).path : m_heldClassList);
}

void PupilWindow::readListQuestion(int index, int number, Question &question) const
{
    if (index < localListCount())
        m_lists->readQuestion(index, number, question);
    else
        readQuestionFrom(m_heldClassList.isEmpty() ? m_classLists.at(index - localListCount()).path : m_heldClassList,
                         number, question);
}

// The timers stop first, so that no clock, feedback or right-answer tick reaches a task that is
// being torn down. m_task.stop() must come before writeJournal, which returns at once while the
// task plays.
void PupilWindow::stopTask(int kind)
{
    clockTimer->stop();
    feedbackTimer->stop();
    rightAnswerTimer->stop();
    m_task.stop();
    stopReading();
    showSpeakButton(false);
    writeJournal();
    counterLabel->clear();
    counterLabel->setToolTip(QString());
    showPicture(kind);
    settingsButton->setEnabled(true);
    listCombo->setEnabled(true);
    // A class-list update that arrived during the task is applied only now, when the combo is
    // enabled again. std::exchange empties the pending value before the call.
    if (m_pendingClassLists)
        classListsUpdated(*std::exchange(m_pendingClassLists, std::nullopt));
    newTaskButton->setText(NewTaskCaption);
    newTaskButton->setToolTip(NewTaskHint);
    // The keys go back to the list selector, ready for the next task.
    const bool boardHadFocus = playArea->hasFocus();
    playArea->setFocusPolicy(Qt::NoFocus);
    if (boardHadFocus || !focusWidget() || !focusWidget()->isEnabled())
        listCombo->setFocus(Qt::OtherFocusReason);
}

// The result picture carries one right-or-wrong flag per asked question and the final time. Any
// other kind is a single picture centred in the scene.
void PupilWindow::showPicture(int kind)
{
    if (kind == ResultPicture) {
        QList<bool> answers;
        for (const AskedRecord &asked : m_task.askedRecords())
            answers.append(asked.result == AskedRecord::Result::Right);
        const QString time = formatElapsed(m_task.finalElapsed());
        playArea->draw(PlayArea::WholeLayer, [answers, time, learned = learnedText()](SceneCanvas &canvas) {
            drawResultScene(canvas, answers, time, learned);
        });
        QList<SceneItem> items;
        playArea->measure([&](SceneCanvas &canvas) { items = resultItems(canvas, answers, time); });
        // The screen reader announces the name of the result scene's first item, with focus on
        // item 0.
        describeScene(items, items.first().name, 0);
        return;
    }
    // The «Выучено» line appears only on the win picture, and only in adaptive learning mode,
    // since learnedText is empty otherwise.
    const QString learned = kind == WinPicture ? learnedText() : QString();
    playArea->draw(PlayArea::WholeLayer, [this, kind, learned](SceneCanvas &canvas) {
        canvas.fillRect(QRect(0, 0, SceneWidth, SceneHeight), PictureBackground);
        const QImage &picture = pictureOf(kind);
        if (picture.isNull())
            return;
        // Placed by its size at the scene's scale, drawn from the sharpest source for the canvas.
        const qreal ratio = canvas.device()->devicePixelRatio();
        const QImage source = ratio == 1.0 ? picture : canvas.artwork().forRatio(pictureName(kind), ratio);
        // The place comes from the picture's own size at scene scale. On a high-density canvas a
        // sharper source is drawn into the same rectangle, so the layout does not change with the
        // screen.
        const QRect place((SceneWidth - picture.width()) / 2, (SceneHeight - picture.height()) / 2, picture.width(),
                          picture.height());
        canvas.drawImage(place, source);
        if (!learned.isEmpty())
            drawLearnedLine(canvas, learned, place.bottom() + 1 + LearnedLineGap);
    });
    // The same rectangle is computed again outside the drawing, for the screen reader's item.
    const QImage &picture = pictureOf(kind);
    const QRect place((SceneWidth - picture.width()) / 2, (SceneHeight - picture.height()) / 2, picture.width(), picture.height());
    describeScene({{QAccessible::StaticText, pictureWords(kind), place}}, pictureWords(kind), 0);
}

void PupilWindow::describeScene(const QList<SceneItem> &items, const QString &announcement, int focusItem)
{
    playArea->setSceneItems(items, announcement);
    playArea->setFocusItem(focusItem);
}

// The items are measured with the current answersShown, so they hold either the cards or the
// show-answers button. Focus goes to the question text.
void PupilWindow::describeQuestion(const QString &announcement)
{
    QList<SceneItem> items;
    playArea->measure([&](SceneCanvas &canvas) {
        items = questionItems(canvas, m_task.question(), m_task.answers(), m_task.answersShown());
    });
    describeScene(items, announcement, QuestionItem);
}

QString PupilWindow::learnedText() const
{
    // Empty unless the task is both in learning mode and adaptive; then it counts from the
    // scheduler's history.
    if (!m_task.learningMode() || !m_task.adaptive())
        return QString();
    return QStringLiteral("Выучено %1 из %2").arg(m_scheduler.learnedCount()).arg(m_scheduler.questionCount());
}

void PupilWindow::showQuestion()
{
    playArea->draw(PlayArea::WholeLayer, [question = m_task.question()](SceneCanvas &canvas) { drawScene(canvas, question); });
    describeQuestion(m_task.question().text);
    // Lights the card under a pointer that has not moved, as if it had just moved there.
    const QPoint pointer = playArea->scenePoint(playArea->mapFromGlobal(QCursor::pos()));
    updateHover(pointer.x(), pointer.y());
    if (readsQuestionsAloud())
        readQuestion();
}

void PupilWindow::showCounter()
{
    counterLabel->setText(m_task.counterText());
}

// Gives the index of the first card whose rectangle holds the point, or PressedNothing when none
// does. The loop ends at the first hit.
quint8 PupilWindow::answerAt(int x, int y)
{
    quint8 found = PressedNothing;
    playArea->measure([&](SceneCanvas &canvas) {
        for (int i = 0; i < m_task.answers().size() && found == PressedNothing; ++i) {
            QRect r;
            getAnswerRect(canvas, m_task.question(), i, r);
            if (r.contains(x, y))
                found = quint8(i);
        }
    });
    return found;
}

bool PupilWindow::pointInShowAnswers(int x, int y)
{
    QRect r;
    playArea->measure([&](SceneCanvas &canvas) { getShowAnswersRect(canvas, m_task.question(), r); });
    return r.contains(x, y);
}

void PupilWindow::updateHover(int x, int y)
{
    // No hover during feedback or while the right answer is shown, so the marks drawn then are not
    // painted over.
    if (!m_task.playing() || m_task.inFeedback() || m_task.showingRight())
        return;
    // Only the answers area changes: the screen is updated there alone, which matters
    // when the scene fills a large screen.
    m_keyHighlight = -1; // the pointer's highlight replaces the keyboard's
    QRect area;
    playArea->measure([this, &area](SceneCanvas &canvas) { getAnswersRect(canvas, m_task.question(), area); });
    if (m_task.answersShown()) {
        const quint8 hot = answerAt(x, y);
        playArea->draw(
            PlayArea::AnswersLayer,
            [question = m_task.question(), answers = m_task.answers(), hot](SceneCanvas &canvas) {
                drawAnswers(canvas, question, answers, hot);
            },
            area);
    } else {
        const bool highlighted = pointInShowAnswers(x, y);
        playArea->draw(
            PlayArea::AnswersLayer,
            [question = m_task.question(), highlighted](SceneCanvas &canvas) {
                drawShowAnswersButton(canvas, question, highlighted);
            },
            area);
    }
}

quint8 PupilWindow::targetAt(int x, int y)
{
    if (m_task.answersShown())
        return answerAt(x, y);
    // While the answers are hidden, the show-answers button is the only target.
    return pointInShowAnswers(x, y) ? PressedShowAnswers : PressedNothing;
}

void PupilWindow::playAreaPressed(Qt::MouseButton button, int x, int y)
{
    // A press only records the target; the release decides what happens.
    if (button != Qt::LeftButton || !m_task.playing() || m_task.inFeedback())
        return;
    m_task.press(targetAt(x, y));
}

void PupilWindow::playAreaMoved(int x, int y)
{
    updateHover(x, y);
}

void PupilWindow::playAreaReleased(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton || !m_task.playing() || m_task.inFeedback())
        return;
    // While the right answer is shown, any left release moves on, wherever it lands.
    if (m_task.showingRight()) {
        continueAfterRight();
        return;
    }
    // Read before release, so the feedback marks the card that was pressed.
    const quint8 pressed = m_task.pressed();
    switch (m_task.release(targetAt(x, y))) {
    case TaskModel::Release::Answered:
        startFeedback(pressed);
        break;
    case TaskModel::Release::Revealed:
        updateHover(x, y);
        describeAnswersShown();
        if (readsQuestionsAloud())
            readAnswers();
        break;
    case TaskModel::Release::Nothing:
        break;
    }
}

void PupilWindow::clockTicked()
{
    if (m_task.playing())
        clockLabel->setText(formatElapsed(m_task.elapsed()));
}

// m_feedbackFramesLeft counts down from AnimFrames, with one border drawn per tick. Starting from
// 4, the ticks draw pale, bright, pale, bright, and the tick that finds 0 ends the feedback.
void PupilWindow::feedbackTicked()
{
    if (m_feedbackFramesLeft > 0) {
        const bool odd = m_feedbackFramesLeft % 2 != 0;
        const QColor color = m_task.lastRight() ? (odd ? RightBright : RightPale) : (odd ? WrongBright : WrongPale);
        playArea->draw(PlayArea::BorderLayer, [color](SceneCanvas &canvas) {
            canvas.setPen(QPen(color, FramePenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Five points close the rectangle, returning to the corner it starts from.
            const QPoint border[] = {{0, 0}, {SceneWidth, 0}, {SceneWidth, SceneHeight}, {0, SceneHeight}, {0, 0}};
            canvas.drawPolyline(border, std::size(border));
        });
        --m_feedbackFramesLeft;
        return;
    }
    // The timer stops before the model moves on, so neither a throw nor the next question gets
    // another border tick.
    feedbackTimer->stop();
    TaskModel::Outcome outcome;
    try {
        outcome = m_task.finishFeedback();
    } catch (const VelmoError &error) {
        failTask(error.message());
        return;
    }
    takeOutcome(outcome);
}

void PupilWindow::startFeedback(quint8 card)
{
    // Reading aloud stops, because the pupil has already answered.
    stopReading(); // the pupil has answered
    playArea->draw(PlayArea::ResultLayer, [question = m_task.question(), right = m_task.lastRight(), card](SceneCanvas &canvas) {
        drawAnswerResult(canvas, question, right, card);
    });
    // The current items are copied and marked, so that the screen reader hears the verdict and
    // lands on the chosen card.
    QList<SceneItem> items = playArea->sceneItems();
    markAnswerResult(items, card, m_task.lastRight());
    describeScene(items, m_task.lastRight() ? QStringLiteral("Правильно!") : QStringLiteral("Ошибка"), FirstAnswerItem + card);
    m_feedbackFramesLeft = AnimFrames;
    feedbackTimer->start();
}

void PupilWindow::takeOutcome(TaskModel::Outcome outcome)
{
    switch (outcome) {
    case TaskModel::Outcome::NextQuestion:
        showQuestion();
        showCounter();
        break;
    case TaskModel::Outcome::Won:
        stopTask(WinPicture);
        break;
    case TaskModel::Outcome::Lost:
        stopTask(LossPicture);
        break;
    case TaskModel::Outcome::ShowRight:
        showRightAnswer();
        break;
    case TaskModel::Outcome::Finished:
        stopTask(ResultPicture);
        // Set from the model's final time, because the last tick of the stopped clock may lag
        // behind it.
        clockLabel->setText(formatElapsed(m_task.finalElapsed())); // the time the result shows
        break;
    }
}

void PupilWindow::showRightAnswer()
{
    // The right card is drawn on its own layer and given reader focus. The task goes on when
    // rightAnswerTimer fires or at the next left release.
    const quint8 right = m_task.rightPos();
    playArea->draw(PlayArea::RightAnswerLayer,
                  [question = m_task.question(), answer = m_task.answers()[right], right](SceneCanvas &canvas) {
                      drawRightAnswerMark(canvas, question, answer, right);
                  });
    QList<SceneItem> items = playArea->sceneItems();
    markRightAnswer(items, right, m_task.answers()[right]);
    describeScene(items, items[FirstAnswerItem + right].name, FirstAnswerItem + right);
    rightAnswerTimer->start();
}

void PupilWindow::rightAnswerTimedOut()
{
    // Does nothing unless the right answer is still on show.
    if (m_task.showingRight())
        continueAfterRight();
}

void PupilWindow::continueAfterRight()
{
    rightAnswerTimer->stop();
    TaskModel::Outcome outcome;
    try {
        outcome = m_task.finishShowRight();
    } catch (const VelmoError &error) {
        failTask(error.message());
        return;
    }
    takeOutcome(outcome);
}

bool PupilWindow::chooseCardByKey(int card)
{
    // A key answers only while the cards are shown and no feedback or right answer is on screen. A
    // number past the last card is refused.
    if (!m_task.playing() || m_task.inFeedback() || m_task.showingRight() || !m_task.answersShown()
        || card >= m_task.answers().size())
        return false;
    // A press and release on the same card, as a click would be. It fails when the model gives
    // anything other than Answered.
    m_task.press(quint8(card));
    if (m_task.release(quint8(card)) != TaskModel::Release::Answered)
        return false;
    startFeedback(quint8(card));
    return true;
}

bool PupilWindow::showAnswersByKey()
{
    // Refused once the answers are shown, so the key can reveal them only once per question.
    if (!m_task.playing() || m_task.inFeedback() || m_task.showingRight() || m_task.answersShown())
        return false;
    m_task.press(PressedShowAnswers);
    if (m_task.release(PressedShowAnswers) != TaskModel::Release::Revealed)
        return false;
    // Unlike a click, no pointer release is involved here, so the hover is taken from wherever the
    // pointer rests.
    const QPoint pointer = playArea->scenePoint(playArea->mapFromGlobal(QCursor::pos()));
    updateHover(pointer.x(), pointer.y());
    describeAnswersShown();
    if (readsQuestionsAloud())
        readAnswers();
    return true;
}

void PupilWindow::describeAnswersShown()
{
    QStringList cards;
    for (int i = 0; i < m_task.answers().size(); ++i)
        cards.append(cardName(i, m_task.answers()[i]));
    // Announces the cards joined by "; ". A keyboard highlight keeps its card as the focus item.
    describeQuestion(QStringLiteral("Варианты ответа: %1").arg(cards.join(QStringLiteral("; "))));
    if (m_keyHighlight >= 0)
        playArea->setFocusItem(FirstAnswerItem + m_keyHighlight);
}

// While the answers are hidden there is one target, the show-answers button. The first step lights
// the first target going forward or the last one going back. After that the highlight wraps
// around: with 4 cards, 0 stepped by -1 gives (0 - 1 + 4) % 4 = 3.
bool PupilWindow::moveHighlight(int step)
{
    if (!m_task.playing() || m_task.inFeedback() || m_task.showingRight())
        return false;
    const int count = m_task.answersShown() ? int(m_task.answers().size()) : 1;
    if (count == 0)
        return false;
    if (m_keyHighlight < 0)
        m_keyHighlight = step > 0 ? 0 : count - 1;
    else
        m_keyHighlight = (m_keyHighlight + step + count) % count;
    const int lit = m_keyHighlight;
    QRect area;
    playArea->measure([this, &area](SceneCanvas &canvas) { getAnswersRect(canvas, m_task.question(), area); });
    if (m_task.answersShown())
        playArea->draw(
            PlayArea::AnswersLayer,
            [question = m_task.question(), answers = m_task.answers(), lit](SceneCanvas &canvas) {
                drawAnswers(canvas, question, answers, quint8(lit));
            },
            area);
    else
        playArea->draw(
            PlayArea::AnswersLayer,
            [question = m_task.question()](SceneCanvas &canvas) { drawShowAnswersButton(canvas, question, true); }, area);
    // With the answers hidden, lit is 0, and the item at that index is the show-answers button.
    playArea->setFocusItem(FirstAnswerItem + lit);
    return true;
}

bool PupilWindow::chooseHighlighted()
{
    // Nothing is chosen until an arrow key has lit something.
    if (m_keyHighlight < 0)
        return false;
    return m_task.answersShown() ? chooseCardByKey(m_keyHighlight) : showAnswersByKey();
}

void PupilWindow::pressedByReader(int target)
{
    // Negative targets other than the show-answers one are ignored.
    if (target == SceneItem::ShowAnswers)
        showAnswersByKey();
    else if (target >= 0)
        chooseCardByKey(target);
}

void PupilWindow::writeJournal()
{
    // Runs once per task and only after it stopped. Several stop paths reach it, but the flag lets
    // only the first one write.
    if (!m_journalPending || m_task.playing())
        return;
    if (keepsNothing()) {
        // keepsNothing drops the rows without any warning.
        m_journalPending = false; // told once at start
        return;
    }
    m_journalPending = false;
    // Each row copies these shared fields. place is the 1-based order in which the question was
    // asked. number is the 1-based position of the question in its list.
    JournalRow task; // the fields every row of the task shares
    task.date = m_task.startedAt().toString(QLatin1String(JournalDateFormat));
    task.time = m_task.startedAt().toString(QLatin1String(JournalTimeFormat));
    task.pupil = pupilName();
    task.list = listCombo->itemText(m_task.listIndex());
    task.file = QFileInfo(listPath()).fileName();
    task.outcome = journalOutcomeText(m_task.taskEnd());
    task.taskTime = formatElapsed(m_task.finalElapsed()); // what the clock and the result scene show
    QList<JournalRow> rows;
    for (const AskedRecord &asked : m_task.askedRecords()) {
        JournalRow row = task;
        row.place = int(rows.size()) + 1;
        row.rightAnswer = asked.rightAnswer;
        row.number = asked.questionIndex + 1;
        row.question = asked.text;
        row.answer = asked.answer;
        row.verdict = asked.result;
        // Rounded to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
        row.seconds = int((asked.milliseconds + 500) / 1000);
        rows.append(row);
    }
    // Play goes on without the journal; a journal that cannot be written is told of once.
    try {
        const QString path = journalFilePath();
        if (path.isEmpty())
            throw VelmoError(QStringLiteral("Невозможно записать журнал результатов."));
        appendToJournal(path, rows);
        // After a successful write, a later failure is shown again.
        m_journalWarned = false; // a later failure is news again
    } catch (const VelmoError &error) {
        if (!std::exchange(m_journalWarned, true))
            showWarning(error.message());
    }
    // The rows go to the class folder whether or not the local journal was written.
    sendToClassFolder(rows);
}
