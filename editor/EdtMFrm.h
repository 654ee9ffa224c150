#pragma once
#include "editor/Modal.h"
#include "platform/NamedMutex.h"
#include "store/VClasses.h"
#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TLinkLabel;
class TListStore;

// The mutex the editor holds for its whole run, and the pupil program's.
inline constexpr char EditorMutexName[] = "Velmo QEditor by Lorvat Software Development";
inline constexpr char PupilMutexName[] = "Velmo by Lorvat Software Development";

// The editor's main window: picks a question list; creates, deletes, imports and
// exports lists; walks through the selected list's questions and adds, changes,
// deletes and previews them. Every change is stored at once.
class TEdtMForm : public QWidget
{
    Q_OBJECT
public:
    // The window works on Store, the program's one list store.
    explicit TEdtMForm(TListStore &Store, QWidget *parent = nullptr);
    ~TEdtMForm() override;

    // True when the start was refused (another editor or the pupil program runs):
    // the window is not to be shown and the program ends.
    bool StartRefused() const { return FStartRefused; }

    QGroupBox *GBKind;
    QComboBox *CBTKind;
    QToolButton *BBtnNewKind;
    QToolButton *BBtnImport;
    QToolButton *BBtnExport;
    QToolButton *BBtnDelKind;
    QToolButton *BBtnCmt;
    QFrame *PnlPrev;
    QLabel *Label1;
    QPlainTextEdit *MemoTsk;
    QPushButton *BBtnShPrev;
    QPushButton *BBtnEdt;
    QPushButton *BBtnDel;
    QFrame *PnlBtns;
    QFrame *PnlInfo;
    QLabel *LblCount;
    QLabel *LblCurT;
    QPushButton *BBtnAdd;
    QPushButton *BBtnNext;
    QPushButton *BBtnPrev;
    TLinkLabel *LblHelp;
    TLinkLabel *LblAbout;
    TFileDialogRequest ODlg;
    TFileDialogRequest SDlg;

    QList<TVQuery> FQuestions;
    int FCurIndex = -1;
    std::unique_ptr<TMutexHandle> FMutex;

    void UpdateListButtons();
    void ShowCurrentQuestion();
    void EditQuestion(int Index);

    void FormCreate();
    void FormDestroy();
    void FormKeyDown(QKeyEvent *event);
    void CBTKindChange();
    void BBtnNewKindClick();
    void BBtnDelKindClick();
    void BBtnCmtClick();
    void BBtnImportClick();
    void BBtnExportClick();
    void BBtnAddClick();
    void BBtnEdtClick();
    void BBtnDelClick();
    void BBtnShPrevClick();
    void BBtnPrevClick();
    void BBtnNextClick();
    void LblHelpClick();
    void LblAboutClick();

protected:
    void keyPressEvent(QKeyEvent *event) override { FormKeyDown(event); }

private:
    void CreateControls();
    void FillListNames();
    void SelectList(int Index);
    // Loads the selected list; a list file that cannot be read is reported and
    // leaves the list empty.
    void LoadSelectedList();
    // After a failed rewrite: reports it and loads the list again from its file, so
    // the window shows only what is stored (or, when the file cannot be read either,
    // what it showed).
    void StoreFailed(const EVelmoError &error);
    // False, after showing refusal, while there is no data folder.
    bool DataFolderUsable(const QString &refusal);

    TListStore &FStore;
    bool FStartRefused = false;
};
