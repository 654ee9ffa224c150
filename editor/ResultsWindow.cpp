#include "editor/ResultsWindow.h"
#include "editor/FormUtils.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/JournalStats.h"

#include <QComboBox>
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

namespace {

constexpr int ClientWidth = 720;
constexpr int ClientHeight = 460;
constexpr int MessageFontPixels = 14;
constexpr int RowPadding = 8; // a table row's height beyond its text

const QString LearnedRule = QStringLiteral("Вопрос выучен, если ученик ответил на него верно три последних раза.");
const QString NothingPlayed = QStringLiteral("Ещё ничего не сыграно: в журнале «Вельмо» нет ни одного задания.");

QString minutes(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Wrong answers as a whole percentage of the asked.
int wrongPercent(const QuestionStats &question)
{
    return question.asked > 0 ? (question.wrong * 100 + question.asked / 2) / question.asked : 0;
}

// A question's text on one line of a table.
QString oneLine(const QString &text)
{
    QString s = text;
    return s.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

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
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + RowPadding);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    return grid;
}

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

} // namespace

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
    questionGrid = makeGrid(questionsPage, "questionGrid",
                             {QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Задан"),
                              QStringLiteral("Неверно"), QStringLiteral("Доля неверных")},
                             1);
    auto *questionsColumn = new QVBoxLayout(questionsPage);
    questionsColumn->addLayout(listRow);
    questionsColumn->addWidget(questionGrid, 1);
    resultTabs->addTab(questionsPage, QStringLiteral("Вопросы"));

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
    auto *column = new QVBoxLayout(this);
    column->addWidget(pageStack, 1);
    column->addLayout(buttons);

    saveDialog = {FileDialogRequest::Save, QStringLiteral("Файлы CSV (*.csv)|*.csv"), CsvExtension};
    connect(listCombo, &QComboBox::currentIndexChanged, this, &ResultsWindow::showChosenList);
    connect(saveButton, &QPushButton::clicked, this, &ResultsWindow::saveTable);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    loadJournal(journalPath, currentFile);
}

void ResultsWindow::loadJournal(const QString &path, const QString &currentFile)
{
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
    fillTasks();
    const QList<JournalList> lists = journalLists(m_journal);
    QSignalBlocker blocker(listCombo);
    for (const JournalList &list : lists)
        listCombo->addItem(list.name.isEmpty() ? list.file : list.name, list.file);
    const int current = listCombo->findData(currentFile);
    listCombo->setCurrentIndex(current >= 0 ? current : 0);
    fillQuestions();
    fillLearned();
}

void ResultsWindow::fillLearned()
{
    m_learned = learnedCounts(m_journal, m_listQuestions);
    learnedGrid->setRowCount(int(m_learned.size()));
    for (int row = 0; row < m_learned.size(); ++row) {
        const LearnedCount &count = m_learned[row];
        setRow(learnedGrid, row,
               {count.pupil, count.list.isEmpty() ? count.file : count.list,
                QStringLiteral("%1 из %2").arg(count.learned).arg(count.total)},
               {2});
        learnedGrid->item(row, 1)->setToolTip(count.file);
    }
}

void ResultsWindow::showMessage(const QString &text)
{
    messageLabel->setText(text);
    pageStack->setCurrentWidget(messageLabel);
    saveButton->setEnabled(false);
}

void ResultsWindow::fillTasks()
{
    const QList<JournalTask> tasks = journalTasks(m_journal);
    taskGrid->setRowCount(int(tasks.size()));
    for (int row = 0; row < tasks.size(); ++row) {
        const JournalTask &task = tasks[tasks.size() - 1 - row]; // newest first
        setRow(taskGrid, row,
               {task.date, task.time, task.pupil.trimmed(), task.list, QStringLiteral("%1 из %2").arg(task.right).arg(task.asked),
                minutes(task.seconds), task.outcome},
               {4, 5});
        taskGrid->item(row, 3)->setToolTip(task.file);
    }
}

void ResultsWindow::showChosenList()
{
    fillQuestions();
}

void ResultsWindow::fillQuestions()
{
    const QList<QuestionStats> stats = questionStats(m_journal, listCombo->currentData().toString());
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

QList<QStringList> ResultsWindow::tasksTable() const
{
    QList<QStringList> table{{QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Ученик"),
                              QStringLiteral("Список"), QStringLiteral("Файл"), QStringLiteral("Задано"),
                              QStringLiteral("Верно"), QStringLiteral("Секунды"), QStringLiteral("Итог")}};
    const QList<JournalTask> tasks = journalTasks(m_journal);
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
    for (const QuestionStats &question : questionStats(m_journal, file))
        table << QStringList{listCombo->currentText(), file, QString::number(question.number), question.text, QString::number(question.asked),
                             QString::number(question.wrong), QString::number(wrongPercent(question))};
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
    const int tab = resultTabs->currentIndex();
    QString fileName = runFileDialog(this, saveDialog);
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().compare(CsvExtension, Qt::CaseInsensitive) != 0)
        fileName += QLatin1Char('.') + CsvExtension;
    if (QFileInfo::exists(fileName)
        && !showWarning(QStringLiteral("Файл ") + QDir::toNativeSeparators(fileName)
                            + QStringLiteral(" уже существует.\r\nЗаменить?"),
                        MsgButtons::YesNo))
        return;
    try {
        safeReplaceFile(fileName, csvTable(tab == 0 ? tasksTable() : tab == 1 ? questionsTable() : learnedTable()));
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
}
