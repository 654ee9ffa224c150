/*
 * Reads the play journal and shows it in five tabs: tasks, per-question statistics, chosen wrong
 * answers, daily share of right answers, and learned counts per pupil and list. loadJournal keeps
 * the whole journal in m_journal and a filtered copy in m_shown; every fill method reads m_shown,
 * and the list-dependent ones also read the list chosen in listCombo. The three list combos are
 * kept on the same index by chooseList, while the pupil and date strip rebuilds m_shown through
 * applyFilter and refills every tab. A missing, unreadable or empty journal swaps the tabs for a
 * message page. Saving writes the open tab's table as CSV.
 */
#include "editor/ResultsWindow.h"
#include "editor/FormUtils.h"
#include "editor/ShareChart.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/JournalStats.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The starting size; the minimum is half of it, 360×230.
constexpr int ClientWidth = 720;
constexpr int ClientHeight = 460;
constexpr int MessageFontPixels = 14;
constexpr int RowPadding = 8; // a table row's height beyond its text

const QString LearnedRule = QStringLiteral("Вопрос выучен, если ученик ответил на него верно три последних раза.");
const QString NothingPlayed = QStringLiteral("Ещё ничего не сыграно: в журнале «Вельмо» нет ни одного задания.");

// Seconds as minutes and two-digit seconds, e.g. 125 gives "2:05".
QString minutes(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Wrong answers as a whole percentage of the asked.
int wrongPercent(const QuestionStats &question)
{
    // Rounded to the nearest whole number by adding half the divisor: 1 wrong of 3 gives (100 + 1)
    // / 3 = 33, 2 of 3 gives (200 + 1) / 3 = 67. Zero asked gives 0 rather than dividing by zero.
    return question.asked > 0 ? (question.wrong * 100 + question.asked / 2) / question.asked : 0;
}

// A question's text on one line of a table.
QString oneLine(const QString &text)
{
    // "\r\n" is replaced before '\n' so that a two-character break becomes a single space.
    QString s = text;
    return s.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// A read-only grid with whole-row single selection and fixed row height. Every column is sized to
// its contents except stretchColumn, which takes the remaining width.
QTableWidget *makeGrid(QWidget *parent, const char *name, const QStringList &columns, int stretchColumn)
{
    auto *grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Row height is the text height plus RowPadding.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + RowPadding);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    return grid;
}

// The row must already exist in the grid. Cells whose column is in numberColumns are
// right-aligned, and the grid takes ownership of each new item.
void setRow(QTableWidget *grid, int row, const QStringList &cells, const QList<int> &numberColumns)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells[column]);
        if (numberColumns.contains(column))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, column, item);
    }
}

const QString CsvExtension = QStringLiteral("csv");
const QString AllPupils = QStringLiteral("все ученики");
const QString NoName = QStringLiteral("(без имени)");
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

// "раз" after most numbers, "раза" after 2, 3, 4, 22, ...
QString times(int count)
{
    // The endings 12 to 14 are excluded: 2 gives "2 раза", 12 gives "12 раз", 22 gives "22 раза",
    // 112 gives "112 раз" and 5 gives "5 раз".
    const int last = count % 10, lastTwo = count % 100;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    return QStringLiteral("%1 %2").arg(count).arg(few ? QStringLiteral("раза") : QStringLiteral("раз"));
}

// A question's wrong answers on one line: «54» — 3 раза, «56» — 1 раз.
QString wrongAnswersLine(const QuestionStats &question)
{
    QStringList parts;
    // Each wrong answer is put on one line and followed by its count.
    for (const AnswerCount &answer : question.wrongAnswers)
        parts << QStringLiteral("«%1» — %2").arg(oneLine(answer.answer), times(answer.times));
    return parts.join(QLatin1String(", "));
}

} // namespace

