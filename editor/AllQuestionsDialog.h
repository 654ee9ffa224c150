#pragma once
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableView;
class EditorWindow;
class QuestionTableModel;

// «Все вопросы»: the whole selected list as a table. A double click (or Enter)
// opens a question in the question dialog; the selected questions move up and
// down, a question is copied, questions are deleted and brought back as in the
// main window, whose operations it uses, so every change is stored at once.
class AllQuestionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AllQuestionsDialog(EditorWindow &editor);
    ~AllQuestionsDialog() override;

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

    // The selected rows, in order.
    QList<int> selectedRows() const;
    // Selects Rows and makes Current the current row.
    void selectRows(const QList<int> &rows, int current);
    // The row of the current question, -1 when none.
    int currentRow() const;

    void editSelected();
    void moveUp();
    void moveDown();
    void copySelected();
    void deleteSelected();
    void restoreLastDeleted();

private:
    void moveSelected(int step);
    // The list has changed: the table shows it again with Rows selected.
    void refresh(const QList<int> &rows, int current);
    void updateButtons();
    QPushButton *addButton(const QString &caption, const char *name, const QString &hint, const QKeySequence &shortcut);

    EditorWindow &m_editor;
};
