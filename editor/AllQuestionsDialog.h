#pragma once
#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ListDocument;
class SceneArtwork;
class QuestionTableModel;

// «Все вопросы»: the whole open list as a table. A double click (or Enter) asks for
// a question to be opened in the question dialog; the selected questions move up
// and down, to a place of their own («На место №…») or where they are dragged to,
// are copied, deleted and brought back, each an act of the document, which stores
// it at once. The search field shows only the questions whose text or answers hold
// what is typed.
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
    // «На место №…»: asks for the place of the first selected question.
    void placeSelected();
    // The drop of the dragged rows before the question before.
    void moveRowsBefore(const QList<int> &dragged, int before);
    void copySelected();
    // Hides the rows that do not hold the search field's text.
    void applyFilter();
    void deleteSelected();
    void restoreLastDeleted();
    // The list has changed: the table shows it again with rows selected.
    void refresh(const QList<int> &rows, int current);
    void updateButtons();
    QPushButton *addButton(const QString &caption, const char *name, const QString &hint, const QKeySequence &shortcut);

    QLabel *hintLabel;
    QLabel *searchLabel;
    QLineEdit *searchEdit;
    QLabel *foundLabel;
    QTableView *questionGrid;
    QPushButton *editButton;
    QPushButton *moveUpButton;
    QPushButton *moveDownButton;
    QPushButton *placeButton;
    QPushButton *copyButton;
    QPushButton *deleteButton;
    QPushButton *undoButton;
    QPushButton *closeButton;
    QuestionTableModel *questionModel;

    ListDocument &m_document;
};
