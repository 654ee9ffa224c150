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

const QString NothingPlayed = QStringLiteral("Ещё ничего не сыграно: в журнале «Вельмо» нет ни одного задания.");

QString Minutes(int Seconds)
{
    return QStringLiteral("%1:%2").arg(Seconds / 60).arg(Seconds % 60, 2, 10, QLatin1Char('0'));
}

// Wrong answers as a whole percentage of the asked.
int WrongPercent(const TQuestionStats &Q)
{
    return Q.Asked > 0 ? (Q.Wrong * 100 + Q.Asked / 2) / Q.Asked : 0;
}

// A question's text on one line of a table.
QString OneLine(const QString &Text)
{
    QString s = Text;
    return s.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QTableWidget *MakeGrid(QWidget *parent, const char *name, const QStringList &columns, int stretchColumn)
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

void SetRow(QTableWidget *grid, int row, const QStringList &cells, const QList<int> &numberColumns)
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

ResultsWindow::ResultsWindow(const QString &JournalPath, const QString &CurrentFile, QWidget *parent)
    : QDialog(parent, FixedDialogFlags(false) & ~Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("Результаты"));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    resize(ClientWidth, ClientHeight);
    setMinimumSize(ClientWidth / 2, ClientHeight / 2);

    pageStack = new QStackedWidget(this);
    pageStack->setObjectName(QStringLiteral("pageStack"));
    resultTabs = new QTabWidget(pageStack);
    resultTabs->setObjectName(QStringLiteral("resultTabs"));
    taskGrid = MakeGrid(resultTabs, "taskGrid",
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
    SetListPopup(listCombo);
    listLabel->setBuddy(listCombo);
    listRow->addWidget(listLabel);
    listRow->addWidget(listCombo, 1);
    questionGrid = MakeGrid(questionsPage, "questionGrid",
                             {QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Задан"),
                              QStringLiteral("Неверно"), QStringLiteral("Доля неверных")},
                             1);
    auto *questionsColumn = new QVBoxLayout(questionsPage);
    questionsColumn->addLayout(listRow);
    questionsColumn->addWidget(questionGrid, 1);
    resultTabs->addTab(questionsPage, QStringLiteral("Вопросы"));

    messageLabel = new QLabel(pageStack);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setFont(PixelFont(QStringLiteral("Verdana"), MessageFontPixels));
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

    LoadJournal(JournalPath, CurrentFile);
}

void ResultsWindow::LoadJournal(const QString &Path, const QString &CurrentFile)
{
    if (Path.isEmpty() || !QFileInfo::exists(Path)) {
        ShowMessage(NothingPlayed);
        return;
    }
    try {
        FJournal = ReadJournalFile(Path);
    } catch (const EVelmoError &Error) {
        ShowMessage(Error.Message());
        return;
    }
    QStringList notes;
    if (FJournal.OnlyTheEnd)
        notes << QStringLiteral("Журнал очень длинный: показаны только последние задания.");
    if (FJournal.SkippedRows > 0)
        notes << QStringLiteral("Непрочитанных строк журнала: %1.").arg(FJournal.SkippedRows);
    noteLabel->setText(notes.join(QLatin1Char(' ')));
    if (FJournal.Rows.isEmpty()) {
        ShowMessage(NothingPlayed);
        return;
    }
    FillTasks();
    const QList<TJournalList> Lists = JournalLists(FJournal);
    QSignalBlocker Blocker(listCombo);
    for (const TJournalList &List : Lists)
        listCombo->addItem(List.Name.isEmpty() ? List.File : List.Name, List.File);
    const int Current = listCombo->findData(CurrentFile);
    listCombo->setCurrentIndex(Current >= 0 ? Current : 0);
    FillQuestions();
}

void ResultsWindow::ShowMessage(const QString &Text)
{
    messageLabel->setText(Text);
    pageStack->setCurrentWidget(messageLabel);
    saveButton->setEnabled(false);
}

void ResultsWindow::FillTasks()
{
    const QList<TJournalTask> Tasks = JournalTasks(FJournal);
    taskGrid->setRowCount(int(Tasks.size()));
    for (int Row = 0; Row < Tasks.size(); ++Row) {
        const TJournalTask &T = Tasks[Tasks.size() - 1 - Row]; // newest first
        SetRow(taskGrid, Row,
               {T.Date, T.Time, T.Pupil.trimmed(), T.List, QStringLiteral("%1 из %2").arg(T.Right).arg(T.Asked),
                Minutes(T.Seconds), T.Outcome},
               {4, 5});
        taskGrid->item(Row, 3)->setToolTip(T.File);
    }
}

void ResultsWindow::showChosenList()
{
    FillQuestions();
}

void ResultsWindow::FillQuestions()
{
    const QList<TQuestionStats> Stats = QuestionStats(FJournal, listCombo->currentData().toString());
    questionGrid->setRowCount(int(Stats.size()));
    for (int Row = 0; Row < Stats.size(); ++Row) {
        const TQuestionStats &Q = Stats[Row];
        SetRow(questionGrid, Row,
               {QString::number(Q.Number), OneLine(Q.Text), QString::number(Q.Asked), QString::number(Q.Wrong),
                QStringLiteral("%1 %").arg(WrongPercent(Q))},
               {0, 2, 3, 4});
        questionGrid->item(Row, 1)->setToolTip(Q.Text);
    }
}

QList<QStringList> ResultsWindow::TasksTable() const
{
    QList<QStringList> Table{{QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Ученик"),
                              QStringLiteral("Список"), QStringLiteral("Файл"), QStringLiteral("Задано"),
                              QStringLiteral("Верно"), QStringLiteral("Секунды"), QStringLiteral("Итог")}};
    const QList<TJournalTask> Tasks = JournalTasks(FJournal);
    for (auto T = Tasks.crbegin(); T != Tasks.crend(); ++T)
        Table << QStringList{T->Date, T->Time, T->Pupil, T->List, T->File, QString::number(T->Asked),
                             QString::number(T->Right), QString::number(T->Seconds), T->Outcome};
    return Table;
}

QList<QStringList> ResultsWindow::QuestionsTable() const
{
    QList<QStringList> Table{{QStringLiteral("Список"), QStringLiteral("Файл"), QStringLiteral("Номер"),
                              QStringLiteral("Вопрос"), QStringLiteral("Задан"), QStringLiteral("Неверно"),
                              QStringLiteral("Доля неверных, %")}};
    const QString File = listCombo->currentData().toString();
    for (const TQuestionStats &Q : QuestionStats(FJournal, File))
        Table << QStringList{listCombo->currentText(), File, QString::number(Q.Number), Q.Text, QString::number(Q.Asked),
                             QString::number(Q.Wrong), QString::number(WrongPercent(Q))};
    return Table;
}

void ResultsWindow::saveTable()
{
    const bool Tasks = resultTabs->currentWidget() == taskGrid;
    QString FileName = RunFileDialog(this, saveDialog);
    if (FileName.isEmpty())
        return;
    if (QFileInfo(FileName).suffix().compare(CsvExtension, Qt::CaseInsensitive) != 0)
        FileName += QLatin1Char('.') + CsvExtension;
    if (QFileInfo::exists(FileName)
        && !ShowWarning(QStringLiteral("Файл ") + QDir::toNativeSeparators(FileName)
                            + QStringLiteral(" уже существует.\r\nЗаменить?"),
                        TMsgButtons::YesNo))
        return;
    try {
        SafeReplaceFile(FileName, CsvTable(Tasks ? TasksTable() : QuestionsTable()));
    } catch (const EVelmoError &Error) {
        ShowWarning(Error.Message());
    }
}
