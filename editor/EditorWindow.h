#pragma once
#include "editor/ListDocument.h"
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
class AllQuestionsDialog;
class ListCommentDialog;
class LinkLabel;
class SceneArtwork;
class ListStore;

// The editor's main window: picks a question list; creates, deletes, imports and
// exports lists; walks through the selected list's questions and adds, changes,
// deletes and previews them. What it shows and every change go through its
// ListDocument; the window only shows it and forwards the teacher's acts.
class EditorWindow : public QWidget
{
    Q_OBJECT
public:
    // The window works on store, the program's one list store, and draws its
    // previews with the program's artwork.
    EditorWindow(ListStore &store, SceneArtwork &artwork, QWidget *parent = nullptr);
    ~EditorWindow() override;

    // True when the start was refused (another editor or the pupil program runs):
    // the window is not to be shown and the program ends.
    bool startRefused() const { return m_startRefused; }
    // The open list, which the window shows and every act of the teacher changes.
    ListDocument &document() { return *m_document; }

protected:
    void keyPressEvent(QKeyEvent *event) override { handleKey(event); }

private:
    void createControls();
    void createToolStrip();
    void createTextButton();
    // «Класс»: the class folder on the school's server (EditorWindowClass.cpp).
    void createClassButton();
    void chooseClassFolder();
    void publishForClass();
    void removeFromClass();
    void moveInClass(int step);
    void showClassResults();
    void updateClassActions();
    // The name the selected list has, or would have, in the class folder.
    QString classListName() const;
    // Adds a button at the right end of the tool strip, disabled until its action
    // says otherwise; the hint names the shortcut when there is one.
    QPushButton *addToolStripButton(const char *name, const QString &caption, const QString &hint,
                                    const QKeySequence &shortcut = QKeySequence());
    // The strip of the list tools below the tool strip: renaming, the «Корзина».
    void createListStrip();
    void startUp();
    void releaseResources();
    void handleKey(QKeyEvent *event);

    // Showing the document.
    // The lists' names in the list box, the open one selected.
    void showLists();
    // The buttons, the counters and the current question's text.
    void showCurrentQuestion();
    void updateListButtons();

    // The teacher's acts.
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
    // Opens question number (-1: a new one) in the question dialog and stores what
    // the teacher saves.
    void editQuestion(int number);
    void deleteCurrentQuestion();
    void previewQuestion();
    void showPreviousQuestion();
    void showNextQuestion();
    void showHelp();
    void showAbout();
    void restoreLastDeleted();
    void showTrash();
    void renameList();
    void showAllQuestions();
    // Prints the open list's worksheets in the print preview with its choices;
    // selectedOnly starts them at the questions selected in «Все вопросы».
    void printList(bool selectedOnly = false); // EditorWindowPrint.cpp
    // Keeps the questions selected in form, «Все вопросы», for printing them.
    void rememberSelection(const AllQuestionsDialog &form);
    // The questions selected when «Все вопросы» closed, while they stand as they
    // stood then; empty otherwise.
    QList<int> selectionToPrint() const;
    void showResults();

    // Fills question with question number, its picture read from the list file;
    // false, after telling why, when the picture cannot be read.
    bool readQuestion(int number, Question &question);
    // False, after showing refusal, while there is no data folder.
    bool dataFolderUsable(const QString &refusal);
    // The comment viewer's "Изменить...": the open list's name and comment.
    void changeListInfo(ListCommentDialog &viewer);
    // Asks for the open list's new name and comment over parent; false when nothing changed.
    bool askListInfo(QWidget *parent);
    // After an import: tells when another list has (nearly) the same name, naming both.
    void warnOfNameTwice(int imported, const QString &sourceName);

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
    QFrame *listStrip;
    QPushButton *renameButton;
    QPushButton *trashButton;
    QPushButton *classButton;
    QMenu *classMenu;
    QAction *classFolderAction;
    QAction *publishAction;
    QAction *unpublishAction;
    QAction *earlierInClassAction;
    QAction *laterInClassAction;
    QAction *classResultsAction;
    FileDialogRequest importDialog;
    FileDialogRequest exportDialog;
    FileDialogRequest textImportDialog; // a list source to import
    FileDialogRequest textExportDialog; // the folder a list is written out into
    FileDialogRequest classFolderDialog; // the class folder on the school's server

    // The questions selected in «Все вопросы» when it last closed: the list file,
    // their rows and texts.
    struct Selection
    {
        QString file;
        QList<int> rows;
        QStringList texts;
    };
    Selection m_selection;

    ListStore &m_store;
    SceneArtwork &m_artwork;
    std::unique_ptr<ListDocument> m_document;
    std::unique_ptr<MutexHandle> m_mutex;
    bool m_startRefused = false;
};