// The fixed-size hint is removed from the flags, so the window can be resized down to the minimum
// set below.
ResultsWindow::ResultsWindow(const QString &journalPath, const QString &currentFile, QWidget *parent,
                             ListQuestionsLookup listQuestions)
    : QDialog(parent, fixedDialogFlags(false) & ~Qt::MSWindowsFixedSizeDialogHint)
    , m_listQuestions(std::move(listQuestions))
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("Результаты"));
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    resize(ClientWidth, ClientHeight);
    setMinimumSize(ClientWidth / 2, ClientHeight / 2);

    pageStack = new QStackedWidget(this);
    pageStack->setObjectName(QStringLiteral("pageStack"));
    resultTabs = new QTabWidget(pageStack);
    resultTabs->setObjectName(QStringLiteral("resultTabs"));
    // Column 3, the list name, takes the spare width.
    taskGrid = makeGrid(resultTabs, "taskGrid",
                         {QStringLiteral("Дата"), QStringLiteral("Начало"), QStringLiteral("Ученик"),
                          QStringLiteral("Список"), QStringLiteral("Верно"), QStringLiteral("Время"),
                          QStringLiteral("Итог")},
                         3);
    resultTabs->addTab(taskGrid, QStringLiteral("Задания"));

    auto *questionsPage = new QWidget(resultTabs);
    auto *listRow = new QHBoxLayout;
    auto *listLabel = new QLabel(QStringLiteral("Список:"), questionsPage);
    listCombo = new QComboBox(questionsPage);
    listCombo->setObjectName(QStringLiteral("listCombo"));
    listCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setListPopup(listCombo);
    listLabel->setBuddy(listCombo);
    listRow->addWidget(listLabel);
    listRow->addWidget(listCombo, 1);
    // Column 1, the question text, takes the spare width.
    questionGrid = makeGrid(questionsPage, "questionGrid",
                             {QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Задан"),
                              QStringLiteral("Неверно"), QStringLiteral("Доля неверных")},
                             1);
    auto *questionsColumn = new QVBoxLayout(questionsPage);
    questionsColumn->addLayout(listRow);
    questionsColumn->addWidget(questionGrid, 1);
    resultTabs->addTab(questionsPage, QStringLiteral("Вопросы"));

    wrongGrid = makeGrid(resultTabs, "wrongGrid",
                         {QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Неверно"),
                          QStringLiteral("Какие неверные ответы выбирали")},
                         3);
    // The question column is sized by fillWrongAnswers instead, leaving the answers column to
    // stretch.
    wrongGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    // makeListPage creates the combo and stores it through the reference, so wrongListCombo and
    // chartListCombo exist only after these calls, which is why their names are set below.
    resultTabs->addTab(makeListPage(wrongListCombo, wrongGrid), QStringLiteral("Неверные ответы"));
    shareChart = new ShareChart(resultTabs);
    resultTabs->addTab(makeListPage(chartListCombo, shareChart), QStringLiteral("По дням"));
    wrongListCombo->setObjectName(QStringLiteral("wrongListCombo"));
    chartListCombo->setObjectName(QStringLiteral("chartListCombo"));

    auto *learnedPage = new QWidget(resultTabs);
    learnedRuleLabel = new QLabel(LearnedRule, learnedPage);
    learnedRuleLabel->setObjectName(QStringLiteral("learnedRuleLabel"));
    learnedRuleLabel->setWordWrap(true);
    learnedGrid = makeGrid(learnedPage, "learnedGrid",
                           {QStringLiteral("Ученик"), QStringLiteral("Список"), QStringLiteral("Выучено")}, 1);
    auto *learnedColumn = new QVBoxLayout(learnedPage);
    learnedColumn->addWidget(learnedRuleLabel);
    learnedColumn->addWidget(learnedGrid, 1);
    resultTabs->addTab(learnedPage, QStringLiteral("Выучено"));

    // The stack holds the tabs and a message page; showMessage switches to the latter.
    messageLabel = new QLabel(pageStack);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setFont(pixelFont(QStringLiteral("Verdana"), MessageFontPixels));
    pageStack->addWidget(resultTabs);
    pageStack->addWidget(messageLabel);

    noteLabel = new QLabel(this);
    noteLabel->setObjectName(QStringLiteral("noteLabel"));
    noteLabel->setWordWrap(true);
    saveButton = new QPushButton(QStringLiteral("Сохранить…"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setToolTip(QStringLiteral("Сохранить таблицу открытой вкладки в файл CSV"));
    closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(noteLabel, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    makeFilterStrip();
    auto *column = new QVBoxLayout(this);
    column->addWidget(pageStack, 1);
    column->addWidget(filterStrip);
    column->addLayout(buttons);

    saveDialog = {FileDialogRequest::Save, QStringLiteral("Файлы CSV (*.csv)|*.csv"), CsvExtension};
    // listCombo goes through showChosenList and the other two straight to chooseList; both routes
    // end in chooseList, which syncs all three and refills.
    connect(listCombo, &QComboBox::currentIndexChanged, this, &ResultsWindow::showChosenList);
    connect(wrongListCombo, &QComboBox::currentIndexChanged, this, &ResultsWindow::chooseList);
    connect(chartListCombo, &QComboBox::currentIndexChanged, this, &ResultsWindow::chooseList);
    connect(saveButton, &QPushButton::clicked, this, &ResultsWindow::saveTable);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // The strip below the tabs stays whole however narrow the window is made.
    setMinimumWidth(std::max(minimumWidth(), column->minimumSize().width()));

    // Called last, once every widget the fill methods touch exists.
    loadJournal(journalPath, currentFile);
}

void ResultsWindow::loadJournal(const QString &path, const QString &currentFile)
{
    // No journal file yet means nothing has been played, which is shown as a message, not an
    // error.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        showMessage(NothingPlayed);
        return;
    }
    try {
        m_journal = readJournalFile(path);
    } catch (const VelmoError &error) {
        showMessage(error.message());
        return;
    }
    // The notes are set before the empty check, so they stay under the message page too.
    QStringList notes;
    if (m_journal.onlyTheEnd)
        notes << QStringLiteral("Журнал очень длинный: показаны только последние задания.");
    if (m_journal.skippedRows > 0)
        notes << QStringLiteral("Непрочитанных строк журнала: %1.").arg(m_journal.skippedRows);
    noteLabel->setText(notes.join(QLatin1Char(' ')));
    if (m_journal.rows.isEmpty()) {
        showMessage(NothingPlayed);
        return;
    }
    // With no filter chosen yet, the shown part is the whole journal.
    m_shown = m_journal;
    fillTasks();
    const QList<JournalList> lists = journalLists(m_journal);
    // Signals are blocked so that adding items and choosing one does not call chooseList for each
    // change; the tabs are filled explicitly below. Each item shows the list's name, or its file
    // when the name is empty, and keeps the file as data for the statistics.
    for (QComboBox *combo : {listCombo, wrongListCombo, chartListCombo}) {
        QSignalBlocker blocker(combo);
        for (const JournalList &list : lists)
            combo->addItem(list.name.isEmpty() ? list.file : list.name, list.file);
        // The list open in the editor is preselected if the journal has it, otherwise the first
        // one.
        const int current = combo->findData(currentFile);
        combo->setCurrentIndex(current >= 0 ? current : 0);
    }
    fillQuestions();
    fillWrongAnswers();

    // The strip: every pupil, and the days from the first to the last played.
    const QSignalBlocker pupilBlocker(pupilCombo), fromBlocker(fromDate), toBlocker(toDate);
    for (const QString &pupil : journalPupils(m_journal))
        pupilCombo->addItem(pupil.isEmpty() ? NoName : pupil, pupil);
    const auto [first, last] = journalDays(m_journal);
    // An invalid first day means the journal has no days, and the date edits keep their defaults.
    if (first.isValid()) {
        fromDate->setDateRange(first, last);
        toDate->setDateRange(first, last);
        fromDate->setDate(first);
        toDate->setDate(last);
    }
    // The strip stays disabled until the journal has at least one row.
    filterStrip->setEnabled(true);
    fillChart();
    fillLearned();
}

// The combo is an out-parameter: it is created here and handed back to the caller's member. The
// content widget is moved onto the new page.
QWidget *ResultsWindow::makeListPage(QComboBox *&combo, QWidget *content)
{
    auto *page = new QWidget(resultTabs);
    auto *label = new QLabel(QStringLiteral("Список:"), page);
    combo = new QComboBox(page);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setListPopup(combo);
    label->setBuddy(combo);
    content->setParent(page);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(combo, 1);
    auto *column = new QVBoxLayout(page);
    column->addLayout(row);
    column->addWidget(content, 1);
    return page;
}

void ResultsWindow::makeFilterStrip()
{
    filterStrip = new QWidget(this);
    filterStrip->setObjectName(QStringLiteral("filterStrip"));
    auto *pupilLabel = new QLabel(QStringLiteral("Ученик:"), filterStrip);
    pupilCombo = new QComboBox(filterStrip);
    pupilCombo->setObjectName(QStringLiteral("pupilCombo"));
    // A long name does not widen the strip past the window: the list shows it whole.
    pupilCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pupilCombo->setMinimumContentsLength(12);
    setListPopup(pupilCombo);
    pupilCombo->addItem(AllPupils);
    pupilCombo->setToolTip(QStringLiteral("Показать результаты одного ученика"));
    pupilLabel->setBuddy(pupilCombo);
    // Both date edits share the display format, calendar popup and a tooltip.
    const auto makeDate = [&](const char *name, const QString &hint) {
        auto *date = new QDateEdit(filterStrip);
        date->setObjectName(QLatin1String(name));
        date->setDisplayFormat(DateFormat);
        date->setCalendarPopup(true);
        date->setToolTip(hint);
        return date;
    };
    auto *fromLabel = new QLabel(QStringLiteral("с"), filterStrip);
    fromDate = makeDate("fromDate", QStringLiteral("Первый день, за который показать результаты"));
    fromLabel->setBuddy(fromDate);
    auto *toLabel = new QLabel(QStringLiteral("по"), filterStrip);
    toDate = makeDate("toDate", QStringLiteral("Последний день, за который показать результаты"));
    toLabel->setBuddy(toDate);
    allDaysButton = new QPushButton(QStringLiteral("Все дни"), filterStrip);
    allDaysButton->setObjectName(QStringLiteral("allDaysButton"));
    allDaysButton->setToolTip(QStringLiteral("Показать результаты за все дни журнала"));
    allDaysButton->setAutoDefault(false);
    auto *row = new QHBoxLayout(filterStrip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pupilLabel);
    row->addWidget(pupilCombo);
    row->addSpacing(12);
    row->addWidget(fromLabel);
    row->addWidget(fromDate);
    row->addWidget(toLabel);
    row->addWidget(toDate);
    row->addWidget(allDaysButton);
    row->addStretch(1);
    filterStrip->setEnabled(false); // until a journal is read

    connect(pupilCombo, &QComboBox::currentIndexChanged, this, &ResultsWindow::applyFilter);
    // Keeps from ≤ to. Moving the other edit fires its own handler too, which also runs
    // applyFilter.
    connect(fromDate, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (toDate->date() < date)
            toDate->setDate(date); // the range never turns backwards
        applyFilter();
    });
    connect(toDate, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (fromDate->date() > date)
            fromDate->setDate(date);
        applyFilter();
    });
    connect(allDaysButton, &QPushButton::clicked, this, [this] {
        // Blocked so that the two date changes cause a single refill, made explicitly below.
        const QSignalBlocker fromBlocker(fromDate), toBlocker(toDate);
        fromDate->setDate(fromDate->minimumDate());
        toDate->setDate(toDate->maximumDate());
        applyFilter();
    });
}

