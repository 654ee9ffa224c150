#pragma once
#include "editor/DeletedHistory.h"
#include "editor/EditedList.h"
#include "editor/Modal.h"
#include "platform/NamedMutex.h"
#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QAction;
class QKeySequence;
class QMenu;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ListCommentDialog;
class LinkLabel;
class TListStore;

// The mutex the editor holds for its whole run, and the pupil program's.
inline constexpr char EditorMutexName[] = "Velmo QEditor by Lorvat Software Development";
inline constexpr char PupilMutexName[] = "Velmo by Lorvat Software Development";

// The editor's main window: picks a question list; creates, deletes, imports and
// exports lists; walks through the selected list's questions and adds, changes,
// deletes and previews them. Every change is stored at once.
class EditorWindow : public QWidget
{
    Q_OBJECT
public:
    // The window works on Store, the program's one list store.
    explicit EditorWindow(TListStore &Store, QWidget *parent = nullptr);
    ~EditorWindow() override;

    // True when the start was refused (another editor or the pupil program runs):
    // the window is not to be shown and the program ends.
    bool StartRefused() const { return FStartRefused; }

    QGroupBox *listGroup;
    QComboBox *listCombo;
    QToolButton *newListButton;
    QToolButton *importButton;
    QToolButton *exportButton;
    QToolButton *deleteListButton;
    QToolButton *commentButton;
    QFrame *questionPanel;
    QLabel *questionViewLabel;
    QPlainTextEdit *questionView;
    QPushButton *previewButton;
    QPushButton *editQuestionButton;
    QPushButton *deleteQuestionButton;
    QFrame *buttonPanel;
    QFrame *counterPanel;
    QLabel *questionCountLabel;
    QLabel *currentQuestionLabel;
    QPushButton *addQuestionButton;
    QPushButton *nextButton;
    QPushButton *previousButton;
    LinkLabel *helpLink;
    LinkLabel *aboutLink;
    // The teacher's tools, a row of buttons on a strip below the controls above.
    QFrame *toolStrip;
    QPushButton *undoButton;
    QPushButton *allQuestionsButton;
    // «Текст»: the selected list written out as a list source, or a list built from one.
    QPushButton *textButton;
    QMenu *textMenu;
    QAction *exportTextAction;
    QAction *importTextAction;
    QPushButton *printButton;
    QPushButton *resultsButton;
    FileDialogRequest importDialog;
    FileDialogRequest exportDialog;
    FileDialogRequest textImportDialog; // a list source to import
    FileDialogRequest textExportDialog; // the folder a list is written out into

    std::unique_ptr<EditedList> FQuestions;
    int FCurIndex = -1;
    std::unique_ptr<TMutexHandle> FMutex;

    void UpdateListButtons();
    void ShowCurrentQuestion();
    void EditQuestion(int Index);

    void startUp();
    void releaseResources();
    void handleKey(QKeyEvent *event);
    void showSelectedList();
    void createList();
    void deleteList();
    void showListComment();
    void importList();
    void exportList();
    void exportListAsText();
    void importListFromText();
    void addQuestion();
    void editCurrentQuestion();
    void deleteCurrentQuestion();
    void previewQuestion();
    void showPreviousQuestion();
    void showNextQuestion();
    void showHelp();
    void showAbout();
    void restoreLastDeleted();
    void showAllQuestions();

    // The operations on the questions of the selected list that the window of
    // all questions shares. Each stores the change at once, tells a failure, and
    // makes the question it leaves current.
    const EditedList &Questions() const { return *FQuestions; }
    const QString &SelectedListName() const;
    // Deletes the questions Numbers; they can be brought back with UndoDelete.
    void DeleteQuestions(const QList<int> &Numbers);
    bool CanUndoDelete() const;
    // Brings back the question deleted last from the selected list; gives its
    // number, or -1 when nothing came back.
    int UndoDelete();
    // Moves the questions Numbers one place (Step -1 up, 1 down); Numbers gets
    // their new numbers. False when nothing moved.
    bool MoveQuestions(QList<int> &Numbers, int Step);
    // Puts a copy of question N right after it; false when it failed.
    bool CopyQuestion(int N);
    void printList();   // EditorWindowPrint.cpp
    void showResults();

protected:
    void keyPressEvent(QKeyEvent *event) override { handleKey(event); }

private:
    void CreateControls();
    void CreateToolStrip();
    void CreateTextButton();
    // Adds a button at the right end of the tool strip, disabled until its action
    // says otherwise; the hint names the shortcut when there is one.
    QPushButton *AddToolStripButton(const char *name, const QString &caption, const QString &hint,
                                    const QKeySequence &shortcut = QKeySequence());
    void FillListNames();
    void SelectList(int Index);
    // Loads the selected list; a list file that cannot be read is reported and
    // leaves the list empty.
    void LoadSelectedList();
    // The path and the description of the selected list.
    const TEdtFileInfo &SelectedList() const;
    // Fills Q with the current question, its picture read from the list file;
    // false, after telling why, when the picture cannot be read.
    bool ReadCurrentQuestion(TVQuery &Q);
    // After a failed rewrite: reports it and loads the list again from its file, so
    // the window shows only what is stored (or, when the file cannot be read either,
    // what it showed).
    void StoreFailed(const EVelmoError &error);
    // False, after showing refusal, while there is no data folder.
    bool DataFolderUsable(const QString &refusal);
    // The comment viewer's "Изменить...": the selected list's name and comment.
    void ChangeListInfo(ListCommentDialog &Viewer);
    // After an import: tells when another list has (nearly) the same name, naming both.
    void WarnOfNameTwice(int Imported, const QString &SourceName);

    TListStore &FStore;
    bool FStartRefused = false;
    DeletedHistory FDeleted;
};
