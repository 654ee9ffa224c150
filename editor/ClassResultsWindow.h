#pragma once
#include "classfolder/ClassResults.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class ShareChart;

// «Результаты класса»: what the class's journals in the class folder tell, read
// incrementally: a table of pupils by lists (tasks, share of right answers, last
// played), the pupils below a share the teacher sets, the questions the class
// misses most with the wrong answers chosen, and a chart of one pupil's share of
// right answers day by day in a list. «Обновить» reads what was added since.
class ClassResultsWindow : public QDialog
{
    Q_OBJECT
public:
    ClassResultsWindow(const QString &classFolder, QWidget *parent = nullptr);

    QLabel *folderLabel;
    QPushButton *refreshButton;
    QTabWidget *tabs;
    QTableWidget *pupilGrid;
    QSpinBox *helpShareSpin; // percent
    QTableWidget *helpGrid;
    QTableWidget *missedGrid;
    QComboBox *chartPupilCombo;
    QComboBox *chartListCombo;
    ShareChart *shareChart;
    QPushButton *closeButton;

    // Reads what the journals gained and shows the figures.
    void refresh();
    const ClassResults &results() const { return m_results; }

private:
    void showPupils();
    void showHelp();
    void showMissed();
    void fillChartPupils();
    void fillChartLists();
    void showChart();

    ClassResults m_results;
};