// The same index fits all three combos because loadJournal filled them with the same lists in the
// same order. Signals are blocked so that setting them does not call back into this method.
void ResultsWindow::chooseList(int index)
{
    for (QComboBox *combo : {listCombo, wrongListCombo, chartListCombo}) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
    fillQuestions();
    fillWrongAnswers();
    fillChart();
}

// The "все ученики" item carries no data, so an invalid value means no pupil filter. A pupil with
// an empty name carries an empty string, which still filters to that pupil.
void ResultsWindow::applyFilter()
{
    JournalFilter filter;
    const QVariant pupil = pupilCombo->currentData();
    if (pupil.isValid())
        filter.pupil = pupil.toString();
    // A bound at the edge of the journal's range is left open. Example: with days from 01.09 to
    // 20.09 and a chosen span of 01.09 to 15.09, only filter.to is set.
    if (fromDate->date() > fromDate->minimumDate())
        filter.from = fromDate->date();
    if (toDate->date() < toDate->maximumDate())
        filter.to = toDate->date();
    // Filtering always starts from the whole journal, never from the previous m_shown.
    m_shown = filterJournal(m_journal, filter);
    fillTasks();
    fillQuestions();
    fillWrongAnswers();
    fillChart();
    fillLearned();
}

// Disables saving and hides the strip, since neither has anything to act on while the message is
// shown.
void ResultsWindow::showMessage(const QString &text)
{
    messageLabel->setText(text);
    pageStack->setCurrentWidget(messageLabel);
    saveButton->setEnabled(false);
    filterStrip->hide();
}

