/*
 * Builds the «Результаты класса» dialog as four tabs, all fed by one ClassResults object made from
 * the class folder. refresh() rereads the journals through m_results and then redraws the tabs in
 * a fixed order: the pupils table, the help list, the missed questions, and last the chart
 * selectors. The chart path is a chain: fillChartPupils refills the pupil box and calls
 * fillChartLists, which refills the list box for that pupil and calls showChart. Signal blockers
 * keep the boxes' own index signals from re-entering that chain while they are refilled. The spin
 * box re-runs only showHelp, on figures already read.
 */
#include "editor/ClassResultsWindow.h"
#include "editor/ShareChart.h"
#include "ui/WindowLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The most questions mostMissed is asked for, so the «Трудные вопросы» tab has at most this many
// rows.
constexpr int MissedShown = 50;
// Starting threshold of the help tab: pupils whose share of right answers is below 70 % are
// listed.
constexpr int DefaultHelpPercent = 70;

// A read-only table that selects whole rows, with one column per header label and no rows yet;
// callers add rows with setRowCount before they fill them.
QTableWidget *makeGrid(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Fills a row from column 0 onward with new items that the grid owns; the row must already exist.
void setRow(QTableWidget *grid, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        grid->setItem(row, column, new QTableWidgetItem(cells[column]));
}

// Rounds to a whole percent: part 2, whole 3 gives 66.7, shown as "67 %". A zero whole shows a
// dash instead of dividing by zero.
QString percent(int part, int whole)
{
    return whole > 0 ? QStringLiteral("%1 %").arg(qRound(100.0 * part / whole)) : QStringLiteral("—");
}

// Chooses the Russian plural of «раз» from the last digits. 12 ends in 11..14 and gives «12 раз»;
// 23 ends in 3 and gives «23 раза»; 1 and 5 give «раз».
QString times(int count)
{
    const int lastTwo = count % 100, last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("%1 раз").arg(count);
    if (last >= 2 && last <= 4)
        return QStringLiteral("%1 раза").arg(count);
    return QStringLiteral("%1 раз").arg(count);
}

} // namespace

// m_results is built from the folder before any widget. refresh() runs only after every grid, box
// and connection exists, because it touches all of them.
ClassResultsWindow::ClassResultsWindow(const QString &classFolder, QWidget *parent)
    : QDialog(parent), m_results(classFolder)
{
    setObjectName(QStringLiteral("ClassResultsWindow"));
    setWindowTitle(QStringLiteral("Результаты класса"));
    resize(760, 520);

    folderLabel = new QLabel(QStringLiteral("Папка класса: %1").arg(QDir::toNativeSeparators(classFolder)), this);
    folderLabel->setObjectName(QStringLiteral("folderLabel"));
    refreshButton = new QPushButton(QStringLiteral("Обновить"), this);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    auto *top = new QHBoxLayout;
    top->addWidget(folderLabel, 1);
    top->addWidget(refreshButton);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    pupilGrid = makeGrid(tabs, "pupilGrid",
                         {QStringLiteral("Ученик"), QStringLiteral("Список"), QStringLiteral("Заданий"),
                          QStringLiteral("Верных ответов"), QStringLiteral("Последнее задание")});
    tabs->addTab(pupilGrid, QStringLiteral("Ученики"));

    auto *helpPage = new QWidget(tabs);
    helpShareSpin = new QSpinBox(helpPage);
    helpShareSpin->setObjectName(QStringLiteral("helpShareSpin"));
    helpShareSpin->setRange(1, 100);
    helpShareSpin->setSuffix(QStringLiteral(" %"));
    helpShareSpin->setValue(DefaultHelpPercent);
    helpGrid = makeGrid(helpPage, "helpGrid", {QStringLiteral("Ученик"), QStringLiteral("Верных ответов")});
    auto *helpRow = new QHBoxLayout;
    helpRow->addWidget(new QLabel(QStringLiteral("Верных ответов меньше, чем"), helpPage));
    helpRow->addWidget(helpShareSpin);
    helpRow->addStretch(1);
    auto *helpLayout = new QVBoxLayout(helpPage);
    helpLayout->addLayout(helpRow);
    helpLayout->addWidget(helpGrid);
    tabs->addTab(helpPage, QStringLiteral("Нужна помощь"));

    missedGrid = makeGrid(tabs, "missedGrid",
                          {QStringLiteral("Список"), QStringLiteral("Вопрос"), QStringLiteral("Верный ответ"),
                           QStringLiteral("Неверно"), QStringLiteral("Неверные ответы")});
    tabs->addTab(missedGrid, QStringLiteral("Трудные вопросы"));

    auto *chartPage = new QWidget(tabs);
    chartPupilCombo = new QComboBox(chartPage);
    chartPupilCombo->setObjectName(QStringLiteral("chartPupilCombo"));
    chartListCombo = new QComboBox(chartPage);
    chartListCombo->setObjectName(QStringLiteral("chartListCombo"));
    shareChart = new ShareChart(chartPage);
    shareChart->setObjectName(QStringLiteral("shareChart"));
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(new QLabel(QStringLiteral("Ученик:"), chartPage));
    chartRow->addWidget(chartPupilCombo, 1);
    chartRow->addWidget(new QLabel(QStringLiteral("Список:"), chartPage));
    chartRow->addWidget(chartListCombo, 1);
    auto *chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addLayout(chartRow);
    chartLayout->addWidget(shareChart, 1);
    tabs->addTab(chartPage, QStringLiteral("По дням"));

    closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);

    connect(refreshButton, &QPushButton::clicked, this, &ClassResultsWindow::refresh);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // A new threshold only filters the totals already in memory again; it does not reread the
    // journals.
    connect(helpShareSpin, &QSpinBox::valueChanged, this, &ClassResultsWindow::showHelp);
    connect(chartPupilCombo, &QComboBox::currentIndexChanged, this, &ClassResultsWindow::fillChartLists);
    connect(chartListCombo, &QComboBox::currentIndexChanged, this, &ClassResultsWindow::showChart);
    refresh();
}

