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
class SceneArtwork;
class TListStore;

// The editor's main window: picks a question list; creates, deletes, imports and
// exports lists; walks through the selected list's questions and adds, changes,
// deletes and previews them. Every change is stored at once.
class EditorWindow : public QWidget
{
    Q_OBJECT
public:
    // The window works on Store, the program's one list store, and draws its
    // previews with the program's artwork.
    EditorWindow(TListStore &store, SceneArtwork &artwork, QWidget *parent = nullptr);
    ~EditorWindow() override;

    // True when the start was refused (another editor or the pupil program runs):
    // the window is not to be shown and the program ends.
    bool startRefused() const { return m_startRefused; }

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

    std::unique_ptr<EditedList> m_questions;
    int m_currentIndex = -1;
    std::unique_ptr<TMutexHandle> m_mutex;

    void updateListButtons();
    void showCurrentQuestion();
    void editQuestion(int index);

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
    const EditedList &questions() const { return *m_questions; }
    SceneArtwork &artwork() const { return m_artwork; }
    const QString &selectedListName() const;
    // Deletes the questions numbers; they can be brought back with undoDelete.
    void deleteQuestions(const QList<int> &numbers);
    bool canUndoDelete() const;
    // Brings back the question deleted last from the selected list; gives its
    // number, or -1 when nothing came back.
    int undoDelete();
    // Moves the questions numbers one place (step -1 up, 1 down); numbers gets
    // their new numbers. False when nothing moved.
    bool moveQuestions(QList<int> &numbers, int step);
    // Puts a copy of question N right after it; false when it failed.
    bool copyQuestion(int number);
    void printList();   // EditorWindowPrint.cpp
    void showResults();

protected:
    void keyPressEvent(QKeyEvent *event) override { handleKey(event); }

private:
    void createControls();
    void createToolStrip();
    void createTextButton();
    // Adds a button at the right end of the tool strip, disabled until its action
    // says otherwise; the hint names the shortcut when there is one.
    QPushButton *addToolStripButton(const char *name, const QString &caption, const QString &hint,
                                    const QKeySequence &shortcut = QKeySequence());
    void fillListNames();
    void selectList(int index);
    // Loads the selected list; a list file that cannot be read is reported and
    // leaves the list empty.
    void loadSelectedList();
    // The path and the description of the selected list.
    const TEdtFileInfo &selectedList() const;
    // Fills Q with the current question, its picture read from the list file;
    // false, after telling why, when the picture cannot be read.
    bool readCurrentQuestion(TVQuery &question);
    // After a failed rewrite: reports it and loads the list again from its file, so
    // the window shows only what is stored (or, when the file cannot be read either,
    // what it showed).
    void reportStoreFailure(const EVelmoError &error);
    // False, after showing refusal, while there is no data folder.
    bool dataFolderUsable(const QString &refusal);
    // The comment viewer's "Изменить...": the selected list's name and comment.
    void changeListInfo(ListCommentDialog &viewer);
    // After an import: tells when another list has (nearly) the same name, naming both.
    void warnOfNameTwice(int imported, const QString &sourceName);

    TListStore &m_store;
    SceneArtwork &m_artwork;
    bool m_startRefused = false;
    DeletedHistory m_deleted;
};