void ResultsWindow::fillTasks()
{
    const QList<JournalTask> tasks = journalTasks(m_shown);
    taskGrid->setRowCount(int(tasks.size()));
    for (int row = 0; row < tasks.size(); ++row) {
        // Reads journalTasks from its end, so that the first grid row is the last task in that
        // list.
        const JournalTask &task = tasks[tasks.size() - 1 - row]; // newest first
        setRow(taskGrid, row,
               {task.date, task.time, task.pupil.trimmed(), task.list, QStringLiteral("%1 из %2").arg(task.right).arg(task.asked),
                minutes(task.seconds), task.outcome},
               {4, 5});
        // The list cell shows a name; its tooltip gives the file.
        taskGrid->item(row, 3)->setToolTip(task.file);
    }
}

void ResultsWindow::showChosenList()
{
    chooseList(listCombo->currentIndex());
}

void ResultsWindow::fillQuestions()
{
    // Uses listCombo's file; chooseList keeps the other combos on the same list.
    const QList<QuestionStats> stats = questionStats(m_shown, listCombo->currentData().toString());
    questionGrid->setRowCount(int(stats.size()));
    for (int row = 0; row < stats.size(); ++row) {
        const QuestionStats &question = stats[row];
        setRow(questionGrid, row,
               {QString::number(question.number), oneLine(question.text), QString::number(question.asked), QString::number(question.wrong),
                QStringLiteral("%1 %").arg(wrongPercent(question))},
               {0, 2, 3, 4});
        questionGrid->item(row, 1)->setToolTip(question.text);
    }
}