void ClassResultsWindow::refresh()
{
    // The wait cursor covers only the reading of the journals, not the redrawing of the tables.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_results.refresh();
    QApplication::restoreOverrideCursor();
    showPupils();
    showHelp();
    showMissed();
    fillChartPupils();
}

void ClassResultsWindow::showPupils()
{
    const QList<PupilListFigures> figures = m_results.pupilsByLists();
    // Setting the row count from the new figures also drops rows left over from the previous
    // refresh.
    pupilGrid->setRowCount(int(figures.size()));
    for (int row = 0; row < figures.size(); ++row) {
        const PupilListFigures &f = figures[row];
        setRow(pupilGrid, row,
               {f.pupil, f.list, QString::number(f.tasks), percent(f.right, f.answered),
                f.lastPlayed.toString(QStringLiteral("dd.MM.yyyy HH:mm"))});
    }
    pupilGrid->resizeColumnsToContents();
}

void ClassResultsWindow::showHelp()
{
    const double share = helpShareSpin->value() / 100.0;
    // One total per pupil; the filter keeps only those strictly below the threshold. At 70 %, 7
    // right of 10 (0.7) is left out and 6 of 10 is listed. Pupils with no answers are left out
    // because their share means nothing.
    QList<PupilListFigures> below = m_results.pupilTotals();
    below.removeIf([share](const PupilListFigures &total) { return total.answered == 0 || total.rightShare() >= share; });
    helpGrid->setRowCount(int(below.size()));
    for (int row = 0; row < below.size(); ++row)
        setRow(helpGrid, row, {below[row].pupil, percent(below[row].right, below[row].answered)});
    helpGrid->resizeColumnsToContents();
}

void ClassResultsWindow::showMissed()
{
    const QList<MissedQuestion> missed = m_results.mostMissed(MissedShown);
    missedGrid->setRowCount(int(missed.size()));
    for (int row = 0; row < missed.size(); ++row) {
        const MissedQuestion &q = missed[row];
        // Counts are negated so that an ascending sort puts the most chosen wrong answer first,
        // with ties ordered by answer text. For example, {"a":1, "b":3} becomes (-3,"b"), (-1,"a")
        // and shows «b» — 3 раза, «a» — 1 раз.
        QList<std::pair<int, QString>> chosen;
        for (auto it = q.wrongAnswers.cbegin(); it != q.wrongAnswers.cend(); ++it)
            chosen.append({-it.value(), it.key()});
        std::sort(chosen.begin(), chosen.end());
        QStringList answers;
        for (const auto &[count, answer] : chosen)
            answers << QStringLiteral("«%1» — %2").arg(answer, times(-count));
        setRow(missedGrid, row,
               {q.list, QString(q.question).replace(u'\n', u' '), q.rightAnswer,
                QStringLiteral("%1 из %2").arg(q.wrong).arg(q.answered), answers.join(QStringLiteral(", "))});
    }
    missedGrid->resizeColumnsToContents();
}

void ClassResultsWindow::fillChartPupils()
{
    // The chosen pupil is kept by text. If the pupil is gone after the refill, findText gives -1
    // and max(0, …) falls back to the first pupil.
    const QString chosen = chartPupilCombo->currentText();
    // Without the blocker, clear and addItems would each fire currentIndexChanged and run
    // fillChartLists several times; it is called once, explicitly, at the end.
    const QSignalBlocker block(chartPupilCombo);
    chartPupilCombo->clear();
    chartPupilCombo->addItems(m_results.pupils());
    chartPupilCombo->setCurrentIndex(std::max(0, chartPupilCombo->findText(chosen)));
    fillChartLists();
}

void ClassResultsWindow::fillChartLists()
{
    // The chosen list is kept by text in the same way, so switching pupils keeps the same list
    // when the new pupil also has it.
    const QString chosen = chartListCombo->currentText();
    const QSignalBlocker block(chartListCombo);
    chartListCombo->clear();
    chartListCombo->addItems(m_results.listsOf(chartPupilCombo->currentText()));
    chartListCombo->setCurrentIndex(std::max(0, chartListCombo->findText(chosen)));
    showChart();
}

void ClassResultsWindow::showChart()
{
    const QString pupil = chartPupilCombo->currentText();
    const QString list = chartListCombo->currentText();
    // With no pupils the title stays empty instead of showing a bare dash and quotes.
    shareChart->setDays(m_results.daysOf(pupil, list),
                        pupil.isEmpty() ? QString() : QStringLiteral("%1 — «%2»").arg(pupil, list));
}
