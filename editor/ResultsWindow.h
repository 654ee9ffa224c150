#pragma once
#include "editor/Modal.h"
#include "store/JournalCsv.h"
#include "store/QuestionHistory.h"
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class ShareChart;

// «Результаты»: what the pupil program's journal tells. One tab lists the tasks
// played (date, pupil, list, right of asked, time, outcome), newest first; the
// second, for a list chosen in it, each question asked with how often it was asked
// and answered wrong, the hardest first; the third, for that list, the wrong
// answers chosen for each question and how often; the fourth a chart of the share
// of right answers day by day; the fifth, for each pupil and list, how many of the
// list's questions the pupil has learned: answered right the last three times. A
// strip below the tabs narrows all of them to one pupil and some days. «Сохранить…» writes the open tab's table as CSV. Without a
// journal the window says that nothing has been played yet.
class ResultsWindow : public QDialog
{
    Q_OBJECT
public:
    // Reads the journal at journalPath; the list file named currentFile (no
    // folder), when it was played, is the one first shown on the questions tab.
    // listQuestions gives the questions a list holds now, for the learned counts.
    ResultsWindow(const QString &journalPath, const QString &currentFile, QWidget *parent = nullptr,
                  ListQuestionsLookup listQuestions = {});

    QStackedWidget *pageStack; // the tables, or the message in their place
    QLabel *messageLabel;
    QTabWidget *resultTabs;
    QTableWidget *taskGrid;
    QComboBox *listCombo;
    QTableWidget *questionGrid;
    QTableWidget *wrongGrid;    // the wrong answers of each question
    QComboBox *wrongListCombo;  // the list, the same as listCombo's
    ShareChart *shareChart;
    QComboBox *chartListCombo;  // the list, the same as listCombo's
    QLabel *learnedRuleLabel;
    QTableWidget *learnedGrid;
    QWidget *filterStrip;
    QComboBox *pupilCombo;      // «все ученики», then each pupil; the data: the name, none for all
    QDateEdit *fromDate;
    QDateEdit *toDate;
    QPushButton *allDaysButton;
    QLabel *noteLabel;          // rows skipped, or only the newest part read
    QPushButton *saveButton;
    QPushButton *closeButton;
    FileDialogRequest saveDialog;

    // The tables as saved: a header row, then the rows as shown.
    QList<QStringList> tasksTable() const;
    QList<QStringList> questionsTable() const;
    QList<QStringList> wrongAnswersTable() const;
    QList<QStringList> chartTable() const;
    QList<QStringList> learnedTable() const;

    void showChosenList();
    void saveTable();

private:
    void loadJournal(const QString &path, const QString &currentFile);
    void showMessage(const QString &text);
    QWidget *makeListPage(QComboBox *&combo, QWidget *content);
    void makeFilterStrip();
    // The list chosen in one of the list boxes becomes the choice of the others.
    void chooseList(int index);
    // The rows the strip lets through are shown again.
    void applyFilter();
    void fillTasks();
    void fillQuestions();
    void fillWrongAnswers();
    void fillChart();
    void fillLearned();
    QString pupilCaption() const;

    Journal m_journal;
    Journal m_shown; // the rows of m_journal the strip lets through
    ListQuestionsLookup m_listQuestions;
    QList<LearnedCount> m_learned; // as the strip lets them through
};
