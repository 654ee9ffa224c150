#pragma once
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableView;
class ListDocument;
class SceneArtwork;
class QuestionTableModel;

// «Все вопросы»: the whole open list as a table. A double click (or Enter) asks for
// a question to be opened in the question dialog; the selected questions move up
// and down, a question is copied, questions are deleted and brought back, each an
// act of the document, which stores it at once.
class AllQuestionsDialog : public QDialog
{
    Q_OBJECT
public:
    AllQuestionsDialog(ListDocument &document, SceneArtwork &artwork, QWidget *parent);
    ~AllQuestionsDialog() override;

    // The row of the current question, -1 when none.
    int currentRow() const;
    // The selected rows, in order.
    QList<int> selectedRows() const;

Q_SIGNALS:
    // The teacher asks to change question number in the question dialog.
    void editRequested(int number);

private:
    // Selects rows and makes current the current row.
    void selectRows(const QList<int> &rows, int current);
    void editSelected();
    void moveUp();
    void moveDown();
    void moveSelected(int step);
    void copySelected();
    void deleteSelected();
    void restoreLastDeleted();
    // The list has changed: the table shows it again with rows selected.
    void refresh(const QList<int> &rows, int current);
    void updateButtons();
    QPushButton *addButton(const QString &caption, const char *name, const QString &hint, const QKeySequence &shortcut);

    QLabel *hintLabel;
    QTableView *questionGrid;
    QPushButton *editButton;
    QPushButton *moveUpButton;
    QPushButton *moveDownButton;
    QPushButton *copyButton;
    QPushButton *deleteButton;
    QPushButton *undoButton;
    QPushButton *closeButton;
    QuestionTableModel *questionModel;

    ListDocument &m_document;
};
