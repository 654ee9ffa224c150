/*
 * Finds the controls of the editor's main window and of its «Все вопросы» dialog by object name
 * and type, so tests can drive them as the teacher would. namedChild looks a child up by name and
 * stops the whole run with qFatal when it is missing; controlOf, in the header, adds a type check
 * on top of it. EditorControls owns a fresh EditorWindow built on the given store and artwork and
 * resolves every control once, in its constructor, so a renamed or retyped control fails at
 * construction rather than in the middle of a test. AllQuestionsControls wraps a dialog it does
 * not own and reads and sets the selection of its table.
 */
#include "EditorControls.h"
#include "editor/AllQuestionsDialog.h"
#include "editor/EditorWindow.h"
#include "editor/FormUtils.h"
#include "editor/QuestionTable.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

// findChild searches all descendants recursively, so controls nested in frames or layouts are
// found too. qFatal aborts instead of returning null, so every pointer held in the structs is
// non-null.
QObject *namedChild(const QObject *window, const char *name)
{
    QObject *child = window->findChild<QObject *>(QLatin1String(name));
    if (!child)
        qFatal("%s has no control named %s", qPrintable(window->objectName()), name);
    return child;
}

// Members are initialised in declaration order, so owned, then window, must be declared before the
// controls. That way each controlOf call has a live window to search.
EditorControls::EditorControls(ListStore &store, SceneArtwork &artwork)
    : owned(std::make_unique<EditorWindow>(store, artwork)), window(owned.get()),
      listCombo(controlOf<QComboBox>(window, "listCombo")),
      newListButton(controlOf<QToolButton>(window, "newListButton")),
      importButton(controlOf<QToolButton>(window, "importButton")),
      exportButton(controlOf<QToolButton>(window, "exportButton")),
      deleteListButton(controlOf<QToolButton>(window, "deleteListButton")),
      commentButton(controlOf<QToolButton>(window, "commentButton")),
      questionView(controlOf<QPlainTextEdit>(window, "questionView")),
      previewButton(controlOf<QPushButton>(window, "previewButton")),
      editQuestionButton(controlOf<QPushButton>(window, "editQuestionButton")),
      deleteQuestionButton(controlOf<QPushButton>(window, "deleteQuestionButton")),
      questionCountLabel(controlOf<QLabel>(window, "questionCountLabel")),
      currentQuestionLabel(controlOf<QLabel>(window, "currentQuestionLabel")),
      addQuestionButton(controlOf<QPushButton>(window, "addQuestionButton")),
      nextButton(controlOf<QPushButton>(window, "nextButton")),
      previousButton(controlOf<QPushButton>(window, "previousButton")),
      helpLink(controlOf<LinkLabel>(window, "helpLink")),
      aboutLink(controlOf<LinkLabel>(window, "aboutLink")),
      toolStrip(controlOf<QFrame>(window, "toolStrip")),
      undoButton(controlOf<QPushButton>(window, "undoButton")),
      allQuestionsButton(controlOf<QPushButton>(window, "allQuestionsButton")),
      textButton(controlOf<QPushButton>(window, "textButton")),
      textMenu(controlOf<QMenu>(window, "textMenu")),
      classMenu(controlOf<QMenu>(window, "classMenu")),
      exportTextAction(controlOf<QAction>(window, "exportTextAction")),
      importTextAction(controlOf<QAction>(window, "importTextAction")),
      printButton(controlOf<QPushButton>(window, "printButton")),
      resultsButton(controlOf<QPushButton>(window, "resultsButton")),
      listStrip(controlOf<QFrame>(window, "listStrip")),
      renameButton(controlOf<QPushButton>(window, "renameButton")),
      trashButton(controlOf<QPushButton>(window, "trashButton"))
{
}

// Defined here, where EditorWindow is a complete type, because unique_ptr needs the full type to
// destroy it; the header only forward-declares it.
EditorControls::~EditorControls() = default;

ListDocument &EditorControls::document()
{
    return window->document();
}

// setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice. Emitting
// it by hand makes the window react as it would to the teacher's pick.
void EditorControls::chooseList(int index)
{
    listCombo->setCurrentIndex(index);
    Q_EMIT listCombo->activated(index);
}

// qobject_cast gives null for a dialog of another class, or for a table model of another class;
// the check in the body turns either case into a fatal stop.
AllQuestionsControls::AllQuestionsControls(QDialog &dialog)
    : dialog(qobject_cast<AllQuestionsDialog *>(&dialog)),
      questionGrid(controlOf<QTableView>(&dialog, "questionGrid")),
      questionModel(qobject_cast<QuestionTableModel *>(questionGrid->model())),
      editButton(controlOf<QPushButton>(&dialog, "editButton")),
      moveUpButton(controlOf<QPushButton>(&dialog, "moveUpButton")),
      moveDownButton(controlOf<QPushButton>(&dialog, "moveDownButton")),
      copyButton(controlOf<QPushButton>(&dialog, "copyButton")),
      deleteButton(controlOf<QPushButton>(&dialog, "deleteButton")),
      undoButton(controlOf<QPushButton>(&dialog, "undoButton")),
      closeButton(controlOf<QPushButton>(&dialog, "closeButton"))
{
    if (!this->dialog || !questionModel)
        qFatal("not the window of all questions");
}

// The selection model lists rows in no set order, so they are sorted ascending. Only rows with
// every column selected are listed.
QList<int> AllQuestionsControls::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : questionGrid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The current cell is moved with NoUpdate first, so moving it leaves the selection alone. The
// whole rows are then selected in one step with ClearAndSelect, which drops any earlier selection.
// For example, rows {1, 3} with current 3 select both full rows and put the current cell on row
// 3's text column.
void AllQuestionsControls::selectRows(const QList<int> &rows, int current) const
{
    QItemSelectionModel *selection = questionGrid->selectionModel();
    const QModelIndex currentCell = questionModel->index(current, QuestionTableModel::TextColumn);
    selection->setCurrentIndex(currentCell, QItemSelectionModel::NoUpdate);
    questionGrid->scrollTo(currentCell);
    QItemSelection selected;
    for (int row : rows)
        selected.select(questionModel->index(row, 0), questionModel->index(row, QuestionTableModel::ColumnCount - 1));
    selection->select(selected, QItemSelectionModel::ClearAndSelect);
}

// Gives -1 when the table has no current cell, for instance before anything has been clicked.
int AllQuestionsControls::currentRow() const
{
    const QModelIndex current = questionGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}