void ResultsWindow::fillWrongAnswers()
{
    QList<QuestionStats> stats = questionStats(m_shown, listCombo->currentData().toString());
    // Only questions answered wrongly at least once are listed.
    stats.removeIf([](const QuestionStats &question) { return question.wrong == 0; });
    wrongGrid->setRowCount(int(stats.size()));
    for (int row = 0; row < stats.size(); ++row) {
        const QuestionStats &question = stats[row];
        setRow(wrongGrid, row,
               {QString::number(question.number), oneLine(question.text), QString::number(question.wrong),
                wrongAnswersLine(question)},
               {0, 2});
        wrongGrid->item(row, 1)->setToolTip(question.text);
        wrongGrid->item(row, 3)->setToolTip(wrongAnswersLine(question));
    }
    // Sized to its contents, then capped at a third of the starting width (240 pixels).
    wrongGrid->resizeColumnToContents(1);
    wrongGrid->setColumnWidth(1, std::min(wrongGrid->columnWidth(1), ClientWidth / 3));
}

QString ResultsWindow::pupilCaption() const
{
    // Without pupil data the caption reads "Все ученики".
    return pupilCombo->currentData().isValid() ? pupilCombo->currentText() : QStringLiteral("Все ученики");
}

void ResultsWindow::fillChart()
{
    const QString file = listCombo->currentData().toString();
    // The chart gets the daily shares for the chosen list and a title naming the pupil and the
    // list.
    shareChart->setDays(dailyShares(m_shown, file),
                        QStringLiteral("%1, список «%2»: доля верных ответов по дням")
                            .arg(pupilCaption(), listCombo->currentText()));
}

void ResultsWindow::fillLearned()
{
    // Kept in m_learned so that learnedTable exports exactly what the grid shows; m_listQuestions
    // is passed through to learnedCounts.
    m_learned = learnedCounts(m_shown, m_listQuestions);
    learnedGrid->setRowCount(int(m_learned.size()));
    for (int row = 0; row < m_learned.size(); ++row) {
        const LearnedCount &count = m_learned[row];
        setRow(learnedGrid, row,
               {count.pupil.isEmpty() ? NoName : count.pupil, count.list.isEmpty() ? count.file : count.list,
                QStringLiteral("%1 из %2").arg(count.learned).arg(count.total)},
               {2});
        learnedGrid->item(row, 1)->setToolTip(count.file);
    }
}

QList<QStringList> ResultsWindow::tasksTable() const
{
    // The export holds more than the grid: a file column, separate asked and right counts, and
    // seconds unformatted.
    QList<QStringList> table{{QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Ученик"),
                              QStringLiteral("Список"), QStringLiteral("Файл"), QStringLiteral("Задано"),
                              QStringLiteral("Верно"), QStringLiteral("Секунды"), QStringLiteral("Итог")}};
    const QList<JournalTask> tasks = journalTasks(m_shown);
    // Reversed like fillTasks so the file's order matches the grid; the pupil name is not trimmed
    // here.
    for (auto task = tasks.crbegin(); task != tasks.crend(); ++task)
        table << QStringList{task->date, task->time, task->pupil, task->list, task->file, QString::number(task->asked),
                             QString::number(task->right), QString::number(task->seconds), task->outcome};
    return table;
}

