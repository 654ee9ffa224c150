#pragma once
#include "editor/Modal.h"
#include "store/JournalCsv.h"
#include "store/QuestionHistory.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;

// «Результаты»: what the pupil program's journal tells. One tab lists the tasks
// played (date, pupil, list, right of asked, time, outcome), newest first; the
// other, for a list chosen in it, each question asked with how often it was asked
// and answered wrong, the hardest first; the third, for each pupil and list, how
// many of the list's questions the pupil has learned: answered right the last
// three times. «Сохранить…» writes the open tab's table as CSV. Without a journal
// the window says that nothing has been played yet.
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
    QLabel *learnedRuleLabel;
    QTableWidget *learnedGrid;
    QLabel *noteLabel;          // rows skipped, or only the newest part read
    QPushButton *saveButton;
    QPushButton *closeButton;
    FileDialogRequest saveDialog;

    // The tables as saved: a header row, then the rows as shown.
    QList<QStringList> tasksTable() const;
    QList<QStringList> questionsTable() const;
    QList<QStringList> learnedTable() const;

    void showChosenList();
    void saveTable();

private:
    void loadJournal(const QString &path, const QString &currentFile);
    void showMessage(const QString &text);
    void fillTasks();
    void fillQuestions();
    void fillLearned();

    Journal m_journal;
    ListQuestionsLookup m_listQuestions;
    QList<LearnedCount> m_learned;
};
