#pragma once
// The editor's windows as a test meets them: their controls found by their object
// names, as the teacher finds them on the screen, and the document they show.
#include <QList>
#include <QObject>
#include <memory>

class AllQuestionsDialog;
class EditorWindow;
class LinkLabel;
class SceneArtwork;
class ListDocument;
class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QuestionTableModel;
class QWidget;
class ListStore;

// The child of window named name; a missing one stops the test run, naming it.
QObject *namedChild(const QObject *window, const char *name);

template <class T>
T *controlOf(const QObject *window, const char *name)
{
    T *control = qobject_cast<T *>(namedChild(window, name));
    if (!control)
        qFatal("the control %s is not a %s", name, T::staticMetaObject.className());
    return control;
}

// The main window on store, not shown yet, with its controls.
struct EditorControls
{
    EditorControls(ListStore &store, SceneArtwork &artwork);
    ~EditorControls();

    std::unique_ptr<EditorWindow> owned;
    EditorWindow *window;
    QComboBox *listCombo;
    QToolButton *newListButton;
    QToolButton *importButton;
    QToolButton *exportButton;
    QToolButton *deleteListButton;
    QToolButton *commentButton;
    QPlainTextEdit *questionView;
    QPushButton *previewButton;
    QPushButton *editQuestionButton;
    QPushButton *deleteQuestionButton;
    QLabel *questionCountLabel;
    QLabel *currentQuestionLabel;
    QPushButton *addQuestionButton;
    QPushButton *nextButton;
    QPushButton *previousButton;
    LinkLabel *helpLink;
    LinkLabel *aboutLink;
    QFrame *toolStrip;
    QPushButton *undoButton;
    QPushButton *allQuestionsButton;
    QPushButton *textButton;
    QMenu *textMenu;
    QMenu *classMenu;
    QAction *exportTextAction;
    QAction *importTextAction;
    QPushButton *printButton;
    QPushButton *resultsButton;
    QFrame *listStrip;
    QPushButton *renameButton;
    QPushButton *trashButton;

    ListDocument &document();
    // Picks the list at index in the list box, as the teacher does.
    void chooseList(int index);
};

// «Все вопросы» with its controls and its table's selection.
struct AllQuestionsControls
{
    explicit AllQuestionsControls(QDialog &dialog);

    AllQuestionsDialog *dialog;
    QTableView *questionGrid;
    QuestionTableModel *questionModel;
    QPushButton *editButton;
    QPushButton *moveUpButton;
    QPushButton *moveDownButton;
    QPushButton *copyButton;
    QPushButton *deleteButton;
    QPushButton *undoButton;
    QPushButton *closeButton;

    // The selected rows, in order.
    QList<int> selectedRows() const;
    // Selects rows, with the row current current, as clicks in the table do.
    void selectRows(const QList<int> &rows, int current) const;
    int currentRow() const;
};