QList<QStringList> ResultsWindow::questionsTable() const
{
    QList<QStringList> table{{QStringLiteral("Список"), QStringLiteral("Файл"), QStringLiteral("Номер"),
                              QStringLiteral("Вопрос"), QStringLiteral("Задан"), QStringLiteral("Неверно"),
                              QStringLiteral("Доля неверных, %")}};
    const QString file = listCombo->currentData().toString();
    // One row per question for the list chosen in listCombo, with the percentage as a bare number.
    for (const QuestionStats &question : questionStats(m_shown, file))
        table << QStringList{listCombo->currentText(), file, QString::number(question.number), question.text, QString::number(question.asked),
                             QString::number(question.wrong), QString::number(wrongPercent(question))};
    return table;
}

QList<QStringList> ResultsWindow::wrongAnswersTable() const
{
    QList<QStringList> table{{QStringLiteral("Список"), QStringLiteral("Файл"), QStringLiteral("Номер"),
                              QStringLiteral("Вопрос"), QStringLiteral("Неверный ответ"), QStringLiteral("Сколько раз")}};
    const QString file = listCombo->currentData().toString();
    // One row per wrong answer, so a question with three different wrong answers gives three rows.
    for (const QuestionStats &question : questionStats(m_shown, file))
        for (const AnswerCount &answer : question.wrongAnswers)
            table << QStringList{listCombo->currentText(), file, QString::number(question.number), question.text,
                                 answer.answer, QString::number(answer.times)};
    return table;
}

QList<QStringList> ResultsWindow::chartTable() const
{
    QList<QStringList> table{{QStringLiteral("Ученик"), QStringLiteral("Список"), QStringLiteral("Файл"),
                              QStringLiteral("Дата"), QStringLiteral("Отвечено"), QStringLiteral("Верно"),
                              QStringLiteral("Доля верных, %")}};
    const QString file = listCombo->currentData().toString();
    // Without a chosen pupil the export says "все ученики".
    const QString pupil = pupilCombo->currentData().isValid() ? pupilCombo->currentData().toString() : AllPupils;
    // Taken from the chart itself, so the exported days match the ones drawn.
    for (const DayShare &day : shareChart->days())
        table << QStringList{pupil, listCombo->currentText(), file, day.date.toString(DateFormat),
                             QString::number(day.answered), QString::number(day.right), QString::number(rightPercent(day))};
    return table;
}

QList<QStringList> ResultsWindow::learnedTable() const
{
    QList<QStringList> table{{QStringLiteral("Ученик"), QStringLiteral("Список"), QStringLiteral("Файл"),
                              QStringLiteral("Выучено"), QStringLiteral("Вопросов")}};
    for (const LearnedCount &count : m_learned)
        table << QStringList{count.pupil, count.list, count.file, QString::number(count.learned), QString::number(count.total)};
    return table;
}

void ResultsWindow::saveTable()
{
    // The tab index is read before the file dialog opens.
    const int tab = resultTabs->currentIndex();
    QString fileName = runFileDialog(this, saveDialog);
    if (fileName.isEmpty())
        return;
    // Any other suffix gets ".csv" added rather than replaced, e.g. "итоги.txt" becomes
    // "итоги.txt.csv".
    if (QFileInfo(fileName).suffix().compare(CsvExtension, Qt::CaseInsensitive) != 0)
        fileName += QLatin1Char('.') + CsvExtension;
    // Answering No to the replace question leaves the file alone and saves nothing.
    if (QFileInfo::exists(fileName)
        && !showWarning(QStringLiteral("Файл ") + QDir::toNativeSeparators(fileName)
                            + QStringLiteral(" уже существует.\r\nЗаменить?"),
                        MsgButtons::YesNo))
        return;
    try {
        // The index picks a table by the order in which the constructor added the tabs: tasks,
        // questions, wrong answers, by days, learned.
        const QList<QStringList> table = tab == 0 ? tasksTable()
                                         : tab == 1 ? questionsTable()
                                         : tab == 2 ? wrongAnswersTable()
                                         : tab == 3 ? chartTable()
                                                    : learnedTable();
        safeReplaceFile(fileName, csvTable(table));
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
}
